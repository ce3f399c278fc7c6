import os
import subprocess
import sys
from pathlib import Path

import numpy as np
import pytest

import velmora

EXAMPLE = Path(__file__).resolve().parents[2] / "examples" / "traffic_lights.py"


def test_the_reward_counts_the_waiting_cars_and_the_episode_ends_on_time(world_dir):
    env = velmora.TrafficLightEnv(world_dir, spawn=60, steps_per_action=10, max_steps=50)
    observation, info = env.reset(seed=2)
    assert info == {}
    all_red = np.ones(env.world.junction_count, dtype=np.int32)  # yellow: nobody enters
    for step in range(5):
        observation, reward, terminated, truncated, info = env.step(all_red)
        states = env.world.cars()["state"]
        assert reward == -np.isin(states, velmora.WAITING_STATES).sum()
        assert observation["waiting"].sum() == -reward
        assert observation["phases"].tolist() == all_red.tolist()
        assert not terminated
        assert truncated == (step == 4)
    assert info["step"] == 50
    assert reward < 0, "with every light red, cars queue"


def test_the_readme_example_runs(world_dir):
    done = subprocess.run([sys.executable, str(EXAMPLE), str(world_dir)], capture_output=True,
                          text=True, env={**os.environ})
    assert done.returncode == 0, done.stderr
    assert "mean reward" in done.stdout


@pytest.mark.parametrize(
    "sizes, message",
    [
        ({"steps_per_action": 0}, "steps_per_action must be a whole number of at least 1, not 0"),
        ({"steps_per_action": -5}, "steps_per_action must be a whole number of at least 1, not -5"),
        ({"steps_per_action": 2.5},
         "steps_per_action must be a whole number of at least 1, not 2.5"),
        ({"max_steps": 0}, "max_steps must be a whole number of at least 1, not 0"),
        ({"spawn": -1}, "spawn must be a whole number of at least 0, not -1"),
        ({"spawn": True}, "spawn must be a whole number of at least 0, not True"),
    ],
)
def test_sizes_that_never_advance_are_refused(world_dir, sizes, message):
    with pytest.raises(ValueError) as raised:
        velmora.TrafficLightEnv(world_dir, **sizes)
    assert str(raised.value) == message
