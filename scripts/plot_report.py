#!/usr/bin/env python3
"""Draws autoplay reports (floorfall --autoplay --report FILE) as one PNG: coins and floors
fallen over the hours of play, one line per report, coloured by player kind.

    python3 scripts/plot_report.py -o docs/balance-play.png report1.json report2.json ...

Needs matplotlib (Debian: python3-matplotlib).
"""
import argparse
import json
import sys

COLOURS = {"steady": "tab:blue", "idle": "tab:orange", "eager": "tab:green"}


def load(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, json.JSONDecodeError) as e:
        sys.exit(f"plot_report: cannot read {path}: {e}")


def summary(r):
    """The figures docs/balance.md's targets speak of, from one report."""
    floors = r.get("floors", [])
    b = r.get("buildings", [])
    gaps, prev, prev_level = [], 0.0, 0
    for f in floors:
        # The first floor of a building counts from the fall of the building before.
        gaps.append((f["time"] - prev) / 60)
        prev, prev_level = f["time"], f["level"]
    matters = [p for p in r.get("purchases", []) if p["gain"] >= 0.01 and not p["byVideo"]]
    waits = sorted(matters, key=lambda p: p["waitedSinceBest"], reverse=True)
    return {
        "player": r.get("player"), "seed": r.get("seed"),
        "buildings_min": [round(x["time"] / 60, 1) for x in b],
        "first_min": round(b[0]["time"] / 60, 1) if b else None,
        "all_h": round(b[3]["time"] / 3600, 2) if len(b) >= 4 else None,
        "floors": len(floors),
        "gap_min": round(min(gaps), 1) if gaps else None,
        "gap_max": round(max(gaps), 1) if gaps else None,
        "gaps_over_6": sum(g > 6 for g in gaps), "gaps_under_2": sum(g < 2 for g in gaps),
        "longest_wait_s": round(waits[0]["waitedSinceBest"]) if waits else 0,
        "longest_wait_what": f'{waits[0]["what"]} {waits[0]["level"]} (L{waits[0]["gameLevel"]})' if waits else "",
        "waits_over_5min": sum(p["waitedSinceBest"] > 300 for p in matters),
        "purchases": len(r.get("purchases", [])), "videos": r.get("videos"),
        "interstitials": r.get("interstitials"), "sent": r.get("zombiesSent"),
        "killed": r.get("zombiesKilled"), "end_level": r.get("end", {}).get("level"),
        "frame_p50_ms": r.get("frameMs", {}).get("p50"), "frame_p99_ms": r.get("frameMs", {}).get("p99"),
    }


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("reports", nargs="+", help="report files written by --report")
    ap.add_argument("-o", "--output", help="PNG file to write")
    ap.add_argument("--summary", action="store_true",
                    help="print the targets' figures of each report as JSON lines")
    ap.add_argument("--title", default="Floorfall: autoplayed games")
    args = ap.parse_args()
    if args.summary:
        for path in args.reports:
            print(json.dumps(summary(load(path)), ensure_ascii=False))
        if not args.output:
            return
    if not args.output:
        sys.exit("plot_report: give -o FILE for the plot, or --summary")

    try:
        import matplotlib
    except ImportError:
        # Debian's matplotlib belongs to Debian's python; another python3 first on PATH (a
        # virtual environment, pyenv) does not see it.
        import os

        if os.path.exists("/usr/bin/python3") and os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3"):
            os.execv("/usr/bin/python3", ["/usr/bin/python3", __file__] + sys.argv[1:])
        sys.exit("plot_report: needs matplotlib (Debian: apt-get install python3-matplotlib)")

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    fig, (top, bottom) = plt.subplots(2, 1, figsize=(10, 8), sharex=True)
    labelled = set()
    for path in args.reports:
        r = load(path)
        kind = r.get("player", "?")
        colour = COLOURS.get(kind, "tab:gray")
        label = kind if kind not in labelled else None
        labelled.add(kind)
        cols = r.get("samplesColumns", ["time", "coins", "income", "level", "floorsDown"])
        t_at, c_at = cols.index("time"), cols.index("coins")
        samples = r.get("samples", [])
        hours = [s[t_at] / 3600 for s in samples]
        coins = [max(s[c_at] or 0, 1) for s in samples]
        top.plot(hours, coins, color=colour, alpha=0.7, lw=1, label=label)
        floors = r.get("floors", [])
        fh = [0] + [f["time"] / 3600 for f in floors] + [r.get("end", {}).get("time", 0) / 3600]
        fn = list(range(len(floors) + 1)) + [len(floors)]
        bottom.step(fh, fn, where="post", color=colour, alpha=0.7, lw=1.2, label=label)
        for b in r.get("buildings", []):
            bottom.plot([b["time"] / 3600], [fn[floors.index(b) + 1] if b in floors else 0],
                        marker="o", color=colour, ms=4)
    top.set_yscale("log")
    top.set_ylabel("coins (log)")
    top.set_title(args.title)
    top.legend(loc="upper left")
    top.grid(True, alpha=0.3)
    bottom.set_ylabel("floors fallen (dots: a building down)")
    bottom.set_xlabel("hours of play")
    bottom.grid(True, alpha=0.3)
    bottom.legend(loc="upper left")
    fig.tight_layout()
    fig.savefig(args.output, dpi=90)
    print(f"plot_report: wrote {args.output} from {len(args.reports)} reports")


if __name__ == "__main__":
    main()
