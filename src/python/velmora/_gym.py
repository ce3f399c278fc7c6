"""Gymnasium when it is installed, the package's own stand-ins when not: the
base class of the environments and the module of spaces."""

import numpy as np


class RandomSource:
    """The random generator that reset(seed=...) seeds and that goes on
    between unseeded episodes, and unwrapped, as gymnasium.Env has them."""

    _np_random = None

    @property
    def np_random(self):
        if self._np_random is None:
            self._np_random = np.random.default_rng()
        return self._np_random

    @property
    def unwrapped(self):
        return self


try:
    import gymnasium
    from gymnasium import spaces

    Env = gymnasium.Env
except ImportError:
    gymnasium = None
    from . import _spaces as spaces

    class Env(RandomSource):
        """What the environments take from gymnasium.Env: its random
        generator, unwrapped, spec and the with statement."""

        metadata = {"render_modes": []}
        render_mode = None
        spec = None

        def reset(self, *, seed=None, options=None):
            if seed is not None:
                self._np_random = np.random.default_rng(seed)

        def close(self):
            pass

        def __enter__(self):
            return self

        def __exit__(self, *exception):
            self.close()
            return False
