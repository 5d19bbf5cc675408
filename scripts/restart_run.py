#!/usr/bin/env python3
"""One playthrough broken by 50 restarts, against an unbroken one. Not part of CI.

    python3 scripts/restart_run.py [--restarts 50] [--seed 3] [--out DIR]

The steady autoplayer plays from a fresh save to the fallen building of level 4, but the game is
stopped at random moments: about half the time a clean quit (the end of the piece's minutes, or
a SIGTERM, after which the game saves as a phone app does), otherwise a kill (SIGKILL: nothing
is saved past the last 30 s autosave). Each restart carries the save over. The play time of the
pieces is added up (for a stopped piece, up to the last touch the player printed) and compared
with an unbroken run of the same seed: the broken run may take longer by what the kills lost, at
most 30 s of play each, plus what each restart costs a player (the stock refilled, dialogs
reopened). The save is checked after every piece: the level never goes back, the coins stay
finite.
"""
import argparse
import json
import os
import random
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CLOCK = re.compile(r"^\s*([0-9]+\.[0-9]) s  ")
LAST_DOWN = re.compile(r"level 4  floor 10 fell")


def read_save(folder):
    db = sqlite3.connect(f"file:{os.path.join(folder, 'prefs.db')}?mode=ro", uri=True)
    rows = dict(db.execute("SELECT key, value FROM prefs").fetchall())
    db.close()
    level = int(rows.get("GameLevel", 1))
    coins = float(rows.get("GameCoin", "0"))
    return level, coins


def run_piece(exe, save, seed, minutes, kill_after, env, how=signal.SIGKILL):
    # Line-buffered, so that a killed piece has printed every touch it made.
    cmd = ["stdbuf", "-oL", exe, "--headless", "--autoplay", "--until-end", "--seed", str(seed),
           "--minutes", str(minutes), "--save-dir", save]
    p = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env)
    clock, ended, errors = 0.0, False, 0
    started = time.monotonic()
    killed = False
    os.set_blocking(p.stdout.fileno(), False)
    buf = ""
    while True:
        if kill_after is not None and not killed and time.monotonic() - started >= kill_after:
            p.send_signal(how)
            killed = True
        chunk = p.stdout.read()
        if chunk:
            buf += chunk.decode("utf-8", "replace")
            *lines, buf = buf.split("\n")
            for line in lines:
                m = CLOCK.match(line)
                if m:
                    clock = float(m.group(1))
                if LAST_DOWN.search(line):
                    ended = True
                if line.startswith("[error]"):
                    errors += 1
        elif p.poll() is not None:
            break
        else:
            time.sleep(0.005)
    if not killed:
        clock = max(clock, minutes * 60.0) if not ended else clock
    # A terminated run quits as a phone app does (it saves); only SIGKILL loses anything.
    killed = killed and how == signal.SIGKILL
    return clock, ended, killed, p.returncode, errors


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--restarts", type=int, default=50)
    ap.add_argument("--seed", type=int, default=3)
    ap.add_argument("--out", default=None)
    ap.add_argument("--no-kills", action="store_true",
                    help="every stop a clean one (SIGTERM where a kill would be): what the "
                         "restarts alone cost")
    ap.add_argument("--exe", default=os.path.join(ROOT, "build/release/floorfall"))
    args = ap.parse_args()
    out = args.out or tempfile.mkdtemp(prefix="floorfall-restarts-")
    rnd = random.Random(args.seed)
    env = dict(os.environ, FLOORFALL_AUTOPLAY_TRACE="1")

    # The unbroken run.
    whole = os.path.join(out, "unbroken")
    shutil.rmtree(whole, ignore_errors=True)
    os.makedirs(whole)
    report = os.path.join(out, "unbroken.json")
    subprocess.run([args.exe, "--headless", "--autoplay", "--until-end", "--seed", str(args.seed),
                    "--minutes", "600", "--save-dir", whole, "--report", report],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    with open(report, encoding="utf-8") as f:
        r = json.load(f)
    unbroken = r["buildings"][-1]["time"] if r["buildings"] else float("nan")
    print(f"restarts: unbroken run: level 4 down after {unbroken / 60:.1f} min of play")

    save = os.path.join(out, "broken")
    shutil.rmtree(save, ignore_errors=True)
    os.makedirs(save)
    total, kills, cleans, level_before, errors, problems = 0.0, 0, 0, 1, 0, []
    ended = False
    for i in range(args.restarts + 1):
        last = i == args.restarts
        how = signal.SIGKILL
        roll = rnd.random()
        if last:
            minutes, kill_after = 600, None
        elif roll < 0.25:
            minutes, kill_after = rnd.randint(1, 3), None
        elif roll < 0.5:
            # A clean quit at a random moment: the system asks the game to stop.
            minutes, kill_after, how = 600, rnd.uniform(0.08, 0.3), signal.SIGTERM
        else:
            # Headless play runs some ten minutes of game a second: a kill lands within the
            # first few minutes of the piece.
            minutes, kill_after = 600, rnd.uniform(0.08, 0.3)
            if args.no_kills:
                how = signal.SIGTERM
        clock, ended, killed, code, errs = run_piece(args.exe, save, args.seed + i, minutes,
                                                      kill_after, env, how)
        errors += errs
        total += clock
        kills += killed
        cleans += not killed and not last
        if not killed and code not in (0, 128 + signal.SIGTERM):
            problems.append(f"piece {i} exited {code}")
        level, coins = read_save(save)
        if level < level_before:
            problems.append(f"piece {i}: level went back from {level_before} to {level}")
        if coins != coins or coins in (float("inf"), float("-inf")):
            problems.append(f"piece {i}: coins {coins}")
        level_before = level
        print(f"restarts: piece {i:2d} {'kill ' if killed else 'clean'} after {clock:7.1f} s "
              f"of play: total {total / 60:6.1f} min, level {level}, coins {coins:.4g}"
              + ("  (level 4 down)" if ended else ""), flush=True)
        if ended:
            break
    bound = unbroken + 30.0 * kills
    print(f"restarts: {kills} kills and {cleans} clean quits; broken run took {total / 60:.1f} min "
          f"of play, unbroken {unbroken / 60:.1f} min; allowance for the kills' lost autosave "
          f"windows {bound / 60:.1f} min")
    print(f"restarts: {errors} error lines; " + ("; ".join(problems) if problems else "save sound"))
    ok = ended and not problems
    print("restarts: ended at level 4 down" if ended else "restarts: did not reach the end")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
