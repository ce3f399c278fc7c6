import csv
import json
import os
import subprocess
import sys

import pytest

sys.path.insert(0, os.environ.get("VELMORA_SWEEP_DIR", ""))
velmora_sweep = pytest.importorskip("velmora_sweep")

TIMING = {"steps_per_second", "car_steps_per_second"}


def read_rows(path):
    with open(path, newline="") as file:
        return list(csv.DictReader(file))


def sweep(grid, tmp_path, cli, worldgen, name="grid.json"):
    grid_file = tmp_path / name
    grid_file.write_text(json.dumps(grid))
    return velmora_sweep.main([str(grid_file), "--workers", "2", "--cli", cli,
                               "--worldgen", worldgen])


def test_a_sweep_gives_the_rows_of_serial_runs(world_dir, cli, worldgen, run_cli, tmp_path):
    grid = {"cities": [str(world_dir)], "generated": [{"columns": 3, "rows": 4, "seed": 2}],
            "seeds": [1, 2], "spawn": [0, 25], "steps": [40]}
    assert sweep(grid, tmp_path, cli, worldgen) == 0
    rows = read_rows(tmp_path / "grid.csv")
    assert len(rows) == 8
    assert b"\r" not in (tmp_path / "grid.csv").read_bytes()

    generated = tmp_path / "serial-city"
    subprocess.run([worldgen, "--out", generated, "--columns", "3", "--rows", "4", "--seed", "2",
                    "--graph-only"], check=True, capture_output=True)
    expected = []
    for folder, grid_values in [(world_dir, ["", "", ""]), (generated, ["3", "4", "2"])]:
        for seed in (1, 2):
            for spawn in (0, 25):
                stats = json.loads(run_cli("--dir", folder, "--seed", seed, "--spawn", spawn,
                                           "--steps", 40, "--stats-json", "-"))
                city = str(folder) if folder == world_dir else "generated"
                row = dict(zip(velmora_sweep.PARAMETERS, [city, *grid_values, seed, spawn, 40]))
                row.update(velmora_sweep.flatten(stats))
                expected.append({k: str(v) for k, v in row.items()})

    def comparable(row):
        # A generated city lives in a folder of the sweep's own choosing.
        skip = TIMING | ({"world"} if row["city"] == "generated" else set())
        return sorted((k, v) for k, v in row.items() if k not in skip)

    assert sorted(map(comparable, rows)) == sorted(map(comparable, expected))


def test_a_failed_scenario_loses_nothing_else_and_a_rerun_skips_what_is_done(
        world_dir, cli, worldgen, tmp_path, capsys):
    grid = {"cities": [str(world_dir), str(tmp_path / "nowhere")], "seeds": [1, 2],
            "steps": [10]}
    assert sweep(grid, tmp_path, cli, worldgen) == 1
    err = capsys.readouterr().err
    assert err.count("failed: ") == 2
    assert "nowhere/World.txt: cannot open" in err
    assert '"seed": 2' in err
    rows = read_rows(tmp_path / "grid.csv")
    assert sorted((r["city"], r["seed"]) for r in rows) == [(str(world_dir), "1"),
                                                              (str(world_dir), "2")]

    # A CSV written elsewhere with CRLF line ends keeps them when extended.
    csv_path = tmp_path / "grid.csv"
    csv_path.write_bytes(csv_path.read_bytes().replace(b"\n", b"\r\n"))
    grid["cities"] = [str(world_dir)]
    grid["seeds"] = 3
    assert sweep(grid, tmp_path, cli, worldgen) == 0
    assert "1 scenarios to run, 2 already in" in capsys.readouterr().err
    assert sorted(r["seed"] for r in read_rows(csv_path)) == ["1", "2", "3"]
    lines = csv_path.read_bytes().split(b"\n")
    assert lines[-1] == b"" and all(line.endswith(b"\r") for line in lines[:-1])


@pytest.mark.parametrize(
    "grid, message",
    [
        ({"seeds": [1]}, "no \"cities\""),
        ({"cities": ["w"], "seeds": [-1]}, "\"seeds\" holds -1"),
        ({"cities": ["w"], "steps": []}, "\"steps\" must be a non-empty list"),
        ({"generated": [{"columns": 3}]}, "needs columns and rows"),
        ({"generated": [{"columns": 3, "rows": 3, "colour": 1}]}, "does not know ['colour']"),
    ],
)
def test_a_bad_sweep_file_is_refused(grid, message):
    with pytest.raises(velmora_sweep.SweepError, match=message.replace("[", r"\[")
                       .replace("]", r"\]")):
        velmora_sweep.scenarios(grid, name="grid.toml")


def test_reads_toml(tmp_path):
    (tmp_path / "grid.toml").write_text('cities = ["w"]\nseeds = 2\nspawn = [0, 5]\n')
    scenarios = velmora_sweep.scenarios(velmora_sweep.read_grid(tmp_path / "grid.toml"),
                                        tmp_path)
    assert [(s["seed"], s["spawn"], s["steps"]) for s in scenarios] == [
        (1, 0, 1000), (1, 5, 1000), (2, 0, 1000), (2, 5, 1000)]
    assert {s["city"] for s in scenarios} == {str(tmp_path / "w")}
