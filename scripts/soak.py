#!/usr/bin/env python3
"""Soak: one headless run of a day of game time with the steady autoplayer, checked for a flat
memory, no error logged and steady frame times. Not part of CI; a full day of game time takes
about two minutes (docs/long-runs.md has the figures), `--hours 2` about ten seconds.

    python3 scripts/soak.py [--hours 24] [--seed 5] [--player steady] [--out DIR]
                            [--exe build/release/floorfall] [--json FILE]

The game plays from a fresh save in a folder of its own. When the building of level 4 has fallen
the game stays on level 4 with the building on screen and goes on running (the player has
nothing left to buy and rests its hand); the soak runs on to the end of its hours.

While it runs, the game's resident memory (VmRSS in /proc/<pid>/status) is sampled every
`--sample` seconds of wall-clock time and placed in game time by the clock the autoplayer's trace
prints with every touch (after its last touch, by the run's pace up to its exit). What the process
does once its frame loop is over (the report built and written) is left out. The checks:

  memory   the highest resident memory after the first hour of game time exceeds the first
           sample taken after that hour by less than 1 MB (1024 KB);
  errors   no line logged at error level (the engine's log writes "[error] ..." to stderr),
           and exit status 0;
  frames   no drift: of the whole hours after the first, the median of the hourly median frame
           times over the last third stays within 1.25 times that over the first third, and the
           same for the hourly 99th percentiles within 1.5 times (from the report's
           frameMsByHour; needs at least 4 hours).

It prints the figures and one line per failed check ("soak: FAIL memory: ..."), and exits 1 when
a check failed (2 when the game could not be run at all). `--json FILE` writes the figures.
"""
import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CLOCK = re.compile(rb"^\s*([0-9]+\.[0-9]) s  ")
GROWTH_LIMIT_KB = 1024


def resident_kb(pid):
    """VmRSS of the process in KB, or None once it is gone."""
    try:
        with open(f"/proc/{pid}/status", encoding="ascii", errors="replace") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except (FileNotFoundError, ProcessLookupError):
        return None
    return None


class Output:
    """Reads the game's stdout on a thread: the latest game clock and the lines worth keeping."""

    def __init__(self, stream, log):
        self.clock = 0.0
        self.clock_at = time.monotonic()  # when the latest clock was printed
        self.lines = 0
        self.over_at = None  # when the game printed its closing summary: its loop has ended
        self.kept = []  # floor falls, level changes and the closing lines
        self._stream, self._log = stream, log
        self._thread = threading.Thread(target=self._read, daemon=True)
        self._thread.start()

    def _read(self):
        for raw in self._stream:
            self.lines += 1
            m = CLOCK.match(raw)
            if m:
                self.clock, self.clock_at = float(m.group(1)), time.monotonic()
                if b" fell" in raw or b" begins" in raw:
                    self.kept.append(raw.decode("utf-8", "replace").rstrip())
                    self._log.write(raw)
            else:
                if self.over_at is None and b" player sent " in raw:
                    self.over_at = time.monotonic()
                self.kept.append(raw.decode("utf-8", "replace").rstrip())
                self._log.write(raw)

    def join(self):
        self._thread.join()


def place_samples(raw, reader, ended, total):
    """Game time of every sample. While the player touches the screen its trace gives the clock
    (the last one printed plus the wall time since, at the run's pace); after its last touch (once
    the building of level 4 is down the player has nothing left to do) the game time is
    interpolated linearly between that last print and the exit, at `total` seconds of game time.
    Frames cost the same then (the frame time percentiles show it), so the error is small."""
    last_clock, last_at = reader.clock, reader.clock_at
    rate = (total - last_clock) / max(ended - last_at, 1e-6)  # game seconds per wall second
    out = []
    for wall, clock, at, kb in raw:
        if clock < last_clock:
            t = min(clock + (wall - at) * rate, last_clock)
        else:
            t = last_clock + (wall - last_at) * rate
        out.append((min(t, total), kb))
    return out


def hour_summary(samples, hours):
    """Per whole hour of game time: the lowest, highest and last resident memory."""
    out = []
    for h in range(int(hours + 0.999)):
        inside = [kb for t, kb in samples if h * 3600 <= t < (h + 1) * 3600]
        if inside:
            out.append({"hour": h + 1, "minKB": min(inside), "maxKB": max(inside),
                        "lastKB": inside[-1], "samples": len(inside)})
    return out


def frame_check(by_hour, hours):
    """Whether the frames get slower as the run goes on. The whole hours after the first (the
    warm-up) are split in thirds; the median over the last third of the hourly medians must stay
    within 1.25 times that over the first third, and the same for the hourly 99th percentiles
    within 1.5 times. The hours differ in what is played (the last building's fight is heavier
    than the quiet game after it), so the check is for a drift, not for equal hours."""
    whole = by_hour[1:int(hours)]
    if len(whole) < 3:
        return None, ""  # too short to see a drift: the hours are printed only
    third = max(1, len(whole) // 3)
    first, last = whole[:third], whole[-third:]
    figures = {"hours": [2, 1 + third, 2 + len(whole) - third, 1 + len(whole)]}
    bad = []
    for key, factor in (("p50", 1.25), ("p99", 1.5)):
        a = statistics.median(h[key] for h in first)
        b = statistics.median(h[key] for h in last)
        figures[key] = [a, b]
        if b > factor * a:
            bad.append(f"{key} over hours {figures['hours'][2]}-{figures['hours'][3]} "
                       f"{b:.3f} ms > {factor} x {a:.3f} ms over hours "
                       f"{figures['hours'][0]}-{figures['hours'][1]}")
    return figures, "; ".join(bad)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--hours", type=float, default=24.0, help="hours of game time (default 24)")
    ap.add_argument("--seed", type=int, default=5)
    ap.add_argument("--player", default="steady")
    ap.add_argument("--sample", type=float, default=0.05,
                    help="seconds of wall-clock time between memory samples")
    ap.add_argument("--out", default=None, help="folder for the save, the report and the log")
    ap.add_argument("--exe", default=os.path.join(ROOT, "build/release/floorfall"))
    ap.add_argument("--json", default=None, help="write the figures to this file")
    args = ap.parse_args()

    minutes = max(1, int(round(args.hours * 60)))
    hours = minutes / 60.0
    out = args.out or tempfile.mkdtemp(prefix="floorfall-soak-")
    save = os.path.join(out, "save")
    os.makedirs(save, exist_ok=True)
    for name in ("prefs.db", "prefs.db-wal", "prefs.db-shm", "analytics.jsonl"):
        try:
            os.remove(os.path.join(save, name))
        except FileNotFoundError:
            pass
    report = os.path.join(out, "soak.json")
    log_path = os.path.join(out, "soak.log")
    err_path = os.path.join(out, "soak.stderr")
    if not os.access(args.exe, os.X_OK):
        print(f"soak: no game at {args.exe} (build it: cmake --build --preset release)")
        return 2
    cmd = ["stdbuf", "-oL", args.exe, "--headless", "--autoplay", "--player", args.player,
           "--seed", str(args.seed), "--minutes", str(minutes), "--save-dir", save,
           "--report", report]
    # The trace prints the game clock with every touch: the memory samples are placed by it.
    env = dict(os.environ, FLOORFALL_AUTOPLAY_TRACE="1")
    print("soak:", " ".join(cmd[2:]), flush=True)
    started = time.monotonic()
    with open(log_path, "wb") as log, open(err_path, "wb") as err:
        proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=err, env=env)
        reader = Output(proc.stdout, log)
        raw = []  # (wall time, the latest game clock printed, when it was printed, KB)
        next_report = started + 60
        while proc.poll() is None:
            kb = resident_kb(proc.pid)
            if kb is not None:
                raw.append((time.monotonic(), reader.clock, reader.clock_at, kb))
            now = time.monotonic()
            if now >= next_report:
                next_report += 60
                print(f"soak: {now - started:6.0f} s wall, game {reader.clock / 3600:5.2f} h, "
                      f"resident {kb} KB", flush=True)
            time.sleep(args.sample)
        reader.join()
    ended = time.monotonic()
    wall = ended - started
    code = proc.returncode
    # What the process does after its frame loop (the report built and written) is not play.
    over = reader.over_at or ended
    samples = place_samples([x for x in raw if x[0] < over], reader, over, minutes * 60.0)

    with open(err_path, encoding="utf-8", errors="replace") as f:
        stderr_lines = [line.rstrip() for line in f]
    errors = [line for line in stderr_lines if line.startswith("[error]")]
    warnings = [line for line in stderr_lines if line.startswith("[warning]")]
    try:
        with open(report, encoding="utf-8") as f:
            r = json.load(f)
    except (OSError, ValueError) as e:
        r = None
        print(f"soak: no report: {e}")

    failures = []
    after = [(t, kb) for t, kb in samples if t >= 3600]
    figures = {"hours": hours, "seed": args.seed, "player": args.player, "wallSeconds": wall,
               "exit": code, "samples": len(samples), "errors": len(errors),
               "warnings": len(warnings)}
    if samples:
        figures["firstKB"] = samples[0][1]
        figures["lastKB"] = samples[-1][1]
        figures["maxKB"] = max(kb for _, kb in samples)
    figures["rssByHour"] = hour_summary(samples, hours)
    by_minute = {}
    for t, kb in samples:
        by_minute.setdefault(int(t // 60), kb)
    figures["rssByMinute"] = sorted(by_minute.items())  # the first sample of each minute
    if after:
        base = after[0][1]
        growth = max(kb for _, kb in after) - base
        figures.update(atHourKB=base, highestAfterKB=max(kb for _, kb in after),
                       growthKB=growth, endGrowthKB=after[-1][1] - base)
        # Once the last building is down the game only idles over it: the growth from then on
        # is what a leak would show, without the last building's fight in it.
        downs = [b["time"] for b in (r or {}).get("buildings", []) if b["level"] >= 4]
        settled = [kb for t, kb in samples if downs and t >= downs[0] + 600]
        if settled:
            figures.update(settledFrom=downs[0] + 600, settledKB=settled[0],
                           settledGrowthKB=max(settled) - settled[0])
        # The autoplayer's report sets aside (and writes once) the room of all its samples and
        # purchases when the run starts, so the measuring itself adds nothing after the first hour.
        if growth >= GROWTH_LIMIT_KB:
            failures.append(f"memory: grew {growth} KB after the first hour "
                            f"(from {base} KB; limit {GROWTH_LIMIT_KB} KB)")
    elif hours > 1:
        failures.append("memory: no sample after the first hour of game time")
    if code != 0:
        failures.append(f"errors: the game exited with status {code}")
    if errors:
        failures.append(f"errors: {len(errors)} error lines logged, the first: {errors[0]}")
    if r:
        by_hour = r.get("frameMsByHour", [])
        figures["frameMsByHour"] = by_hour
        figures["frameMs"] = r.get("frameMs")
        figures["end"] = r.get("end")
        figures["floors"] = len(r.get("floors", []))
        figures["buildings"] = [{"level": b["level"], "time": b["time"]}
                                for b in r.get("buildings", [])]
        drift, bad = frame_check(by_hour, hours)
        figures["frameDrift"] = drift
        if bad:
            failures.append(f"frames: {bad}")
    else:
        failures.append("frames: the report was not written")

    print(f"soak: {hours:g} h of game time in {wall:.0f} s of wall-clock time "
          f"({hours * 3600 / wall:.0f} x real time), exit status {code}")
    if r:
        e = r["end"]
        print(f"soak: the game ended on level {e['level']} with {figures['floors']} floors down; "
              f"buildings down at " + ", ".join(f"{b['time'] / 60:.1f} min"
                                                for b in figures["buildings"]))
    print(f"soak: {len(samples)} memory samples; first {figures.get('firstKB')} KB, "
          f"highest {figures.get('maxKB')} KB, last {figures.get('lastKB')} KB")
    for h in figures["rssByHour"]:
        print(f"soak:   hour {h['hour']:2d}: resident {h['minKB']}..{h['maxKB']} KB, "
              f"last {h['lastKB']} KB")
    if after:
        print(f"soak: after the first hour: from {figures['atHourKB']} KB, highest "
              f"{figures['highestAfterKB']} KB: growth {figures['growthKB']} KB "
              f"(at the end {figures['endGrowthKB']:+d} KB)")
    if "settledKB" in figures:
        print(f"soak: from 10 min after the last building fell "
              f"({figures['settledFrom'] / 3600:.2f} h): from {figures['settledKB']} KB, growth "
              f"{figures['settledGrowthKB']} KB")
    for i, h in enumerate(figures.get("frameMsByHour", []), start=1):
        print(f"soak:   hour {i:2d}: frame ms p50 {h['p50']:.3f} p90 {h['p90']:.3f} "
              f"p99 {h['p99']:.3f} max {h['max']:.2f} ({h['frames']} frames)")
    drift = figures.get("frameDrift")
    if drift:
        h = drift["hours"]
        print(f"soak: frame ms over hours {h[0]}-{h[1]} and {h[2]}-{h[3]}: median of the "
              f"hourly p50 {drift['p50'][0]:.3f} and {drift['p50'][1]:.3f}, of the hourly p99 "
              f"{drift['p99'][0]:.3f} and {drift['p99'][1]:.3f}")
    print(f"soak: {len(errors)} error lines, {len(warnings)} warnings logged")
    figures["failures"] = failures
    if args.json:
        with open(args.json, "w", encoding="utf-8") as f:
            json.dump(figures, f, indent=1)
            f.write("\n")
    for failure in failures:
        print(f"soak: FAIL {failure}")
    if not failures:
        print("soak: PASS")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
