"""Paths of the build under test, given by ctest through the environment."""

import os
import subprocess
from pathlib import Path

import pytest


def _path(name):
    value = os.environ.get(name)
    if not value:
        pytest.skip(f"{name} is not set; run the Python tests through ctest")
    return Path(value)


@pytest.fixture(scope="session")
def world_dir():
    """The bundled city that the build generates."""
    return _path("VELMORA_WORLD")


@pytest.fixture(scope="session")
def osm_data():
    """The importer's hand-written OpenStreetMap files."""
    return _path("VELMORA_IMPORT_DATA")


@pytest.fixture(scope="session")
def importer():
    return str(_path("VELMORA_IMPORT"))


@pytest.fixture(scope="session")
def cli():
    return str(_path("VELMORA_CLI"))


@pytest.fixture(scope="session")
def edited_city():
    """Writes a city edited through the road editor's core: edited_city FOLDER MAP_KIND."""
    return str(_path("VELMORA_EDITED_CITY"))


@pytest.fixture(scope="session")
def worldgen():
    return str(_path("VELMORA_WORLDGEN"))


@pytest.fixture(scope="session")
def run_cli(cli):
    """Runs velmora-cli with the arguments; returns its standard output."""

    def run(*arguments):
        done = subprocess.run([cli, *map(str, arguments)], capture_output=True, text=True)
        assert done.returncode == 0, done.stderr
        return done.stdout

    return run
