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
    # A fixed plan for a start: North-South green (phase 0) on even junctions
    # and East-West green (phase 2) on odd ones, swapped every 30 steps.
    flip = (env.world.step_count // 30) % 2
    action = np.where((np.arange(env.world.junction_count) + flip) % 2 == 0, 0, 2)
    observation, reward, terminated, truncated, info = env.step(action)
    rewards.append(reward)
print(f"{len(rewards)} actions, mean reward {np.mean(rewards):.1f}, "
      f"{observation['waiting'].sum()} cars waiting at the end")
