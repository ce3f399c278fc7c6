"""An edited city saved as a world folder, as Save City As writes it, loads
in the module and runs."""

import json
import subprocess

import pytest

import velmora


def roads_of(dump):
    return {(j, n) for j, junction in enumerate(dump["junctions"]) for n in junction["next"]
            if n >= 0}


@pytest.mark.parametrize("map_kind", ["painted", "graph-only"])
def test_an_edited_city_saved_loads_and_runs_ten_thousand_steps(edited_city, tmp_path, map_kind):
    folder = tmp_path / "City"
    subprocess.run([edited_city, folder, map_kind], check=True, capture_output=True)
    world = velmora.World.load(folder, spawn=40)
    # The grid's 16 junctions, one deleted, three for the road drawn across
    # a road, two for the one drawn from a road, one splitting a road.
    assert world.junction_count == 21
    world.step(10_000)
    assert world.step_count == 10_000
    dump = json.loads(world.dump())
    assert world.car_count == len(dump["cars"]) > 40
    roads = roads_of(dump)
    assert all((car["from"], car["to"]) in roads for car in dump["cars"])
    assert len({car["distance"] for car in dump["cars"]}) > 1
