import json
import os
import signal
import subprocess
import sys
import time
from pathlib import Path

import pytest
from conftest import no_processes_left, processes_with

sys.path[:0] = [os.environ.get("VELMORA_COMPARE_DIR", ""), os.environ.get("VELMORA_SWEEP_DIR", "")]
velmora_compare = pytest.importorskip("velmora_compare")

# What the stand-in runner below makes of each controller: more cars on the
# road, so that the variants differ as a real controller's would.
EXTRA_CARS = {"light": 0, "heavy": 60}


@pytest.fixture
def runner(cli, tmp_path):
    """A runner that takes --controller as one with light controllers does,
    whatever the runner under test takes: the comparison's own tests need no
    controller of the simulation's. `fail_seed` makes the runs of one seed
    fail."""

    def make(fail_seed=None, controllers=True):
        path = tmp_path / ("runner" if controllers else "old-runner")
        path.write_text(f"""#!{sys.executable}
import os, sys
real, extra, fail_seed = {cli!r}, {EXTRA_CARS!r}, {fail_seed!r}
args = sys.argv[1:]
if args == ["--help"]:
    help = __import__("subprocess").run([real, "--help"], capture_output=True, text=True).stdout
    help = "\\n".join(l for l in help.splitlines() if not l.lstrip().startswith("--controller"))
    print(help + ({controllers!r} and "\\n  --controller NAME  every light runs NAME" or ""))
    sys.exit(0)
if "--controller" in args:
    i = args.index("--controller")
    name = args[i + 1]
    del args[i:i + 2]
    if name not in extra:
        sys.exit(f"velmora-cli: --controller: no controller named {{name!r}}")
    if "--spawn" in args:
        j = args.index("--spawn") + 1
        args[j] = str(int(args[j]) + extra[name])
if "--seed" in args and args[args.index("--seed") + 1] == str(fail_seed):
    sys.exit("velmora-cli: the machine ran out of luck")
os.execv(real, [real] + args)
""")
        path.chmod(0o755)
        return str(path)

    return make


def compare(runner, tmp_path, *options):
    return velmora_compare.main(["light", "heavy", "--workers", "2", "--cli", runner,
                                 "--plot", str(tmp_path / "queues.png"), *options])


@pytest.mark.parametrize("df, quantile", [
    (1, 12.706204736), (2, 4.302652730), (4, 2.776445105), (10, 2.228138852),
    (30, 2.042272456), (100, 1.983971519),
])
def test_the_interval_uses_students_t(df, quantile):
    assert velmora_compare.t_quantile(0.975, df) == pytest.approx(quantile, abs=1e-8)


def test_the_table_is_the_hand_worked_one():
    # Variant A: mean 5, sample deviation sqrt(32/7) = 2.13809, so the half
    # width is t(7) 2.364624 x 2.13809 / sqrt(8) = 1.78749; B a constant 6,
    # 20 % above A; no stops for A, so B's stops have no relative difference.
    a = [2, 4, 4, 4, 5, 5, 7, 9]
    runs = [[{"queue": q, "stops": 0} for q in a], [{"queue": 6, "stops": 1}] * 8]
    rows = velmora_compare.table(["A", "B"], runs, ["queue", "stops"])
    assert rows[0][:3] == ("queue", "A", 5.0) and rows[0][4] is None
    assert rows[0][3] == pytest.approx(1.787488, abs=1e-6)
    assert rows[1] == ("queue", "B", 6.0, 0.0, pytest.approx(0.2))
    assert rows[3] == ("stops", "B", 1.0, 0.0, None)
    assert velmora_compare.format_table(rows) == (
        "measure  variant   mean         95 % CI  vs first\n"
        "queue    A        5.000  [3.213, 6.787]\n"
        "         B        6.000  [6.000, 6.000]   +20.0 %\n"
        "stops    A        0.000  [0.000, 0.000]\n"
        "         B        1.000  [1.000, 1.000]         -\n")
    # One seed has no spread to tell.
    assert velmora_compare.mean_and_interval([3.0]) == (3.0, None)


def test_compares_on_a_local_cluster(runner, world_dir, cli, tmp_path, capsys):
    assert compare(runner(), tmp_path, "--city", str(world_dir), "--seeds", "3", "--steps",
                   "150", "--spawn", "30") == 0
    out, err = capsys.readouterr()
    lines = out.splitlines()
    assert lines[0].startswith(f"{world_dir}: 3 seeds x 150 steps, spawn 30; 6 runs in ")
    assert lines[0].endswith(" s on a local cluster")
    rows = {(r[0], r[1]): r for r in (line.split() for line in lines[3:])}
    measures = [line.split()[0] for line in lines[3::2]]
    assert measures == ["queue", "queue_northbound", "queue_eastbound", "queue_southbound",
                        "queue_westbound", "queue_wait", "stops", "crossings"]
    # The first variant's mean is the mean of its seeds' runs.
    crossings = []
    for seed in (1, 2, 3):
        summary = subprocess.run([cli, "--dir", world_dir, "--seed", str(seed), "--spawn", "30",
                                  "--steps", "150", "--measures", "--stats-json", "-"],
                                 capture_output=True, text=True, check=True).stdout
        crossings.append(json.loads(summary)["measures"]["city"]["crossings"])
    assert float(rows[("crossings", "light")][2]) == pytest.approx(sum(crossings) / 3, abs=5e-4)
    heavy = [line.split() for line in lines[3:] if line.split()[0] == "heavy"][0]
    assert heavy[-1] == "%" and float(heavy[-2]) > 0, "more cars queue more"
    assert err.splitlines()[-1] == f"plot: {tmp_path / 'queues.png'}"
    assert (tmp_path / "queues.png").read_bytes().startswith(b"\x89PNG\r\n\x1a\n")
    assert sorted(p.name for p in tmp_path.iterdir()) == ["queues.png", "runner"]


def test_a_scheduler_gives_the_local_clusters_table(runner, world_dir, tmp_path, capsys,
                                                     scheduler):
    options = ["--city", str(world_dir), "--seeds", "3", "--steps", "100", "--spawn", "20",
               "--no-plot"]
    assert compare(runner(), tmp_path, *options) == 0
    local = capsys.readouterr().out.splitlines()
    assert compare(runner(), tmp_path, *options, "--scheduler", scheduler,
                   "--connect-timeout", "30") == 0
    remote = capsys.readouterr().out.splitlines()
    assert remote[0].endswith(f" s on {scheduler}")
    assert remote[1:] == local[1:], "the same runs, wherever they ran"
    assert not (tmp_path / "queues.png").exists()


def test_compares_on_a_generated_grid(runner, worldgen, tmp_path, capsys):
    assert compare(runner(), tmp_path, "--grid", "3x3", "--worldgen", worldgen, "--work",
                   str(tmp_path / "cities"), "--seeds", "2", "--steps", "60", "--no-plot") == 0
    out = capsys.readouterr().out
    assert out.startswith("3x3 grid (")
    city = out.split(": ", 1)[0].removeprefix("3x3 grid (").removesuffix(")")
    assert Path(city).parent == tmp_path / "cities" / "cities"
    assert (Path(city) / "World.txt").is_file()


@pytest.mark.parametrize("case, variants, message", [
    ("no such option", ["light", "heavy"],
     "velmora-compare: {old} has no --controller option (a runner without light controllers), "
     "so it cannot run the variant 'light'"),
    ("unknown controller", ["light", "busy"],
     "velmora-compare: variant 'busy': velmora-cli: --controller: no controller named 'busy'"),
    ("no signals file", ["light", "plan.json"], "velmora-compare: plan.json: no such signals file"),
    ("twice", ["light", "light"], "velmora-compare: variant 'light' is given twice"),
    ("not a name", ["light", "Heavy!"],
     "velmora-compare: variant 'Heavy!': neither a signals file nor a controller name"),
])
def test_what_cannot_run_is_refused_before_anything_runs(case, variants, message, runner,
                                                         world_dir, tmp_path, capsys):
    program = runner(controllers=case != "no such option")
    status = velmora_compare.main([*variants, "--cli", program, "--city", str(world_dir)])
    assert status in (1, 2)
    err = capsys.readouterr().err
    assert err == message.format(old=program) + "\n"


def test_one_variant_is_no_comparison(capsys):
    with pytest.raises(SystemExit) as exited:
        velmora_compare.main(["cycle"])
    assert exited.value.code == 2
    assert "needs two variants or more to compare" in capsys.readouterr().err


def test_failed_runs_are_named_and_nothing_is_compared(runner, world_dir, tmp_path, capsys):
    assert compare(runner(fail_seed=2), tmp_path, "--city", str(world_dir), "--seeds", "3",
                   "--steps", "20") == 1
    out, err = capsys.readouterr()
    assert out == ""
    assert err.splitlines()[-3:] == [
        "velmora-compare: runs failed, so nothing is compared:",
        "  variant 'light', seed 2: velmora-cli: the machine ran out of luck",
        "  variant 'heavy', seed 2: velmora-cli: the machine ran out of luck",
    ]
    assert not (tmp_path / "queues.png").exists()


def test_the_program_starts_and_says_its_version(cli):
    program = Path(velmora_compare.__file__).parent / "velmora-compare"
    done = subprocess.run([sys.executable, str(program), "--version"], capture_output=True,
                          text=True, check=True)
    runner = subprocess.run([cli, "--version"], capture_output=True, text=True, check=True)
    assert done.stdout.splitlines()[0].split() == ["velmora-compare",
                                                   runner.stdout.split()[1]]
    helped = subprocess.run([sys.executable, str(program), "--help"], capture_output=True,
                            text=True, check=True)
    assert helped.stdout.startswith("Usage: velmora-compare [options] VARIANT VARIANT...")


def test_compares_the_runners_own_controllers(world_dir, cli, tmp_path, capsys):
    if "--controller" not in subprocess.run([cli, "--help"], capture_output=True,
                                            text=True).stdout:
        pytest.skip("the runner has no light controllers")
    assert velmora_compare.main(["cycle", "max-pressure", "--cli", cli, "--city", str(world_dir),
                                 "--seeds", "2", "--steps", "300", "--spawn", "100",
                                 "--workers", "2", "--no-plot"]) == 0
    lines = capsys.readouterr().out.splitlines()
    # The cycle is every light's own: its figures are those of runs without
    # a controller named.
    queues = []
    for seed in (1, 2):
        summary = subprocess.run([cli, "--dir", world_dir, "--seed", str(seed), "--spawn", "100",
                                  "--steps", "300", "--measures", "--stats-json", "-"],
                                 capture_output=True, text=True, check=True).stdout
        queues.append(json.loads(summary)["measures"]["city"]["queue"])
    assert lines[3].split()[:3] == ["queue", "cycle", f"{sum(queues) / 2:.3f}"]
    assert lines[4].split()[0] == "max-pressure" and lines[4].endswith(" %")


@pytest.mark.parametrize("case, status, last_line", [
    ("Dask missing", 1,
     "velmora-compare: needs Dask's distributed scheduler, which is not installed (no module "
     "'distributed'): install the Debian package python3-distributed"),
    ("Ctrl+C", 130, "velmora-compare: interrupted; nothing is compared"),
])
def test_says_in_one_line_why_it_stops(case, status, last_line, runner, world_dir, tmp_path):
    environment = dict(os.environ)
    if case == "Dask missing":
        (tmp_path / "hide" / "distributed").mkdir(parents=True)
        (tmp_path / "hide" / "distributed" / "__init__.py").write_text(
            "raise ModuleNotFoundError(\"No module named 'distributed'\", name='distributed')\n")
        environment["PYTHONPATH"] = f"{tmp_path / 'hide'}:{environment.get('PYTHONPATH', '')}"
    # Runs of a length of their own, so that they are known by their command lines.
    marker = b"--steps\x0010000000\x00"
    program = Path(velmora_compare.__file__).parent / "velmora-compare"
    process = subprocess.Popen([sys.executable, str(program), "light", "heavy", "--cli", runner(),
                                "--city", str(world_dir), "--seeds", "4", "--steps", "10000000",
                                "--workers", "2", "--no-plot"], env=environment,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if case == "Ctrl+C":
        deadline = time.monotonic() + 60
        while not processes_with(b"--measures", marker) and time.monotonic() < deadline:
            time.sleep(0.05)
        process.send_signal(signal.SIGINT)
    out, err = process.communicate(timeout=120)
    assert process.returncode == status, err
    assert out == ""
    assert err.splitlines()[-1] == last_line
    assert "Traceback" not in err
    assert no_processes_left(b"--measures", marker), "no run goes on behind it"
