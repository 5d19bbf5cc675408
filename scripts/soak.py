#!/usr/bin/env python3
"""A day of game time in one headless run, to show the game keeps a flat memory, logs no error
and keeps its frame times steady. Not part of CI (it takes about half an hour).

    python3 scripts/soak.py [--hours 24] [--player steady] [--seed 5] [--out DIR]

The autoplayer plays from a fresh save; its report samples the resident memory every 30 s of
play and the frame time percentiles for every hour. The soak passes when the memory grows by
less than 1 MB after the first hour, no line of the run's log is an error, and every hour's
median and 99th percentile frame time stay within twice the second hour's (the first hour is
warm-up). Writes DIR/soak.json (the report), DIR/soak.log and a summary on stdout.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--hours", type=int, default=24)
    ap.add_argument("--player", default="steady")
    ap.add_argument("--seed", type=int, default=5)
    ap.add_argument("--out", default=None, help="folder for the report and log")
    ap.add_argument("--exe", default=os.path.join(ROOT, "build/release/floorfall"))
    args = ap.parse_args()
    out = args.out or tempfile.mkdtemp(prefix="floorfall-soak-")
    os.makedirs(out, exist_ok=True)
    save = os.path.join(out, "save")
    os.makedirs(save, exist_ok=True)
    report = os.path.join(out, "soak.json")
    log = os.path.join(out, "soak.log")
    cmd = [args.exe, "--headless", "--autoplay", "--player", args.player, "--seed",
           str(args.seed), "--minutes", str(args.hours * 60), "--save-dir", save, "--report",
           report]
    print("soak:", " ".join(cmd), flush=True)
    with open(log, "w", encoding="utf-8") as f:
        code = subprocess.call(cmd, stdout=f, stderr=subprocess.STDOUT)
    errors = []
    with open(log, encoding="utf-8", errors="replace") as f:
        for line in f:
            if line.startswith("[error]"):
                errors.append(line.rstrip())
    with open(report, encoding="utf-8") as f:
        r = json.load(f)
    cols = r["samplesColumns"]
    t_at, rss_at = cols.index("time"), cols.index("rssKB")
    samples = [(s[t_at], s[rss_at]) for s in r["samples"]]
    after = [rss for t, rss in samples if t >= 3600]
    first = after[0] if after else 0
    growth_kb = (max(after) - first) if after else 0
    hours = r.get("frameMsByHour", [])
    base = hours[1] if len(hours) > 1 else (hours[0] if hours else None)
    steady = all(h["p50"] <= 2 * base["p50"] and h["p99"] <= 2 * base["p99"] for h in hours[1:]) \
        if base else False
    print(f"soak: exit {code}; {r['end']['time'] / 3600:.1f} h of play, level {r['end']['level']}, "
          f"{len(r['floors'])} floors, {len(r['purchases'])} purchases")
    print(f"soak: resident memory at 1 h {first / 1024:.1f} MB, highest after "
          f"{max(after) / 1024 if after else 0:.1f} MB, growth {growth_kb} KB")
    # Once the last building is down the game only idles over it: the growth from then on is
    # what a leak would show.
    end = r["buildings"][-1]["time"] if len(r.get("buildings", [])) >= 4 else None
    if end is not None:
        settled = [rss for t, rss in samples if t >= end + 600]
        if settled:
            print(f"soak: from 10 min after the last building fell ({(end + 600) / 3600:.1f} h): "
                  f"{settled[0] / 1024:.1f} MB to {max(settled) / 1024:.1f} MB, growth "
                  f"{max(settled) - settled[0]} KB (the report's own samples take about "
                  f"{len(samples) * 48 // 1024} KB by the end)")
    for i, h in enumerate(hours):
        print(f"soak: hour {i + 1:2d}: frame ms p50 {h['p50']:.3f} p90 {h['p90']:.3f} "
              f"p99 {h['p99']:.3f} max {h['max']:.2f}")
    print(f"soak: {len(errors)} error lines" + (": " + errors[0] if errors else ""))
    ok = code == 0 and growth_kb < 1024 and not errors and steady
    print("soak: PASS" if ok else "soak: FAIL")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
