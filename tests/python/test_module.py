import json
import os
import signal
import threading

import numpy as np
import pytest

import velmora



def test_arrays_hold_what_the_dump_shows(world_dir):
    world = velmora.World.load(world_dir, spawn=40)
    world.step(60)
    cars = world.cars()
    dump = json.loads(world.dump())
    assert dump["step"] == 60 == world.step_count
    assert world.car_count == len(dump["cars"]) == 49
    for field in ("state", "from", "to", "distance", "turn", "blocker"):
        assert cars[field].dtype == np.int32
        assert cars[field].tolist() == [car[field] for car in dump["cars"]], field
    assert cars["id"].dtype == np.int64
    assert cars["id"].tolist() == [car["id"] for car in dump["cars"]]
    reasons = [velmora.REASONS[r] for r in cars["reason"]]
    assert reasons == [car["reason"] for car in dump["cars"]]
    # One spelling of every name: as a value with hyphens, as a key with
    # underscores, in the same order everywhere.
    stats = world.stats()
    assert list(stats["cars_by_state"]) == [s.replace("-", "_") for s in velmora.STATES]
    assert list(stats["cars_by_reason"]) == [r.replace("-", "_") for r in velmora.REASONS]
    assert [info[0] for info in velmora.STATE_INFO] == list(velmora.STATES)
    assert velmora.STATE_INFO[4][1] == "Standing at the junction"
    assert world.phases().tolist() == [j["phase"] for j in dump["junctions"]]
    assert world.junction_count == len(dump["junctions"])


def test_a_run_from_python_is_the_runners_run(world_dir, run_cli, tmp_path):
    stats_file = tmp_path / "stats.json"
    out = run_cli("--dir", world_dir, "--seed", 5, "--spawn", 30, "--steps", 120, "--dump", "-",
                  "--dump-every", 120, "--stats-json", stats_file)
    world = velmora.World.load(str(world_dir), seed=5, spawn=30)
    world.step(100)
    world.step(20)
    assert world.dump() == out.splitlines()[-1]
    runner = json.loads(stats_file.read_text())
    ours = world.stats()
    # The results are the runner's; what the machine measures stands apart.
    timing = ours.pop("timing")
    runner.pop("timing")
    assert ours == runner
    assert ours["version"] == velmora.__version__
    assert list(timing) == ["seconds", "steps_per_second", "car_steps_per_second",
                            "bytes_per_car"]
    assert timing["car_steps_per_second"] > 0


def test_the_version_is_the_runners(run_cli):
    assert run_cli("--version").splitlines()[0] == f"velmora-cli {velmora.__version__}"


def test_a_saved_state_goes_on_as_the_world_would_have(world_dir, tmp_path):
    world = velmora.World.load(world_dir, seed=4, spawn=60)
    world.step(30)  # the spawn is still adding cars
    world.remove_car(3)
    saved = tmp_path / "half.velmora"
    world.save_state(saved)
    again = velmora.World.load_state(saved)
    assert (again.step_count, again.seed, again.car_count) == (30, 4, world.car_count)
    assert again.dump() == world.dump()
    for each in (world, again):
        each.step(400)
        each.add_car(2)
    assert again.dump() == world.dump()
    assert again.cars()["id"].tolist() == world.cars()["id"].tolist()
    assert again.log_text(5) == world.log_text(5)
    assert velmora.World.load_state(saved, manual_lights=True).manual_lights


def test_a_state_that_cannot_be_saved_or_loaded_says_why(world_dir, tmp_path):
    world = velmora.World.load(world_dir)
    with pytest.raises(velmora.FileError, match="nowhere"):
        world.save_state(tmp_path / "nowhere" / "a.velmora")
    broken = tmp_path / "broken.velmora"
    broken.write_text('{"format": "velmora-snapshot", "version": 99}')
    with pytest.raises(velmora.FileError, match="version 99 is not supported"):
        velmora.World.load_state(broken)


def test_the_seed_chooses_the_run(world_dir):
    def final_dump(**seed):
        world = velmora.World.load(world_dir, **seed)
        world.step(300)
        return world.dump()

    usual = final_dump()
    assert final_dump(seed=velmora.DEFAULT_SEED) == usual
    assert final_dump(seed=3) == final_dump(seed=3) != usual
    assert velmora.World.load(world_dir, seed=3).seed == 3


def test_cars_come_and_go_with_their_logs(world_dir):
    world = velmora.World.load(world_dir)
    world.step(20)
    log_of_car_5 = world.log_text(5)
    assert log_of_car_5.endswith("\r\n")
    assert world.log_text(5, language="en") != log_of_car_5
    world.add_car(3)
    assert world.car_count == 10
    assert world.cars()["from"][9] == 3
    world.remove_car(4)
    assert world.car_count == 9
    assert world.log_text(4) == log_of_car_5
    # Numbers close up; ids stay with their cars and are not given again.
    assert world.cars()["id"].tolist() == [0, 1, 2, 3, 5, 6, 7, 8, 9]
    world.remove_car(8)
    world.add_car(3)
    assert world.cars()["id"][-1] == 10


@pytest.mark.parametrize(
    "call, error, message",
    [
        (lambda w: w.add_car(-1), IndexError, "junction -1 does not exist"),
        (lambda w: w.add_car(10**6), IndexError, "junction 1000000 does not exist"),
        (lambda w: w.remove_car(9), IndexError, "car 9 does not exist"),
        (lambda w: w.log_text(-2), IndexError, "car -2 does not exist"),
        (lambda w: w.set_phase(0, 2), RuntimeError, "manual_lights=True"),
        (lambda w: w.set_phases([0]), RuntimeError, "manual_lights=True"),
        (lambda w: w.log_text(0, language="de"), ValueError, "\"ru\" or \"en\""),
        (lambda w: w.step(-1), ValueError, "^n must not be negative, not -1$"),
    ],
)
def test_bad_arguments_raise_clear_errors(world_dir, call, error, message):
    world = velmora.World.load(world_dir)
    with pytest.raises(error, match=message):
        call(world)
    assert world.step_count == 0


@pytest.mark.parametrize(
    "phase, message",
    [
        (2**32 + 3, "phase 4294967299 is not one of 0..3"),  # not wrapped to 3
        (-1, "phase -1 is not one of 0..3"),
        (np.uint64(2**64 - 1), "phase 18446744073709551615 is not one of 0..3"),
        (1.7, "phase 1.7 is not a whole number"),  # not cut to 1
        (float("nan"), "phase nan is not a whole number"),
        (float("inf"), "phase inf is not one of 0..3"),
        (2**70, "phases must be whole numbers 0..3, not Python objects (numbers too large?)"),
        (True, "phases must be whole numbers 0..3, not true and false"),
        ("2", "phases must be whole numbers 0..3, not text"),
        (1j, "phases must be whole numbers 0..3, not complex numbers"),
    ],
)
def test_phases_are_refused_unless_whole_and_in_range(world_dir, phase, message):
    world = velmora.World.load(world_dir, manual_lights=True)
    phases = [2] * world.junction_count
    world.set_phases(phases)
    with pytest.raises(ValueError) as raised:
        world.set_phases(np.array([phase] * world.junction_count))
    assert str(raised.value) == message
    assert world.phases().tolist() == phases, "a refused call changes nothing"


def test_whole_floats_and_any_integer_type_are_phases(world_dir):
    world = velmora.World.load(world_dir, manual_lights=True)
    for phases in (np.full(world.junction_count, 3.0), np.full(world.junction_count, 3, np.uint8),
                   [3] * world.junction_count):
        world.set_phases(np.zeros(world.junction_count, np.int16))
        world.set_phases(phases)
        assert world.phases().tolist() == [3] * world.junction_count


def test_threads_share_a_world(world_dir):
    """One thread steps while others read, add, remove and step too: the
    world's lock keeps every call whole."""
    world = velmora.World.load(world_dir, spawn=40)
    rounds = 300
    failures = []

    def run(action):
        try:
            for i in range(rounds):
                action(i)
        except Exception as error:  # reported below, in the main thread
            failures.append(error)

    def add_and_remove(i):
        world.add_car(i % world.junction_count)
        world.remove_car(0)

    actions = [lambda i: world.step(20), lambda i: json.loads(world.dump()), add_and_remove,
               lambda i: world.step(1), lambda i: world.cars()["reason"].sum()]
    threads = [threading.Thread(target=run, args=(action,)) for action in actions]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert failures == []
    assert world.step_count == rounds * 21
    assert world.car_count == 49
    assert json.loads(world.dump())["step"] == world.step_count


def test_no_call_sees_a_step_half_done(world_dir):
    """A call from another thread waits for a running step() to end: it sees
    the world before the step or after it, never part-way."""
    world = velmora.World.load(world_dir, spawn=40)
    steps = 20_000
    stepping = threading.Thread(target=world.step, args=(steps,))
    seen = set()
    stepping.start()
    while stepping.is_alive():
        seen.add(world.step_count)
        seen.add(json.loads(world.dump())["step"])
    stepping.join()
    assert seen <= {0, steps}


def test_ctrl_c_stops_a_long_step_at_a_whole_step(world_dir):
    world = velmora.World.load(world_dir)
    timer = threading.Timer(0.5, os.kill, (os.getpid(), signal.SIGINT))
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            world.step(2**40)
    finally:
        timer.cancel()
    steps = world.step_count
    assert 0 < steps < 2**40
    assert json.loads(world.dump())["step"] == steps
    world.step(1)
    assert world.step_count == steps + 1


def test_a_missing_city_names_its_file(tmp_path):
    with pytest.raises(velmora.FileError, match=f"{tmp_path}/World.txt: cannot open"):
        velmora.World.load(tmp_path)


def test_manual_lights_keep_the_phases_that_are_set(world_dir):
    scheduled = velmora.World.load(world_dir)
    scheduled.step(200)
    assert scheduled.phases().any(), "on their schedule the lights change"

    world = velmora.World.load(world_dir, manual_lights=True)
    phases = np.arange(world.junction_count, dtype=np.int32) % 4
    world.set_phases(phases)
    world.set_phase(0, 3)
    phases[0] = 3
    world.step(200)
    assert world.phases().tolist() == phases.tolist()
    with pytest.raises(ValueError, match="phase 4 is not one of 0..3"):
        world.set_phases(np.full(world.junction_count, 4))
    with pytest.raises(ValueError, match="expected"):
        world.set_phases([0])
    assert world.phases().tolist() == phases.tolist(), "a refused call changes nothing"


def test_measures_are_the_runners_and_named_by_the_table(world_dir, run_cli, tmp_path):
    stats_file = tmp_path / "stats.json"
    run_cli("--dir", world_dir, "--seed", 3, "--spawn", 60, "--steps", 150, "--measures",
            "--stats-json", stats_file)
    world = velmora.World.load(world_dir, seed=3, spawn=60, measures=True)
    world.step(150)
    measures = world.measures()
    assert measures == json.loads(stats_file.read_text())["measures"] == world.stats()["measures"]
    assert list(measures["city"]) == [m.replace("-", "_") for m in velmora.MEASURES]
    assert [info[0] for info in velmora.MEASURE_INFO] == list(velmora.MEASURES)
    assert len(measures["junctions"]) == world.junction_count
    # The last step alone: whole cars, and the queue is the cars in states 1 to 4.
    last = world.measures(last_step=True)
    assert last["steps"] == 1
    queued = np.isin(world.cars()["state"], [1, 2, 3, 4]).sum()
    assert last["city"]["queue"] == queued > 0
    assert sum(j["queue"] for j in last["junctions"]) == queued


def test_measures_need_asking_for(world_dir):
    world = velmora.World.load(world_dir)
    world.step(5)
    assert "measures" not in world.stats()
    with pytest.raises(RuntimeError, match="measures=True"):
        world.measures()


def test_the_lights_take_the_controllers_a_plan_names(world_dir):
    world = velmora.World.load(world_dir, spawn=20)
    world.set_signals('{"all": {"controller": "none"}}')
    lit = [j for j, phase in enumerate(world.phases()) if phase == -1]
    assert 0 < len(lit) < world.junction_count, "the corners have no light"
    world.set_signals({"all": {"controller": "max-pressure", "min_green": 4},
                       "junctions": [{"junction": lit[0], "controller": "none"}]})
    controllers = world.controllers()
    assert controllers[lit[0]] == "none"
    assert world.phases()[lit[0]] == -1
    assert "max-pressure" in controllers
    world.step(200)
    assert lit[0] in [j for j, name in enumerate(world.controllers()) if name == "none"]
    with pytest.raises(velmora.FileError, match='unknown key "min_gren" for the actuated'):
        world.set_signals('{"all": {"controller": "actuated", "min_gren": 3}}')
    assert world.controllers() == controllers, "a refused plan changes nothing"
    world.set_signals({})
    assert set(world.controllers()) == {"cycle"}
