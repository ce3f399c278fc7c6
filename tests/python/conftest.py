"""Paths of the build under test, given by ctest through the environment."""

import os
import socket
import subprocess
import sys
import time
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


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


@pytest.fixture
def scheduler(tmp_path_factory):
    """A Dask scheduler and one worker of its own on this machine; yields the
    scheduler's address."""
    address = f"tcp://127.0.0.1:{free_port()}"
    started = [subprocess.Popen([sys.executable, "-m", "distributed.cli.dask_scheduler",
                                 "--host", "127.0.0.1", "--port", address.rsplit(":", 1)[1],
                                 "--dashboard-address", ":0"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)]
    try:
        started.append(subprocess.Popen([sys.executable, "-m", "distributed.cli.dask_worker",
                                         address, "--nthreads", "2", "--no-dashboard",
                                         "--local-directory",
                                         str(tmp_path_factory.mktemp("worker"))],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        yield address
    finally:
        for process in reversed(started):
            process.terminate()
            process.wait(timeout=30)


def processes_with(*markers):
    """The processes whose command line holds every one of `markers`."""
    found = []
    for entry in Path("/proc").iterdir():
        try:
            if entry.name.isdigit() and all(m in (entry / "cmdline").read_bytes()
                                            for m in markers):
                found.append(entry.name)
        except OSError:
            pass
    return found


def no_processes_left(*markers, seconds=10):
    """Whether the processes with `markers` are gone, or go within `seconds`
    (a process told to end takes a moment)."""
    deadline = time.monotonic() + seconds
    while processes_with(*markers):
        if time.monotonic() > deadline:
            return False
        time.sleep(0.05)
    return True
