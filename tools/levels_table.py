#!/usr/bin/env python3
"""Writes docs/levels.md: one row per hand-made level of the catalogue, from the levels' own
files and from what `dunefall-sim check --slack` finds when it replays their solutions.

    tools/levels_table.py [--sim build/test/app/dunefall-sim] [--slack-output FILE] [--out docs/levels.md]

Without --slack-output it runs the slack check itself (a few minutes); with it, it reads a saved
copy of that check's output, so the table can be regenerated without replaying anything.
"""
import argparse
import json
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

LINE = re.compile(
    r"^(?P<name>.+?) \[(?P<lists>[^\]]*)\]: (?:slack (?P<won>\d+)/(?P<variants>\d+) won, "
    r"stars 3:(?P<s3>\d+) 2:(?P<s2>\d+) 1:(?P<s1>\d+) 0:(?P<s0>\d+) \(solution: (?P<result>won|NOT WON), "
    r"(?P<stars>\d+) star\(s\), (?P<seconds>[\d.]+) s, (?P<delivered>\d+)/(?P<balls>\d+) delivered, "
    r"(?P<to_win>\d+) to win\)(?:; lost: (?P<lost>.*))?|(?P<error>.*))$")

# What a level's parts are called in the table, by component type or template.
DEVICES = {
    "HoleWithBalls": "grey pocket", "GravelZone": "gravel", "Hole": "pit", "Bomb": "bomb",
    "SmallDrill": "drill", "Drill": "screw", "PlankDestroyer": "plank", "BombStaticPlankInteraction": "static plank",
    "BigBall": "big ball", "SnowBall": "snowball", "BallLiquidizer": "liquid pool", "Teleport": "teleport",
    "Devices/Fan": "fan", "Devices/Speed Strip": "speed strip", "Devices/Trampoline": "trampoline",
    "Devices/Teleport Pair": "teleport", "Devices/Teleport Pair Cyan": "teleport", "Devices/Teleport Pair Orange": "teleport",
    "Devices/Spikes": "spikes", "Devices/Torque Gate": "torque gate", "Devices/Pit": "pit", "Devices/Small Drill": "drill",
    "Devices/Screw": "screw", "Devices/Plank": "plank", "Devices/Static Plank": "static plank", "Devices/Bomb": "bomb",
    "BonusLevel": "gem balls",
}


def devices_of(node, found):
    for c in node.get("components", []):
        if c.get("type") in DEVICES:
            found.append(DEVICES[c["type"]])
    if node.get("template") in DEVICES:
        found.append(DEVICES[node["template"]])
    for child in node.get("children", []):
        devices_of(child, found)
    return found


def level_file(name):
    path = os.path.join(ROOT, "assets", "Levels", name + ".json")
    if not os.path.exists(path):
        return None
    with open(path) as f:
        return json.load(f)


def cell(text):
    return text.replace("|", "\\|")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sim", default=os.path.join(ROOT, "build", "test", "app", "dunefall-sim"))
    parser.add_argument("--slack-output", help="a saved output of `dunefall-sim check --slack`")
    parser.add_argument("--out", default=os.path.join(ROOT, "docs", "levels.md"))
    args = parser.parse_args()

    if args.slack_output:
        with open(args.slack_output) as f:
            text = f.read()
    else:
        text = subprocess.run([args.sim, "check", "--slack"], capture_output=True, text=True).stdout

    rows = []
    for line in text.splitlines():
        m = LINE.match(line)
        if not m:
            continue
        name = m["name"]
        doc = level_file(name)
        devices = []
        if doc:
            for d in devices_of(doc["root"], []):
                if d not in devices:
                    devices.append(d)
        note = doc.get("note", "") if doc else "(no level file)"
        if m["error"] is not None:
            rows.append([name, m["lists"], note, ", ".join(devices), "", "", "", "", m["error"] or "", ""])
            continue
        won, variants = int(m["won"]), int(m["variants"])
        stars = f"{m['s3']}/{m['s2']}/{m['s1']}/{m['s0']}"
        solution = m["stars"] + (" (bonus: won)" if "bonus" in m["lists"] and m["result"] == "won" else "")
        if m["result"] != "won":
            solution = "NOT WON"
        rows.append([name, m["lists"], note, ", ".join(devices), m["balls"], m["to_win"], solution,
                     m["seconds"] + " s", f"{won}/{variants}", stars + ("; lost: " + m["lost"] if m["lost"] else "")])

    out = [
        "# Levels",
        "",
        "Every hand-made level of the default catalogue, in catalogue order (main levels, then bonus and",
        "fallback lists). Written by `tools/levels_table.py` from the levels' files and the output of",
        "`dunefall-sim check --slack`; do not edit by hand, run the script again.",
        "",
        "- **Lists**: where the catalogue names the level (`main 45` is the 45th main level; the HUD shows",
        "  that number).",
        "- **Balls** / **To win**: balls on start, and the balls the truck needs before it can be tapped.",
        "- **Stars**: stars the recorded solution wins (bonus levels give none); **Time**: simulated seconds",
        "  of its replay, the truck tap included.",
        "- **Slack**: of nine variants of the solution (every stroke shifted by 0.4 units left, right, up",
        "  and down; drawn at half and at double finger speed; jittered point by point with three seeds),",
        "  how many still win; then how many of them win with 3/2/1/0 stars, and which lost.",
        "",
        "| Level | Lists | Idea | Devices | Balls | To win | Stars | Time | Slack | Stars of the variants |",
        "|---|---|---|---|---|---|---|---|---|---|",
    ]
    for r in rows:
        out.append("| " + " | ".join(cell(str(c)) for c in r) + " |")
    out.append("")
    with open(args.out, "w") as f:
        f.write("\n".join(out))
    print(f"wrote {args.out}: {len(rows)} levels", file=sys.stderr)


if __name__ == "__main__":
    main()
