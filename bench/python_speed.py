"""Car-steps per second of a city stepped from Python, timed from Python
around World.step, against the runner's own figure for the same run.

Usage: python_speed.py CITY CARS STEPS VELMORA_CLI [RUNS]
Prints "python RATE", "runner RATE" and "ratio R", each a median of RUNS.
"""
import json
import statistics
import subprocess
import sys
import time

import velmora

city, cars, steps, cli = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
runs = int(sys.argv[5]) if len(sys.argv) > 5 else 3


def python_rate():
    world = velmora.World.load(city, spawn=cars)
    start = time.perf_counter()
    world.step(steps)
    seconds = time.perf_counter() - start
    return world.stats()["car_steps"] / seconds


def runner_rate():
    out = subprocess.run([cli, "--dir", city, "--spawn", str(cars), "--steps", str(steps),
                          "--stats-json", "-"], check=True, capture_output=True, text=True).stdout
    return json.loads(out)["timing"]["car_steps_per_second"]


ours = statistics.median(python_rate() for _ in range(runs))
theirs = statistics.median(runner_rate() for _ in range(runs))
print(f"python {ours:.0f}\nrunner {theirs:.0f}\nratio {ours / theirs:.3f}")
