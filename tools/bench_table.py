#!/usr/bin/env python3
"""Turns the figures of a benchmark run (build/rel/bench.json, written by bench/run.sh) into the
README's table, so that the published figures are never typed by hand.

    python3 tools/bench_table.py [build/rel/bench.json]            # prints the table
    python3 tools/bench_table.py build/rel/bench.json --readme README.md   # replaces it there

The README keeps the table between the lines "<!-- bench-table -->" and "<!-- /bench-table -->".
A figure whose benchmark is missing from the run is shown as "-".
"""

import argparse
import json
import sys

START = "<!-- bench-table -->"
END = "<!-- /bench-table -->"


class Run:
    def __init__(self, data):
        self.context = data.get("context", {})
        self.rows = {}
        for b in data.get("benchmarks", []):
            if b.get("run_type", "iteration") != "iteration":
                continue
            self.rows[b["name"]] = b

    def get(self, name, counter):
        b = self.rows.get(name)
        if b is None:
            return None
        if counter in b:
            return float(b[counter])
        return None


def fmt(value, digits=1, unit=""):
    if value is None:
        return "-"
    return f"{value:.{digits}f}{unit}"


def joined(values, digits=1):
    return " / ".join(fmt(v, digits) for v in values)


def table(run):
    g = run.get
    tramp_cut = ["BM_FingerCutTramp/cut:%d/iterations:600/manual_time" % c for c in (0, 1)]
    heights = (10, 40, 160)
    fresh = ["BM_FingerCutHeight/height:%d/cut:0/iterations:600/manual_time" % h for h in heights]
    cut = ["BM_FingerCutHeight/height:%d/cut:1/iterations:600/manual_time" % h for h in heights]
    holes = ["BM_HolesInOneFrame/holes:%d/iterations:5/manual_time" % h for h in (10, 40, 160)]
    balls = ["BM_SettleBalls/balls:%d/iterations:300/manual_time" % n for n in (100, 300, 1000)]
    tri = ["BM_TriangulateOutline/%d" % n for n in (50, 200, 800)]
    proc = "BM_PlayLevelTrampProcess/iterations:5/manual_time"
    warm = "BM_PlayLevelTrampWarm/iterations:10/manual_time"
    dig = "BM_DigUnderBalls/iterations:600/manual_time"

    def real_us(name):
        b = run.rows.get(name)
        if b is None:
            return None
        scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[b.get("time_unit", "ns")]
        return float(b["real_time"]) * scale

    rows = [
        ("Level Tramp played from its solution, a fresh `dunefall-sim play --replay` process",
         fmt(g(proc, "sim_per_wall"), 0, "x real time"),
         f"{fmt(g(proc, 'sim_per_cpu'), 0)}x its processor time (user and system); "
         + ("won" if g(proc, "won") == 1 else "not won")),
        ("the same play loop warm, in one process",
         f"{fmt(g(warm, 'sim_per_wall'), 0)}x real time: loading {fmt(g(warm, 'load_ms'), 1)} ms, "
         f"{fmt(g(warm, 'play_frames'), 0)} frames until the win {fmt(g(warm, 'frames_ms'), 1)} ms "
         f"(mean {fmt(g(warm, 'mean_frame_ms'), 3)} ms, longest {fmt(g(warm, 'longest_frame_ms'), 1)} ms), "
         f"victory screen {fmt(g(warm, 'victory_ms'), 1)} ms",
         f"the frames until the win {fmt(g(warm, 'frame_vs_box2d'), 2)}x Box2D's own step inside them "
         f"({fmt(g(warm, 'box2d_ms'), 1)} ms)"),
        ("resident memory: process start / level loaded / level played",
         f"{fmt(g(warm, 'rss_before_MiB'))} / {fmt(g(warm, 'rss_loaded_MiB'))} / {fmt(g(warm, 'rss_played_MiB'))} MiB", ""),
        ("finger step (radius 0.6), Level Tramp fresh / cut many times",
         f"{joined([g(n, 'step_us') for n in tramp_cut], 0)} us",
         f"raw Clipper, same operations on the same paths, {joined([g(n, 'clipper_us') for n in tramp_cut], 0)} us: "
         f"ratio {joined([g(n, 'ratio') for n in tramp_cut])}"),
        ("finger step, fresh ground 8 wide, height 10 / 40 / 160 (%s pieces)" % joined([g(n, "pieces") for n in fresh], 0),
         f"{joined([g(n, 'step_us') for n in fresh], 0)} us",
         f"ratio {joined([g(n, 'ratio') for n in fresh])}"),
        ("finger step, cut ground, height 10 / 40 / 160 (%s pieces)" % joined([g(n, "pieces") for n in cut], 0),
         f"{joined([g(n, 'step_us') for n in cut], 0)} us",
         f"ratio {joined([g(n, 'ratio') for n in cut])}"),
        ("frame after a finger step, cut ground, height 10 / 40 / 160",
         f"{joined([g(n, 'frame_us') for n in cut], 0)} us", ""),
        ("holes (radius 0.3) cut in one frame: 10 / 40 / 160",
         f"{joined([g(n, 'us_per_hole') for n in holes], 0)} us per hole",
         f"with the physics step that follows {joined([g(n, 'with_step_us_per_hole') for n in holes], 0)} us; "
         f"the ground geometry alone {joined([g(n, 'raw_cpu_us_per_hole') for n in holes], 0)} us of processor time"),
        ("physics step, 100 / 300 / 1000 balls in a walled cut level, our layer",
         f"{joined([(g(n, 'layer_us') or 0) / 1000 if g(n, 'layer_us') is not None else None for n in balls], 2)} ms",
         f"raw Box2D {joined([(g(n, 'box2d_us') or 0) / 1000 if g(n, 'box2d_us') is not None else None for n in balls], 2)} ms: "
         f"ratio {joined([g(n, 'ratio') for n in balls], 2)}; awake {joined([g(n, 'awake_layer') for n in balls], 0)} "
         f"/ raw {joined([g(n, 'awake_box2d') for n in balls], 0)}"),
        ("300 balls kept awake while a finger digs under them, whole frame",
         f"mean {fmt(g(dig, 'mean_ms'), 2)} ms, p99 {fmt(g(dig, 'p99_ms'), 2)} ms, max {fmt(g(dig, 'max_ms'), 2)} ms",
         f"processor time mean {fmt(g(dig, 'cpu_mean_ms'), 2)} ms, p99 {fmt(g(dig, 'cpu_p99_ms'), 2)} ms, "
         f"max {fmt(g(dig, 'cpu_max_ms'), 2)} ms; "
         f"{fmt(g(dig, 'awake'), 0)} balls awake, {fmt(g(dig, 'pairs'), 0)} touching pairs"),
        ("face triangulation, 50 / 200 / 800 points",
         f"{joined([real_us(n) for n in tri], 1)} us", "built only for frames that are drawn"),
    ]
    ctx = run.context
    machine = ctx.get("cpu_model") or "unknown CPU"
    lines = [
        f"Figures of {ctx.get('date', 'an unknown date')}: {ctx.get('num_cpus', '?')} CPUs, \"{machine}\", "
        f"load average {', '.join(fmt(x, 1) for x in ctx.get('load_avg', [])) or '-'} when the run began.",
        "",
        "| what | figure | beside it, same run |",
        "|---|---|---|",
    ]
    for what, figure, beside in rows:
        lines.append(f"| {what} | {figure} | {beside} |")
    return "\n".join(lines) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("bench_json", nargs="?", default="build/rel/bench.json")
    ap.add_argument("--readme", help="replace the table in this README instead of printing it")
    args = ap.parse_args()
    try:
        with open(args.bench_json, encoding="utf-8") as f:
            run = Run(json.load(f))
    except (OSError, ValueError) as e:
        sys.exit(f"bench_table: cannot read {args.bench_json}: {e}")
    text = table(run)
    if not args.readme:
        sys.stdout.write(text)
        return
    with open(args.readme, encoding="utf-8") as f:
        readme = f.read()
    a, b = readme.find(START), readme.find(END)
    if a < 0 or b < a:
        sys.exit(f"bench_table: {args.readme} has no {START} ... {END} section")
    readme = readme[: a + len(START)] + "\n" + text + readme[b:]
    with open(args.readme, "w", encoding="utf-8") as f:
        f.write(readme)


if __name__ == "__main__":
    main()
