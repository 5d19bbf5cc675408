#!/usr/bin/env python3
"""Measures the shipped tables by playing: five steady games from a fresh save (seeds 1 to 5),
one idle and one eager, each to the fallen building of level 4, three at a time, headless. Prints
the figures docs/balance.md's targets speak of as a Markdown table and draws the plot.

    python3 scripts/measure_balance.py [--out DIR] [--plot docs/balance-play.png]

Takes under a minute on the optimised build (build/release/floorfall); the plot needs
matplotlib (Debian: python3-matplotlib).
"""
import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
from plot_report import summary  # noqa: E402

GAMES = [("steady", s) for s in range(1, 6)] + [("idle", 1), ("eager", 1)]


def play(exe, out, player, seed, resources):
    folder = os.path.join(out, f"{player}-{seed}")
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        os.remove(os.path.join(folder, name))
    report = os.path.join(folder, "report.json")
    cmd = [exe, "--headless", "--autoplay", "--until-end", "--minutes", "720", "--player", player,
           "--seed", str(seed), "--save-dir", folder, "--report", report]
    if resources:
        cmd += ["--resources", resources]
    with open(os.path.join(folder, "log.txt"), "w", encoding="utf-8") as log:
        subprocess.run(cmd, stdout=log, stderr=subprocess.STDOUT, check=True)
    return report


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--out", default=None, help="folder for the reports")
    ap.add_argument("--plot", default=None, help="PNG to draw the reports into")
    ap.add_argument("--exe", default=os.path.join(ROOT, "build/release/floorfall"))
    ap.add_argument("--resources", default=None, help="tables to measure (default: shipped)")
    args = ap.parse_args()
    out = args.out or tempfile.mkdtemp(prefix="floorfall-balance-")
    with concurrent.futures.ThreadPoolExecutor(3) as pool:
        reports = list(pool.map(lambda g: play(args.exe, out, g[0], g[1], args.resources), GAMES))
    print("| player | seed | buildings down (min) | all four (h) | floor to floor (min) | "
          "longest coin wait (s) | epic waits > 5 min | videos | interstitials | sent | killed |")
    print("|---|---|---|---|---|---|---|---|---|---|---|")
    for path in reports:
        with open(path, encoding="utf-8") as f:
            r = json.load(f)
        s = summary(r)
        coin = [p for p in r["purchases"] if p["currency"] == "coin" and not p["byVideo"]]
        epic = [p for p in r["purchases"] if p["currency"] == "diamond"]
        longest = max((p["waitedSinceBest"] for p in coin), default=0)
        print(f"| {s['player']} | {s['seed']} | {', '.join(str(x) for x in s['buildings_min'])} | "
              f"{s['all_h']} | {s['gap_min']} – {s['gap_max']} | {longest:.0f} | "
              f"{sum(p['waitedSinceBest'] > 300 for p in epic)} of {len(epic)} | {s['videos']} | "
              f"{s['interstitials']} | {s['sent']} | {s['killed']} |")
    if args.plot:
        subprocess.run([sys.executable, os.path.join(ROOT, "scripts/plot_report.py"), "-o",
                        args.plot] + reports, check=True)
    print(f"reports in {out}")


if __name__ == "__main__":
    main()
