#!/usr/bin/env python3
"""Writes the game's level templates assets/Levels/0.json to 29.json.

Every level is a row of wooden stations the knife flips between (one tap from rest carries it
about 1.4 m forward), with fruit to slice on the way, gems in the air, spikes and saws to avoid,
pushers that bob fruit up and down, and goals at the end: a safe x2 close by and, from level 10
on, a risky x10 further out past a spike pit. The first levels are short and forgiving; groups,
pushers and deadly pieces come in step by step. Under every level lies an invisible dead zone,
so a knife that falls past the level loses as on a saw instead of falling for ever.

The layout of each level is written out below as a list of pieces, not generated at random, so
a designer can tune one level without moving the others. After changing a level, run
    knife --check-levels
which proves every level winnable and stores a winning input under assets/Levels/solutions/.

Coordinates: x forward, y up, metres; a station's "top" is the height of its upper face.
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "assets", "Levels")

KNIFE_START_Y = 0.72  # the knife's centre over the start block: it drops in from 0.3 m above

# The dead zone: its top this far below the lowest piece (clear of a knife stuck in the side of
# the lowest block), this thick (a knife falling from the highest station cannot pass it in one
# physics step), and this far past the level's first and last pieces on either side.
DEAD_ZONE_GAP = 1.0
DEAD_ZONE_DEPTH = 4.0
DEAD_ZONE_MARGIN = 6.0


class Level:
    def __init__(self, number):
        self.number = number
        self.children = []
        self.counts = {}
        # What the pieces span: left, right, bottom (the start block's to begin with).
        self.left, self.right, self.bottom = -0.5, 0.5, -1.0

    def _spans(self, x, half_width, bottom):
        self.left = min(self.left, x - half_width)
        self.right = max(self.right, x + half_width)
        self.bottom = min(self.bottom, bottom)

    def _name(self, base):
        self.counts[base] = self.counts.get(base, 0) + 1
        return f"{base}{self.counts[base]}"

    def wood(self, x, top=0.0, width=1.0, height=1.0):
        node = {"piece": "Wood", "name": self._name("Wood"),
                "transform": {"position": [x, top - height / 2, 0]}}
        if width != 1.0 or height != 1.0:
            node["transform"]["scale"] = [width, height, 1]
        self.children.append(node)
        self._spans(x, width / 2, top - height)
        return self

    def fruit(self, x, y, sound="hit_fruit"):
        node = {"piece": "Fruit", "name": self._name("Fruit"),
                "transform": {"position": [x, y, 0]}}
        if sound != "hit_fruit":
            node["overrides"] = {"components": {"BreakableObstacle": {"HitSound": sound}}}
        self.children.append(node)
        self._spans(x, 0.32, y - 0.32)
        return self

    def group(self, x, y, colour_start=0):
        node = {"piece": "Group", "name": self._name("Group"),
                "transform": {"position": [x, y, 0]}}
        if colour_start:
            node["overrides"] = {"components": {"RandomColor": {"matStartIndex": colour_start}}}
        self.children.append(node)
        self._spans(x, 1.12, y - 0.32)  # three fruit 0.8 m apart
        return self

    def pusher(self, x, y, force=60, loop=-1, delay=0.5, between=1.2):
        self.children.append({
            "piece": "Pusher", "name": self._name("Pusher"),
            "transform": {"position": [x, y, 0]},
            "overrides": {"components": {"AddForce": {
                "Force": [0, force, 0], "Loop": loop, "Delay": delay,
                "DelayBetweenLoop": between}}}})
        self._spans(x, 0.32, y - 0.32)
        return self

    def gem(self, x, y):
        self.children.append({"piece": "Gem", "name": self._name("Gem"),
                              "transform": {"position": [x, y, 0]}})
        self._spans(x, 0.22, y - 0.22)
        return self

    def spikes(self, x, top=0.0, width=1.0):
        node = {"piece": "Spikes", "name": self._name("Spikes"),
                "transform": {"position": [x, top, 0]}}
        if width != 1.0:
            node["transform"]["scale"] = [width, 1, 1]
        self.children.append(node)
        self._spans(x, width / 2, top)  # the spikes stand on their position
        return self

    def saw(self, x, y):
        self.children.append({"piece": "Saw", "name": self._name("Saw"),
                              "transform": {"position": [x, y, 0]}})
        self._spans(x, 0.5, y - 0.5)
        return self

    def goal(self, x, multiplier, top=0.0):
        self.children.append({
            "piece": "Goal", "name": str(multiplier),
            "transform": {"position": [x, top - 0.2, 0]},
            "overrides": {"children": {"Sign": {"components": {"TextMesh": {
                "text": f"x{multiplier}"}}}}}})
        self._spans(x, 0.6, top - 0.4)
        return self

    def dead_zone(self):
        """The invisible deadly slab under everything, placed last."""
        left = self.left - DEAD_ZONE_MARGIN
        right = self.right + DEAD_ZONE_MARGIN
        top = self.bottom - DEAD_ZONE_GAP
        return {"piece": "DeadZone", "name": "DeadZone",
                "transform": {"position": [round((left + right) / 2, 3),
                                           round(top - DEAD_ZONE_DEPTH / 2, 3), 0],
                              "scale": [round(right - left, 3), DEAD_ZONE_DEPTH, 1]}}

    def document(self):
        return {"name": f"Level{self.number}",
                "components": [{"type": "LevelMission", "PlayerStartY": KNIFE_START_Y}],
                "children": [{"piece": "Wood", "name": "Start",
                              "transform": {"position": [0, -0.5, 0]}}] + self.children +
                            [self.dead_zone()]}


STEP = 1.45  # one flip from rest, station to station at the same height


def stations(level, count, start=STEP, gap=STEP, tops=None):
    """`count` stations after the start block; returns the x of the last one."""
    x = 0.0
    for i in range(count):
        x = start + i * gap
        level.wood(x, top=(tops[i] if tops else 0.0))
    return x


def build(n):
    L = Level(n)
    if n == 0:
        x = stations(L, 2)
        L.fruit(STEP * 0.5, 1.5).fruit(STEP * 1.5, 1.5)
        L.goal(x + STEP, 2)
    elif n == 1:
        x = stations(L, 3)
        for i in range(3):
            L.fruit(STEP * (i + 0.5), 1.5)
        L.goal(x + STEP, 2)
    elif n == 2:
        x = stations(L, 3)
        L.fruit(STEP * 0.5, 1.3).fruit(STEP * 0.5, 1.9).fruit(STEP * 1.5, 1.5).gem(STEP * 2.5, 1.7)
        L.goal(x + STEP, 3)
    elif n == 3:
        x = stations(L, 4, tops=[0.3, 0.6, 0.3, 0.0])
        for i in range(4):
            L.fruit(STEP * (i + 0.5), 1.7 + 0.2 * (i % 2))
        L.goal(x + STEP, 3)
    elif n == 4:
        x = stations(L, 3)
        L.group(STEP * 1.5, 1.6)
        L.fruit(STEP * 0.5, 1.5).gem(STEP * 2.5, 1.8)
        L.goal(x + STEP, 2).goal(x + STEP + 1.4, 5)
    elif n == 5:
        x = stations(L, 5, tops=[0.0, -0.4, -0.8, -0.4, 0.0])
        for i in range(5):
            L.fruit(STEP * (i + 0.5), 1.2 - 0.2 * min(i, 4 - i))
        L.gem(STEP * 2.5, 0.9)
        L.goal(x + STEP, 3)
    elif n == 6:
        x = stations(L, 4)
        L.group(STEP * 1.5, 1.6, 1).group(STEP * 3.5, 1.6, 2)
        L.spikes(STEP * 2.0, top=-1.6, width=1.6)
        L.goal(x + STEP, 4)
    elif n == 7:
        x = stations(L, 4, gap=1.7)
        for i in range(4):
            L.fruit(1.45 + 1.7 * i - 0.85, 1.5)
        L.gem(1.45 + 1.7 * 2, 1.2).gem(1.45 + 1.7 * 3 - 0.8, 1.9)
        L.goal(x + 1.6, 3).goal(x + 3.0, 5)
    elif n == 8:
        x = stations(L, 5, tops=[0.4, 0.8, 1.2, 0.8, 0.4])
        L.group(STEP * 2.5, 2.6, 3)
        L.fruit(STEP * 0.5, 1.6).fruit(STEP * 4.5, 1.9)
        L.goal(x + STEP, 4, top=0.4)
    elif n == 9:
        x = stations(L, 4)
        L.pusher(STEP * 1.5, 1.0, force=50, loop=-1, delay=0.2, between=1.0)
        L.fruit(STEP * 0.5, 1.5).fruit(STEP * 2.5, 1.5)
        L.gem(STEP * 3.5, 1.8)
        L.goal(x + STEP, 5)
    else:
        # From level 10 on: longer levels built from a repeating set of beats, each a few
        # stations long, with a two-goal finish.
        build_long(L, n)
    return L


def build_long(L, n):
    beats = ["group", "spikes", "stairs", "pusher", "gems", "saw", "drop"]
    x = 0.0
    top = 0.0
    count = 3 + n // 6  # beats per level: 4 at level 10, 7 at 29
    for b in range(count):
        kind = beats[(n + b * 3) % len(beats)]
        if kind == "group":
            L.wood(x + STEP, top).wood(x + 2 * STEP, top)
            L.group(x + STEP * 1.5, top + 1.6, (n + b) % 5)
            x += 2 * STEP
        elif kind == "spikes":
            L.wood(x + STEP, top, width=1.2)
            L.spikes(x + STEP + 0.9, top=top - 1.8, width=2.0)
            L.wood(x + 2 * STEP + 0.3, top)
            L.fruit(x + STEP * 1.6, top + 1.6)
            x += 2 * STEP + 0.3
        elif kind == "stairs":
            for i in range(3):
                top += 0.35
                L.wood(x + STEP * (i + 1), top)
                L.fruit(x + STEP * (i + 0.5), top + 1.4)
            x += 3 * STEP
        elif kind == "pusher":
            L.wood(x + STEP, top).wood(x + 2 * STEP, top)
            L.pusher(x + STEP * 1.5, top + 1.1, force=50 + 5 * (n % 3), loop=-1,
                     delay=0.3, between=0.9 + 0.1 * (n % 4))
            x += 2 * STEP
        elif kind == "gems":
            L.wood(x + STEP, top).wood(x + 2 * STEP, top)
            L.gem(x + STEP * 0.5, top + 1.7).gem(x + STEP * 1.5, top + 1.9)
            L.fruit(x + STEP * 1.5, top + 1.3)
            x += 2 * STEP
        elif kind == "saw":
            L.wood(x + STEP, top).wood(x + 2 * STEP, top)
            L.saw(x + STEP * 1.5, top + 3.4)
            L.fruit(x + STEP * 0.5, top + 1.5)
            x += 2 * STEP
        elif kind == "drop":
            for i in range(2):
                top -= 0.5
                L.wood(x + STEP * (i + 1), top)
            L.gem(x + STEP * 1.5, top + 1.4)
            x += 2 * STEP
    # The finish: a safe x2 next to the last station, a x10 past a spike pit further on.
    L.goal(x + STEP, 2, top=top)
    L.spikes(x + STEP + 1.5, top=top - 1.9, width=2.4)
    L.goal(x + STEP + 3.2, 10, top=top)


def main():
    os.makedirs(OUT, exist_ok=True)
    for n in range(30):
        doc = build(n).document()
        with open(os.path.join(OUT, f"{n}.json"), "w") as f:
            json.dump(doc, f, indent=1)
            f.write("\n")
    print(f"wrote 30 levels to {os.path.normpath(OUT)}")


if __name__ == "__main__":
    sys.exit(main())
