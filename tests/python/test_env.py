import importlib
import os
import subprocess
import sys
import types
from pathlib import Path

import numpy as np
import pytest

import velmora
from velmora import _spaces

EXAMPLE = Path(__file__).resolve().parents[2] / "examples" / "traffic_lights.py"


def fake_gymnasium():
    """A stand-in for Gymnasium as far as the environments reach into it:
    Env with its seeding reset, and a spaces module of classes of its own."""
    gym = types.ModuleType("gymnasium")
    gym.spaces = types.ModuleType("gymnasium.spaces")
    for name in ("Box", "Discrete", "MultiDiscrete", "Dict"):
        setattr(gym.spaces, name, type(name, (getattr(_spaces, name),), {}))

    class Env:
        metadata = {"render_modes": []}
        render_mode = None
        spec = None
        _np_random = None

        @property
        def np_random(self):
            if self._np_random is None:
                self._np_random = np.random.default_rng()
            return self._np_random

        @property
        def unwrapped(self):
            return self

        def reset(self, *, seed=None, options=None):
            if seed is not None:
                self._np_random = np.random.default_rng(seed)

        def close(self):
            pass

    gym.Env = Env
    return gym


def reload_environments():
    for name in ("velmora._gym", "velmora.env", "velmora.multi_agent"):
        importlib.reload(sys.modules[name])
    return sys.modules["velmora.env"], sys.modules["velmora.multi_agent"]


@pytest.fixture(params=["with gymnasium", "without gymnasium"])
def gym(request, monkeypatch):
    """The environments' modules as they load with Gymnasium installed (the
    stand-in) and without it (the import fails), with the stand-in or None."""
    fake = fake_gymnasium() if request.param == "with gymnasium" else None
    monkeypatch.setitem(sys.modules, "gymnasium", fake)
    monkeypatch.setitem(sys.modules, "gymnasium.spaces", fake and fake.spaces)
    env_module, multi_module = reload_environments()
    yield types.SimpleNamespace(fake=fake, env=env_module, multi=multi_module)
    monkeypatch.undo()
    reload_environments()


def test_the_single_agent_environment_keeps_gymnasiums_contract(gym, world_dir):
    env = gym.env.TrafficLightEnv(world_dir, spawn=120, steps_per_action=10, max_steps=100,
                                  render_mode="rgb_array")
    spaces = gym.fake.spaces if gym.fake else _spaces
    if gym.fake:
        assert isinstance(env, gym.fake.Env)
    else:
        assert type(env).__mro__[1].__module__ == "velmora._gym"
    assert isinstance(env.action_space, spaces.MultiDiscrete)
    assert isinstance(env.observation_space, spaces.Dict)
    n = len(env.junctions)
    assert env.action_space.nvec.tolist() == [2] * n
    assert env.observation_space["queues"].shape == (n, 4)
    assert env.metadata["render_modes"] == ["rgb_array"] and env.metadata["render_fps"] == 2
    with pytest.raises(RuntimeError, match="reset"):
        env.step(np.zeros(n, dtype=np.int64))

    observation, info = env.reset(seed=5)
    assert observation in env.observation_space
    assert info == {"step": 0, "seed": info["seed"]}
    steps = 0
    truncated = False
    while not truncated:
        result = env.step(env.action_space.sample())
        assert len(result) == 5
        observation, reward, terminated, truncated, info = result
        steps += 1
        assert observation in env.observation_space
        assert isinstance(reward, float) and reward == -observation["queues"].sum()
        assert terminated is False and isinstance(truncated, bool)
        assert info["step"] == 10 * steps
    assert steps == 10
    frame = env.render()
    assert frame.dtype == np.uint8 and frame.ndim == 3 and frame.shape[2] == 3
    env.close()
    with pytest.raises(RuntimeError, match="reset"):
        env.step(np.zeros(n, dtype=np.int64))
    assert gym.env.TrafficLightEnv(world_dir).render() is None


def test_a_seed_starts_a_sequence_of_episodes_that_unseeded_resets_go_on_with(gym, world_dir):
    def seeds(env, *resets):
        return [env.reset(**kwargs)[1]["seed"] for kwargs in resets]

    env = gym.env.TrafficLightEnv(world_dir)
    first = seeds(env, {"seed": 7}, {}, {})
    assert len(set(first)) == 3
    assert seeds(env, {"seed": 7}, {}, {}) == first
    assert seeds(gym.env.TrafficLightEnv(world_dir), {"seed": 7}, {}, {}) == first
    assert seeds(env, {"seed": 8}) != first[:1]
    # Episodes of one seed and one plan run alike.
    runs = []
    for _ in range(2):
        env.reset(seed=3, options={"spawn": 100})
        runs.append([env.step(np.arange(len(env.junctions)) % 2)[0]["queues"].tolist()
                     for _ in range(20)])
    assert runs[0] == runs[1]
    assert sum(map(np.sum, runs[0])) > 0
    with pytest.raises(ValueError, match=r"unknown reset options \['spwan'\]"):
        env.reset(options={"spwan": 3})


def test_a_change_of_green_waits_for_the_minimum_green_and_passes_through_yellow(world_dir):
    env = velmora.TrafficLightEnv(world_dir, steps_per_action=1, yellow_steps=3, min_green=10)
    observation, _ = env.reset(seed=1)
    n = len(env.junctions)
    east_west = np.ones(n, dtype=np.int64)
    phases = []
    for _ in range(16):
        observation, *_ = env.step(east_west)
        phases.append(int(observation["phases"][0]))
        # The lights are the world's own, set through its manual control.
        assert env.world.phases()[env.junctions].tolist() == observation["phases"].tolist()
    # Phases after steps 1..16: the green lasts its 10 steps, 3 steps of
    # yellow follow, then green east-west.
    assert phases == [0] * 10 + [1] * 3 + [2] * 3
    assert observation["phase_steps"][0] == 3
    # Asking for the green a light has changes nothing; turning back waits again.
    for _ in range(5):
        observation, *_ = env.step(np.zeros(n, dtype=np.int64))
    assert observation["phases"].tolist() == [2] * n


def test_the_queues_are_those_of_each_arm(world_dir):
    env = velmora.TrafficLightEnv(world_dir, spawn=150, steps_per_action=50)
    env.reset(seed=2)
    n = len(env.junctions)
    for _ in range(8):  # north-south green everywhere, for ever
        observation, *_ = env.step(np.zeros(n, dtype=np.int64))
    queues = observation["queues"]
    cars = env.world.cars()
    queued = np.isin(cars["state"], [1, 2, 3, 4])
    assert queues.sum(axis=1).tolist() == [
        int((queued & (cars["to"] == j)).sum()) for j in env.junctions]
    # Eastbound and westbound cars stand at the red lights.
    assert queues[:, [1, 3]].sum() > 2 * queues[:, [0, 2]].sum()


@pytest.mark.parametrize(
    "sizes, message",
    [
        ({"steps_per_action": 0}, "steps_per_action must be a whole number of at least 1, not 0"),
        ({"steps_per_action": 2.5},
         "steps_per_action must be a whole number of at least 1, not 2.5"),
        ({"max_steps": 0}, "max_steps must be a whole number of at least 1, not 0"),
        ({"spawn": -1}, "spawn must be a whole number of at least 0, not -1"),
        ({"spawn": True}, "spawn must be a whole number of at least 0, not True"),
        ({"yellow_steps": 0}, "yellow_steps must be a whole number of at least 1, not 0"),
        ({"min_green": -3}, "min_green must be a whole number of at least 1, not -3"),
        ({"render_mode": "human"}, "render_mode must be None or 'rgb_array', not 'human'"),
    ],
)
@pytest.mark.parametrize("kind", ["TrafficLightEnv", "TrafficLightParallelEnv"])
def test_settings_that_cannot_run_are_refused(world_dir, kind, sizes, message):
    with pytest.raises(ValueError) as raised:
        getattr(velmora, kind)(world_dir, **sizes)
    assert str(raised.value) == message


def test_a_bad_action_is_refused_and_changes_nothing(world_dir):
    env = velmora.TrafficLightEnv(world_dir)
    env.reset(seed=1)
    n = len(env.junctions)
    for action in (np.full(n, 2), np.zeros(n + 1, dtype=np.int64), np.full(n, 0.5)):
        with pytest.raises(ValueError, match="green directions"):
            env.step(action)
    assert env.world.step_count == 0


def test_the_multi_agent_environment_keeps_the_parallel_api(gym, world_dir):
    multi = gym.multi.TrafficLightParallelEnv(world_dir, spawn=120, max_steps=60,
                                              render_mode="rgb_array")
    spaces = gym.fake.spaces if gym.fake else _spaces
    assert multi.possible_agents == [f"junction_{j}" for j in multi.junctions]
    assert multi.agents == [] and multi.max_num_agents == len(multi.junctions)
    agent = multi.possible_agents[0]
    assert isinstance(multi.action_space(agent), spaces.Discrete)
    assert multi.action_space(agent).n == 2
    assert isinstance(multi.observation_space(agent), spaces.Dict)
    assert multi.metadata["name"] and multi.metadata["render_modes"] == ["rgb_array"]
    assert multi.unwrapped is multi

    observations, infos = multi.reset(seed=4)
    assert multi.agents == multi.possible_agents and multi.num_agents == len(multi.agents)
    assert observations.keys() == infos.keys() == set(multi.agents)
    assert all(observations[a] in multi.observation_space(a) for a in multi.agents)
    for round_ in range(6):
        actions = {a: multi.action_space(a).sample() for a in multi.agents}
        observations, rewards, terminations, truncations, infos = multi.step(actions)
        for result in (observations, rewards, terminations, truncations, infos):
            assert result.keys() == set(multi.possible_agents)
        assert all(observations[a] in multi.observation_space(a) for a in observations)
        assert sum(rewards.values()) == -multi.state().sum()
        assert not any(terminations.values())
        assert set(truncations.values()) == {round_ == 5}
    assert multi.agents == []
    assert multi.render().shape[2] == 3
    with pytest.raises(RuntimeError, match="reset"):
        multi.step({})
    multi.reset()
    with pytest.raises(ValueError, match="no agent 'junction_x'"):
        multi.step({"junction_x": 0})
    with pytest.raises(ValueError, match="must be 0"):
        multi.step({agent: 2})


def test_the_agents_together_run_as_the_single_agent_does(world_dir):
    single = velmora.TrafficLightEnv(world_dir, spawn=100, steps_per_action=5)
    multi = velmora.TrafficLightParallelEnv(world_dir, spawn=100, steps_per_action=5)
    single.reset(seed=9)
    multi.reset(seed=9)
    rng = np.random.default_rng(0)
    action = np.zeros(len(single.junctions), dtype=np.int64)
    for round_ in range(40):
        # Every fourth round the agents say nothing and keep what they asked.
        if round_ % 4:
            action = rng.integers(0, 2, len(single.junctions))
        actions = {a: int(d) for a, d in zip(multi.agents, action)} if round_ % 4 else {}
        observation, reward, *_ = single.step(action)
        observations, rewards, *_ = multi.step(actions)
        for i, agent in enumerate(multi.possible_agents):
            assert observations[agent]["queues"].tolist() == observation["queues"][i].tolist()
            assert observations[agent]["phase"] == observation["phases"][i]
        assert sum(rewards.values()) == reward
    assert multi.world.dump() == single.world.dump()


def test_the_readme_example_runs(world_dir):
    done = subprocess.run([sys.executable, str(EXAMPLE), str(world_dir)], capture_output=True,
                          text=True, env={**os.environ})
    assert done.returncode == 0, done.stderr
    assert "mean reward" in done.stdout
