import json

import numpy as np
import pytest

import velmora

TIMING = {"steps_per_second", "car_steps_per_second"}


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
    assert {k: v for k, v in ours.items() if k not in TIMING} == {
        k: v for k, v in runner.items() if k not in TIMING
    }
    assert ours["car_steps_per_second"] > 0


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
    ],
)
def test_bad_arguments_raise_clear_errors(world_dir, call, error, message):
    world = velmora.World.load(world_dir)
    with pytest.raises(error, match=message):
        call(world)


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
