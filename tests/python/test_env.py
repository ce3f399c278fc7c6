import os
import subprocess
import sys
from pathlib import Path

import numpy as np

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
