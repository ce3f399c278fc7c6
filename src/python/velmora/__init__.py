"""Velmora's traffic simulation from Python.

    >>> import velmora
    >>> world = velmora.World.load("build/world", seed=7)
    >>> world.step(100)
    >>> cars = world.cars()          # dict of NumPy arrays, one element per car
    >>> (cars["state"] == 4).sum()   # cars standing at a stop line

The stepping runs in C++; Python only reads the results.
"""

from ._velmora import DEFAULT_SEED, REASONS, FileError, World
from .env import TrafficLightEnv, WAITING_STATES

__all__ = ["DEFAULT_SEED", "REASONS", "FileError", "World", "TrafficLightEnv", "WAITING_STATES"]
