"""Runs a grid of Velmora scenarios as independent Dask tasks, one CSV row each.

A sweep file (TOML or JSON) names the grid; every combination of a city, a
seed, a number of spawned cars and a number of steps is one scenario:

    cities = ["build/world"]                      # world folders
    generated = [{columns = 10, rows = 10, seed = 1}]  # velmora-worldgen cities
    seeds = 25                                    # 1..25, or a list
    spawn = [0, 200]
    steps = [1000]

Each scenario runs velmora-cli in a task; the CSV gets the scenario's
parameters, the runner's --stats-json results (its version among them) and
its warnings, a whole row as each task finishes, in the grid's order. The
timing figures go to a CSV of their own (FILE.timing.csv), so that the same
sweep writes the same results, byte for byte.
"""

import argparse
import contextlib
import csv
import difflib
import fcntl
import hashlib
import io
import itertools
import json
import logging
import math
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import tomllib
import types
from pathlib import Path

VERSION = "@PROJECT_VERSION@"
COPYRIGHT = "@VELMORA_COPYRIGHT@"

# The scenario's parameters: the first columns of the CSV and the key by which
# a re-run recognises the scenarios already done.
PARAMETERS = ["city", "grid_columns", "grid_rows", "grid_seed", "seed", "spawn", "steps"]
# Summary fields that the parameters already hold.
REPEATED = {"seed", "steps"}
# The summary's figures that measure the machine, not the run: they go to
# the timing CSV.
TIMING = "timing"
# The last column: what the runner warned of (the roads too short for the
# cars, say), its lines joined by " | ".
WARNINGS = "warnings"

# The keys of a sweep file and of a generated city.
KEYS = ("cities", "generated", "seeds", "spawn", "steps")
GENERATED_KEYS = ("columns", "rows", "seed")
# What the runner and the generator take, so that a sweep refuses at once
# what would fail every run: velmora-cli --seed, --spawn and --steps, and
# velmora-worldgen --columns, --rows and --seed.
SEEDS = (0, 2**32 - 1, "the runner's --seed")
SPAWN = (0, 10_000_000, "the runner's --spawn")
STEPS = (0, 2**63 - 1, "the runner's --steps")
SIDE = (2, 2000, "velmora-worldgen's")
GRID_SEED = (0, 2**64 - 1, "velmora-worldgen's --seed")
# A grid larger than this is a slip of the pen (seeds = 10**9), not a sweep.
MAX_SCENARIOS = 1_000_000
# How long a sweep tries to reach a scheduler that it is given, in seconds,
# unless --connect-timeout says otherwise.
SCHEDULER_TIMEOUT = 10


class SweepError(Exception):
    """A sweep file, an option or a file that cannot be used; `status` is the
    exit status: 2 for what the user wrote, 1 for what the machine lacks."""

    def __init__(self, message, status=2):
        super().__init__(message)
        self.status = status


def read_grid(path):
    """The sweep file as a dict; TOML unless the name ends in .json."""
    path = Path(path)
    try:
        text = path.read_bytes()
    except OSError as error:
        raise SweepError(f"{path}: {error.strerror}") from None
    try:
        if path.suffix == ".json":
            grid = json.loads(text)
        else:
            grid = tomllib.loads(text.decode("utf-8"))
    except (ValueError, UnicodeDecodeError) as error:
        raise SweepError(f"{path}: {error}") from None
    return grid


def _kind(value):
    """What a value of a sweep file is, in a user's words."""
    kinds = {bool: "true or false", int: "a number", float: "a number", str: "a string",
             list: "a list", dict: "a table"}
    return kinds.get(type(value), type(value).__name__)


def _check_keys(table, known, name, where=""):
    for key in table:
        if key not in known:
            nearest = difflib.get_close_matches(key, known, n=1, cutoff=0)[0]
            raise SweepError(f'{name}: unknown key "{key}"{where} (did you mean "{nearest}"?)')


def _whole(value):
    return isinstance(value, int) and not isinstance(value, bool)


def _number(value, label, bounds, name):
    low, high, what = bounds
    if not _whole(value):
        raise SweepError(f"{name}: {label} holds {value!r}, not a whole number")
    if not low <= value <= high:
        raise SweepError(f"{name}: {label} holds {value}, outside {low}..{high} ({what})")
    return value


def _numbers(grid, key, default, bounds, name):
    values = grid.get(key, default)
    if not isinstance(values, list) or not values:
        raise SweepError(f'{name}: "{key}" must be a non-empty list of whole numbers, '
                         f"not {_kind(values) if values != [] else 'an empty list'}")
    return [_number(value, f'"{key}"', bounds, name) for value in values]


def _seeds(grid, name):
    count = grid.get("seeds", [1])
    if not _whole(count):
        return _numbers(grid, "seeds", [1], SEEDS, name)
    if not 1 <= count <= SEEDS[1]:
        raise SweepError(f'{name}: "seeds" = {count}: a count of seeds is 1..{SEEDS[1]} '
                         f"(seeds 1 to the count), or give a list of seeds")
    return range(1, count + 1)


def _cities(grid, base, name):
    cities = []
    folders = grid.get("cities", [])
    if not isinstance(folders, list):
        raise SweepError(f'{name}: "cities" must be a list of folder names, not {_kind(folders)}')
    for folder in folders:
        if not isinstance(folder, str) or not folder:
            raise SweepError(f'{name}: "cities" holds {folder!r}, not a folder name')
        # Names go into the CSV a row a line.
        if any(ord(c) < 0x20 or ord(c) == 0x7F for c in folder):
            raise SweepError(f'{name}: "cities" holds {folder!r}, a name with a control character')
        cities.append({"city": str((base / folder).resolve())})
    plans = grid.get("generated", [])
    if not isinstance(plans, list) or not all(isinstance(plan, dict) for plan in plans):
        raise SweepError(f'{name}: "generated" must be a list of tables such as '
                         f"{{columns = 10, rows = 10}}")
    for plan in plans:
        _check_keys(plan, GENERATED_KEYS, name, ' in a "generated" city')
        if not {"columns", "rows"} <= plan.keys():
            raise SweepError(f'{name}: every "generated" city needs columns and rows')
        cities.append(
            {
                "city": "generated",
                "grid_columns": _number(plan["columns"], '"generated" columns',
                                        SIDE[:2] + (SIDE[2] + " --columns",), name),
                "grid_rows": _number(plan["rows"], '"generated" rows',
                                     SIDE[:2] + (SIDE[2] + " --rows",), name),
                "grid_seed": _number(plan.get("seed", 1), '"generated" seed', GRID_SEED, name),
            }
        )
    if not cities:
        raise SweepError(f'{name}: no "cities" and no "generated" cities')
    return cities


def scenarios(grid, base=Path("."), name="sweep"):
    """Every combination of the grid's cities, seeds, spawned cars and steps,
    as dicts of PARAMETERS (grid values empty for a city folder). Raises a
    SweepError naming the first thing wrong in the grid."""
    if not isinstance(grid, dict):
        raise SweepError(f"{name}: holds {_kind(grid)}; a sweep file holds keys such as "
                         f'"cities" and "seeds"')
    _check_keys(grid, KEYS, name)
    cities = _cities(grid, Path(base), name)
    seeds = _seeds(grid, name)
    spawns = _numbers(grid, "spawn", [0], SPAWN, name)
    steps = _numbers(grid, "steps", [1000], STEPS, name)
    total = math.prod(map(len, (cities, seeds, spawns, steps)))
    if total > MAX_SCENARIOS:
        raise SweepError(f"{name}: the grid makes {total:,} scenarios, more than the "
                         f"{MAX_SCENARIOS:,} that a sweep runs")
    result = []
    for city, seed, spawn, count in itertools.product(cities, seeds, spawns, steps):
        scenario = dict.fromkeys(PARAMETERS, "")
        scenario.update(city, seed=seed, spawn=spawn, steps=count)
        result.append(scenario)
    return result


def describe(scenario):
    """A scenario on one line, for --dry-run."""
    if scenario["city"] == "generated":
        city = (f"generated {scenario['grid_columns']}x{scenario['grid_rows']} "
                f"(seed {scenario['grid_seed']})")
    else:
        city = scenario["city"]
    return f"{city}: seed {scenario['seed']}, spawn {scenario['spawn']}, steps {scenario['steps']}"


def key_of(row):
    """What identifies a scenario, in the CSV's text form."""
    return tuple(str(row[name]) for name in PARAMETERS)


def flatten(stats, prefix=""):
    """Nested summary fields as flat columns: cars_by_state_driving, ..."""
    flat = {}
    for name, value in stats.items():
        if isinstance(value, dict):
            flat.update(flatten(value, f"{prefix}{name}_"))
        elif isinstance(value, list):
            flat.update({f"{prefix}{name}_{i}": v for i, v in enumerate(value)})
        else:
            flat[prefix + name] = "" if value is None else value
    return flat


class _LocalRuns:
    """The programs that this process's tasks run now, so that an interrupted
    sweep can stop the runs of its local cluster, whose tasks share this
    process. Once it stops, no task starts another: the cluster's shutdown
    waits for its tasks."""

    def __init__(self):
        self.lock = threading.Lock()
        self.processes = set()
        self.stopping = False


def _local_runs():
    """This process's one registry of runs. Tasks carry this module along by
    value, so that a task runs with a copy of it: the registry lives outside
    the module, where every copy finds the same one (and a worker elsewhere
    a new one)."""
    anchor = sys.modules.setdefault("_velmora_local_runs", types.ModuleType("_velmora_local_runs"))
    return anchor.__dict__.setdefault("runs", _LocalRuns())


def run_program(command):
    """Runs a program to its end; returns (status, standard output, standard
    error)."""
    runs = _local_runs()
    with runs.lock:
        if runs.stopping:
            raise RuntimeError("the sweep is stopping")
        process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                   text=True)
        runs.processes.add(process)
    try:
        out, err = process.communicate()
    finally:
        with runs.lock:
            runs.processes.discard(process)
    return process.returncode, out, err


def allow_local_runs():
    """Lets local tasks start their programs again (a new sweep)."""
    runs = _local_runs()
    with runs.lock:
        runs.stopping = False


def stop_local_runs():
    """Ends the programs that local tasks are running, and keeps any more from
    starting."""
    runs = _local_runs()
    with runs.lock:
        runs.stopping = True
        for process in runs.processes:
            process.send_signal(signal.SIGTERM)


def generated_city(scenario, worldgen, work):
    """The folder of a generated city, made once: workers that race for it
    each write their own and the first rename wins."""
    arguments = [
        "--columns", str(scenario["grid_columns"]),
        "--rows", str(scenario["grid_rows"]),
        "--seed", str(scenario["grid_seed"]),
        "--graph-only",
    ]
    name = hashlib.sha1(" ".join(arguments).encode()).hexdigest()[:16]
    folder = Path(work) / "cities" / name
    if (folder / "World.txt").exists():
        return folder
    folder.parent.mkdir(parents=True, exist_ok=True)
    scratch = Path(tempfile.mkdtemp(dir=folder.parent))
    try:
        status, _, err = run_program([worldgen, "--out", str(scratch), *arguments])
        if status != 0:
            raise RuntimeError(f"velmora-worldgen failed: {err.strip()}")
        os.rename(scratch, folder)
    except OSError:
        if not (folder / "World.txt").exists():
            raise
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    return folder


def run_scenario(scenario, cli, worldgen, work):
    """Runs one scenario with the runner; returns its CSV row and its row of
    timing figures. A Dask task."""
    if scenario["city"] == "generated":
        folder = generated_city(scenario, worldgen, work)
    else:
        folder = scenario["city"]
    command = [
        cli, "--dir", str(folder), "--seed", str(scenario["seed"]),
        "--spawn", str(scenario["spawn"]), "--steps", str(scenario["steps"]),
        "--stats-json", "-",
    ]
    status, out, err = run_program(command)
    if status != 0:
        raise RuntimeError(err.strip() or f"velmora-cli exited with {status}")
    summary = json.loads(out)
    timing = flatten(summary.pop(TIMING, {}))
    stats = flatten(summary)
    warnings = [line.removeprefix("velmora-cli: warning: ").removeprefix("velmora-cli: ")
                for line in err.splitlines() if line.strip()]
    row = {**scenario, **{k: v for k, v in stats.items() if k not in REPEATED},
           WARNINGS: " | ".join(warnings)}
    return row, {**scenario, **timing}


class ResultsFile:
    """The sweep's CSV. While a sweep writes it, it holds the file's lock, so
    that a second sweep cannot run the same scenarios into it. Every line is
    one write, and a write that fails half-way is cut off again: the file
    always ends at the end of a row. A row cut short all the same (the
    machine stopped) is set aside in FILE.partial when the file is opened
    again, and its scenario runs again."""

    def __init__(self, path, log, read_only=False):
        self.path = Path(path)
        self.header = None
        self.done = set()
        self.cut_short = False
        self.line_end = "\n"
        self.fd = -1
        flags = os.O_RDONLY if read_only else os.O_RDWR | os.O_CREAT
        try:
            self.fd = os.open(self.path, flags | os.O_CLOEXEC, 0o666)
        except OSError as error:
            if read_only and isinstance(error, FileNotFoundError):
                return  # a first sweep
            raise SweepError(f"{self.path}: cannot open: {error.strerror}", status=1) from None
        try:
            if not read_only:
                self._lock()
            self._read(log, read_only)
        except OSError as error:
            self.close()
            raise SweepError(f"{self.path}: cannot read: {error.strerror}", status=1) from None
        except BaseException:
            self.close()
            raise

    def close(self):
        if self.fd >= 0:
            os.close(self.fd)
            self.fd = -1

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()

    def _lock(self):
        try:
            fcntl.flock(self.fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except BlockingIOError:
            raise SweepError(f"{self.path}: another velmora-sweep is writing it; wait for it "
                             f"to end, or give another --out", status=1) from None

    def _read(self, log, read_only):
        with os.fdopen(os.dup(self.fd), "rb") as file:
            text = file.read()
        end = text.rfind(b"\n") + 1
        if end < len(text):
            self.cut_short = True
            if not read_only:
                self._set_aside(text[end:], log)
            text = text[:end]
        if not text:
            return
        # A CSV written elsewhere with CRLF line ends keeps them, so that its
        # rows do not mix two.
        if text.split(b"\n", 1)[0].endswith(b"\r"):
            self.line_end = "\r\n"
        reader = csv.reader(io.StringIO(text.decode("utf-8", "surrogateescape"), newline=""))
        header = next(reader)
        if not set(PARAMETERS) <= set(header):
            raise SweepError(f"{self.path}: not a sweep's CSV (no {', '.join(PARAMETERS)} "
                             f"columns)")
        for values in reader:
            if len(values) != len(header):
                raise SweepError(f"{self.path}: line {reader.line_num} has {len(values)} "
                                 f"fields, the header {len(header)}: not a sweep's CSV")
            self.done.add(key_of(dict(zip(header, values))))
        self.header = header

    def _set_aside(self, fragment, log):
        partial = self.path.with_name(self.path.name + ".partial")
        try:
            with open(partial, "ab") as aside:
                aside.write(fragment + b"\n")
        except OSError as error:
            raise SweepError(f"{self.path}: its last row is cut short, and cannot be set aside "
                             f"in {partial}: {error.strerror}", status=1) from None
        os.ftruncate(self.fd, os.lseek(self.fd, 0, os.SEEK_END) - len(fragment))
        log.write(f"velmora-sweep: {self.path}: its last row was cut short; set aside in "
                  f"{partial}, and its scenario runs again\n")

    def append(self, row):
        """Writes `row` (and the header before the first), whole or not at
        all; raises a SweepError when the file cannot take it."""
        if self.header is None:
            self._write_line(list(row))
            self.header = list(row)
        self._write_line([row.get(name, "") for name in self.header])

    def _write_line(self, values):
        buffer = io.StringIO()
        csv.writer(buffer, lineterminator=self.line_end).writerow(values)
        data = buffer.getvalue().encode("utf-8", "surrogateescape")
        start = os.lseek(self.fd, 0, os.SEEK_END)
        written = 0
        try:
            while written < len(data):
                written += os.write(self.fd, data[written:])
        except BaseException as error:
            os.ftruncate(self.fd, start)
            if isinstance(error, OSError):
                raise SweepError(f"{self.path}: cannot write: {error.strerror}; the rows "
                                 f"written are whole, run again to go on", status=1) from None
            raise


class Progress:
    """A one-line bar on a terminal; nothing otherwise."""

    def __init__(self, total, stream):
        self.total, self.stream = total, stream
        self.enabled = stream.isatty()
        self.done = self.failed = 0

    def update(self, failed=False):
        self.done += 1
        self.failed += failed
        if self.enabled:
            width = 30
            filled = width * self.done // max(self.total, 1)
            self.stream.write(
                f"\r[{'#' * filled}{'.' * (width - filled)}] {self.done}/{self.total}"
                + (f", {self.failed} failed" if self.failed else "")
            )
            self.stream.flush()

    def finish(self):
        if self.enabled and self.done:
            self.stream.write("\n")


def default_binary(name, relative):
    """The program beside the velmora-sweep command (as installed), else the
    one of the build that holds this file, else the one on the PATH."""
    for candidate in (Path(sys.argv[0]).resolve().parent / name,
                      Path(__file__).resolve().parent / relative):
        if candidate.is_file():
            return str(candidate)
    return shutil.which(name) or name


def make_client(scheduler, workers, timeout=SCHEDULER_TIMEOUT):
    try:
        import cloudpickle
        from distributed import Client, LocalCluster
    except ImportError as error:
        raise SweepError(f"needs Dask's distributed scheduler, which is not installed "
                         f"(no module {error.name!r}): install the Debian package "
                         f"python3-distributed", status=1) from None
    # Workers elsewhere need not have this file: the tasks travel by value.
    # Dask keeps a function as first pickled, so a local sweep pickles it so
    # too, and a later one on a scheduler in the same process finds it so.
    cloudpickle.register_pickle_by_value(sys.modules[__name__])
    if scheduler:
        try:
            return Client(scheduler, timeout=timeout)
        except (OSError, ValueError) as error:
            reason = (str(error).splitlines() or [type(error).__name__])[0]
            raise SweepError(f"cannot reach the Dask scheduler at {scheduler}: {reason}",
                             status=1) from None
    # Each task waits on a runner process, so threads of one worker process
    # keep every core busy without starting more interpreters. The sweep
    # reports failed runs itself, so the worker's own report is left out.
    # The scheduler's web server takes any free port: a busy 8787 is no news.
    logging.getLogger("distributed.worker").setLevel(logging.ERROR)
    cluster = LocalCluster(n_workers=1, threads_per_worker=workers, processes=False,
                           dashboard_address=":0")
    return Client(cluster)


def run_tasks(client, function, calls):
    """Runs `function(*arguments)` for each tuple of `calls` as a Dask task
    on `client`; yields (index of the call, result, None) or (index, None,
    the exception) as each finishes, those that finish together in the order
    of the calls. Ctrl+C stops it with KeyboardInterrupt; however it ends,
    no task goes on running behind it."""
    from distributed import wait

    futures = {}
    allow_local_runs()
    # Ctrl+C only sets a flag that the loop reads between waits: raised where
    # the signal lands, the interrupt could fall in Dask's own callbacks,
    # which swallow it, and the loop would wait for ever.
    interrupted = threading.Event()
    previous = signal.signal(signal.SIGINT, lambda *_: interrupted.set())
    try:
        for index, arguments in enumerate(calls):
            futures[client.submit(function, *arguments, pure=False)] = index
        pending = set(futures)
        while pending:
            if interrupted.is_set():
                raise KeyboardInterrupt
            try:
                done, pending = wait(pending, timeout=0.2, return_when="FIRST_COMPLETED")
            except TimeoutError:
                continue
            for future in sorted(done, key=futures.get):
                try:
                    result = future.result()
                except Exception as error:  # one task's failure must not stop the others
                    yield futures[future], None, error
                    continue
                yield futures[future], result, None
    finally:
        signal.signal(signal.SIGINT, previous)
        client.cancel(list(futures))
        stop_local_runs()


class InOrder:
    """Writes the rows of finished scenarios to the results and timing files
    in the order of the scenarios: a row waits for the scenarios before it
    to finish or fail. Whatever has finished is written when Ctrl+C stops
    the sweep, in that order too."""

    def __init__(self, count, results, timings):
        self.results, self.timings = results, timings
        self.rows = [None] * count
        self.settled = [False] * count
        self.next = 0
        self.written = 0

    def settle(self, index, rows=None):
        self.rows[index] = rows
        self.settled[index] = True
        while self.next < len(self.rows) and self.settled[self.next]:
            self._write(self.next)
            self.next += 1

    def flush(self):
        for index in range(self.next, len(self.rows)):
            self._write(index)
        self.next = len(self.rows)

    def _write(self, index):
        rows, self.rows[index] = self.rows[index], None
        if rows is not None:
            row, timing = rows
            self.results.append(row)
            self.timings.append(timing)
            self.written += 1


def sweep(todo, results, timings, client, cli, worldgen, work, log):
    """Runs the scenarios `todo` on `client`, appending their CSV rows to
    `results` and their timing rows to `timings` in the order of `todo` as
    they finish; progress and failures go to `log`. Returns the number of
    rows written and of failed scenarios. Ctrl+C stops it with
    KeyboardInterrupt, every run stopped and whole rows written."""
    progress = Progress(len(todo), log)
    order = InOrder(len(todo), results, timings)
    failed = 0
    calls = [(scenario, cli, worldgen, work) for scenario in todo]
    try:
        with contextlib.closing(run_tasks(client, run_scenario, calls)) as finished:
            for index, rows, error in finished:
                if error is not None:
                    failed += 1
                    progress.update(failed=True)
                    log.write(f"\nfailed: {json.dumps(todo[index])}: {error}\n")
                    order.settle(index)
                    continue
                order.settle(index, rows)
                progress.update()
    except KeyboardInterrupt:
        order.flush()
        raise
    finally:
        progress.finish()
    return order.written, failed


def version_text(program="velmora-sweep"):
    return (f"{program} {VERSION}\nCopyright (C) {COPYRIGHT}\n"
            "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
            "This is free software: you are free to change and redistribute it.\n"
            "There is NO WARRANTY, to the extent permitted by law.\n")


class _Version(argparse.Action):
    """--version prints the version and the licence, in the GNU manner."""

    def __init__(self, option_strings, dest, **kwargs):
        super().__init__(option_strings, dest, nargs=0, **kwargs)

    def __call__(self, parser, namespace, values, option_string=None):
        sys.stdout.write(version_text(parser.prog))
        parser.exit()


def _positive(text):
    try:
        value = int(text)
    except ValueError:
        value = 0
    if value < 1:
        raise argparse.ArgumentTypeError(f"expects a whole number of at least 1, not {text!r}")
    return value


def _seconds(text):
    try:
        value = float(text)
    except ValueError:
        value = 0
    if not 0 < value <= 86400:
        raise argparse.ArgumentTypeError(f"expects seconds above 0 and up to 86400, not {text!r}")
    return value


class _HelpFormatter(argparse.HelpFormatter):
    """Help in the manner of the other programs, which help2man turns into
    the manual page: "Usage:" and "Options:"."""

    def add_usage(self, usage, actions, groups, prefix=None):
        super().add_usage(usage, actions, groups, "Usage: " if prefix is None else prefix)


def parse_arguments(argv):
    parser = argparse.ArgumentParser(
        prog="velmora-sweep",
        usage="%(prog)s [options] GRID",
        description="Runs the grid of Velmora scenarios that the sweep file GRID names (TOML, "
                    "or JSON when its name ends in .json) on Dask, one CSV row per run.",
        formatter_class=_HelpFormatter,
        add_help=False,
    )
    parser.add_argument("grid", metavar="GRID", help=argparse.SUPPRESS)
    options = parser.add_argument_group("Options")
    options.add_argument("-h", "--help", action="help", help="print this help and exit")
    options.add_argument("--version", action=_Version, help="print the version and exit")
    options.add_argument("--out", metavar="FILE", help="CSV to write or extend (default: the "
                         "sweep file's name with .csv)")
    options.add_argument("--scheduler", metavar="ADDRESS", help="address of a running Dask "
                         "scheduler, e.g. tcp://HOST:8786 (default: a local cluster on this "
                         "machine)")
    options.add_argument("--connect-timeout", metavar="SECONDS", type=_seconds,
                         default=SCHEDULER_TIMEOUT, help="how long to try to reach the "
                         "scheduler of --scheduler (default: %(default)s)")
    options.add_argument("--workers", metavar="N", type=_positive, default=os.cpu_count(),
                         help="runs at a time on the local cluster (default: the cores)")
    options.add_argument("--cli", metavar="PROGRAM",
                         default=default_binary("velmora-cli", "../../src/cli/velmora-cli"),
                         help="the runner (default: velmora-cli beside this command)")
    options.add_argument("--worldgen", metavar="PROGRAM", default=default_binary(
        "velmora-worldgen", "../worldgen/velmora-worldgen"),
        help="the world generator (default: velmora-worldgen beside this command)")
    options.add_argument("--work", metavar="DIR", help="folder for generated cities (default: "
                         "the CSV's name with .cities)")
    options.add_argument("--dry-run", action="store_true",
                         help="list the scenarios still to run, one a line, and run none")
    return parser.parse_args(argv)


def main(argv=None):
    options = parse_arguments(argv)
    grid_path = Path(options.grid)
    csv_path = Path(options.out or grid_path.with_suffix(".csv")).resolve()
    work = Path(options.work or csv_path.with_suffix(".cities")).resolve()
    log = sys.stderr
    try:
        grid = scenarios(read_grid(grid_path), grid_path.parent, str(grid_path))
        # A first look without the lock: a sweep with nothing to do, or that
        # cannot reach Dask, leaves the CSV as it was.
        with ResultsFile(csv_path, log, read_only=True) as results:
            todo = [s for s in grid if key_of(s) not in results.done]
            if options.dry_run or not todo:
                print(f"{len(todo)} scenarios to run, {len(results.done)} already in {csv_path}"
                      + (" (its last row is cut short: its scenario runs again)"
                         if results.cut_short else ""), file=log)
                if options.dry_run:
                    for scenario in todo:
                        print(describe(scenario))
                else:
                    print(f"0 runs; results in {csv_path}", file=log)
                return 0
        return run(grid, csv_path, options, str(work), log)
    except SweepError as error:
        print(f"velmora-sweep: {error}", file=log)
        return error.status
    except KeyboardInterrupt:
        print(f"velmora-sweep: interrupted; {csv_path} holds whole rows, run again to go on",
              file=log)
        return 130


def timing_path(csv_path):
    """The timing CSV beside the results: grid.csv's is grid.timing.csv."""
    return csv_path.with_name(csv_path.stem + ".timing" + csv_path.suffix)


def run(grid, csv_path, options, work, log):
    """Runs the scenarios of `grid` that the CSV lacks on Dask; returns the
    exit status."""
    start = time.monotonic()
    with make_client(options.scheduler, options.workers, options.connect_timeout) as client, \
            ResultsFile(csv_path, log) as results, \
            ResultsFile(timing_path(csv_path), log) as timings:
        todo = [s for s in grid if key_of(s) not in results.done]
        print(f"{len(todo)} scenarios to run, {len(results.done)} already in {csv_path}",
              file=log)
        written, failed = sweep(todo, results, timings, client, options.cli, options.worldgen,
                                work, log)
    print(f"{written} runs in {time.monotonic() - start:.1f} s"
          + (f", {failed} failed (run again to retry them)" if failed else "")
          + f"; results in {csv_path}", file=log)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
