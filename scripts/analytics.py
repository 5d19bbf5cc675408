#!/usr/bin/env python3
"""Summarises Floorfall's analytics record (analytics.jsonl in the save folder).

    python3 scripts/analytics.py [FILE_OR_SAVE_DIR]

Without an argument it reads the default save folder ($XDG_DATA_HOME/floorfall or
~/.local/share/floorfall). Given a folder it reads analytics.1.jsonl (the rotated older part) and
then analytics.jsonl. Lines that are not whole JSON objects (a torn last line) are counted and
skipped.

Prints: events per name, videos watched per placement, interstitials shown per hour of play (play
being the time from the first to the last event of each session, summed), and the progression
through the levels.
"""
import json
import os
import re
import sys
from collections import Counter, OrderedDict
from datetime import datetime


def default_dir():
    base = os.environ.get("XDG_DATA_HOME") or os.path.join(os.path.expanduser("~"), ".local", "share")
    return os.path.join(base, "floorfall")


def files_for(path):
    if os.path.isdir(path):
        return [p for p in (os.path.join(path, "analytics.1.jsonl"), os.path.join(path, "analytics.jsonl"))
                if os.path.exists(p)]
    return [path]


def read_events(paths):
    events, bad = [], 0
    for p in paths:
        with open(p, encoding="utf-8", errors="replace") as f:
            for line in f:
                line = line.strip()
                if not line:
                    continue
                try:
                    e = json.loads(line)
                except ValueError:
                    bad += 1
                    continue
                if not isinstance(e, dict) or "name" not in e or "kind" not in e:
                    bad += 1
                    continue
                events.append(e)
    return events, bad


def parse_time(text):
    try:
        return datetime.strptime(text, "%Y-%m-%dT%H:%M:%SZ")
    except (TypeError, ValueError):
        return None


def play_seconds(events):
    spans = {}
    for e in events:
        t = parse_time(e.get("time"))
        if t is None:
            continue
        s = e.get("session", "")
        first, last = spans.get(s, (t, t))
        spans[s] = (min(first, t), max(last, t))
    return sum((last - first).total_seconds() for first, last in spans.values())


def summarise(events):
    out = []
    by_name = Counter(e["name"] for e in events)
    out.append("Events per name (%d events):" % len(events))
    for name, n in sorted(by_name.items(), key=lambda kv: (-kv[1], kv[0])):
        out.append("  %6d  %s" % (n, name))

    done = re.compile(r"^ad_(.+)_Reward_Done$")
    watched = Counter()
    for e in events:
        m = done.match(e["name"]) if e["kind"] == "design" else None
        if m:
            watched[m.group(1)] += 1
    out.append("")
    out.append("Videos watched per placement:")
    if not watched:
        out.append("  none")
    for placement, n in sorted(watched.items(), key=lambda kv: (-kv[1], kv[0])):
        out.append("  %6d  %s" % (n, placement))

    shown = sum(1 for e in events if e["kind"] == "ad" and e["name"] == "ad_Total_Interstitial_Showed")
    hours = play_seconds(events) / 3600.0
    out.append("")
    if hours > 0:
        out.append("Interstitials shown: %d in %.2f h of play, %.1f per hour" % (shown, hours, shown / hours))
    else:
        out.append("Interstitials shown: %d (no play time recorded)" % shown)

    levels = OrderedDict()
    for e in events:
        if e["kind"] != "progression":
            continue
        status = (e.get("fields") or {}).get("status", "?")
        levels.setdefault(e["name"], Counter())[status] += 1
    out.append("")
    out.append("Progression (levels in the order first reached):")
    if not levels:
        out.append("  none")
    for level, c in levels.items():
        out.append("  level %-6s started %d, won %d, lost %d" % (level, c["start"], c["complete"], c["fail"]))
    return "\n".join(out)


def main(argv):
    if len(argv) > 2 or (len(argv) == 2 and argv[1] in ("-h", "--help")):
        print(__doc__.strip())
        return 0 if len(argv) == 2 else 2
    target = argv[1] if len(argv) == 2 else default_dir()
    paths = files_for(target)
    if not paths or not all(os.path.exists(p) for p in paths):
        print("analytics.py: no analytics record at %s" % target, file=sys.stderr)
        return 1
    events, bad = read_events(paths)
    print(summarise(events))
    if bad:
        print("\n(%d line%s skipped: not a whole event)" % (bad, "" if bad == 1 else "s"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
