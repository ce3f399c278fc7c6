"""A traffic-light control environment in the shape of Gymnasium's."""

import numpy as np

from ._gym import Env, spaces
from ._lights import DIRECTIONS, MOST, LightRun, check_count, lit_junctions

OPTIONS = {"spawn"}


def take_settings(env, folder, spawn, steps_per_action, max_steps, yellow_steps, min_green,
                  render_mode):
    """Checks an environment's settings and keeps them on it, with the lit
    junctions of its city; both environments take the same ones."""
    # An action of no steps would never advance the world, and a yellow of
    # none would let the crossing traffic meet.
    check_count("spawn", spawn, least=0)
    check_count("steps_per_action", steps_per_action, least=1)
    check_count("max_steps", max_steps, least=1)
    check_count("yellow_steps", yellow_steps, least=1)
    check_count("min_green", min_green, least=1)
    if render_mode is not None and render_mode not in env.metadata["render_modes"]:
        raise ValueError(f"render_mode must be None or 'rgb_array', not {render_mode!r}")
    env.folder = folder
    env.spawn = spawn
    env.steps_per_action = steps_per_action
    env.max_steps = max_steps
    env.yellow_steps = yellow_steps
    env.min_green = min_green
    env.render_mode = render_mode
    # The window plays 20 steps a second; a frame stands for an action.
    env.metadata = {**env.metadata, "render_fps": 20 / steps_per_action}
    env.junctions = lit_junctions(folder)


def episode_seed(env, options):
    """The seed of the next episode's world, drawn from the environment's
    generator (which reset(seed=...) has seeded, so that unseeded episodes
    go on from the last seeded one), and the cars to spawn."""
    options = dict(options or {})
    unknown = options.keys() - OPTIONS
    if unknown:
        raise ValueError(f"unknown reset options {sorted(unknown)}; known: {sorted(OPTIONS)}")
    spawn = options.get("spawn", env.spawn)
    check_count("options['spawn']", spawn, least=0)
    return int(env.np_random.integers(0, 2**32)), spawn


class TrafficLightEnv(Env):
    """The traffic lights of a city, set by one agent every few steps.

    Only the junctions with a traffic light take part (`junctions`, in
    junction order); their lights are under manual control. An action is
    the green direction each of them turns to next, 0 north-south or 1
    east-west (action_space: MultiDiscrete([2] * n)). The environment puts
    the yellow (`yellow_steps` steps) and the minimum green (`min_green`
    steps) between: a light turns only once its green has lasted that long.

    The observation is a dict: "queues", the queue on each arm of each
    junction (n x 4: cars in states 1 to 4 heading for it, by the heading
    they arrive on, north, east, south, west); "phases", each light's phase
    (0 green north-south, 1 its yellow, 2 green east-west, 3 its yellow);
    and "phase_steps", the steps each phase has lasted. The reward is minus
    the cars queued on all those arms after the action's `steps_per_action`
    steps. An episode is truncated after `max_steps` steps and never
    terminates on its own.

    reset(seed=...) seeds the environment's generator, which gives each
    episode's world its seed; reset() without one goes on drawing from it.
    options={"spawn": N} adds N cars instead of `spawn` for that episode.
    render() returns the scene as an RGB array (render_mode="rgb_array").
    """

    metadata = {"render_modes": ["rgb_array"], "render_fps": 20}

    def __init__(self, folder, spawn=0, steps_per_action=10, max_steps=1000, yellow_steps=3,
                 min_green=10, render_mode=None):
        take_settings(self, folder, spawn, steps_per_action, max_steps, yellow_steps, min_green,
                      render_mode)
        self._run = None
        count = len(self.junctions)
        self.action_space = spaces.MultiDiscrete([DIRECTIONS] * count)
        self.observation_space = spaces.Dict({
            "queues": spaces.Box(0, MOST, shape=(count, 4), dtype=np.int32),
            "phases": spaces.MultiDiscrete([4] * count),
            "phase_steps": spaces.Box(0, MOST, shape=(count,), dtype=np.int32),
        })

    @property
    def world(self):
        """The episode's velmora.World, None before reset()."""
        return None if self._run is None else self._run.world

    def reset(self, *, seed=None, options=None):
        super().reset(seed=seed)
        world_seed, spawn = episode_seed(self, options)
        self._run = LightRun(self.folder, spawn, world_seed, self.yellow_steps, self.min_green)
        return self._observe(), self._info()

    def step(self, action):
        if self._run is None:
            raise RuntimeError("call reset() before step()")
        action = np.asarray(action)
        if not self.action_space.contains(action):
            raise ValueError(f"the action must be {len(self.junctions)} green directions, "
                             f"each 0 (north-south) or 1 (east-west), not {action.tolist()!r}")
        self._run.run(action, self.steps_per_action)
        observation = self._observe()
        reward = float(-observation["queues"].sum())
        truncated = self.world.step_count >= self.max_steps
        return observation, reward, False, truncated, self._info()

    def render(self):
        if self.render_mode != "rgb_array" or self._run is None:
            return None
        return self.world.frame()

    def close(self):
        self._run = None

    def _observe(self):
        return {
            "queues": self._run.queues(),
            "phases": self._run.plan.phases.astype(np.int64),
            "phase_steps": self._run.phase_steps(),
        }

    def _info(self):
        return {"step": self.world.step_count, "seed": self.world.seed}
