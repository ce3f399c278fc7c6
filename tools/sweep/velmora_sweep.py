"""Runs a grid of Velmora scenarios as independent Dask tasks, one CSV row each.

A sweep file (TOML or JSON) names the grid; every combination of a city, a
seed, a number of spawned cars and a number of steps is one scenario:

    cities = ["build/world"]                      # world folders
    generated = [{columns = 10, rows = 10, seed = 1}]  # velmora-worldgen cities
    seeds = 25                                    # 1..25, or a list
    spawn = [0, 500]
    steps = [1000]

Each scenario runs velmora-cli in a task; the CSV gets the scenario's
parameters and the runner's --stats-json fields, a row as each task finishes.
"""

import argparse
import csv
import hashlib
import itertools
import json
import logging
import os
import shutil
import subprocess
import sys
import tempfile
import time
import tomllib
from pathlib import Path

# The scenario's parameters: the first columns of the CSV and the key by which
# a re-run recognises the scenarios already done.
PARAMETERS = ["city", "grid_columns", "grid_rows", "grid_seed", "seed", "spawn", "steps"]
# Summary fields that the parameters already hold.
REPEATED = {"seed", "steps"}
DESCRIPTION = """\
Run a grid of Velmora scenarios on Dask, one CSV row per run.

The sweep file names the cities, seeds, numbers of spawned cars and numbers of
steps; every combination is one scenario, which velmora-cli runs in a task of
its own. A row holds the scenario and the runner's summary and is written as
its run finishes. Running the sweep again runs only the scenarios that the CSV
does not hold yet, so a failed or stopped sweep is finished by starting it
again."""
# Filled in by CMake from the project's version, as every program's --version is.
VERSION_TEXT = """velmora-sweep @PROJECT_VERSION@
Copyright (C) @VELMORA_COPYRIGHT@
License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.
This is free software: you are free to change and redistribute it.
There is NO WARRANTY, to the extent permitted by law."""


class SweepError(Exception):
    """A sweep file or an option that cannot be used."""


def read_grid(path):
    """The sweep file as a dict; TOML unless the name ends in .json."""
    path = Path(path)
    try:
        text = path.read_bytes()
    except OSError as error:
        raise SweepError(f"{path}: {error.strerror}") from None
    try:
        if path.suffix == ".json":
            return json.loads(text)
        return tomllib.loads(text.decode("utf-8"))
    except (ValueError, UnicodeDecodeError) as error:
        raise SweepError(f"{path}: {error}") from None


def _whole_numbers(grid, key, default, name):
    value = grid.get(key, default)
    if isinstance(value, int) and not isinstance(value, bool) and key == "seeds":
        value = list(range(1, value + 1))
    if not isinstance(value, list) or not value:
        raise SweepError(f"{name}: \"{key}\" must be a non-empty list of whole numbers")
    for item in value:
        if not isinstance(item, int) or isinstance(item, bool) or item < 0:
            raise SweepError(f"{name}: \"{key}\" holds {item!r}, not a whole number")
    return value


def _cities(grid, base, name):
    cities = []
    for folder in grid.get("cities", []):
        if not isinstance(folder, str):
            raise SweepError(f"{name}: \"cities\" holds {folder!r}, not a folder name")
        cities.append({"city": str((base / folder).resolve())})
    for plan in grid.get("generated", []):
        if not isinstance(plan, dict) or not {"columns", "rows"} <= plan.keys():
            raise SweepError(f"{name}: every \"generated\" city needs columns and rows")
        unknown = plan.keys() - {"columns", "rows", "seed"}
        if unknown:
            raise SweepError(f"{name}: \"generated\" does not know {sorted(unknown)}")
        cities.append(
            {
                "city": "generated",
                "grid_columns": plan["columns"],
                "grid_rows": plan["rows"],
                "grid_seed": plan.get("seed", 1),
            }
        )
    if not cities:
        raise SweepError(f"{name}: no \"cities\" and no \"generated\" cities")
    return cities


def scenarios(grid, base=Path("."), name="sweep"):
    """Every combination of the grid's cities, seeds, spawned cars and steps,
    as dicts of PARAMETERS (grid values empty for a city folder)."""
    cities = _cities(grid, Path(base), name)
    seeds = _whole_numbers(grid, "seeds", [1], name)
    spawns = _whole_numbers(grid, "spawn", [0], name)
    steps = _whole_numbers(grid, "steps", [1000], name)
    result = []
    for city, seed, spawn, count in itertools.product(cities, seeds, spawns, steps):
        scenario = dict.fromkeys(PARAMETERS, "")
        scenario.update(city, seed=seed, spawn=spawn, steps=count)
        result.append(scenario)
    return result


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
        subprocess.run([worldgen, "--out", str(scratch), *arguments], check=True,
                       capture_output=True, text=True)
        os.rename(scratch, folder)
    except OSError:
        if not (folder / "World.txt").exists():
            raise
    except subprocess.CalledProcessError as error:
        raise RuntimeError(f"velmora-worldgen failed: {error.stderr.strip()}") from None
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    return folder


def run_scenario(scenario, cli, worldgen, work):
    """Runs one scenario with the runner; returns its CSV row. A Dask task."""
    if scenario["city"] == "generated":
        folder = generated_city(scenario, worldgen, work)
    else:
        folder = scenario["city"]
    command = [
        cli, "--dir", str(folder), "--seed", str(scenario["seed"]),
        "--spawn", str(scenario["spawn"]), "--steps", str(scenario["steps"]),
        "--stats-json", "-",
    ]
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError(done.stderr.strip() or f"velmora-cli exited with {done.returncode}")
    stats = flatten(json.loads(done.stdout))
    return {**scenario, **{k: v for k, v in stats.items() if k not in REPEATED}}


def done_keys(csv_path):
    """The scenarios that the CSV already holds, and its header (or None)."""
    if not csv_path.exists() or csv_path.stat().st_size == 0:
        return set(), None
    with csv_path.open(newline="") as file:
        reader = csv.DictReader(file)
        if reader.fieldnames is None or not set(PARAMETERS) <= set(reader.fieldnames):
            raise SweepError(f"{csv_path}: not a sweep's CSV (no {', '.join(PARAMETERS)} columns)")
        return {key_of(row) for row in reader}, reader.fieldnames


def line_end_of(csv_path):
    """The line ending of a CSV that the sweep extends, so that its rows do
    not mix two; a new CSV ends its lines in LF, as text on Linux does."""
    try:
        with csv_path.open("rb") as file:
            first = file.readline()
    except FileNotFoundError:
        return "\n"
    return "\r\n" if first.endswith(b"\r\n") else "\n"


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
        if self.enabled:
            self.stream.write("\n")


def default_binary(name, relative):
    """The program beside the velmora-sweep command (as installed), else the
    one of the build that holds this file, else the one on the PATH."""
    for candidate in (Path(sys.argv[0]).resolve().parent / name,
                      Path(__file__).resolve().parent / relative):
        if candidate.is_file():
            return str(candidate)
    return shutil.which(name) or name


def make_client(scheduler, workers):
    import cloudpickle
    from distributed import Client, LocalCluster

    if scheduler:
        # Workers elsewhere need not have this file: the tasks travel by value.
        cloudpickle.register_pickle_by_value(sys.modules[__name__])
        return Client(scheduler)
    # Each task waits on a runner process, so threads of one worker process
    # keep every core busy without starting more interpreters. The sweep
    # reports failed runs itself, so the worker's own report is left out.
    logging.getLogger("distributed.worker").setLevel(logging.ERROR)
    cluster = LocalCluster(n_workers=1, threads_per_worker=workers, processes=False,
                           dashboard_address=None)
    return Client(cluster)


def sweep(todo, csv_path, header, client, cli, worldgen, work, log):
    """Runs the scenarios `todo` on `client`, appending a CSV row as each
    finishes; progress and failures go to `log`. Returns the number of
    failed scenarios."""
    from distributed import as_completed

    futures = {
        client.submit(run_scenario, scenario, cli, worldgen, work, pure=False): scenario
        for scenario in todo
    }
    progress = Progress(len(futures), log)
    failed = 0
    writer = None
    line_end = line_end_of(csv_path)
    with csv_path.open("a", newline="") as file:
        for future in as_completed(futures):
            scenario = futures[future]
            try:
                row = future.result()
            except Exception as error:  # one scenario's failure must not stop the others
                failed += 1
                progress.update(failed=True)
                log.write(f"\nfailed: {json.dumps(scenario)}: {error}\n")
                continue
            if writer is None:
                header = header or list(row)
                writer = csv.DictWriter(file, fieldnames=header, extrasaction="ignore",
                                        lineterminator=line_end)
                if file.tell() == 0:
                    writer.writeheader()
            writer.writerow(row)
            file.flush()
            progress.update()
    progress.finish()
    return failed


class _HelpFormatter(argparse.RawDescriptionHelpFormatter):
    """Help as the other Velmora programs print it ("Usage:", "Options:"),
    which help2man turns into a manual page; the version text's lines kept."""

    def add_usage(self, usage, actions, groups, prefix=None):
        super().add_usage(usage, actions, groups, "Usage: " if prefix is None else prefix)


def main(argv=None):
    parser = argparse.ArgumentParser(
        prog="velmora-sweep",
        usage="%(prog)s [OPTIONS] GRID",
        description=DESCRIPTION,
        formatter_class=_HelpFormatter,
        add_help=False,
    )
    parser.add_argument_group("Arguments").add_argument(
        "grid", metavar="GRID", help="sweep file, TOML (or JSON if it ends in .json)")
    named = parser.add_argument_group("Options")
    named.add_argument("-h", "--help", action="help", help="print this help and exit")
    named.add_argument("-V", "--version", action="version", version=VERSION_TEXT,
                       help="print the version and exit")
    named.add_argument("--out", metavar="FILE", help="CSV to write or extend (default: the sweep file's "
                       "name with .csv)")
    named.add_argument("--scheduler", metavar="ADDRESS", help="address of a running Dask scheduler, e.g. "
                       "tcp://HOST:8786 (default: a local cluster on this machine)")
    named.add_argument("--workers", metavar="N", type=int, default=os.cpu_count(),
                       help="runs at a time on the local cluster (default: the cores)")
    named.add_argument("--cli", metavar="PROGRAM", default=default_binary("velmora-cli", "../../src/cli/velmora-cli"),
                       help="the runner (default: the velmora-cli beside this command or "
                       "in its build, else the one on the PATH)")
    named.add_argument("--worldgen", default=default_binary(
        "velmora-worldgen", "../worldgen/velmora-worldgen"),
        metavar="PROGRAM", help="the world generator (default: the velmora-worldgen found as the runner is)")
    named.add_argument("--work", metavar="DIR", help="folder for generated cities (default: beside the CSV)")
    options = parser.parse_args(argv)

    grid_path = Path(options.grid)
    csv_path = Path(options.out or grid_path.with_suffix(".csv")).resolve()
    work = Path(options.work or csv_path.with_suffix(".cities")).resolve()
    try:
        todo = scenarios(read_grid(grid_path), grid_path.parent, str(grid_path))
        done, header = done_keys(csv_path)
    except SweepError as error:
        print(f"velmora-sweep: {error}", file=sys.stderr)
        return 2
    todo = [s for s in todo if key_of(s) not in done]
    print(f"{len(todo)} scenarios to run, {len(done)} already in {csv_path}", file=sys.stderr)
    start = time.monotonic()
    failed = 0
    if todo:
        with make_client(options.scheduler, options.workers) as client:
            failed = sweep(todo, csv_path, header, client, options.cli, options.worldgen,
                           str(work), sys.stderr)
    print(f"{len(todo) - failed} runs in {time.monotonic() - start:.1f} s"
          + (f", {failed} failed (run again to retry them)" if failed else "")
          + f"; results in {csv_path}", file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
