#!/usr/bin/env python3
"""Turns drag strokes drawn on a level (world units) into a touch recording.

A level designer describes a solution as strokes, each a polyline of world points with a
start time and a finger speed, and this writes the recording the game replays:

    { "level": "Level Tramp", "seed": 1,
      "strokes": [ {"start": 0.5, "speed": 6, "points": [[0, 10.4], [0, -0.4]]} ],
      "taps": [ {"time": 9.0, "at": [0, -2.2]} ],
      "shakes": [ {"time": 4.0} ] }

A shake is one shake of the phone (the S key on the desktop); it only acts in levels played with
`phoneShakeEnabled` on.

    tools/strokes_to_recording.py solution-strokes.json out.json
"""
import json
import math
import sys

FRAME = 1.0 / 60.0


def frame_of(t):
    return max(1, int(round(t / FRAME)) + 1)


def stroke_events(stroke, finger):
    pts = stroke["points"]
    speed = float(stroke.get("speed", 6.0))
    t = float(stroke["start"])
    events = [(frame_of(t), "down", finger, pts[0])]
    step = speed * FRAME
    for a, b in zip(pts, pts[1:]):
        length = math.dist(a, b)
        n = max(1, int(math.ceil(length / step)))
        for i in range(1, n + 1):
            p = [a[0] + (b[0] - a[0]) * i / n, a[1] + (b[1] - a[1]) * i / n]
            t += length / n / speed
            events.append((frame_of(t), "move", finger, p))
    events.append((frame_of(t) + 1, "up", finger, pts[-1]))
    return events


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    with open(sys.argv[1]) as f:
        spec = json.load(f)
    events = []
    for i, stroke in enumerate(spec.get("strokes", [])):
        events += stroke_events(stroke, int(stroke.get("finger", 0)))
    for tap in spec.get("taps", []):
        fr = frame_of(float(tap["time"]))
        events += [(fr, "down", 0, tap["at"]), (fr + 1, "up", 0, tap["at"])]
    for shake in spec.get("shakes", []):
        events.append((frame_of(float(shake["time"])), "shake", 0, [0, 0]))
    events.sort(key=lambda e: e[0])
    # One event of a kind per finger and frame: keep the last move of a frame.
    merged = []
    for e in events:
        if merged and e[1] == "move" and merged[-1][1] == "move" and merged[-1][0] == e[0] and merged[-1][2] == e[2]:
            merged[-1] = e
        else:
            merged.append(e)
    out = {
        "version": 1,
        "level": spec["level"],
        "seed": spec.get("seed", 1),
        "screen": spec.get("screen", [540, 960]),
        "frameTime": FRAME,
        "events": [{"frame": fr, "kind": k, "finger": fi, "at": [round(p[0], 4), round(p[1], 4)]} for fr, k, fi, p in merged],
    }
    with open(sys.argv[2], "w") as f:
        json.dump(out, f, indent=1)
        f.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
