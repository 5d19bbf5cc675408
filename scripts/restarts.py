#!/usr/bin/env python3
"""Restarts: one playthrough broken by quits and kills, against unbroken ones. Not part of CI.

    python3 scripts/restarts.py [--restarts 50] [--seed 1] [--noise-seeds 4] [--out DIR]
                                [--exe build/release/floorfall] [--json FILE]

The steady autoplayer plays from a fresh save in a folder of its own, headless. The game is
stopped at 50 moments drawn at random (seeded) over the playthrough, half of them by SIGTERM
(the quit a phone gives: the game saves and exits) and half by SIGKILL (nothing is saved past the
last autosave, every 30 s of frames), and started again on the same save. Every piece gets its
own seed (seed + piece), so the pieces do not replay each other's frames: what is compared is
progress, not frames.

Time is the autoplayer's own clock (seconds of play, printed with every touch by its trace):
a piece lasts until its clock passes the piece's share, then it is stopped (a kill first
freezes the game with SIGSTOP, reads what it had printed, then kills it). The broken run's time
is the sum of its pieces' clocks. The restarts are quick (the whole broken run takes well under
the 2 minutes of wall-clock absence that the offline income needs), so no offline income is
paid; the script counts the offline windows the player saw to show it.

Every run goes from a fresh save to the fall of level 4's building (the game's natural end:
after it an unbroken run only idles over the fallen building, so the end is where progress can be
told apart). The runs:
  reference  unbroken, with --seed;
  noise      unbroken, with the next --noise-seeds seeds: how far the floors' times move with
             the seed alone;
  clean      the restarts at the same moments, every one a SIGTERM: what a restart costs by
             itself (the zombies on the road are not saved; the player's rhythm starts again);
  mixed      half SIGTERM, half SIGKILL, shuffled.

Compared: the play time at which each floor fell (the last time it fell, for a floor that fell
again after a kill took its fall back), and the end states read from the saves (level, floors
fallen, coins, diamonds, the zombie, upgrade and unlock levels, the play time counted by the
game). The check: every floor of the mixed run falls no later than in the clean run by more than
30 s for every kill before it, plus the seed's own spread for that floor; every clean quit exits
with 143, nothing is logged at error level, the saved level never goes back, and both broken
runs end on level 4 with every floor down. Also printed: what each stop took back of the game's
saved play-time count, and each run's lag against the reference.
Exits 1 with a line saying which check failed.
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
CLOCK = re.compile(r"^\s*([0-9]+\.[0-9]) s  (.*)$")
FELL = re.compile(r"level ([0-9]+)  floor ([0-9]+) fell")
STOPPED = re.compile(r"stopped by signal ([0-9]+) after ([0-9]+) frames")
AUTOSAVE = 30.0
FLOORS = {1: 4, 2: 6, 3: 8, 4: 10}
ALL_FLOORS = sum(FLOORS.values())


def read_save(folder):
    """The progress kept in the save: what a player would find on the next start."""
    db = sqlite3.connect(f"file:{os.path.join(folder, 'prefs.db')}?mode=ro", uri=True)
    rows = dict(db.execute("SELECT key, value FROM prefs").fetchall())
    db.close()

    def ints(prefix):
        return {k[len(prefix):]: int(v) for k, v in rows.items() if k.startswith(prefix)}

    dead = [k for k, v in rows.items() if k.startswith("LayerAlive_Building_") and int(v) == 0]
    return {
        "level": int(rows.get("GameLevel", 1)),
        "floorsDown": len(dead),
        "coins": float(rows.get("GameCoin", "0")),
        "diamonds": int(rows.get("GameDiamond", 0)) + int(rows.get("DiamondKey", 0)),
        "playTime": float(rows.get("GameTimeKey", "0")),
        "upgrades": sum(ints("upgrade_Item").values()),
        "zombieLevels": sum(ints("CorpseData_Item").values()),
        "unlocked": sum(ints("SpecialUnlock_Id").values()),
    }


class Piece:
    def __init__(self):
        self.clock = 0.0  # the player's clock when the piece stopped
        self.frames = None
        self.falls = []  # (level, floor, clock)
        self.offline = 0
        self.errors = []
        self.code = None
        self.ended = False  # the building of level 4 fell in this piece


def run_piece(exe, save, seed, stop_at, how, env):
    """Plays until the player's clock passes `stop_at` or the building of level 4 falls, then
    stops the game by `how`: "term" (SIGTERM) or "kill" (SIGSTOP, read what was printed,
    SIGKILL). The end of the game is always a clean quit."""
    cmd = ["stdbuf", "-oL", exe, "--headless", "--autoplay", "--seed", str(seed), "--minutes",
           "100000", "--save-dir", save]
    err_path = os.path.join(save, "stderr.txt")
    piece = Piece()
    with open(err_path, "wb") as err:
        p = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=err, env=env)
        stopped = False

        def take(line):
            m = CLOCK.match(line)
            if m:
                piece.clock = float(m.group(1))
                rest = m.group(2)
                f = FELL.search(rest)
                if f:
                    piece.falls.append((int(f.group(1)), int(f.group(2)), piece.clock))
                    if int(f.group(1)) == 4 and int(f.group(2)) == FLOORS[4]:
                        piece.ended = True
                if "[OfflineWindow]" in rest:
                    piece.offline = 1  # the player touched the offline window in this piece
            s = STOPPED.search(line)
            if s:
                piece.frames = int(s.group(2))

        for raw in p.stdout:
            take(raw.decode("utf-8", "replace"))
            if not stopped and (piece.clock >= stop_at or piece.ended):
                stopped = True
                if how == "term" or piece.ended:
                    p.send_signal(signal.SIGTERM)
                else:
                    p.send_signal(signal.SIGSTOP)
                    # What the game printed before it froze is in the pipe: read it all.
                    os.set_blocking(p.stdout.fileno(), False)
                    time.sleep(0.01)
                    rest = p.stdout.read() or b""
                    for line in rest.decode("utf-8", "replace").split("\n"):
                        take(line)
                    p.send_signal(signal.SIGKILL)
                    break
        p.wait()
    piece.code = p.returncode
    with open(err_path, encoding="utf-8", errors="replace") as f:
        piece.errors = [line.rstrip() for line in f if line.startswith("[error]")]
    return piece


def play(exe, save, seed, cuts, kinds, env, label):
    """A playthrough from a fresh save to the fall of level 4's building, stopped at the
    cumulative play times `cuts` by `kinds` ("term"/"kill"). Returns the floors' fall times
    (cumulative play time), the pieces and the save at the end."""
    shutil.rmtree(save, ignore_errors=True)
    os.makedirs(save)
    ends = list(cuts) + [float("inf")]
    done, falls, pieces = 0.0, {}, []
    started = time.monotonic()
    for i, end in enumerate(ends):
        how = kinds[i] if i < len(kinds) else "term"
        piece = run_piece(exe, save, seed + i, end - done, how, env)
        for level, floor, clock in piece.falls:
            falls[(level, floor)] = done + clock  # a fall taken back by a kill falls again
        state = read_save(save)
        if piece.ended:
            how = "end"  # stopped cleanly at the end, whatever was planned
        pieces.append({"how": how, "start": done, "clock": piece.clock, "frames": piece.frames,
                       "exit": piece.code, "errors": piece.errors, "offline": piece.offline,
                       "save": state})
        done += piece.clock
        if piece.ended:
            break
    wall = time.monotonic() - started
    print(f"restarts: {label}: {len(ends)} pieces, {done / 60:.1f} min of play in {wall:.0f} s "
          f"of wall-clock time", flush=True)
    return {"falls": falls, "pieces": pieces, "total": done, "wall": wall,
            "end": read_save(save), "ended": bool(pieces and pieces[-1]["how"] == "end")}


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--restarts", type=int, default=50)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--noise-seeds", type=int, default=4)
    ap.add_argument("--out", default=None)
    ap.add_argument("--exe", default=os.path.join(ROOT, "build/release/floorfall"))
    ap.add_argument("--json", default=None, help="write the figures to this file")
    args = ap.parse_args()
    if not os.access(args.exe, os.X_OK):
        print(f"restarts: no game at {args.exe} (build it: cmake --build --preset release)")
        return 2
    out = args.out or tempfile.mkdtemp(prefix="floorfall-restarts-")
    os.makedirs(out, exist_ok=True)
    env = dict(os.environ, FLOORFALL_AUTOPLAY_TRACE="1")

    runs = {"reference": play(args.exe, os.path.join(out, "reference"), args.seed, [], [], env,
                              "reference")}
    if len(runs["reference"]["falls"]) < ALL_FLOORS:
        print(f"restarts: FAIL reference: only {len(runs['reference']['falls'])} floors fell")
        return 1
    last_fall = max(runs["reference"]["falls"].values())
    rnd = random.Random(args.seed)
    cuts = sorted(rnd.uniform(20.0, last_fall) for _ in range(args.restarts))
    kinds = ["term"] * (args.restarts // 2) + ["kill"] * (args.restarts - args.restarts // 2)
    rnd.shuffle(kinds)
    for k in range(1, args.noise_seeds + 1):
        runs[f"seed {args.seed + k}"] = play(args.exe, os.path.join(out, f"seed{k}"),
                                             args.seed + k, [], [], env, f"seed {args.seed + k}")
    runs["clean"] = play(args.exe, os.path.join(out, "clean"), args.seed, cuts,
                         ["term"] * len(cuts), env, "clean")
    runs["mixed"] = play(args.exe, os.path.join(out, "mixed"), args.seed, cuts, kinds, env,
                         "mixed")

    ref = runs["reference"]["falls"]
    floors = sorted(ref)
    noise_runs = [runs[k] for k in runs if k.startswith("seed ")]
    failures = []
    table = []
    kills_before = 0
    for key in floors:
        t_ref = ref[key]
        spread = max([abs(r["falls"].get(key, float("inf")) - t_ref) for r in noise_runs] or [0])
        t_clean = runs["clean"]["falls"].get(key)
        t_mixed = runs["mixed"]["falls"].get(key)
        kills = sum(1 for c, how in zip(cuts, kinds) if how == "kill" and t_mixed is not None
                    and c < t_mixed)
        kills_before = max(kills_before, kills)
        row = {"level": key[0], "floor": key[1], "reference": t_ref, "seedSpread": spread,
               "clean": t_clean, "mixed": t_mixed, "killsBefore": kills}
        if t_clean is None or t_mixed is None:
            failures.append(f"progress: level {key[0]} floor {key[1]} never fell in the "
                            f"{'clean' if t_clean is None else 'mixed'} run")
        else:
            allowed = AUTOSAVE * kills + spread
            row["allowed"] = allowed
            if t_mixed - t_clean > allowed:
                failures.append(f"progress: level {key[0]} floor {key[1]} fell "
                                f"{t_mixed - t_clean:.0f} s later than in the clean run after "
                                f"{kills} kills (allowed {allowed:.0f} s)")
        table.append(row)

    for name in ("clean", "mixed"):
        end = runs[name]["end"]
        if not runs[name]["ended"] or end["level"] != 4 or end["floorsDown"] != ALL_FLOORS:
            failures.append(f"end: the {name} run ended on level {end['level']} with "
                            f"{end['floorsDown']} floors down")
        for i, piece in enumerate(runs[name]["pieces"]):
            if piece["how"] in ("term", "end") and piece["exit"] != 128 + signal.SIGTERM:
                failures.append(f"quit: piece {i} of the {name} run exited {piece['exit']}")
            if piece["errors"]:
                failures.append(f"errors: piece {i} of the {name} run logged "
                                f"{piece['errors'][0]}")
            if i and piece["save"]["level"] < runs[name]["pieces"][i - 1]["save"]["level"]:
                failures.append(f"save: the level went back after piece {i} of the {name} run")

    # What each kill took back, in the game's own count of play time: the piece's clock less
    # what the saved count rose by. That count runs behind the clock even when nothing is lost
    # (it drops a frame a second and stops while a dialog freezes the game), by a share of the
    # piece measured on the clean quits of both broken runs; a kill's loss is what remains.
    rise = {"term": [], "kill": []}
    for name in ("clean", "mixed"):
        pieces = runs[name]["pieces"]
        for i, piece in enumerate(pieces):
            if piece["how"] == "end":
                continue
            before = pieces[i - 1]["save"]["playTime"] if i else 0.0
            rise[piece["how"]].append((piece["clock"], piece["save"]["playTime"] - before))
    behind = sum(c - r for c, r in rise["term"]) / max(sum(c for c, _ in rise["term"]), 1e-9)
    lost = {how: [c - r - behind * c for c, r in xs] for how, xs in rise.items()}

    # Print.
    print()
    print("restarts: level floor   reference  seed spread      clean      mixed  kills  "
          "mixed-clean  allowed")
    for row in table:
        def m(v):
            return f"{v / 60:8.2f} m" if v is not None else "     never"
        diff = (row["mixed"] - row["clean"]) if row["mixed"] and row["clean"] else None
        print(f"restarts:   {row['level']}   {row['floor']:3d}  {m(row['reference'])}  "
              f"{row['seedSpread']:9.0f} s  {m(row['clean'])}  {m(row['mixed'])}  "
              f"{row['killsBefore']:5d}  {diff if diff is not None else float('nan'):9.0f} s  "
              f"{row.get('allowed', float('nan')):6.0f} s")
    print()
    print("restarts: end states, saved at the fall of level 4's building:")
    keys = ["total", "level", "floorsDown", "coins", "diamonds", "zombieLevels", "upgrades",
            "unlocked", "playTime"]
    print("restarts:   " + "".join(f"{k:>14}" for k in ["run"] + keys))
    for name, run in runs.items():
        e = dict(run["end"], total=run["total"])
        print("restarts:   " + f"{name:>14}" + "".join(
            f"{e[k]:14.4g}" if isinstance(e[k], float) else f"{e[k]:14d}" for k in keys))
    print(f"restarts: the saved play-time count runs {100 * behind:.1f} % behind the clock "
          f"over the clean quits")
    for how in ("term", "kill"):
        xs = lost[how]
        if xs:
            print(f"restarts: {how}: {len(xs)} pieces; play time taken back per piece beyond "
                  f"that: mean {sum(xs) / len(xs):.1f} s, least {min(xs):.1f} s, "
                  f"most {max(xs):.1f} s")
    kills = sum(1 for p in runs["mixed"]["pieces"] if p["how"] == "kill")
    if kills:
        extra = runs["mixed"]["total"] - runs["clean"]["total"]
        print(f"restarts: the mixed run took {extra:+.0f} s more play than the clean one: "
              f"{extra / kills:.1f} s for each of its {kills} kills (at most {AUTOSAVE:.0f} s "
              f"each, {AUTOSAVE / 2:.0f} s on average for kills at random moments)")
    offline = sum(p["offline"] for r in runs.values() for p in r["pieces"])
    print(f"restarts: pieces with an offline window: {offline}; broken runs' wall-clock time "
          f"{runs['clean']['wall']:.0f} s and {runs['mixed']['wall']:.0f} s")
    for name in ("clean", "mixed"):
        lag = runs[name]["falls"].get(floors[-1], float("nan")) - ref[floors[-1]]
        print(f"restarts: the {name} run's last floor fell {lag:+.0f} s from the reference's")

    figures = {"seed": args.seed, "restarts": args.restarts, "cuts": cuts,
               "kinds": kinds, "floors": table, "lost": lost, "countBehind": behind,
               "offline": offline,
               "runs": {k: {"end": v["end"], "total": v["total"], "wall": v["wall"],
                            "pieces": v["pieces"]} for k, v in runs.items()},
               "failures": failures}
    if args.json:
        with open(args.json, "w", encoding="utf-8") as f:
            json.dump(figures, f, indent=1)
            f.write("\n")
    for failure in failures:
        print(f"restarts: FAIL {failure}")
    if not failures:
        print("restarts: PASS")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
