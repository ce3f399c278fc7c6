"""The traffic lights as many agents, one per junction, in the shape of
PettingZoo's parallel API (without needing PettingZoo)."""

import numpy as np

from ._gym import RandomSource, spaces
from ._lights import DIRECTIONS, MOST, LightRun
from .env import episode_seed, take_settings


class TrafficLightParallelEnv(RandomSource):
    """One agent per junction with a traffic light, named "junction_J".

    Every step each agent gives the green direction its junction turns to
    next (action_space(agent): Discrete(2), 0 north-south, 1 east-west; an
    agent left out keeps what it asked before), with yellow and minimum green
    put between as in TrafficLightEnv, and gets back its own junction's
    observation: "queues" (the queue on each of its four arms), "phase" and
    "phase_steps". Its reward is minus the cars queued on its arms. All
    agents are truncated together after `max_steps` steps; `agents` is then
    empty. state() gives every junction's queues at once.

    The methods are those of PettingZoo's ParallelEnv: reset(seed, options)
    returns (observations, infos) and step(actions) returns (observations,
    rewards, terminations, truncations, infos), each a dict by agent.
    """

    metadata = {"name": "velmora_traffic_lights_v0", "render_modes": ["rgb_array"],
                "render_fps": 20, "is_parallelizable": True}

    def __init__(self, folder, spawn=0, steps_per_action=10, max_steps=1000, yellow_steps=3,
                 min_green=10, render_mode=None):
        take_settings(self, folder, spawn, steps_per_action, max_steps, yellow_steps, min_green,
                      render_mode)
        self.possible_agents = [f"junction_{j}" for j in self.junctions]
        self.agents = []
        self._index = {agent: i for i, agent in enumerate(self.possible_agents)}
        self._observation_spaces = {agent: spaces.Dict({
            "queues": spaces.Box(0, MOST, shape=(4,), dtype=np.int32),
            "phase": spaces.Discrete(4),
            "phase_steps": spaces.Box(0, MOST, shape=(1,), dtype=np.int32),
        }) for agent in self.possible_agents}
        self._action_spaces = {agent: spaces.Discrete(DIRECTIONS)
                               for agent in self.possible_agents}
        self._run = None

    def observation_space(self, agent):
        return self._observation_spaces[agent]

    def action_space(self, agent):
        return self._action_spaces[agent]

    @property
    def num_agents(self):
        return len(self.agents)

    @property
    def max_num_agents(self):
        return len(self.possible_agents)

    @property
    def world(self):
        """The episode's velmora.World, None before reset()."""
        return None if self._run is None else self._run.world

    def reset(self, seed=None, options=None):
        if seed is not None:
            self._np_random = np.random.default_rng(seed)
        world_seed, spawn = episode_seed(self, options)
        self._run = LightRun(self.folder, spawn, world_seed, self.yellow_steps, self.min_green)
        self.agents = list(self.possible_agents)
        return self._observe(), {agent: self._info() for agent in self.agents}

    def step(self, actions):
        if not self.agents:
            raise RuntimeError("no agents: call reset() first, and again once truncated")
        directions = self._run.plan.asked.copy()
        for agent, action in actions.items():
            if agent not in self._index:
                raise ValueError(f"no agent {agent!r}; the agents are junction_J for J in "
                                 f"{self.junctions.tolist()}")
            if not self._action_spaces[agent].contains(action):
                raise ValueError(f"{agent}: the action must be 0 (north-south) or 1 "
                                 f"(east-west), not {action!r}")
            directions[self._index[agent]] = action
        self._run.run(directions, self.steps_per_action)
        observations = self._observe()
        rewards = {agent: float(-observations[agent]["queues"].sum()) for agent in self.agents}
        over = self.world.step_count >= self.max_steps
        terminations = dict.fromkeys(self.agents, False)
        truncations = dict.fromkeys(self.agents, over)
        infos = {agent: self._info() for agent in self.agents}
        if over:
            self.agents = []
        return observations, rewards, terminations, truncations, infos

    def state(self):
        """Every junction's queues, (n, 4) in the order of possible_agents."""
        return self._run.queues()

    def render(self):
        if self.render_mode != "rgb_array" or self._run is None:
            return None
        return self.world.frame()

    def close(self):
        self._run = None
        self.agents = []

    def _observe(self):
        queues = self._run.queues()
        phases = self._run.plan.phases
        steps = self._run.phase_steps()
        return {agent: {"queues": queues[self._index[agent]],
                        "phase": np.int64(phases[self._index[agent]]),
                        "phase_steps": steps[self._index[agent]:self._index[agent] + 1]}
                for agent in self.agents}

    def _info(self):
        return {"step": self.world.step_count, "seed": self.world.seed}
