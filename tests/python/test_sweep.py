import csv
import fcntl
import json
import os
import resource
import signal
import subprocess
import sys
from pathlib import Path

import pytest
from conftest import no_processes_left

sys.path.insert(0, os.environ.get("VELMORA_SWEEP_DIR", ""))
velmora_sweep = pytest.importorskip("velmora_sweep")

EXAMPLE = Path(__file__).resolve().parents[2] / "examples" / "sweep.toml"


def read_rows(path):
    with open(path, newline="") as file:
        return list(csv.DictReader(file))


def sweep(grid, tmp_path, cli, worldgen, name="grid.json", *options):
    grid_file = tmp_path / name
    grid_file.write_text(json.dumps(grid))
    return velmora_sweep.main([str(grid_file), "--workers", "2", "--cli", cli,
                               "--worldgen", worldgen, *options])


def sweep_process(grid_file, cli, worldgen, *options, **popen):
    """velmora-sweep as a program of its own, as a user starts it."""
    command = [sys.executable, str(Path(velmora_sweep.__file__).parent / "velmora-sweep"),
               str(grid_file), "--workers", "2", "--cli", cli, "--worldgen", worldgen, *options]
    return subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                            **popen)


def whole_rows(path):
    """The CSV's lines, each checked to be a whole row: it ends in LF and has
    as many fields as the header."""
    data = path.read_bytes()
    if not data:
        return []
    assert data.endswith(b"\n") and b"\r" not in data
    rows = list(csv.reader(data.decode().splitlines()))
    assert all(len(row) == len(rows[0]) for row in rows), rows
    return rows


def test_a_sweep_gives_the_rows_of_serial_runs(world_dir, cli, worldgen, tmp_path):
    grid = {"cities": [str(world_dir)], "generated": [{"columns": 3, "rows": 4, "seed": 2}],
            "seeds": [1, 2], "spawn": [0, 250], "steps": [40]}
    work = str(tmp_path / "cities")
    assert sweep(grid, tmp_path, cli, worldgen, "grid.json", "--work", work) == 0
    whole_rows(tmp_path / "grid.csv")
    rows = read_rows(tmp_path / "grid.csv")
    assert len(rows) == 8
    assert b"\r" not in (tmp_path / "grid.csv").read_bytes()
    # The rows come in the grid's order; the figures that vary from run to
    # run are in the timing CSV, row for row, so that the results do not.
    keys = [velmora_sweep.key_of(s) for s in velmora_sweep.scenarios(grid)]
    assert [velmora_sweep.key_of(r) for r in rows] == keys
    timing = read_rows(tmp_path / "grid.timing.csv")
    assert [velmora_sweep.key_of(r) for r in timing] == keys
    assert list(timing[0]) == velmora_sweep.PARAMETERS + [
        "seconds", "steps_per_second", "car_steps_per_second", "bytes_per_car"]
    assert not {"seconds", "steps_per_second", "timing_seconds"} & set(rows[0])
    assert {r["version"] for r in rows} == {velmora_sweep.VERSION}
    assert sweep(grid, tmp_path, cli, worldgen, "grid.json", "--work", work, "--out",
                 str(tmp_path / "again.csv")) == 0
    assert (tmp_path / "again.csv").read_bytes() == (tmp_path / "grid.csv").read_bytes()

    generated = tmp_path / "serial-city"
    subprocess.run([worldgen, "--out", generated, "--columns", "3", "--rows", "4", "--seed", "2",
                    "--graph-only"], check=True, capture_output=True)
    expected = []
    for folder, grid_values in [(world_dir, ["", "", ""]), (generated, ["3", "4", "2"])]:
        for seed in (1, 2):
            for spawn in (0, 250):
                done = subprocess.run([cli, "--dir", folder, "--seed", str(seed), "--spawn",
                                       str(spawn), "--steps", "40", "--stats-json", "-"],
                                      capture_output=True, text=True, check=True)
                city = str(folder) if folder == world_dir else "generated"
                row = dict(zip(velmora_sweep.PARAMETERS, [city, *grid_values, seed, spawn, 40]))
                summary = json.loads(done.stdout)
                del summary["timing"]
                row.update(velmora_sweep.flatten(summary))
                # The runner's warnings, one a line, without its name.
                row["warnings"] = " | ".join(
                    line.removeprefix("velmora-cli: warning: ")
                    for line in done.stderr.splitlines())
                expected.append({k: str(v) for k, v in row.items()})

    def comparable(row):
        # A generated city lives in a folder of the sweep's own choosing.
        skip = {"world"} if row["city"] == "generated" else set()
        return sorted((k, v) for k, v in row.items() if k not in skip)

    assert sorted(map(comparable, rows)) == sorted(map(comparable, expected))
    crowded = [r for r in rows if r["city"] == str(world_dir) and r["spawn"] == "250"]
    assert all("the roads of this city hold about 244 cars" in r["warnings"] for r in crowded)


def test_a_scheduler_elsewhere_gives_the_local_clusters_rows(world_dir, cli, worldgen, tmp_path,
                                                           scheduler):
    # The scheduler's worker has not this module on its path: the tasks
    # travel by value, with a registry of runs of their own.
    grid = {"cities": [str(world_dir)], "generated": [{"columns": 3, "rows": 3}],
            "seeds": [1, 2], "spawn": [30], "steps": [40]}
    work = str(tmp_path / "cities")
    assert sweep(grid, tmp_path, cli, worldgen, "grid.json", "--work", work) == 0
    assert sweep(grid, tmp_path, cli, worldgen, "grid.json", "--work", work, "--out",
                 str(tmp_path / "remote.csv"), "--scheduler", scheduler,
                 "--connect-timeout", "30") == 0
    assert (tmp_path / "remote.csv").read_bytes() == (tmp_path / "grid.csv").read_bytes()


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
        ([1, 2], 'holds a list; a sweep file holds keys such as "cities" and "seeds"'),
        ({"cities": "w"}, '"cities" must be a list of folder names, not a string'),
        ({"cities": [3]}, '"cities" holds 3, not a folder name'),
        ({"cities": ["a\nb"]}, "\"cities\" holds 'a\\nb', a name with a control character"),
        ({"city": ["w"]}, 'unknown key "city" (did you mean "cities"?)'),
        ({"cities": ["w"], "spwan": [100]}, 'unknown key "spwan" (did you mean "spawn"?)'),
        ({"seeds": [1]}, 'no "cities" and no "generated" cities'),
        ({"cities": ["w"], "seeds": [4294967296]},
         '"seeds" holds 4294967296, outside 0..4294967295 (the runner\'s --seed)'),
        ({"cities": ["w"], "seeds": [-1]},
         '"seeds" holds -1, outside 0..4294967295 (the runner\'s --seed)'),
        ({"cities": ["w"], "seeds": [1.5]}, '"seeds" holds 1.5, not a whole number'),
        ({"cities": ["w"], "seeds": [True]}, '"seeds" holds True, not a whole number'),
        ({"cities": ["w"], "seeds": 0}, '"seeds" = 0: a count of seeds is 1..4294967295 '
                                        "(seeds 1 to the count), or give a list of seeds"),
        ({"cities": ["w"], "spawn": [10_000_001]},
         '"spawn" holds 10000001, outside 0..10000000 (the runner\'s --spawn)'),
        ({"cities": ["w"], "spawn": "5"},
         '"spawn" must be a non-empty list of whole numbers, not a string'),
        ({"cities": ["w"], "steps": []},
         '"steps" must be a non-empty list of whole numbers, not an empty list'),
        ({"cities": ["w"], "steps": [2**63]},
         '"steps" holds 9223372036854775808, outside 0..9223372036854775807 '
         "(the runner's --steps)"),
        ({"generated": {"columns": 3, "rows": 3}},
         '"generated" must be a list of tables such as {columns = 10, rows = 10}'),
        ({"generated": [{"columns": 3}]}, 'every "generated" city needs columns and rows'),
        ({"generated": [{"columns": 3, "rows": 3, "colour": 1}]},
         'unknown key "colour" in a "generated" city (did you mean "columns"?)'),
        ({"generated": [{"columns": 1, "rows": 3}]},
         '"generated" columns holds 1, outside 2..2000 (velmora-worldgen\'s --columns)'),
        ({"generated": [{"columns": 3, "rows": 3, "seed": -1}]},
         '"generated" seed holds -1, outside 0..18446744073709551615 '
         "(velmora-worldgen's --seed)"),
        ({"cities": ["w"], "seeds": 1_000_000, "spawn": [0, 1]},
         "the grid makes 2,000,000 scenarios, more than the 1,000,000 that a sweep runs"),
    ],
)
def test_a_bad_sweep_file_is_refused_in_one_line(grid, message, tmp_path, capsys):
    grid_file = tmp_path / "grid.json"
    grid_file.write_text(json.dumps(grid))
    assert velmora_sweep.main([str(grid_file)]) == 2
    assert capsys.readouterr().err == f"velmora-sweep: {grid_file}: {message}\n"
    assert sorted(p.name for p in tmp_path.iterdir()) == ["grid.json"]


@pytest.mark.parametrize(
    "option, message",
    [
        (["--workers", "0"], "argument --workers: expects a whole number of at least 1, not '0'"),
        (["--connect-timeout", "0"],
         "argument --connect-timeout: expects seconds above 0 and up to 86400, not '0'"),
        (["--connect-timeout", "nan"],
         "argument --connect-timeout: expects seconds above 0 and up to 86400, not 'nan'"),
    ],
)
def test_a_bad_option_is_refused_in_one_line(option, message, tmp_path, capsys):
    with pytest.raises(SystemExit) as exited:
        velmora_sweep.main([str(tmp_path / "grid.json"), *option])
    assert exited.value.code == 2
    assert capsys.readouterr().err.splitlines()[-1] == f"velmora-sweep: error: {message}"


def test_the_bounds_are_the_programs_own(world_dir, cli, worldgen, tmp_path):
    """The sweep refuses exactly what the runner and the generator refuse."""
    def takes(program, *arguments):
        return subprocess.run([program, *map(str, arguments)], capture_output=True).returncode == 0

    seeds, spawn, steps = velmora_sweep.SEEDS, velmora_sweep.SPAWN, velmora_sweep.STEPS
    run = [cli, "--dir", world_dir, "--steps", 0]
    assert takes(*run, "--seed", seeds[1]) and not takes(*run, "--seed", seeds[1] + 1)
    assert takes(*run, "--spawn", spawn[1]) and not takes(*run, "--spawn", spawn[1] + 1)
    assert takes(cli, "--dir", world_dir, "--steps", steps[1], "--help")
    assert not takes(cli, "--dir", world_dir, "--steps", steps[1] + 1)
    low, high, _ = velmora_sweep.SIDE
    generate = [worldgen, "--graph-only", "--rows", 2, "--out", tmp_path / "city"]
    assert takes(*generate, "--columns", low) and not takes(*generate, "--columns", low - 1)
    assert not takes(*generate, "--columns", high + 1)


def test_reads_toml(tmp_path):
    (tmp_path / "grid.toml").write_text('cities = ["w"]\nseeds = 2\nspawn = [0, 5]\n')
    scenarios = velmora_sweep.scenarios(velmora_sweep.read_grid(tmp_path / "grid.toml"),
                                        tmp_path)
    assert [(s["seed"], s["spawn"], s["steps"]) for s in scenarios] == [
        (1, 0, 1000), (1, 5, 1000), (2, 0, 1000), (2, 5, 1000)]
    assert {s["city"] for s in scenarios} == {str(tmp_path / "w")}


def fixture_csv(path, world_dir, seeds):
    """A sweep's CSV as a finished sweep leaves it, a row for each seed."""
    header = [*velmora_sweep.PARAMETERS, "cars", "warnings"]
    lines = [",".join(header)]
    lines += [f"{world_dir},,,,{seed},0,5,9," for seed in seeds]
    path.write_text("\n".join(lines) + "\n")
    return header


@pytest.mark.parametrize("cut", ["in the last row", "in the header"])
def test_a_row_cut_short_is_set_aside_and_its_scenario_runs_again(
        cut, world_dir, cli, worldgen, tmp_path, capsys):
    out = tmp_path / "grid.csv"
    fixture_csv(out, world_dir, seeds=[1, 2])
    whole = out.read_bytes()
    keep = len(whole) - 4 if cut == "in the last row" else 10
    out.write_bytes(whole[:keep])
    grid = {"cities": [str(world_dir)], "seeds": 3, "steps": [5]}
    assert sweep(grid, tmp_path, cli, worldgen) == 0
    err = capsys.readouterr().err
    assert (f"velmora-sweep: {out}: its last row was cut short; set aside in {out}.partial, "
            f"and its scenario runs again\n") in err
    assert (tmp_path / "grid.csv.partial").read_bytes() == whole[whole.rfind(b"\n", 0, keep) + 1:
                                                                 keep] + b"\n"
    rows = whole_rows(out)
    assert sorted(row[rows[0].index("seed")] for row in rows[1:]) == ["1", "2", "3"]
    if cut == "in the last row":
        assert out.read_bytes().startswith(whole[:whole.rfind(b"\n", 0, keep) + 1])
        assert "2 scenarios to run, 1 already in" in err


def test_a_full_disk_leaves_whole_rows_and_a_rerun_completes_them(
        world_dir, cli, worldgen, tmp_path):
    grid_file = tmp_path / "grid.json"
    grid_file.write_text(json.dumps({"cities": [str(world_dir)], "seeds": 4, "steps": [5]}))
    out = tmp_path / "grid.csv"
    fixture_csv(out, world_dir, seeds=[9])
    # A file size limit stands in for the full disk: the CSV can take part
    # of one more row, no more.
    limit = out.stat().st_size + 10

    def limited():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))

    full = sweep_process(grid_file, cli, worldgen, preexec_fn=limited)
    _, err = full.communicate(timeout=240)
    assert full.returncode == 1, err
    assert err.splitlines()[-1] == (f"velmora-sweep: {out}: cannot write: File too large; the "
                                    f"rows written are whole, run again to go on")
    assert len(whole_rows(out)) == 2, "only the row that was there"

    again = sweep_process(grid_file, cli, worldgen)
    _, err = again.communicate(timeout=240)
    assert again.returncode == 0, err
    rows = whole_rows(out)
    assert sorted(row[4] for row in rows[1:]) == ["1", "2", "3", "4", "9"]


def test_two_sweeps_never_write_one_csv(world_dir, cli, worldgen, tmp_path, capsys):
    out = tmp_path / "grid.csv"
    fixture_csv(out, world_dir, seeds=[1])
    before = out.read_bytes()
    with open(out, "rb") as other:
        fcntl.flock(other, fcntl.LOCK_EX)  # a sweep writing it
        status = sweep({"cities": [str(world_dir)], "seeds": 2, "steps": [5]}, tmp_path, cli,
                       worldgen)
    assert status == 1
    assert capsys.readouterr().err.splitlines()[-1] == (
        f"velmora-sweep: {out}: another velmora-sweep is writing it; wait for it to end, or "
        f"give another --out")
    assert out.read_bytes() == before


def test_a_dry_run_lists_what_would_run_and_needs_no_dask(
        world_dir, cli, worldgen, tmp_path, capsys, monkeypatch):
    out = tmp_path / "grid.csv"
    fixture_csv(out, world_dir, seeds=[1])
    before = out.read_bytes()
    monkeypatch.setitem(sys.modules, "distributed", None)  # as if not installed
    grid = {"cities": [str(world_dir)], "generated": [{"columns": 3, "rows": 4}], "seeds": 2,
            "spawn": [0], "steps": [5]}
    assert sweep(grid, tmp_path, cli, worldgen, "grid.json", "--dry-run") == 0
    captured = capsys.readouterr()
    assert captured.out == (f"{world_dir}: seed 2, spawn 0, steps 5\n"
                            "generated 3x4 (seed 1): seed 1, spawn 0, steps 5\n"
                            "generated 3x4 (seed 1): seed 2, spawn 0, steps 5\n")
    assert captured.err == f"3 scenarios to run, 1 already in {out}\n"
    assert out.read_bytes() == before
    assert sorted(p.name for p in tmp_path.iterdir()) == ["grid.csv", "grid.json"]


@pytest.mark.parametrize(
    "case, options, status, last_line",
    [
        ("Dask missing", [], 1,
         "velmora-sweep: needs Dask's distributed scheduler, which is not installed (no module "
         "'distributed'): install the Debian package python3-distributed"),
        # A short --connect-timeout, so that the test waits little.
        ("no scheduler there", ["--scheduler", "tcp://127.0.0.1:1", "--connect-timeout", "1"], 1,
         "velmora-sweep: cannot reach the Dask scheduler at tcp://127.0.0.1:1: Timed out trying "
         "to connect to tcp://127.0.0.1:1 after 1 s"),
        ("Ctrl+C", [], 130,
         "velmora-sweep: interrupted; {out} holds whole rows, run again to go on"),
    ],
)
def test_says_in_one_line_why_it_stops(case, options, status, last_line, world_dir, cli,
                                       worldgen, tmp_path):
    grid_file = tmp_path / "grid.json"
    grid_file.write_text(json.dumps({"cities": [str(world_dir)], "seeds": 4,
                                     "steps": [5, 10**9]}))
    environment = dict(os.environ)
    if case == "Dask missing":
        # A package that fails to import as a missing one does.
        (tmp_path / "hide" / "distributed").mkdir(parents=True)
        (tmp_path / "hide" / "distributed" / "__init__.py").write_text(
            "raise ModuleNotFoundError(\"No module named 'distributed'\", name='distributed')\n")
        environment["PYTHONPATH"] = f"{tmp_path / 'hide'}:{environment.get('PYTHONPATH', '')}"
    process = sweep_process(grid_file, cli, worldgen, *options, env=environment)
    if case == "Ctrl+C":
        assert process.stderr.readline().startswith("8 scenarios to run")
        process.send_signal(signal.SIGINT)
    _, err = process.communicate(timeout=120)
    assert process.returncode == status
    out = tmp_path / "grid.csv"
    assert err.splitlines()[-1] == last_line.format(out=out)
    assert "Traceback" not in err
    if case == "Ctrl+C":
        whole_rows(out)
        assert no_processes_left(b"--steps\x001000000000\x00", str(world_dir).encode()), \
            "no run goes on behind it"
    else:
        assert err.count("\n") == 1
        assert not out.exists(), "nothing is written"


def test_says_its_version_as_the_other_programs_do(cli, capsys):
    with pytest.raises(SystemExit) as exited:
        velmora_sweep.main(["--version"])
    assert exited.value.code == 0
    runner = subprocess.run([cli, "--version"], capture_output=True, text=True, check=True)
    assert capsys.readouterr().out == runner.stdout.replace("velmora-cli", "velmora-sweep")


def test_the_readme_example_fits_the_bundled_city(world_dir, cli):
    grid = velmora_sweep.read_grid(EXAMPLE)
    assert grid["cities"] == ["../build/world"]
    steps = max(grid["steps"])
    for spawn in grid["spawn"]:
        done = subprocess.run([cli, "--dir", world_dir, "--spawn", str(spawn), "--steps",
                               str(steps)], capture_output=True, text=True, check=True)
        assert done.stderr == "", "the runner warns of nothing"
    readme = (EXAMPLE.parents[1] / "README.md").read_text()
    example = "".join(f"    {line}\n" if line else "\n"
                      for line in EXAMPLE.read_text().splitlines()[1:])
    assert example in readme, "the README shows the example as it is"
