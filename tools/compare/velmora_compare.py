"""Compares light-control variants of one Velmora city over many seeds.

Each variant is a signals file (the runner's --signals FILE) or a controller
name for every junction (--controller NAME). Every variant runs with the same
seeds, each run a Dask task as in velmora-sweep; the table gives each of the
city's junction measures (velmora-cli --measures) per variant: its mean over
the seeds, its 95 % confidence interval and its difference from the first
variant. A PNG plot shows the queued cars over time.
"""

import argparse
import contextlib
import functools
import json
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import velmora_sweep
from velmora_sweep import SweepError as CompareError
from velmora_sweep import run_program

try:
    # Workers elsewhere need not have this file: the tasks travel by value.
    # Dask keeps a function once pickled, so this must come before any task.
    import cloudpickle

    cloudpickle.register_pickle_by_value(sys.modules[__name__])
    cloudpickle.register_pickle_by_value(velmora_sweep)
except ImportError:  # no Dask: make_client says so
    pass

# The confidence of the intervals.
CONFIDENCE = 0.95
# The series column that the plot draws.
QUEUE = "city_queue"


def _t_density(x, df):
    log_scale = (math.lgamma((df + 1) / 2) - math.lgamma(df / 2)
                 - 0.5 * math.log(df * math.pi))
    return math.exp(log_scale - (df + 1) / 2 * math.log1p(x * x / df))


def _t_below(x, df, intervals=2000):
    """P(T <= x) for x >= 0, Student's t with `df` degrees of freedom, by
    Simpson's rule on the density from 0 (which is smooth and, up to the
    quantiles needed here, never steep)."""
    h = x / intervals
    total = _t_density(0, df) + _t_density(x, df)
    for i in range(1, intervals):
        total += (4 if i % 2 else 2) * _t_density(i * h, df)
    return 0.5 + total * h / 3


@functools.lru_cache(maxsize=None)
def t_quantile(probability, df):
    """The `probability` quantile (above 0.5) of Student's t with `df`
    degrees of freedom, to about 1e-9, by bisection."""
    low, high = 0.0, 1.0
    while _t_below(high, df) < probability:
        low, high = high, high * 2
    for _ in range(60):
        middle = (low + high) / 2
        if _t_below(middle, df) < probability:
            low = middle
        else:
            high = middle
    return (low + high) / 2


def mean_and_interval(values):
    """(mean, half-width of its CONFIDENCE interval) of a sample; the
    half-width is None for fewer than two values, whose spread is unknown."""
    count = len(values)
    mean = math.fsum(values) / count
    if count < 2:
        return mean, None
    variance = math.fsum((v - mean) ** 2 for v in values) / (count - 1)
    t = t_quantile(0.5 + CONFIDENCE / 2, count - 1)
    return mean, t * math.sqrt(variance / count)


def relative_difference(value, base):
    """(value - base) / base, or None when base is 0."""
    return None if base == 0 else (value - base) / base


def table(labels, runs, measures):
    """Rows of the comparison: for each measure and variant, (measure,
    label, mean, half-width, difference from the first variant). `runs[i]`
    holds variant i's measures, one dict a seed."""
    rows = []
    for measure in measures:
        base = None
        for label, results in zip(labels, runs):
            mean, half = mean_and_interval([result[measure] for result in results])
            base = mean if base is None else base
            difference = None if label == labels[0] else relative_difference(mean, base)
            rows.append((measure, label, mean, half, difference))
    return rows


def _number(value):
    return f"{value:.3f}"


def format_table(rows):
    """The rows as text with aligned columns, the first variant's
    difference left blank."""
    header = ("measure", "variant", "mean", f"{CONFIDENCE * 100:.0f} % CI", "vs first")
    cells = [header]
    previous = None
    for measure, label, mean, half, difference in rows:
        interval = ("-" if half is None
                    else f"[{_number(mean - half)}, {_number(mean + half)}]")
        if difference is None:
            versus = "" if label == rows[0][1] else "-"
        else:
            versus = f"{difference * 100:+.1f} %"
        cells.append((measure if measure != previous else "", label, _number(mean), interval,
                      versus))
        previous = measure
    widths = [max(len(row[i]) for row in cells) for i in range(len(header))]
    lines = []
    for row in cells:
        text = "  ".join(cell.ljust(width) if i < 2 else cell.rjust(width)
                         for i, (cell, width) in enumerate(zip(row, widths)))
        lines.append(text.rstrip())
    return "\n".join(lines) + "\n"


def parse_variant(text):
    """A variant: a signals file (a name ending in .json, or one that
    exists, or a path) or a controller's name."""
    path = Path(text)
    if path.suffix == ".json" or "/" in text or path.exists():
        if not path.is_file():
            raise CompareError(f"{text}: no such signals file")
        return {"label": path.name, "option": "--signals", "value": str(path.resolve())}
    if not re.fullmatch(r"[a-z][a-z0-9-]*", text):
        raise CompareError(f"variant {text!r}: neither a signals file nor a controller name")
    return {"label": text, "option": "--controller", "value": text}


def check_runner(cli, variants, city):
    """Refuses at once what every run would fail on: a runner without the
    variants' options, a controller it does not know or a bad signals file."""
    try:
        done = subprocess.run([cli, "--help"], capture_output=True, text=True)
    except OSError as error:
        raise CompareError(f"{cli}: cannot run: {error.strerror}", status=1) from None
    for option in sorted({variant["option"] for variant in variants}):
        if not re.search(rf"^\s*{option}\b", done.stdout, re.MULTILINE):
            raise CompareError(f"{cli} has no {option} option (a runner without light "
                               f"controllers), so it cannot run the variant "
                               f"{next(v['label'] for v in variants if v['option'] == option)!r}",
                               status=1)
    for variant in variants:
        done = subprocess.run([cli, "--dir", str(city), "--steps", "0", variant["option"],
                               variant["value"]], capture_output=True, text=True)
        if done.returncode != 0:
            reason = (done.stderr.strip().splitlines() or [f"exit status {done.returncode}"])[0]
            raise CompareError(f"variant {variant['label']!r}: {reason}")


def series_column(text, name):
    """One column of a --series CSV as numbers."""
    lines = text.splitlines()
    index = lines[0].split(",").index(name)
    return [float(line.split(",")[index]) for line in lines[1:]]


def run_variant(city, option, value, seed, steps, spawn, cli):
    """One run of a variant; returns the city's measures over the run and its
    queue after every step. A Dask task."""
    with tempfile.TemporaryDirectory() as scratch:
        summary = Path(scratch) / "summary.json"
        status, out, err = run_program([
            cli, "--dir", str(city), option, value, "--seed", str(seed), "--spawn", str(spawn),
            "--steps", str(steps), "--measures", "--stats-json", str(summary), "--series", "-",
        ])
        if status != 0:
            raise RuntimeError(err.strip() or f"velmora-cli exited with {status}")
        measures = json.loads(summary.read_text())["measures"]["city"]
    return {"measures": measures, "queue": series_column(out, QUEUE)}


def plot(path, labels, queues, title):
    """Draws each variant's queue over time, the mean over its seeds with
    its confidence band, into the PNG `path`."""
    try:
        import matplotlib
    except ImportError:
        raise CompareError("needs matplotlib for the plot, which is not installed: install "
                           "the Debian package python3-matplotlib, or leave the plot out "
                           "with --no-plot", status=1) from None
    matplotlib.use("Agg")
    from matplotlib import pyplot

    figure, axes = pyplot.subplots(figsize=(9, 4.8), dpi=100)
    for label, runs in zip(labels, queues):
        steps = range(1, len(runs[0]) + 1)
        means, lows, highs = [], [], []
        for values in zip(*runs):
            mean, half = mean_and_interval(values)
            half = half or 0.0
            means.append(mean)
            lows.append(mean - half)
            highs.append(mean + half)
        (line,) = axes.plot(steps, means, label=label, linewidth=1.2)
        axes.fill_between(steps, lows, highs, color=line.get_color(), alpha=0.2, linewidth=0)
    axes.set_title(title)
    axes.set_xlabel("step")
    axes.set_ylabel("queued cars (states 1 to 4)")
    axes.set_xlim(left=1)
    axes.set_ylim(bottom=0)
    axes.grid(alpha=0.3)
    axes.legend(loc="upper left")
    figure.tight_layout()
    scratch = path.with_name(f".{path.name}.partial")
    try:
        figure.savefig(scratch, format="png")
        os.replace(scratch, path)
    except OSError as error:
        scratch.unlink(missing_ok=True)
        raise CompareError(f"{path}: cannot write: {error.strerror}", status=1) from None
    finally:
        pyplot.close(figure)


def default_city():
    """The bundled city: installed beside the command's bin folder, or the
    build's own."""
    for candidate in (Path(sys.argv[0]).resolve().parent.parent / "share" / "velmora" / "world",
                      Path(__file__).resolve().parent.parent.parent / "world"):
        if (candidate / "World.txt").is_file():
            return candidate
    return Path("world")


def _grid(text):
    match = re.fullmatch(r"(\d+)x(\d+)", text)
    if not match or not all(2 <= int(side) <= 2000 for side in match.groups()):
        raise argparse.ArgumentTypeError(f"expects COLUMNSxROWS, each 2..2000, not {text!r}")
    return int(match[1]), int(match[2])


def _count(low, high):
    def parse(text):
        try:
            value = int(text)
        except ValueError:
            value = low - 1
        if not low <= value <= high:
            raise argparse.ArgumentTypeError(f"expects a whole number from {low} to {high}, "
                                             f"not {text!r}")
        return value

    return parse


def parse_arguments(argv):
    parser = argparse.ArgumentParser(
        prog="velmora-compare",
        usage="%(prog)s [options] VARIANT VARIANT...",
        description="Runs two or more light-control variants of one city over many seeds on "
                    "Dask and compares the junction measures: each VARIANT is a signals file "
                    "(the runner's --signals) or a controller name for every junction "
                    "(--controller), the first the one the others are compared with. Prints a "
                    "table of each measure's mean, its 95 % confidence interval and its "
                    "difference from the first variant, and plots the queues over time.",
        formatter_class=velmora_sweep._HelpFormatter,
        add_help=False,
    )
    parser.add_argument("variants", metavar="VARIANT", nargs="+", help=argparse.SUPPRESS)
    options = parser.add_argument_group("Options")
    options.add_argument("-h", "--help", action="help", help="print this help and exit")
    options.add_argument("--version", action=velmora_sweep._Version,
                         help="print the version and exit")
    city = options.add_mutually_exclusive_group()
    city.add_argument("--city", metavar="FOLDER", type=Path,
                      help="the world folder (default: the bundled city)")
    city.add_argument("--grid", metavar="COLUMNSxROWS", type=_grid,
                      help="a graph-only grid city made by velmora-worldgen instead")
    options.add_argument("--grid-seed", metavar="S", type=_count(0, 2**64 - 1), default=1,
                         help="the scenery seed of --grid (default: %(default)s)")
    options.add_argument("--seeds", metavar="N", type=_count(1, 100_000), default=20,
                         help="run every variant with the seeds 1..N (default: %(default)s)")
    options.add_argument("--steps", metavar="N", type=_count(1, 10_000_000), default=1000,
                         help="steps of each run (default: %(default)s)")
    options.add_argument("--spawn", metavar="N", type=_count(0, 10_000_000), default=0,
                         help="cars each run adds, as the runner's --spawn (default: "
                              "%(default)s)")
    options.add_argument("--plot", metavar="FILE", type=Path, default=Path("compare.png"),
                         help="the PNG of the queues over time (default: %(default)s)")
    options.add_argument("--no-plot", action="store_true", help="draw no plot")
    options.add_argument("--scheduler", metavar="ADDRESS",
                         help="address of a running Dask scheduler, e.g. tcp://HOST:8786 "
                              "(default: a local cluster on this machine)")
    options.add_argument("--connect-timeout", metavar="SECONDS", type=velmora_sweep._seconds,
                         default=velmora_sweep.SCHEDULER_TIMEOUT,
                         help="how long to try to reach the scheduler of --scheduler (default: "
                              "%(default)s)")
    options.add_argument("--workers", metavar="N", type=velmora_sweep._positive,
                         default=os.cpu_count(),
                         help="runs at a time on the local cluster (default: the cores)")
    options.add_argument("--cli", metavar="PROGRAM", default=velmora_sweep.default_binary(
        "velmora-cli", "../../src/cli/velmora-cli"),
        help="the runner (default: velmora-cli beside this command)")
    options.add_argument("--worldgen", metavar="PROGRAM", default=velmora_sweep.default_binary(
        "velmora-worldgen", "../worldgen/velmora-worldgen"),
        help="the world generator (default: velmora-worldgen beside this command)")
    options.add_argument("--work", metavar="DIR", type=Path, default=Path("compare.cities"),
                         help="folder for the --grid city (default: %(default)s)")
    parsed = parser.parse_args(argv)
    if len(parsed.variants) < 2:
        parser.error("needs two variants or more to compare")
    return parsed


def city_of(options):
    """The city's folder, generated for --grid, and its name for people."""
    if options.grid is None:
        city = (options.city or default_city()).resolve()
        if not (city / "World.txt").is_file():
            raise CompareError(f"{city}: no World.txt there")
        return city, city.name if options.city else "the bundled city"
    columns, rows = options.grid
    velmora_sweep.allow_local_runs()
    scenario = {"grid_columns": columns, "grid_rows": rows, "grid_seed": options.grid_seed}
    try:
        folder = velmora_sweep.generated_city(scenario, options.worldgen, options.work.resolve())
        return folder.resolve(), f"{columns}x{rows} grid"
    except (OSError, RuntimeError) as error:
        raise CompareError(f"cannot make the {columns}x{rows} city: {error}", status=1) from None


def compare(client, variants, city, options, log):
    """Runs every variant with every seed on `client`; returns, per variant,
    the runs' results in seed order. Raises a CompareError naming each run
    that failed."""
    seeds = range(1, options.seeds + 1)
    calls = [(city, variant["option"], variant["value"], seed, options.steps, options.spawn,
              options.cli) for variant in variants for seed in seeds]
    results = [None] * len(calls)
    failures = []
    progress = velmora_sweep.Progress(len(calls), log)
    try:
        with contextlib.closing(velmora_sweep.run_tasks(client, run_variant, calls)) as finished:
            for index, result, error in finished:
                progress.update(failed=error is not None)
                if error is None:
                    results[index] = result
                else:
                    failures.append((index, error))
    finally:
        progress.finish()
    if failures:
        lines = [f"variant {variants[index // len(seeds)]['label']!r}, seed {calls[index][3]}: "
                 f"{error}" for index, error in sorted(failures)]
        raise CompareError("runs failed, so nothing is compared:\n  " + "\n  ".join(lines),
                           status=1)
    return [results[i * len(seeds):(i + 1) * len(seeds)] for i in range(len(variants))]


def main(argv=None):
    options = parse_arguments(argv)
    log = sys.stderr
    try:
        variants = [parse_variant(text) for text in options.variants]
        labels = [variant["label"] for variant in variants]
        for label in labels:
            if labels.count(label) > 1:
                raise CompareError(f"variant {label!r} is given twice")
        if shutil.which(options.cli) is None:
            raise CompareError(f"{options.cli}: no such runner", status=1)
        city, name = city_of(options)
        check_runner(options.cli, variants, city)
        start = time.monotonic()
        with velmora_sweep.make_client(options.scheduler, options.workers,
                                       options.connect_timeout) as client:
            runs = compare(client, variants, city, options, log)
        seconds = time.monotonic() - start
        measures = list(runs[0][0]["measures"])
        rows = table(labels, [[run["measures"] for run in results] for results in runs],
                     measures)
        where = options.scheduler or "a local cluster"
        shown = city if options.grid is None else f"{name} ({city})"
        sys.stdout.write(f"{shown}: {options.seeds} seeds x {options.steps} steps, spawn "
                         f"{options.spawn}; {len(variants) * options.seeds} runs in "
                         f"{seconds:.1f} s on {where}\n\n" + format_table(rows))
        sys.stdout.flush()
        if not options.no_plot:
            title = (f"Queued cars, {name}: mean of {options.seeds} seeds, "
                     f"{CONFIDENCE * 100:.0f} % band")
            plot(options.plot.resolve(), labels, [[run["queue"] for run in results]
                                                  for results in runs], title)
            print(f"plot: {options.plot}", file=log)
        return 0
    except CompareError as error:
        print(f"velmora-compare: {error}", file=log)
        return error.status
    except KeyboardInterrupt:
        print("velmora-compare: interrupted; nothing is compared", file=log)
        return 130


if __name__ == "__main__":
    sys.exit(main())
