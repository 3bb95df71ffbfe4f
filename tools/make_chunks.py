#!/usr/bin/env python3
"""Writes the chunk library of generated levels (assets/Chunks/*.json).

Every chunk is drawn here in a few lines of building blocks, so that all of them agree on the
frame they fit: the sand is 9 units wide (x from -4.5 to 4.5), the three lanes cross a chunk's
bottom and top edges at x -3, 0 and 3, and a closed lane is walled off by a stone plate along
that edge with gaps only at the open lanes. The origin is the chunk's bottom edge.

Balls only keep rolling on stone that slopes: every plate, shelf and ledge a ball can land on
falls at least SLOPE toward a way on (an open lane, a gap, a device), so no ball is left lying
on stone where no finger can dig under it.

    python3 tools/make_chunks.py            # writes every chunk
    python3 tools/make_chunks.py --check    # exit 1 when a written file differs

A chunk's balls, pits, teleports and liquid are counted from what it holds, so its flags
cannot drift from its content.
"""

import json
import math
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Chunks")
LANE = {"L": -3.0, "M": 0.0, "R": 3.0}
HALF = 4.5
GAP = 0.95  # half width of a lane's opening in an edge plate
PLATE = 0.3
SLOPE = 0.25  # rise per unit of every stone surface a ball may land on: about 14 degrees
SIZES = [0.3, 0.27, 0.33, 0.29, 0.3, 0.27, 0.33, 0.29]


def r3(v):
    return round(v, 3)


class Chunk:
    def __init__(self, name, height, note, enter="LMR", exit="LMR", weight=100, flip=True, removal=True):
        self.name, self.height, self.note = name, height, note
        self.enter, self.exit = enter, exit
        self.weight, self.flip, self.removal = weight, flip, removal
        self.nodes = []
        self.count = {}
        self.holes = self.teleports = self.liquid = False

    def _name(self, base):
        n = self.count.get(base, 0) + 1
        self.count[base] = n
        return base if n == 1 else f"{base} {n}"

    # ---- stone -------------------------------------------------------------------------
    def rock(self, x, y, w, h, rot=0.0, base="Rock"):
        self.nodes.append({"name": self._name(base), "position": [r3(x), r3(y), 0.1], "rotation": [0, 0, r3(rot)],
                           "scale": [r3(w), r3(h), 1],
                           "components": [{"type": "BoxCollider2D", "size": [1, 1]},
                                          {"type": "MeshRenderer", "mesh": "Rock Block", "materials": ["Toon"]}]})

    def bar(self, x0, y0, x1, y1, t=0.3, base="Shelf"):
        L = math.hypot(x1 - x0, y1 - y0)
        a = math.degrees(math.atan2(y1 - y0, x1 - x0))
        self.rock((x0 + x1) / 2, (y0 + y1) / 2, L, t, a, base)

    def peg(self, x, y, r=0.3, base="Peg"):
        self.nodes.append({"name": self._name(base), "position": [r3(x), r3(y), 0.1], "rotation": [90, 0, 0],
                           "scale": [r3(2 * r), 0.3, r3(2 * r)],
                           "components": [{"type": "CircleCollider2D", "radius": 0.5},
                                          {"type": "MeshRenderer", "mesh": "Cylinder", "materials": ["Rock"]}]})

    def plate(self, y, lanes, base, top):
        """A stone plate across the whole width with gaps at the open lanes. Each closed stretch
        falls toward the gap beside it (a stretch between two gaps is a ridge falling both ways),
        so a ball that lands on it rolls into an open lane instead of resting on stone. A top
        plate hangs down from the edge, a bottom plate rises from it."""
        if lanes == "LMR":
            return
        edges = [-HALF]
        for k in "LMR":
            if k in lanes:
                edges += [LANE[k] - GAP, LANE[k] + GAP]
        edges.append(HALF)
        rise = SLOPE
        for i in range(0, len(edges), 2):
            a, b = edges[i], edges[i + 1]
            if b - a <= 0.05:
                continue
            # (x, height above the stretch's lowest point) along the stretch
            if a == -HALF:
                pts = [(a, (b - a) * rise), (b, 0.0)]
            elif b == HALF:
                pts = [(a, 0.0), (b, (b - a) * rise)]
            else:
                m = (a + b) / 2
                pts = [(a, 0.0), (m, (m - a) * rise), (b, 0.0)]
            high = max(h for _, h in pts)
            for (x0, h0), (x1, h1) in zip(pts, pts[1:]):
                y0 = y - high + h0 if top else y + h0
                y1 = y - high + h1 if top else y + h1
                self.bar(x0, y0, x1, y1, PLATE, base)

    def floor(self, points, t=0.3, base="Floor"):
        """A stone floor along a polyline, one slab per stretch."""
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            self.bar(x0, y0, x1, y1, t, base)

    # ---- sand shapes ---------------------------------------------------------------------
    def cave(self, x, y, r, base="Cave"):
        self.nodes.append({"name": self._name(base), "position": [r3(x), r3(y), 0],
                           "components": [{"type": "HoleInGround", "radius": r3(r)}]})

    def tunnel(self, x0, y0, x1, y1, thick, base="Tunnel"):
        L = math.hypot(x1 - x0, y1 - y0)
        a = math.degrees(math.atan2(y1 - y0, x1 - x0))
        self.nodes.append({"name": self._name(base), "position": [r3((x0 + x1) / 2), r3((y0 + y1) / 2), 0],
                           "rotation": [0, 0, r3(a)],
                           "components": [{"type": "LineHoleInGround", "Length": r3(L), "Thickness": r3(thick)}]})

    def gravel(self, y, h, base="Gravel"):
        self.nodes.append({"name": self._name(base), "position": [0, r3(y), 0], "scale": [1, r3(h), 1],
                           "components": [{"type": "GravelZone"}],
                           # Drawn from the sand left in the band, so a blast through it shows.
                           "children": [{"name": "Look",
                                         "components": [{"type": "MeshRenderer", "materials": ["Gravel"]},
                                                        {"type": "GravelLook"}]}]})

    # ---- balls ---------------------------------------------------------------------------
    def pocket(self, x, y, n, r=None, floating=False, medium=0, base="Pocket"):
        """A pocket of n sleeping balls sunk in the sand, packed from its bottom up."""
        if r is None:
            r = 0.55 + 0.13 * math.sqrt(n) * 1.6
        balls = []
        rows = []
        row_y = -r + 0.2
        while len(rows) * 0.0 == 0 and sum(rows) < n:
            half = math.sqrt(max(r * r - row_y * row_y, 0.0)) - 0.2
            k = max(1, int(2 * half / 0.34) + 1)
            rows.append(min(k, n - sum(rows)))
            row_y += 0.295
            if row_y > r:
                break
        row_y = -r + 0.2
        i = 0
        for k in rows:
            for j in range(k):
                px = (j - (k - 1) / 2) * 0.34
                s = SIZES[i % len(SIZES)]
                ball_type = 0
                if i < medium:
                    s, ball_type = 0.45, 1
                balls.append({"name": f"Ball {i}", "template": "Balls/Ball", "position": [r3(px), r3(row_y), 0],
                              "scale": [s, s, s],
                              "components": [{"type": "Ball", "ballType": ball_type, "currentState": 0}]})
                i += 1
            row_y += 0.295
        comp = {"type": "HoleWithBalls"}
        if floating:
            comp["forceFloating"] = True
        self.nodes.append({"name": self._name(base), "position": [r3(x), r3(y), 0],
                           "components": [comp, {"type": "CircleCollider2D", "isTrigger": True, "radius": r3(r)},
                                          {"type": "HoleInGround", "radius": r3(r)}],
                           "children": balls})
        return len(balls)

    def big_ball(self, x, y, base="Big Ball Pocket"):
        self.nodes.append({"name": self._name(base), "position": [r3(x), r3(y), 0],
                           "components": [{"type": "HoleInGround", "radius": 0.85}],
                           "children": [{"name": "Big Ball", "template": "Balls/Big Ball",
                                         "components": [{"type": "Ball", "ballType": 2, "currentState": 0}]}]})

    def splitter(self, x, y, w=1.4, rot=0.0):
        # The bar is solid to every ball: tilted, the sixteen it frees roll off instead of
        # lying on it.
        self.nodes.append({"name": self._name("Splitter"), "layer": 23, "position": [r3(x), r3(y), 0],
                           "rotation": [0, 0, r3(rot)], "scale": [r3(w), 0.22, 0.6],
                           "components": [{"type": "BoxCollider2D", "size": [1, 1]},
                                          {"type": "MeshRenderer", "mesh": "Box", "materials": ["Splitter", "Splitter"]}]})

    # ---- devices -------------------------------------------------------------------------
    def device(self, template, x, y, rot=0.0, base=None, **extra):
        node = {"name": self._name(base or template.split("/")[-1]), "template": template,
                "position": [r3(x), r3(y), 0]}
        if rot:
            node["rotation"] = [0, 0, r3(rot)]
        node.update(extra)
        self.nodes.append(node)
        return node

    def pit(self, x, y):
        self.holes = True
        self.device("Devices/Pit", x, y)

    def bomb(self, x, y):
        self.cave(x, y + 0.05, 0.6, "Bomb Pocket")
        self.device("Devices/Bomb", x, y)

    def bomb_shelves(self, y, xs, base="Shelf"):
        """Stone shelves over a gravel band, falling from the sides and from ridges between the
        devices down to each device at xs: a ball that lands anywhere on the band rolls into one.
        The shelves stop 0.6 short of each device, leaving it a gap as wide as a channel."""
        pts = [(-HALF, y + (xs[0] - 0.6 + HALF) * SLOPE)]
        for i, x in enumerate(xs):
            pts.append((x - 0.6, y))
            self.floor(pts, base=base)
            if i + 1 < len(xs):
                m = (x + xs[i + 1]) / 2
                pts = [(x + 0.6, y), (m, y + (m - x - 0.6) * SLOPE)]
            else:
                pts = [(x + 0.6, y), (HALF, y + (HALF - x - 0.6) * SLOPE)]
        self.floor(pts, base=base)

    def drill(self, x, y):
        self.device("Devices/Small Drill", x, y)

    def plank(self, x, y, rot=0.0):
        self.device("Devices/Plank", x, y, rot, children=[])
        self.nodes[-1]["components"] = [{"type": "LineHoleInGround", "Length": 2.4, "Thickness": 0.3}]

    def static_plank(self, x, y, rot=0.0, length=3.0):
        self.device("Devices/Static Plank", x, y, rot, scale=[r3(length), 0.25, 0.5])

    def teleport(self, ax, ay, bx, by, colour=""):
        """A pair: the entrance at (ax, ay) in a small hollow, the exit in a hollow at (bx, by)."""
        self.teleports = True
        template = "Devices/Teleport Pair" + (" " + colour if colour else "")
        self.cave(ax, ay, 0.75, "Teleport Mouth")
        self.cave(bx, by, 0.85, "Teleport Hollow")
        self.device(template, ax, ay, base="Teleport Pair",
                    children=[{"name": "Exit", "position": [r3(bx - ax), r3(by - ay), 0]}])

    def fan(self, x, y, rot=0.0):
        self.device("Devices/Fan", x, y, rot)

    def trampoline(self, x, y, rot=0.0):
        self.device("Devices/Trampoline", x, y, rot)

    def spikes(self, x, y, rot=0.0):
        self.device("Devices/Spikes", x, y, rot)

    def gate(self, x, y, mirrored=False):
        node = self.device("Devices/Torque Gate", x, y, base="Hinged Plank")
        if mirrored:
            node["scale"] = [-1, 1, 1]

    def pivot_plank(self, x, y, length=2.6, motor=0.0, base="Rotating Plank"):
        """A plank turning on a pin at its middle: free (balls tip it) or driven by a motor."""
        hinge = {"type": "HingeJoint2D", "anchor": [0, 0]}
        if motor:
            hinge.update({"useMotor": True, "motorSpeed": motor, "maxMotorTorque": 400})
        self.nodes.append({"name": self._name(base), "position": [r3(x), r3(y), 0], "children": [
            {"name": "Plank", "components": [
                {"type": "Rigidbody2D", "mass": 1.5, "angularDrag": 0.8},
                {"type": "BoxCollider2D", "size": [r3(length), 0.22], "material": {"friction": 0.5}}, hinge],
             "children": [{"name": "Look", "position": [0, 0, 0.3], "scale": [r3(length), 0.22, 0.5],
                           "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": ["Plank", "Plank"]}]}]},
            {"name": "Pin", "position": [0, 0, 0.02], "scale": [0.3, 0.3, 1],
             "components": [{"type": "MeshRenderer", "mesh": "Shaded Disc", "materials": ["Device Metal"]}]}]})

    def mill(self, x, y, radius=1.0, blades=4, speed=-90.0, base="Mill"):
        """A paddle wheel turned by a motor on its hub, in a hollow of its own so it never grinds
        against the sand: it scoops the balls round and drops them."""
        self.cave(x, y, radius + 0.4, base="Mill Hollow")
        paddles = []
        for i in range(blades):
            a = 360.0 * i / blades
            rad = math.radians(a)
            paddles.append({"name": f"Paddle {i}", "position": [r3(math.cos(rad) * radius / 2), r3(math.sin(rad) * radius / 2), 0],
                            "rotation": [0, 0, r3(a)],
                            "components": [{"type": "BoxCollider2D", "size": [r3(radius), 0.16]}],
                            "children": [{"name": "Look", "position": [0, 0, 0.3], "scale": [r3(radius), 0.16, 0.4],
                                          "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": ["Gate", "Gate"]}]}]})
        self.nodes.append({"name": self._name(base), "position": [r3(x), r3(y), 0], "children": [
            {"name": "Wheel", "components": [
                {"type": "Rigidbody2D", "mass": 3, "angularDrag": 0.5},
                {"type": "HingeJoint2D", "anchor": [0, 0], "useMotor": True, "motorSpeed": speed, "maxMotorTorque": 800}],
             "children": paddles},
            {"name": "Hub", "position": [0, 0, 0.02], "scale": [0.36, 0.36, 1],
             "components": [{"type": "MeshRenderer", "mesh": "Shaded Disc", "materials": ["Device Metal"]}]}]})


    def door(self, x, y, name="Door"):
        """A sliding door across a shaft (3.2 wide shut, a 2.4 gap open), set off by a button."""
        self.nodes.append({"name": name, "template": "Devices/Door", "position": [r3(x), r3(y), 0]})
        self.nodes.append({"name": name + " Slot", "position": [r3(x), r3(y), 0],
                           "components": [{"type": "LineHoleInGround", "Length": 2.0, "Thickness": 0.42}]})

    def door_ledges(self, y):
        """Stone ledges from both sides down to a door at height y, their low ends just over the
        ends of its wings (which slide beneath them when it opens), so balls on them roll onto
        the door. They stop short of the gap it opens: a channel must pass round the button
        between them."""
        for side in (-1, 1):
            self.bar(side * HALF, y + 0.3 + (HALF - 1.6) * SLOPE, side * 1.6, y + 0.3, 0.35, base="Ledge")

    def gated_door(self, y, door="Door", button="Button"):
        """A door in the middle lane at height y with its ledges, under the button that opens it:
        the button a unit above, its drop ending just over the ledges."""
        self.button(0, y + 1.0, door, button, drop_to=y + 0.2)
        self.door_ledges(y)
        self.door(0, y, door)

    def button(self, x, y, target, name="Button", drop_to=None):
        """A press button in a niche of its own; the first ball on its cap sets off `target`.
        The button leans to the right so the balls press it and roll on instead of lying on the
        cap; `drop_to` opens a short drop from its low end down to that height."""
        self.nodes.append({"name": name, "template": "Devices/Press Button", "position": [r3(x), r3(y), 0],
                           "rotation": [0, 0, -15],
                           "children": [{"name": "Cap", "components": [{"type": "PressButton", "Target": {"ref": target}}]}]})
        self.nodes.append({"name": name + " Niche", "position": [r3(x), r3(y + 0.17), 0],
                           "components": [{"type": "HoleInGround", "radius": 0.62}]})
        if drop_to is not None:
            self.tunnel(x + 0.8, y - 0.1, x + 0.8, drop_to, 0.6, base=name + " Drop")

    def scales(self, x, y, balls=8):
        self.nodes.append({"name": "Scales", "template": "Devices/Scales", "position": [r3(x), r3(y), 0],
                           "components": [{"type": "ScalesButton", "BallsToOpen": balls}]})

    def crate(self, x, y):
        self.nodes.append({"name": self._name("Crate"), "template": "Devices/Box With Balls", "position": [r3(x), r3(y), 0]})
        self.cave(x, y, 0.95, "Crate Hollow")

    # ---- output --------------------------------------------------------------------------
    def document(self):
        self.plate(self.height - 0.2, self.enter, "Top Plate", True)
        self.plate(0.2, self.exit, "Bottom Plate", False)
        balls = 0
        for n in self.nodes:
            for b in n.get("children", []):
                if b.get("template") == "Balls/Ball":
                    balls += 1
                if b.get("template") == "Balls/Big Ball":
                    balls += 16
            if n.get("template") == "Devices/Box With Balls":
                balls += 9
        chunk = {"type": "Chunk", "height": self.height, "weight": self.weight, "hasHoles": self.holes,
                 "hasTeleports": self.teleports, "hasLiquidBalls": self.liquid,
                 "Enter": {k: (c in self.enter) for k, c in (("Left", "L"), ("Middle", "M"), ("Right", "R"))},
                 "Exit": {k: (c in self.exit) for k, c in (("Left", "L"), ("Middle", "M"), ("Right", "R"))},
                 "allowFlipY": self.flip, "allowBallRemoval": self.removal}
        return {"note": self.note, "balls": balls,
                "root": {"name": self.name, "components": [chunk], "children": self.nodes}}


CHUNKS = []


def chunk(name, height, note, **kw):
    def wrap(fn):
        c = Chunk(name, height, note, **kw)
        fn(c)
        CHUNKS.append(c)
        return fn
    return wrap


# ===== plain sand and balls =================================================================

@chunk("Chunk Empty", 7, "Plain sand: a breather between two ideas; every lane open.")
def _(c):
    pass


@chunk("Chunk Simple Balls", 8, "Two pockets of balls in open sand, one each side of the middle: dig through both on the way down.")
def _(c):
    c.pocket(-2.2, 5.0, 9)
    c.pocket(2.2, 3.2, 9)


@chunk("Chunk Floating Balls", 9, "Balls hanging loose in a round hollow: touch the hollow and they tumble out together.")
def _(c):
    c.pocket(0.0, 4.6, 12, r=1.3, floating=True)


@chunk("Chunk Floating Small Balls", 8, "Two small hollows of loose balls, left and right: each one a little bonus for a detour.")
def _(c):
    c.pocket(-2.6, 4.2, 6, r=0.9, floating=True)
    c.pocket(2.6, 4.2, 6, r=0.9, floating=True)


@chunk("Chunk Floating Big Balls", 9, "A wide hollow of loose large balls in the middle; they are heavy, so dig them a wide way out.")
def _(c):
    c.pocket(0.0, 4.7, 8, r=1.4, floating=True, medium=8)


@chunk("Chunk Funnel BigHoleWithBalls", 11,
       "A stone funnel pours every lane into one big pocket of balls in the middle; it opens to the middle lane only.",
       exit="M")
def _(c):
    c.bar(-4.5, 9.6, -1.5, 7.4)
    c.bar(4.5, 9.6, 1.5, 7.4)
    c.pocket(0.0, 4.4, 24, r=1.6)
    c.bar(-4.5, 3.0, -1.4, 1.0)
    c.bar(4.5, 3.0, 1.4, 1.0)


# ===== stone shapes ==========================================================================

@chunk("Chunk Arrow Simple", 9, "Two stone shelves point down to the middle like an arrow: every lane comes out in the middle.",
       exit="M")
def _(c):
    c.bar(-4.5, 5.8, -1.2, 2.2, base="Arrow")
    c.bar(4.5, 5.8, 1.2, 2.2, base="Arrow")
    c.pocket(-3.0, 7.2, 7)


@chunk("Chunk Split", 10, "A stone wedge in the middle parts the stream into the left and right lanes.", exit="LR")
def _(c):
    c.bar(0, 6.8, -1.8, 3.4, 0.35, base="Wedge")
    c.bar(0, 6.8, 1.8, 3.4, 0.35, base="Wedge")


@chunk("Chunk Split 1", 9, "The middle lane alone comes in and is split round a stone wedge to both sides.", enter="M", exit="LR")
def _(c):
    c.bar(0, 6.0, -1.5, 3.6, 0.35, base="Wedge")
    c.bar(0, 6.0, 1.5, 3.6, 0.35, base="Wedge")
    # The pocket sits on the wedge's tip and a channel runs down each face, so what falls in
    # here is parted at once instead of lying in the pocket.
    c.pocket(0, 6.9, 6, r=0.85)
    c.tunnel(-0.5, 5.7, -1.8, 3.4, 0.6, base="Face")
    c.tunnel(0.5, 5.7, 1.8, 3.4, 0.6, base="Face")


@chunk("Chunk Horizontal Bars", 10, "Staggered stone bars: weave the channel between them from one gap to the next.")
def _(c):
    c.bar(-4.5, 8.9, 0.3, 7.7, 0.35, base="Bar")
    c.bar(4.5, 6.0, -0.3, 4.8, 0.35, base="Bar")
    c.bar(-4.5, 3.5, 0.3, 2.3, 0.35, base="Bar")
    c.pocket(2.6, 7.3, 6, r=0.9)


@chunk("Chunk Vertical Bars", 10, "Tall stone bars between the lanes keep each lane to itself through the chunk.")
def _(c):
    c.rock(-1.5, 5.0, 0.35, 7.4, base="Bar")
    c.rock(1.5, 5.0, 0.35, 7.4, base="Bar")
    c.pocket(0, 6.0, 7)


@chunk("Chunk Vertical Grid", 11, "A grid of short stone posts: balls rattle down between them whichever way you dig.")
def _(c):
    for row, y in enumerate([2.6, 4.6, 6.6, 8.6]):
        for x in ([-3.0, 0.0, 3.0] if row % 2 else [-1.5, 1.5]):
            c.rock(x, y, 0.3, 1.1, base="Post")


@chunk("Chunk ZigZag", 12, "Stone shelves from alternate sides: the way down zigzags from one end of a shelf to the next.")
def _(c):
    c.bar(-4.5, 10.6, 1.8, 8.8, base="Shelf")
    c.bar(4.5, 7.6, -1.8, 5.8, base="Shelf")
    c.bar(-4.5, 4.2, 1.8, 2.4, base="Shelf")
    c.pocket(3.1, 8.6, 6)


@chunk("Chunk ZigZag Cylinders", 11, "Round stone columns in a zigzag: balls bounce from one to the next.")
def _(c):
    for i, (x, y) in enumerate([(-2.0, 8.6), (1.0, 7.6), (-1.0, 5.6), (2.0, 4.6), (-2.0, 2.8), (1.0, 2.0)]):
        c.peg(x, y, 0.55, base="Column")


@chunk("Chunk Small Caves", 10, "Little hollows already open in the sand: use them as short cuts, with a pocket in one.")
def _(c):
    c.cave(-2.6, 7.6, 0.8)
    c.cave(0.8, 6.0, 0.9)
    c.cave(-1.2, 3.6, 0.8)
    c.cave(2.6, 2.6, 0.8)
    c.pocket(2.6, 7.8, 6)


@chunk("Chunk Free Space", 10, "A wide open room in the sand with a sloping stone floor: balls gather on it and roll off its low end.")
def _(c):
    c.tunnel(-3.2, 6.6, 2.8, 5.0, 1.6)
    c.bar(-2.6, 5.46, 2.2, 4.18, base="Floor")


@chunk("Chunk FreeFall", 11, "A tall open shaft down the middle: balls that reach it drop straight through.")
def _(c):
    c.tunnel(0, 9.2, 0, 1.6, 0.9)


@chunk("Chunk FreeFall Big", 13, "A broad open drop through the whole chunk, stone ledges on its sides to bounce from.")
def _(c):
    c.tunnel(0, 11.0, 0, 2.0, 1.7)
    c.rock(-2.9, 8.0, 1.2, 0.3, -15, base="Ledge")
    c.rock(2.9, 5.0, 1.2, 0.3, 15, base="Ledge")


@chunk("Chunk FreeFall Small", 7, "A short open drop in the middle lane.")
def _(c):
    c.tunnel(0, 5.2, 0, 1.8, 0.75)


@chunk("Chunk FreeFall Square", 10, "A square room open in the sand with four stone pegs in it; balls drop through and scatter.")
def _(c):
    c.tunnel(-2.2, 5.0, 2.2, 5.0, 2.1)
    for x, y in [(-1.2, 6.2), (1.2, 6.2), (0, 4.8), (-1.6, 3.6), (1.6, 3.6)]:
        c.peg(x, y, 0.3)


@chunk("Chunk Mess", 12, "A bit of everything: stones at odd angles, a loose plank and a pocket to pick up on the way.")
def _(c):
    c.rock(-2.6, 9.0, 2.2, 0.35, 20)
    c.rock(1.8, 7.4, 2.6, 0.35, -25)
    c.plank(-1.0, 5.4, 0)
    c.pocket(-1.0, 6.5, 6, base="Pocket")
    c.rock(2.6, 3.0, 2.0, 0.35, 30)
    c.peg(-2.8, 2.6, 0.4)


# ===== planks ================================================================================

@chunk("Chunk Breaking Plank", 9, "Balls rest on a loose plank bridging a stone gap: dig out from under it and it drops and breaks.",
       exit="M")
def _(c):
    c.bar(-4.5, 5.1, -1.3, 4.3, 0.4, base="Ledge")
    c.bar(4.5, 5.1, 1.3, 4.3, 0.4, base="Ledge")
    c.plank(0.0, 5.0)
    c.pocket(0.0, 6.0, 8)
    c.bar(-4.5, 2.9, -1.2, 1.0)
    c.bar(4.5, 2.9, 1.2, 1.0)


@chunk("Chunk Planks Arrow", 10, "Fixed planks in an arrow pointing down; a bomb would break them, here they just steer.",
       exit="M")
def _(c):
    c.static_plank(-2.6, 6.6, -30, 3.4)
    c.static_plank(2.6, 6.6, 30, 3.4)
    c.static_plank(-2.2, 3.2, -32, 3.0)
    c.static_plank(2.2, 3.2, 32, 3.0)


@chunk("Chunk Hinged Plank", 10, "A plank on a hinge closes the middle lane; the first ball over the sensor swings it open.",
       exit="M")
def _(c):
    # The way in leads through the gate's sensor, high over its hinge, and the gate gets a
    # hollow to swing up in: sand over it would hold it shut.
    c.tunnel(0, 9.2, -1.1, 6.9, 0.8)
    c.cave(-1.1, 4.3, 2.5, "Gate Sweep")
    c.bar(-4.5, 5.1, -0.9, 4.2, 0.35, base="Ledge")
    c.bar(4.5, 4.97, 1.4, 4.2, 0.35, base="Ledge")
    c.gate(-1.1, 4.3)
    c.tunnel(0, 3.4, 0, 1.2, 0.9)


@chunk("Chunk Rotating Plank Free", 10, "A plank on a free pin across the middle: balls landing on one end tip it and slide off.")
def _(c):
    c.tunnel(-2.2, 5.6, 2.2, 5.6, 1.5)
    c.pivot_plank(0, 5.4, 3.0)


@chunk("Chunk Rotating Plank", 10, "A plank turned slowly by a motor in an open room: time the balls to slip past its ends.",
       flip=False)
def _(c):
    c.tunnel(-2.0, 5.5, 2.0, 5.5, 1.8)
    c.cave(0, 5.5, 1.65, "Sweep")  # room for the whole turn, or the plank jams on the sand
    c.pivot_plank(0, 5.5, 2.8, motor=60)


# ===== mills =================================================================================

@chunk("Chunk Mill Group", 11, "Three paddle wheels turned by motors in an open room: the balls are scooped and dropped by each.",
       flip=False)
def _(c):
    c.tunnel(-2.4, 5.5, 2.4, 5.5, 1.6)
    c.mill(-2.6, 5.8, 1.1, speed=-80)
    c.mill(0.0, 5.0, 1.1, speed=80)
    c.mill(2.6, 5.8, 1.1, speed=-80)


@chunk("Chunk Mill Group 2", 12, "Two wheels one above the other in a shaft: the upper one hands the balls down to the lower.",
       flip=False)
def _(c):
    c.tunnel(0, 9.6, 0, 2.0, 1.6)
    c.mill(-0.5, 7.4, 1.3, speed=-70)
    c.mill(0.5, 4.0, 1.3, speed=70)


@chunk("Chunk Mills FreeFall", 13, "A long open drop with wheels turning on both sides of it: they bat falling balls about.",
       flip=False)
def _(c):
    c.tunnel(0, 11.0, 0, 2.0, 1.5)
    c.mill(-2.2, 8.4, 1.1, speed=90)
    c.mill(2.2, 5.6, 1.1, speed=-90)
    c.mill(-2.2, 3.0, 1.1, speed=90)


@chunk("Chunk Funnel Mills", 11, "A stone funnel into the middle with a wheel at its mouth that meters the balls through.",
       exit="M", flip=False)
def _(c):
    c.bar(-4.5, 9.4, -1.3, 6.2)
    c.bar(4.5, 9.4, 1.3, 6.2)
    c.tunnel(0, 6.6, 0, 2.0, 1.0)
    c.mill(0, 4.6, 1.2, speed=-60)


# ===== bombs and drills ======================================================================

@chunk("Chunk Bomb 1", 9, "A gravel band nobody can dig through, and a bomb on it: stone shelves roll the balls into the bomb, and its blast opens the way.")
def _(c):
    c.gravel(4.4, 0.8)
    c.bomb(0.0, 5.4)
    c.bomb_shelves(5.0, [0.0])


@chunk("Chunk Bomb 2", 10, "Two bombs on a gravel band, left and right, stone shelves rolling the balls to them: blow one, or both to let more through.")
def _(c):
    c.gravel(4.6, 0.8)
    c.bomb(-2.6, 5.6)
    c.bomb(2.6, 5.6)
    c.bomb_shelves(5.2, [-2.6, 2.6])


@chunk("Chunk Bombs", 10, "Three bombs in a row on a gravel band: one blast sets off the next.")
def _(c):
    c.gravel(4.6, 0.8)
    for x in (-2.8, 0.0, 2.8):
        c.bomb(x, 5.6)
    c.bomb_shelves(5.2, [-2.8, 0.0, 2.8])


@chunk("Chunk Bombs Highway", 14, "Three gravel bands stacked with a bomb on each in the middle: blast your way straight down.",
       exit="M")
def _(c):
    for y in (10.0, 6.2, 2.4):
        c.gravel(y, 0.8)
        c.bomb(0.0, y + 1.0)
        c.bomb_shelves(y + 0.6, [0.0])


@chunk("Chunk Drill", 11, "A gravel band across the chunk and a drill over it: knock the drill and it bores the way down, and the shelves roll every ball to its shaft.")
def _(c):
    c.gravel(4.6, 1.8)
    c.drill(0.0, 7.2)
    c.bomb_shelves(5.7, [0.0], base="Shelf")


@chunk("Chunk Drill Avoidable", 11, "A drill waits in the middle over a pit: dig round it, or knock it and lose the balls it leads.")
def _(c):
    c.drill(0.0, 7.6)
    c.pit(0.0, 2.6)
    c.pocket(-2.8, 6.4, 6)


# ===== pits ==================================================================================

@chunk("Chunk Hole Small", 8, "One small pit off to the side: keep the channel clear of it.")
def _(c):
    c.pit(2.0, 4.0)


@chunk("Chunk Holes", 10, "Three pits between the lanes: the lanes run clean between them.")
def _(c):
    for x, y in [(-1.5, 6.8), (1.5, 4.8), (-1.5, 2.8)]:
        c.pit(x, y)


@chunk("Chunk Small Holes", 9, "Pits scattered like pepper: find the line between them.")
def _(c):
    for x, y in [(-3.3, 6.6), (1.4, 6.8), (-0.9, 4.4), (3.3, 3.6), (-2.8, 2.2)]:
        c.pit(x, y)


@chunk("Chunk Hole Protected", 10, "A pit in the middle lane under a stone roof: the middle is closed, go round by the sides.",
       exit="LR")
def _(c):
    c.floor([(-1.7, 5.95), (0, 6.55), (1.7, 5.95)], 0.35, base="Roof")
    c.pit(0, 4.8)
    c.rock(-1.4, 4.2, 0.35, 3.4, base="Guard")
    c.rock(1.4, 4.2, 0.35, 3.4, base="Guard")


@chunk("Chunk Hole Plank", 10, "A fixed plank roofs a pit: roll the balls along the plank and off its end, never under it.")
def _(c):
    c.pit(-0.8, 4.2)
    c.static_plank(-0.6, 5.4, -15, 3.6)
    c.pocket(2.8, 7.6, 6)


@chunk("Chunk Hole Mess", 11, "Pits, stones and a pocket jumbled together: plan the way before digging.")
def _(c):
    c.pit(-2.4, 7.8)
    c.rock(0.6, 8.0, 2.0, 0.35, 15)
    c.pit(2.2, 5.2)
    c.pocket(-0.6, 5.8, 7)
    c.pit(-1.4, 2.4)
    c.peg(1.8, 2.6, 0.4)


@chunk("Chunk Hole Mess 2", 11, "A second jumble: two pits guard a pocket in the middle, a stone shelf hides a third.")
def _(c):
    c.pit(-2.0, 6.2)
    c.pit(2.0, 6.2)
    c.pocket(0, 7.6, 6)
    c.rock(-1.0, 3.8, 3.0, 0.35, -15)
    c.pit(1.2, 2.4)


@chunk("Chunk Holes ZigZag", 13, "Shelves from alternate sides, each with a pit at its low end: dig off the shelf before the pit.")
def _(c):
    c.bar(-4.5, 10.8, 0.8, 9.3)
    c.pit(3.3, 7.6)
    c.bar(4.5, 6.8, -0.8, 5.3)
    c.pit(-3.3, 4.0)
    c.pocket(-3.0, 11.65, 5)


@chunk("Chunk ZigZag Holes", 12, "A zigzag of open tunnels past pits: follow the tunnels, not the pits beside them.")
def _(c):
    c.tunnel(-3.0, 10.4, 2.2, 8.4, 0.6)
    c.tunnel(2.2, 8.4, -2.2, 5.6, 0.6)
    c.tunnel(-2.2, 5.6, 2.6, 2.4, 0.6)
    c.pit(3.4, 6.2)
    c.pit(-3.3, 3.0)


@chunk("Chunk Spikes ZigZag", 13, "Shelves from alternate sides with spike beds at their ends: leave each shelf before the spikes.")
def _(c):
    c.bar(-4.5, 10.6, 1.6, 9.0)
    c.spikes(3.2, 7.4)
    c.bar(4.5, 7.0, -1.6, 5.4)
    c.spikes(-3.2, 3.8)


# ===== big balls =============================================================================

@chunk("Chunk Big Ball", 9, "A big ball waits over a splitter bar: wake it and it bursts on the bar into sixteen balls.")
def _(c):
    c.big_ball(0.0, 6.6)
    c.tunnel(0, 5.9, 0, 3.9, 1.3)  # wide enough for the big ball
    c.splitter(0.0, 3.2, 1.6, 20)
    c.tunnel(-0.5, 3.3, -2.2, 2.2, 0.7, base="Run-off")


@chunk("Chunk ZigZag Big Balls", 13, "Two big balls on zigzag shelves, each rolling onto a splitter at the shelf's end.")
def _(c):
    c.bar(-4.5, 10.3, 1.2, 8.8)
    c.big_ball(-2.8, 11.05)
    c.splitter(2.2, 8.0, 1.4, -20)
    c.bar(4.5, 5.9, -1.2, 4.4)
    c.big_ball(2.8, 6.65)
    c.splitter(-2.2, 3.6, 1.4, 20)


# ===== teleports =============================================================================

@chunk("Chunk Teleports Simple", 10, "One teleport pair: a ball in the entrance comes out lower down, on the other side.")
def _(c):
    c.teleport(-2.4, 7.2, 2.4, 3.4)


@chunk("Chunk Teleport Balls", 10, "A pocket of balls shut in stone, open only below: a teleport drops a ball in to wake them.")
def _(c):
    c.teleport(-2.6, 7.6, 2.6, 5.0)
    c.bar(4.5, 7.2, 0.8, 6.25, 0.35, base="Cell Roof")
    c.rock(0.95, 4.6, 0.35, 3.5, base="Cell Wall")
    c.pocket(2.8, 4.0, 6, r=0.9)


@chunk("Chunk Cross Teleport", 11, "Two pairs cross over: the left entrance leads right and the right one left; the middle is stone.",
       enter="LR", exit="LR")
def _(c):
    c.rock(0, 5.25, 1.4, 8.1, base="Spine")
    c.rock(0, 9.3, 0.99, 0.99, 45, base="Spine Cap")
    c.teleport(-3.0, 7.8, 3.0, 3.0, "Cyan")
    c.teleport(3.0, 7.8, -3.0, 3.0, "Orange")


@chunk("Chunk Teleports Shortcut", 13, "A long stone zigzag or a teleport straight through it: the short cut is worth finding.")
def _(c):
    c.bar(-4.5, 11.0, 2.0, 9.3)
    c.bar(4.5, 7.6, -2.0, 5.9)
    c.bar(-4.5, 4.3, 2.0, 2.6)
    c.teleport(-1.5, 11.4, 0.0, 1.6)


@chunk("Chunk Teleports Mess", 12, "Three teleport pairs mixed up: each colour leads somewhere else.")
def _(c):
    c.teleport(-2.8, 9.6, 2.6, 6.6, "")
    c.teleport(2.8, 9.6, -2.4, 4.4, "Cyan")
    c.teleport(0.0, 6.4, 0.0, 2.0, "Orange")


@chunk("Chunk Teleports Puzzle", 11, "A stone floor closes the chunk; only the teleports lead through it. Pick the one that ends in the open lane.",
       exit="M")
def _(c):
    c.floor([(-4.5, 6.8), (-2.6, 6.3), (0, 7.0), (2.6, 6.3), (4.5, 6.8)], 0.4)
    c.teleport(-2.6, 6.95, -2.6, 3.6, "Cyan")
    c.teleport(2.6, 6.95, 0.0, 3.4, "Orange")
    c.bar(-4.5, 2.4, -1.3, 1.2)
    c.bar(4.5, 2.4, 1.3, 1.2)


# ===== doors, buttons and scales ============================================================

@chunk("Chunk Door Plank", 11, "A door shuts the middle shaft under a button: the first ball to land on the button opens it, and the plank beside steers the rest in.",
       exit="M", flip=False)
def _(c):
    c.tunnel(0, 9.6, 0, 6.6, 0.8)
    c.static_plank(-1.9, 7.4, -18, 2.6)
    c.gated_door(5.4)
    c.tunnel(0, 4.6, 0, 1.2, 1.2)
    c.bar(-4.5, 3.6, -1.4, 1.4)
    c.bar(4.5, 3.6, 1.4, 1.4)


@chunk("Chunk Door With Bomb", 12, "A bomb waits on the gravel below a shut door: the first ball on the button opens it, and the next ones through set the bomb off.",
       flip=False)
def _(c):
    c.tunnel(0, 10.6, 0, 8.4, 0.8)
    c.gated_door(7.8)
    c.tunnel(0, 7.0, 0, 5.0, 1.2)
    c.gravel(3.65, 0.7)
    c.bomb(0, 4.6)


@chunk("Chunk Door With Hole", 11, "A button over the middle door opens it; a pit waits to the left for a careless channel.",
       exit="M", flip=False)
def _(c):
    c.tunnel(0, 9.6, 0, 6.6, 0.8)
    c.pit(-2.8, 7.8)
    c.gated_door(5.4)
    c.tunnel(0, 4.6, 0, 1.2, 1.2)
    c.bar(-4.5, 3.4, -1.4, 1.4)
    c.bar(4.5, 3.4, 1.4, 1.4)


@chunk("Chunk Two Doors", 14, "Two doors one below the other, each under its own button: the balls open the upper, then the lower.",
       exit="M", flip=False)
def _(c):
    c.gated_door(10.6, "Door Upper", "Button Upper")
    c.tunnel(0.6, 10.1, -0.3, 7.4, 0.8)  # from under the upper gap onto the lower button's cap
    c.gated_door(5.0, "Door Lower", "Button Lower")
    c.tunnel(0, 4.2, 0, 1.2, 1.2)
    c.bar(-4.5, 3.2, -1.4, 1.4)
    c.bar(4.5, 3.2, 1.4, 1.4)


@chunk("Chunk Balance", 13, "Scales in an open shaft: eight balls in the basket and its floor drops away, letting them through.",
       flip=False)
def _(c):
    c.tunnel(0, 11.6, 0, 1.6, 1.6)
    c.scales(0, 7.0, 8)


@chunk("Chunk Big Ball With Button", 12, "A big ball rests on a shut door; land a ball on the button beside it and the ball drops onto the splitter bar and bursts.",
       flip=False)
def _(c):
    c.tunnel(-1.4, 10.6, -1.4, 9.8, 0.7)
    c.button(-1.4, 9.2, "Door")
    c.tunnel(-0.6, 9.0, 0.9, 8.4, 0.6, base="Button Drop")  # the balls off the button wake the big ball
    c.big_ball(1.6, 8.2)
    c.door(1.6, 7.4)
    c.tunnel(1.6, 6.9, 1.6, 4.7, 1.3)  # wide enough for the big ball
    c.splitter(1.6, 4.0, 1.6, 20)
    c.tunnel(1.1, 3.9, -0.4, 2.9, 0.7, base="Run-off")


@chunk("Chunk Teleport Container", 11, "A crate of balls over an open drop: dig it loose and it bursts at the bottom, right in a teleport's mouth.")
def _(c):
    c.crate(-2.6, 8.6)
    c.tunnel(-2.6, 7.6, -2.6, 4.4, 0.8)
    c.teleport(-2.6, 3.6, 2.6, 2.6)

# ===== fans and trampolines ==================================================================
# (used by the mixed chunks above through their stone, here on their own)


def main():
    check = "--check" in sys.argv
    os.makedirs(ROOT, exist_ok=True)
    stale = []
    for c in CHUNKS:
        doc = c.document()
        doc.pop("balls")
        text = json.dumps(doc, indent=1) + "\n"
        path = os.path.join(ROOT, c.name + ".json")
        old = open(path).read() if os.path.exists(path) else None
        if old != text:
            stale.append(c.name)
            if not check:
                with open(path, "w") as f:
                    f.write(text)
    if check and stale:
        print("out of date: " + ", ".join(stale))
        return 1
    print(f"{len(CHUNKS)} chunks" + ("" if check else f", {len(stale)} written"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
