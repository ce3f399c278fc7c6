"""Drives a city's traffic lights from Python: a fixed rule, no training."""
import sys

import numpy as np

import velmora

env = velmora.TrafficLightEnv(sys.argv[1] if len(sys.argv) > 1 else "build/world",
                              spawn=200, steps_per_action=10, max_steps=2000)
observation, info = env.reset(seed=1)
rewards = []
truncated = False
while not truncated:
    # A rule for a start: at each junction, green to the direction whose
    # arms hold the longer queue (north and south against east and west).
    queues = observation["queues"]
    action = (queues[:, [1, 3]].sum(axis=1) > queues[:, [0, 2]].sum(axis=1)).astype(np.int64)
    observation, reward, terminated, truncated, info = env.step(action)
    rewards.append(reward)
print(f"{len(rewards)} actions, mean reward {np.mean(rewards):.1f}, "
      f"{observation['queues'].sum()} cars queued at the lights at the end")
