#!/usr/bin/env python3
"""Writes neighbourhood.osm: a made-up town quarter of about 1.2 x 0.9 km that
has what real OpenStreetMap data has: a boulevard of two one-way carriageways
with traffic signals, a grid of streets with gently wandering nodes, a
roundabout, a crescent, a diagonal street that makes a five-way crossing, a
one-way street, cul-de-sacs (one ending in a loop), footways and a service
road, buildings with levels, a park and a pond.

Usage: make_neighbourhood.py OUT.osm  (the file is committed; run this again
only to change it)."""

import math
import sys

LAT0, LON0 = 52.0, 13.0
METRES_PER_DEGREE = 6371008.8 * math.pi / 180


class Town:
    def __init__(self):
        self.nodes = {}  # (x, y) rounded to the decimetre -> [id, x, y, tags]
        self.ways = []
        self.next_node = 1000
        self.next_way = 5000

    def node(self, x, y, **tags):
        key = (round(x, 1), round(y, 1))
        if key not in self.nodes:
            self.nodes[key] = [self.next_node, x, y, {}]
            self.next_node += 1
        self.nodes[key][3].update(tags)
        return key

    def way(self, keys, **tags):
        self.ways.append((self.next_way, keys, tags))
        self.next_way += 1

    def street(self, points, step=50, wander=1.5, **tags):
        """A street through `points` (where it meets others), with a node about
        every `step` metres between them that wanders a little off the line,
        as mapped streets do."""
        keys = []
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            length = math.hypot(x1 - x0, y1 - y0)
            pieces = max(1, round(length / step))
            for i in range(pieces):
                t = i / pieces
                off = wander * math.sin(7.3 * (x0 + y0) + 3.1 * i) if 0 < i else 0
                nx, ny = -(y1 - y0) / length, (x1 - x0) / length
                keys.append(self.node(x0 + t * (x1 - x0) + off * nx, y0 + t * (y1 - y0) + off * ny))
        keys.append(self.node(*points[-1]))
        self.way(keys, **tags)

    def area(self, corners, **tags):
        keys = [self.node(x, y) for x, y in corners]
        self.way(keys + keys[:1], **tags)

    def write(self, path):
        lines = ['<?xml version="1.0" encoding="UTF-8"?>',
                 '<osm version="0.6" generator="make_neighbourhood.py">']
        for nid, x, y, tags in sorted(self.nodes.values()):
            lat = LAT0 + y / METRES_PER_DEGREE
            lon = LON0 + x / (METRES_PER_DEGREE * math.cos(math.radians(LAT0)))
            head = '  <node id="%d" lat="%.7f" lon="%.7f"' % (nid, lat, lon)
            if not tags:
                lines.append(head + '/>')
                continue
            lines.append(head + '>')
            lines += ['    <tag k="%s" v="%s"/>' % kv for kv in sorted(tags.items())]
            lines.append('  </node>')
        for wid, keys, tags in self.ways:
            lines.append('  <way id="%d">' % wid)
            lines += ['    <nd ref="%d"/>' % self.nodes[k][0] for k in keys]
            lines += ['    <tag k="%s" v="%s"/>' % kv for kv in sorted(tags.items())]
            lines.append('  </way>')
        lines.append('</osm>')
        with open(path, 'w') as out:
            out.write('\n'.join(lines) + '\n')


def main(path):
    town = Town()
    rows = [-300, -150, 0, 150, 300]
    columns = [-600, -450, -300, -150, -10, 10, 150, 300, 450, 600]

    # The boulevard: two carriageways 20 m apart, signals where streets cross.
    for y in rows:
        for x in (-10, 10):
            town.node(x, y, highway='traffic_signals')
    north = [(-10, y) for y in [450] + rows[::-1] + [-450]]
    town.street(north, highway='primary', oneway='yes', name='Linden Boulevard')
    town.street([(10, y) for y in [-450] + rows + [450]], highway='primary', oneway='yes',
                name='Linden Boulevard')

    # The frame of the quarter.
    town.street([(x, 450) for x in columns], highway='tertiary', name='North Road')
    town.street([(x, -450) for x in reversed(columns)], highway='tertiary', name='South Road')
    town.street([(-600, y) for y in [-450] + rows + [450]], highway='tertiary', name='West Road')
    town.street([(600, y) for y in [450] + rows[::-1] + [-450]], highway='tertiary',
                name='East Road')

    # The roundabout where Mill Street meets Second Street, 30 m across.
    ring = [(300 + 15 * math.sin(math.radians(a)), 15 * math.cos(math.radians(a)))
            for a in range(0, 360, 45)]
    keys = [town.node(x, y) for x, y in ring]
    town.way(keys + keys[:1], highway='residential', junction='roundabout')

    # Streets across, each in two or three ways as mappers split them; the
    # extra points are where closes and lanes branch off.
    names = {-300: 'Fifth Street', -150: 'Fourth Street', 0: 'Second Street',
             150: 'Third Street', 300: 'First Street'}
    branches = {-300: [525], -150: [-375], 150: [-420, -330], 300: [-225, 225]}
    for y in rows:
        kind = 'secondary' if y == 0 else 'residential'
        xs = sorted(set(columns + branches.get(y, [])))
        if y == 0:
            xs = [x for x in xs if x != 300]
        parts = [[x for x in xs if x <= -300], [x for x in xs if -300 <= x <= 10]]
        if y == 0:
            parts += [[x for x in xs if 10 <= x < 300] + [285], [315] + [x for x in xs if x > 300]]
        else:
            parts += [[x for x in xs if x >= 10]]
        for part in parts:
            town.street([(x, y) for x in part], highway=kind, name=names[y])

    # Streets along, west and east of the boulevard, and Mill Street to the
    # roundabout.
    for x in (-450, -300, -150, 150, 450):
        ys = [-450] + rows + [450] + ([75] if x in (150, 450) else [])
        town.street([(x, y) for y in sorted(ys)], highway='residential', name='Street %d' % x)
    town.street([(300, y) for y in (-450, -300, -150, -15)], highway='residential',
                name='Mill Street')
    town.street([(300, y) for y in (15, 150, 300, 450)], highway='residential',
                name='Mill Street')

    # A crescent into the north-west block, a diagonal to a five-way
    # crossing, a one-way lane.
    crescent = [(-375 + 45 * math.sin(math.radians(a)), 150 + 45 * math.cos(math.radians(a)))
                for a in range(-90, 91, 15)]
    town.street(crescent, step=25, wander=0, highway='residential', name='Crescent')
    town.street([(-600, -450), (-300, -150)], highway='residential', name='Diagonal')
    town.street([(150, 75), (450, 75)], highway='residential', oneway='yes', name='Short Lane')

    # Cul-de-sacs: dead ends, one with a loop at its end.
    town.street([(-375, -150), (-375, -250)], highway='residential', name='Elm Close')
    town.street([(225, 300), (225, 200)], highway='living_street', name='Oak Close')
    town.street([(525, -300), (525, -380)], highway='residential', name='Ash Close')
    loop = [(-225, 300), (-225, 230), (-245, 210), (-225, 190), (-205, 210), (-225, 230)]
    town.way([town.node(x, y) for x, y in loop], highway='residential', name='Birch Loop')

    # What is not driven: a footway through the park, a service road.
    town.street([(-150, 75), (-10, 75)], highway='footway')
    town.street([(450, -150), (520, -220)], highway='service')

    # Buildings, a park and a pond.
    for i, (x, y) in enumerate([(-560, 400), (-520, 400), (-400, -100), (-260, -100), (60, 200),
                                 (100, 200), (360, -400), (400, -400), (500, 380), (540, 380),
                                 (200, -250), (-100, -400)]):
        town.area([(x, y), (x + 30, y), (x + 30, y - 25), (x, y - 25)], building='yes',
                  **{'building:levels': str(2 + i % 4)})
    town.area([(-140, 140), (-20, 140), (-20, 10), (-140, 10)], leisure='park', name='Linden Park')
    town.area([(-110, 110), (-60, 110), (-60, 60), (-110, 60)], natural='water', name='Pond')
    town.write(path)


if __name__ == '__main__':
    main(sys.argv[1])
