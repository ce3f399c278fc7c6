"""What the single-agent and the multi-agent environments share: a city
loaded with its lights under manual control, and the plan that turns the
greens an agent asks for into phases with yellow and a minimum green."""

import numbers

import numpy as np

from ._velmora import World

# The green directions an agent chooses between, and the phase of each: cars
# heading north or south go in phase 0, east or west in phase 2. Phases 1
# and 3 are their yellows, which stop everybody.
NORTH_SOUTH, EAST_WEST = 0, 1
DIRECTIONS = 2
# The most a queue or a phase's steps is said to be in a space's bounds.
MOST = np.iinfo(np.int32).max


def check_count(name, value, least):
    if not isinstance(value, numbers.Integral) or isinstance(value, bool) or value < least:
        raise ValueError(f"{name} must be a whole number of at least {least}, not {value!r}")


def lit_junctions(folder):
    """The junctions of the city in `folder` whose lights an agent sets."""
    return World.load(folder, manual_lights=True).manual_junctions()


class GreenPlan:
    """The lights of `count` junctions. A light turns to the green direction
    asked for once its green has lasted `min_green` steps, through a yellow
    of `yellow_steps` steps; a light already green that way stays so."""

    def __init__(self, count, yellow_steps, min_green):
        self.yellow_steps = yellow_steps
        self.min_green = min_green
        # Every light starts green north-south, in phase 0.
        self.phases = np.zeros(count, dtype=np.int32)
        self.steps = np.zeros(count, dtype=np.int64)  # in the current phase
        self.asked = np.zeros(count, dtype=np.int32)

    def ask(self, directions):
        self.asked[:] = directions

    def _turning(self):
        green = self.phases % 2 == 0
        to_yellow = green & (self.phases // 2 != self.asked) & (self.steps >= self.min_green)
        to_green = ~green & (self.steps >= self.yellow_steps)
        return to_yellow, to_green

    def switch(self):
        """Moves the lights due to change on; returns whether any did."""
        to_yellow, to_green = self._turning()
        self.phases[to_yellow] += 1
        self.phases[to_green] = 2 * self.asked[to_green]
        changed = to_yellow | to_green
        self.steps[changed] = 0
        return bool(changed.any())

    def steps_to_change(self):
        """How many steps the lights keep their phases as things stand."""
        green = self.phases % 2 == 0
        waiting = green & (self.phases // 2 != self.asked)
        due = np.concatenate([self.min_green - self.steps[waiting],
                              self.yellow_steps - self.steps[~green]])
        return max(1, int(due.min())) if due.size else None

    def advance(self, steps):
        self.steps += steps


class LightRun:
    """One episode: the city, its lights under manual control, the plan of
    the junctions that have a light."""

    def __init__(self, folder, spawn, seed, yellow_steps, min_green):
        self.world = World.load(folder, seed=seed, spawn=spawn, manual_lights=True)
        self.junctions = self.world.manual_junctions()
        self.plan = GreenPlan(len(self.junctions), yellow_steps, min_green)
        self._show()

    def _show(self):
        phases = self.world.phases()
        phases[self.junctions] = self.plan.phases
        self.world.set_phases(phases)

    def run(self, directions, steps):
        """Asks for the greens `directions` and runs `steps` steps, changing
        lights as the plan says."""
        self.plan.ask(directions)
        while steps > 0:
            if self.plan.switch():
                self._show()
            due = self.plan.steps_to_change()
            chunk = steps if due is None else min(steps, due)
            self.world.step(chunk)
            self.plan.advance(chunk)
            steps -= chunk

    def queues(self):
        """The queue on each arm of the junctions with a light, (n, 4)."""
        return self.world.queues()[self.junctions]

    def phase_steps(self):
        return np.minimum(self.plan.steps, MOST).astype(np.int32)
