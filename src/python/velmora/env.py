"""A traffic-light control environment with the usual reset/step shape."""

import numbers

import numpy as np

from ._velmora import DEFAULT_SEED, World

# Automaton states in which a car stands and waits: behind another car,
# behind a car before a junction, and at the stop line.
WAITING_STATES = (1, 3, 4)


class TrafficLightEnv:
    """The lights of a city, set by an agent every few steps.

    The observation is a dict of NumPy arrays: "phases" (each junction's
    light phase) and "waiting" (the cars waiting on the roads into each
    junction). An action is a sequence of phases, one per junction (None
    keeps the current ones). The reward is minus the number of waiting cars
    after the action's steps. An episode is truncated after `max_steps`
    steps; it never terminates on its own.
    """

    def __init__(self, folder, spawn=0, steps_per_action=10, max_steps=1000):
        # An action of no steps would never advance the world.
        _check_count("spawn", spawn, least=0)
        _check_count("steps_per_action", steps_per_action, least=1)
        _check_count("max_steps", max_steps, least=1)
        self.folder = folder
        self.spawn = spawn
        self.steps_per_action = steps_per_action
        self.max_steps = max_steps
        self.world = None

    def reset(self, seed=None):
        """Load the city afresh; returns (observation, info)."""
        self.world = World.load(
            self.folder,
            seed=DEFAULT_SEED if seed is None else seed,
            spawn=self.spawn,
            manual_lights=True,
        )
        return self._observe(), {}

    def step(self, action):
        """Set the phases, run the steps; returns (observation, reward,
        terminated, truncated, info)."""
        if action is not None:
            self.world.set_phases(action)
        self.world.step(self.steps_per_action)
        observation = self._observe()
        waiting = int(observation["waiting"].sum())
        truncated = self.world.step_count >= self.max_steps
        return observation, -waiting, False, truncated, {"step": self.world.step_count}

    def _observe(self):
        cars = self.world.cars()
        waiting = np.isin(cars["state"], WAITING_STATES)
        per_junction = np.bincount(cars["to"][waiting], minlength=self.world.junction_count)
        return {"phases": self.world.phases(), "waiting": per_junction}


def _check_count(name, value, least):
    if not isinstance(value, numbers.Integral) or isinstance(value, bool) or value < least:
        raise ValueError(f"{name} must be a whole number of at least {least}, not {value!r}")
