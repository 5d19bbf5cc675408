#!/usr/bin/env python3
"""Estimate of a steady player's progress through the four buildings.

Reads the shipped tables under resources/refdata and plays an expected-value model of the game
one second at a time: zombies sent from the button, thinned by the defenders, counted into the
current floor; floors damaged every second; income ten times a second; a greedy buyer who always
buys the cheapest thing on offer. Only python3's standard library is needed; the game's tests do
not use this script. Usage: python3 scripts/balance.py [--csv]
"""
import math
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

# ---- Assumptions about the battle that the tables cannot fix (see docs/balance.md) -------------
PLAYER_EFFICIENCY = 0.8   # share of the button's best rate a person keeps up
HIT_RATE = 0.6            # share of bullets that hit their zombie
STANDING_PLACES = 8       # wall places that soak up zombies early in a level (never shot)
WINDOWS_PER_FLOOR = 3
ROOF_DEFENDERS = 3
SPECIAL_SURVIVAL = 0.85   # special zombies are 2.5x tougher or faster: most get through
DROP_TIME = 5.0           # seconds the building sinks after a floor, no zombies sent
LEVEL_CHANGE_TIME = 5.2 + 1.0 + 1.1  # fall, slide, main screen back
TIP_INTERVAL = 90.0


def read_table(name):
    path = os.path.join(ROOT, "resources", "refdata", name + ".txt")
    lines = [l for l in open(path, encoding="utf-8").read().split("\n") if l]
    fields = [f.strip() for f in lines[1].split("\t")]
    rows = []
    for line in lines[2:]:
        if not line.strip():
            continue
        cells = [c.strip() for c in line.split("\t")]
        cells += [""] * (len(fields) - len(cells))
        rows.append(dict(zip(fields, cells)))
    return rows


def num(x):
    return float(x) if x not in ("", None) else 0.0


class Upgrade:
    def __init__(self, row):
        self.index = int(row["Index"])
        self.item = row["UpgradeItem"]
        self.max = int(row["MaxLevel"])
        self.base = num(row["BaseCost"])
        self.add = num(row["CostAdd"])
        self.gain = num(row["GainPerLevel"])
        self.epic = row["UpgradeType"].lower() == "epic"
        self.title = row["Tittle"]
        self.level = 0

    def cost(self, F):
        if self.epic:
            return self.base + self.add * self.level
        return self.add ** self.level * self.base * F


class Corpse:
    def __init__(self, row):
        self.id = int(row["Id"])
        self.type = row["CorpseType"]
        self.unlock_level = int(row["UnlockLevel"])
        self.max = int(row["MaxLevel"])
        self.base = num(row["BaseCost"])
        self.unlock = num(row["UnlockCost"])
        self.add = num(row["CostAdd"])
        self.gain = num(row["GainPerLevel"])
        self.title = row["Tittle"]
        self.level = 1
        self.unlocked = self.type == "Common"

    def cost(self, F):
        return self.base * self.add ** self.level * F

    def weight(self):
        return min(1.0, (self.level + 2) / 15.0)

    def special(self):
        return self.gain * self.level


def send_rate(capacity, grow_speed):
    """Zombies per second of a player who holds the button until the stock is empty and waits
    for it to refill: the button's own timing rules, simulated at 60 frames a second."""
    dt = 1 / 60.0
    stock, timer, cool, cooling, held, sent, t = capacity, 0.0, 0.0, False, True, 0, 0.0
    while t < 600:
        t += dt
        if held:
            timer += dt
            if timer > 1 / 3.0:
                timer = 0
                if stock > 0:
                    stock -= 1; sent += 1; cooling = True; cool = 0
            if stock <= 0:
                held = False  # the release sends nothing: the stock is empty
        else:
            timer += dt * (1 + grow_speed)
            if cooling:
                cool += dt
                if cool > 1.0:
                    cool = 0; cooling = False
            elif stock < capacity and timer > 0.25:
                timer = 0; stock += 1
            if stock >= capacity:
                held = True; timer = 0
    return sent / t


class Game:
    def __init__(self):
        self.floors = read_table("building")
        self.tasks = read_table("task")
        self.tips = read_table("information")
        self.diamonds = 0
        self.epics = [Upgrade(r) for r in read_table("upgradedata")
                      if r["UpgradeType"].lower() == "epic"]
        self.purchase_log = []
        self.floor_log = []
        self.floor_stats = []
        self.final_levels = []
        self.level_log = []
        self.worst_ratio = (0, "")
        self._rate_cache = {}

    def rate(self, capacity, grow_speed):
        key = (capacity, round(grow_speed, 3))
        if key not in self._rate_cache:
            self._rate_cache[key] = send_rate(capacity, grow_speed)
        return self._rate_cache[key]

    def gain(self, commons, item):
        return sum(u.gain * u.level for u in commons + self.epics if u.item == item)

    def play_level(self, L, clock, lives=None, stop_after=None):
        F = 10.0 ** (L - 1)
        commons = [Upgrade(r) for r in read_table("upgradedata")
                   if r["UpgradeType"].lower() != "epic"]
        corpses = [Corpse(r) for r in read_table("corpse")]
        floors = sorted([r for r in self.floors if int(r["Level"]) == L], key=lambda r: int(r["Layer"]))
        n_floors = len(floors)
        life = list(lives) if lives else [num(r["MaxLife"]) for r in floors]
        full = list(life)
        max_life = sum(life)
        count = [0.0] * n_floors
        cur = 0
        coins = 0.0
        t = 0.0
        drop = 0.0
        standing = STANDING_PLACES
        boosts = {"DoubleGet": 0.0, "DoubleSpeed": 0.0}
        produced = 0.0
        research = 0
        tip_timer = 0.0
        level_tasks = [dict(r, progress=0.0, state="NotStart") for r in self.tasks if int(r["Level"]) == L]
        for task in level_tasks:
            if task["TaskAddWay"] == "AnyTime":
                task["state"] = "Start"
        floor_start = clock
        first_matters = {}

        def income():
            n = sum(count)
            rb = 1 + (0.02 + self.gain(commons, "RunBonus")) * running
            dg = 2 if boosts["DoubleGet"] > 0 else 1
            return n * 0.1 * F * (1 + self.gain(commons, "Revenue")) * rb * dg

        def show_tasks():
            shown = [x for x in level_tasks if x["state"] != "GetReward"][:3]
            for x in shown:
                if x["state"] == "NotStart":
                    x["state"] = "Start"
            return shown

        def progress(target, value, absolute=False):
            for x in level_tasks:
                if x["state"] == "Start" and x["TaskTarget"] == target:
                    x["progress"] = value if absolute else x["progress"] + value
                    if x["progress"] >= num(x["TargetCount"]):
                        x["state"] = "Complete"

        def reward(kind, amount, inc):
            nonlocal coins
            if kind == "AddCoin":
                coins += amount * inc
            elif kind == "Diamond":
                self.diamonds += amount
            elif kind in boosts:
                boosts[kind] += amount

        running = 0.0
        while cur < n_floors:
            t += 1.0
            clock += 1.0
            inc = income()
            cap = 8 + int(self.gain(commons, "GrowCapacity"))
            gs = self.gain(commons, "GrowSpeed")
            R = 0.0 if drop > 0 else self.rate(cap, gs) * PLAYER_EFFICIENCY
            running = R * 10.0  # zombies on the road (2 s climb + about 8 s run)
            produced += R
            progress("ProduceZombies", R)

            # Defenders: armed windows, their power on this floor, and the zombies' life.
            damage_share = 1 - sum(max(0.0, x) for x in life) / max_life
            p = damage_share * 1.2
            prog = p * n_floors * 0.3 + cur * 1.65
            power = 0.75 * (prog + 1) * 5 / (L + 4)
            windows = WINDOWS_PER_FLOOR * n_floors
            armed = min(windows, int(p * windows) + L + 4) * 0.6  # some windows have fallen
            mg = 0.3 * max(0, min(cur, n_floors - 1)) * 0.5  # machine gunners on upper floors
            zlife = 3 * (1 + self.gain(commons, "ZombieLife"))
            hits = math.ceil(zlife / power - 1e-9)
            kills = armed * HIT_RATE / hits + mg * HIT_RATE * 5 * 0.225 * (prog + 1) * 5 / (L + 4) / zlife
            if cur > 0:
                kills += 0.15  # the mortar's shell every 10 s
            top = life[-1] / full[-1]
            if top < 1:
                kills += ROOF_DEFENDERS * min(1, max(0, 2 - 2 * top)) * HIT_RATE * 2 / hits
            # Specials on the road: decoys and shields thin the fire.
            unlocked = [c for c in corpses if c.unlocked and c.type != "Common" and L >= c.unlock_level]
            support = sum(0.05 * c.weight() for c in unlocked if c.type in ("Shield", "Laugh", "Mage"))
            kills *= max(0.5, 1 - support)
            special_share = (0.25 * sum(c.weight() for c in unlocked) / len(unlocked)) if unlocked else 0
            to_entrance = R
            if standing > 0 and R > 0:
                soaked = min(standing, R * 0.4)
                standing -= soaked
                to_entrance -= soaked
            common_in = to_entrance * (1 - special_share)
            special_in = to_entrance * special_share
            arrive = common_in * common_in / (kills + common_in) if common_in > 0 else 0.0
            arrive += special_in * SPECIAL_SURVIVAL
            deaths_coin = 0.0
            boom = 0.0
            for c in unlocked:
                share = 0.25 * c.weight() / len(unlocked) * to_entrance
                if c.type == "Coin":
                    deaths_coin += share * (1 - common_in / (kills + common_in) if common_in > 0 else 0)
                    coins += deaths_coin * F * 1000 * (c.special() + 1)
                if c.type == "Boom":
                    boom += share * SPECIAL_SURVIVAL * (c.special() + 1) * 300
            count[cur] += arrive
            extra = int(self.gain(commons, "AdditionalZombie"))
            if extra >= 1:
                for f in range(cur + 1):
                    count[f] += extra / 60.0
            m = 2 if boosts["DoubleSpeed"] > 0 else 1
            life[cur] -= (1 + self.gain(commons, "AttackPower")) * count[cur] * m + boom
            coins += inc
            for k in boosts:
                boosts[k] = max(0.0, boosts[k] - 1)
            drop = max(0.0, drop - 1)

            # Tips: the player taps each tip as it comes; expected value of one draw.
            tip_timer += 1
            if tip_timer > TIP_INTERVAL:
                tip_timer = 0
                rewards = [x for x in self.tips if x["RewardType"] not in ("", "None")]
                for x in self.tips:
                    chance = 0.8 / len(self.tips) + (0.2 / len(rewards) if x in rewards else 0)
                    if x["RewardType"] not in ("", "None"):
                        reward(x["RewardType"], chance * num(x["RewardCount"]), inc)

            if life[cur] <= 0:
                life[cur] = 0
                self.floor_stats.append(dict(L=L, floor=cur + 1, R=R, kills=kills, arrive=arrive,
                                             zlife=zlife, power=power, inside=count[cur],
                                             attack=self.gain(commons, "AttackPower"),
                                             income=inc / F, total=sum(count)))
                self.floor_log.append((L, cur + 1, clock - floor_start, clock))
                floor_start = clock
                if stop_after is not None and cur == stop_after:
                    return clock
                cur += 1
                if cur < n_floors:
                    progress("UnlockFloor", cur + 1, absolute=True)
                    drop = DROP_TIME

            # Collect finished tasks (the three on show).
            for x in show_tasks():
                if x["state"] == "Complete":
                    x["state"] = "GetReward"
                    reward(x["RewardType"], num(x["Reward"]), inc)

            # Greedy buying: the cheapest thing on offer, as long as it can be paid.
            while True:
                offers = []
                for u in commons:
                    if u.level < u.max:
                        offers.append((u.cost(F), "upgrade", u))
                for c in corpses:
                    if c.type == "Common":
                        continue
                    pred = next((d for d in corpses if d.id + 1 == c.id), None)
                    if not c.unlocked and (pred is None or pred.unlocked) and L >= c.unlock_level:
                        offers.append((c.unlock * F, "unlock", c))
                    elif c.unlocked and c.level < c.max and L >= c.unlock_level:
                        offers.append((c.cost(F), "level", c))
                if not offers:
                    break
                price, kind, what = min(offers, key=lambda o: o[0])
                key = (kind, what.title, getattr(what, "level", 0), what.unlocked if kind != "upgrade" else 0)
                if key not in first_matters:
                    first_matters[key] = max(inc, 1e-9)
                if coins < price:
                    break
                coins -= price
                ratio = price / first_matters[key] if t > 60 else 0
                if ratio > self.worst_ratio[0]:
                    self.worst_ratio = (ratio, f"L{L} t={t:.0f}s {kind} {what.title} lvl{what.level}")
                self.purchase_log.append((L, t, kind, what.title, price, ratio))
                if kind == "upgrade":
                    what.level += 1
                    research += 1
                    progress("ResearchTimes", 1)
                elif kind == "unlock":
                    what.unlocked = True
                else:
                    what.level += 1
            while True:
                offers = [(u.cost(F), u) for u in self.epics if u.level < u.max]
                if not offers:
                    break
                price, u = min(offers, key=lambda o: o[0])
                if self.diamonds < price:
                    break
                self.diamonds -= int(price)
                u.level += 1
                research += 1
                progress("ResearchTimes", 1)
        self.level_log.append((L, t, n_floors, research, self.diamonds))
        self.final_levels.append((L, {u.title: u.level for u in commons}))
        return clock + LEVEL_CHANGE_TIME


# Floor times (minutes) to start tuning from: --calibrate finds, floor by floor, the life that
# gives each one. The shipped lives were then smoothed by hand so that they rise floor by floor
# and level by level, which moves the times by a few tenths of a minute.
TARGET_MINUTES = {
    1: [2.4, 2.7, 3.0, 3.3],
    2: [2.6, 2.9, 3.2, 3.5, 3.8, 4.1],
    3: [3.2, 3.5, 3.8, 4.1, 4.4, 4.7, 5.0, 5.2],
    4: [3.4, 3.7, 4.0, 4.3, 4.6, 4.8, 5.0, 5.2, 5.3, 5.4],
}


def calibrate():
    import copy
    game = Game()
    clock = 0.0
    for L, targets in TARGET_MINUTES.items():
        known = []
        for f, minutes in enumerate(targets):
            lo, hi = math.log(500.0), math.log(5e7)
            for _ in range(24):
                mid = (lo + hi) / 2
                trial = copy.deepcopy(game)
                rest = [math.exp(mid) * 1.25 ** (k + 1) for k in range(len(targets) - f - 1)]
                trial.play_level(L, clock, known + [math.exp(mid)] + rest, stop_after=f)
                if trial.floor_log[-1][2] / 60 < minutes:
                    lo = mid
                else:
                    hi = mid
            known.append(float(f"{math.exp(lo):.2g}"))
        print(L, [int(x) for x in known])
        clock = game.play_level(L, clock, known)


def summary():
    game = Game()
    clock = 0.0
    for L in range(1, 5):
        clock = game.play_level(L, clock)
    times = [dt / 60 for _, _, dt, _ in game.floor_log]
    buildings = [t / 60 for _, t, _, _, _ in game.level_log]
    return buildings, min(times), max(times), clock / 3600


def sensitivity():
    global PLAYER_EFFICIENCY, HIT_RATE
    base = (PLAYER_EFFICIENCY, HIT_RATE)
    print("efficiency  hit-rate  buildings (min)              floor min..max   total")
    for eff, hit in [(0.8, 0.6), (0.6, 0.6), (1.0, 0.6), (0.8, 0.4), (0.8, 0.8), (0.6, 0.8)]:
        PLAYER_EFFICIENCY, HIT_RATE = eff, hit
        b, lo, hi, total = summary()
        print(f"   {eff:.1f}        {hit:.1f}     " + " ".join(f"{x:5.1f}" for x in b) +
              f"     {lo:4.2f}..{hi:4.2f}     {total:.2f} h")
    PLAYER_EFFICIENCY, HIT_RATE = base


def main():
    if "--sensitivity" in sys.argv:
        sensitivity()
        return
    if "--calibrate" in sys.argv:
        calibrate()
        return
    game = Game()
    clock = 0.0
    for L in range(1, 5):
        clock = game.play_level(L, clock)
    print("floor  level  minutes-for-floor  clock(min)")
    for L, f, dt, at in game.floor_log:
        print(f"  {f:>2}    {L}     {dt / 60:6.2f}            {at / 60:7.1f}")
    print()
    print("building  minutes  floors  purchases(upgrades)  diamonds-left")
    for L, t, n, research, dia in game.level_log:
        print(f"   {L}      {t / 60:6.1f}    {n:>2}        {research:>4}             {dia:5.0f}")
    if "--detail" in sys.argv:
        print("\nat each floor's fall: send rate, defenders' kills/s, arrivals/s, zombie life, bullet power,")
        print("zombies in the floor, attack gain, income / level factor, zombies in the building")
        for s in game.floor_stats:
            print("  L{L} F{floor:<2} R={R:.2f} kills={kills:.2f} in={arrive:.2f} life={zlife:.1f} "
                  "power={power:.2f} floor={inside:.0f} atk=+{attack:.1f} inc/F={income:.0f} "
                  "all={total:.0f}".format(**s))
    if "--detail" in sys.argv:
        print("\nunlocks of special zombies: level, minute into the building, price / income")
        for L, t, kind, title, price, ratio in game.purchase_log:
            if kind == "unlock":
                print(f"  L{L} {t / 60:5.1f} min  {title}  {ratio:.0f} s")
        print("\nlast purchase of each building and the levels of the coin upgrades then")
        for L, levels in game.final_levels:
            print(f"  L{L} " + ", ".join(f"{k} {v}" for k, v in levels.items()))
    print(f"\nall four buildings: {clock / 3600:.2f} h")
    print(f"largest price / income when it first mattered: {game.worst_ratio[0]:.0f} s "
          f"({game.worst_ratio[1]})")
    print("epic levels bought:", {u.title: u.level for u in game.epics})


if __name__ == "__main__":
    main()
