"""velmora.import_osm: the importer from Python, on the hand-written files of
the importer's own tests."""

import json
import subprocess
from xml.etree import ElementTree

import pytest

import velmora


def folder_files(folder):
    return {path.name: path.read_bytes() for path in sorted(folder.iterdir())}


def test_the_folder_is_the_programs_and_the_report_its_json(osm_data, importer, tmp_path):
    source = osm_data / "neighbourhood.osm"
    report = velmora.import_osm(source, tmp_path / "py", seed=3)
    subprocess.run([importer, source, "--out", tmp_path / "cli", "--seed", "3"], check=True,
                   capture_output=True)
    assert folder_files(tmp_path / "py") == folder_files(tmp_path / "cli")
    assert report == json.loads((tmp_path / "py" / "ImportReport.json").read_text())
    assert report["source"] == "neighbourhood.osm"
    world = velmora.World.load(tmp_path / "py", spawn=20)
    start = world.cars()["distance"].copy()
    world.step(200)
    assert (world.cars()["distance"][: len(start)] != start).any()


@pytest.mark.parametrize(
    "options, field, expected",
    [
        ({"scale": 2.5}, "pixelsPerMetre", 2.5),
        ({"merge": 10}, "mergeMetres", 10),
        ({"seed": 9}, "sceneSeed", 9),
        ({"road_classes": ["residential"]}, "roadClasses", ["residential"]),
    ],
)
def test_options_reach_the_import(osm_data, tmp_path, options, field, expected):
    report = velmora.import_osm(osm_data / "neighbourhood.osm", tmp_path / "w", **options)
    assert report[field] == expected


def test_a_box_cuts_the_streets(osm_data, tmp_path):
    source = osm_data / "neighbourhood.osm"
    nodes = ElementTree.parse(source).getroot().iter("node")
    lons, lats = zip(*((float(n.get("lon")), float(n.get("lat"))) for n in nodes))
    west, south, east, north = min(lons), min(lats), max(lons), max(lats)
    whole = velmora.import_osm(source, tmp_path / "whole")
    half = velmora.import_osm(source, tmp_path / "half",
                              bbox=(west, south, (west + east) / 2, north))
    assert half["box"] == {"west": west, "south": south, "east": (west + east) / 2,
                           "north": north}
    assert 0 < half["roads"] < whole["roads"]
    assert any(entry["kind"] == "cut-by-box" for entry in half["entries"])


@pytest.mark.parametrize(
    "name, content, options, error, words",
    [
        ("missing.osm", None, {}, velmora.FileError, "No such file"),
        ("words.osm", "these are words\n", {}, velmora.FileError, "words.osm"),
        ("crossroads.osm", "copy", {"scale": 0}, ValueError, "scale"),
        ("crossroads.osm", "copy", {"bbox": (1, 1, 0, 0)}, ValueError, "box"),
        ("crossroads.osm", "copy", {"colour": "red"}, TypeError, "colour"),
    ],
)
def test_errors_name_the_file(osm_data, tmp_path, name, content, options, error, words):
    path = tmp_path / name
    if content == "copy":
        path.write_bytes((osm_data / name).read_bytes())
    elif content is not None:
        path.write_text(content)
    (tmp_path / "out").mkdir()
    (tmp_path / "out" / "World.txt").write_text("kept\n")
    with pytest.raises(error) as raised:
        velmora.import_osm(path, tmp_path / "out", **options)
    assert words in str(raised.value)
    if error is not TypeError:
        assert name in str(raised.value)
    assert folder_files(tmp_path / "out") == {"World.txt": b"kept\n"}
