"""Velmora's traffic simulation from Python.

    >>> import velmora
    >>> world = velmora.World.load("build/world", seed=7)
    >>> world.step(100)
    >>> cars = world.cars()          # dict of NumPy arrays, one element per car
    >>> (cars["state"] == 4).sum()   # cars standing at a stop line
    >>> velmora.STATES[4], velmora.REASONS[cars["reason"][0]]
    >>> report = velmora.import_osm("town.osm.pbf", "town")   # a city from OpenStreetMap
    >>> town = velmora.World.load("town")

STATES and REASONS name the automaton's states and the reasons as the
runner's dump spells them ("at-stop-line", "red-light"); STATE_INFO and
REASON_INFO add to each a sentence for people and the colour the window
shows it in. MEASURES names what World.load(..., measures=True) measures
at each junction, and MEASURE_INFO explains each.

TrafficLightEnv sets a city's traffic lights as one agent, in the shape of
Gymnasium's environments (and subclassing gymnasium.Env when installed);
TrafficLightParallelEnv as one agent per junction, in the shape of
PettingZoo's parallel API.

The stepping runs in C++; Python only reads the results.
"""

from ._velmora import (
    __version__,
    DEFAULT_SEED,
    MEASURE_INFO,
    MEASURES,
    REASON_INFO,
    REASONS,
    STATE_INFO,
    STATES,
    FileError,
    World,
)
from .env import TrafficLightEnv
from .multi_agent import TrafficLightParallelEnv

__all__ = [
    "__version__",
    "DEFAULT_SEED",
    "MEASURE_INFO",
    "MEASURES",
    "REASON_INFO",
    "REASONS",
    "STATE_INFO",
    "STATES",
    "FileError",
    "World",
    "TrafficLightEnv",
    "TrafficLightParallelEnv",
]

try:
    from ._velmora import import_osm

    __all__.append("import_osm")
except ImportError:  # a build without the painter (VELMORA_GUI=OFF)
    pass
