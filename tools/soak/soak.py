#!/usr/bin/env python3
"""Soak tests of the game, run by tools/soak/soak.sh (see there)."""
import argparse
import concurrent.futures
import json
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

sys.dont_write_bytecode = True  # nothing written beside the scripts
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_hand_log  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
STORE = "velmora_save.db"
POLICIES = ["call", "ai", "random"]
ITEMS = ["random", "always", "never"]
# The tables the soak plays: rooms 0 to 5, and the VIP room with each of its three stakes.
TABLES = [(r, None) for r in range(6)] + [(6, k) for k in range(3)]
# Each room admits a player holding at least its entry money and, in rooms 0 to 4, less than its
# upper limit; a purse well inside both, so that a visit lasts.
ENTRY = [100_000, 1_000_000_000, 10_000_000_000, 100_000_000_000, 500_000_000_000, 1_000_000_000_000,
         100_000_000_000_000]
LIMIT = [100_000_000_000, 100_000_000_000, 1_000_000_000_000, 100_000_000_000_000, 1_000_000_000_000_000, None,
         None]
PURSE = [50_000_000_000, 50_000_000_000, 500_000_000_000, 50_000_000_000_000, 500_000_000_000_000,
         500_000_000_000_000, 5_000_000_000_000_000]
SANITIZER_WORDS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:")


def binary(build):
    path = os.path.join(ROOT, "build", build, "src", "app", "velmora")
    if not os.access(path, os.X_OK):
        sys.exit(f"soak: {path} is missing; build it first (cmake --build --preset {build})")
    return path


def set_money(folder, money):
    """Gives the player `money` in the saved game of `folder` (made if needed), as a harness would
    before a visit; the other records are left to the game."""
    os.makedirs(folder, exist_ok=True)
    db = sqlite3.connect(os.path.join(folder, STORE))
    db.execute("PRAGMA journal_mode=WAL")
    db.execute("CREATE TABLE IF NOT EXISTS key_value (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID")
    db.execute("INSERT INTO key_value (key, value) VALUES ('GAME', ?) ON CONFLICT (key) DO UPDATE SET value = excluded.value",
               (json.dumps({"myItem": 10, "gameMoney": str(money)}, separators=(",", ":")),))
    db.commit()
    db.close()


def table_args(room, vip):
    return ["--room", str(room)] + (["--vip", str(vip)] if vip is not None else [])


def room_for(money):
    """A room (and VIP stake) that admits `money`, or None."""
    for room in range(6, -1, -1):
        if money >= ENTRY[room] and (LIMIT[room] is None or money < LIMIT[room]):
            return (room, 0 if room == 6 else None)
    return None


def sanitizer_report(text):
    for line in text.splitlines():
        if any(w in line for w in SANITIZER_WORDS):
            return line.strip()
    return None


def with_cpus(cmd, cpus):
    return (["taskset", "-c", cpus] if cpus else []) + cmd


# --- soak hands ------------------------------------------------------------------------------------

def play_run(build, run, hands, seed, work, cpus):
    room, vip = TABLES[run % len(TABLES)]
    policy = POLICIES[(run // len(TABLES)) % len(POLICIES)]
    items = ITEMS[(run // (len(TABLES) * len(POLICIES))) % len(ITEMS)]
    folder = os.path.join(work, f"{build}_{run}")
    log = folder + ".jsonl"
    set_money(folder, PURSE[room])
    cmd = [binary(build), "--headless", "--data-dir", folder, *table_args(room, vip), "--hands", str(hands),
           "--autoplay", policy, "--items", items, "--seed", str(seed), "--speed", "0", "--log", log]
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=1", UBSAN_OPTIONS="print_stacktrace=1")
    p = subprocess.run(with_cpus(cmd, cpus), capture_output=True, text=True, env=env)
    violations = []
    what = f"{build} room {room}{'' if vip is None else f' stake {vip}'} {policy} items {items} seed {seed}"
    if p.returncode != 0:
        violations.append(f"{what}: exit status {p.returncode}: {p.stderr.strip()[-300:]}")
    if (report := sanitizer_report(p.stderr)):
        violations.append(f"{what}: {report}")
    c = check_hand_log.check(log, os.path.join(folder, STORE))
    violations += [f"{what}: {v}" for v in c.violations]
    if not violations:
        shutil.rmtree(folder, ignore_errors=True)
        os.remove(log)
    return c.hands, violations


def soak_hands(args):
    work = tempfile.mkdtemp(prefix="velmora_soak_hands_")
    total = {}
    bad = []
    start = time.time()
    for build in args.builds:
        goal = args.count
        done = 0
        runs = 0
        # Hands per visit: enough to meet new opponents and leavers, short enough to spread over every
        # room and policy.
        per_run = args.per_run or (400 if build == "release" else 100)
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            while done < goal:
                batch = []
                planned = done
                while planned < goal and len(batch) < args.jobs * 4:
                    batch.append(pool.submit(play_run, build, runs, per_run, args.seed + runs, work, args.cpus))
                    planned += per_run
                    runs += 1
                for f in batch:
                    hands, violations = f.result()
                    if hands == 0 and not violations:
                        violations = ["a visit played no hand"]
                    done += hands
                    bad += violations
                    for v in violations[:5]:
                        print(v, flush=True)
                print(f"soak hands: {build}: {done} hands in {runs} visits, {len(bad)} violations so far", flush=True)
        total[build] = (done, runs)
    seconds = time.time() - start
    for build, (done, runs) in total.items():
        print(f"soak hands: {build}: {done} hands in {runs} visits over {len(TABLES)} tables, {len(POLICIES)} "
              f"policies and {len(ITEMS)} item choices")
    print(f"soak hands: {sum(d for d, _ in total.values())} hands, {len(bad)} violations, {seconds:.0f} s"
          + ("" if not bad else f"; failing runs kept in {work}"))
    if not bad:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if bad else 0


# --- soak kill -------------------------------------------------------------------------------------

def stored_records(folder):
    """The four records of the saved game, after an integrity check. Raises ValueError on a fault."""
    db = sqlite3.connect(os.path.join(folder, STORE))
    try:
        check = db.execute("PRAGMA integrity_check").fetchone()[0]
        if check != "ok":
            raise ValueError(f"integrity check: {check}")
        records = {}
        for key in ("SET_UP", "GAME", "AD_TIME", "EVENT_LOG"):
            row = db.execute("SELECT value FROM key_value WHERE key = ?", (key,)).fetchone()
            if row is None:
                raise ValueError(f"the record {key} is missing")
            value = json.loads(row[0])
            if not isinstance(value, dict):
                raise ValueError(f"the record {key} is not an object: {row[0][:80]}")
            records[key] = value
        aside = [k for (k,) in db.execute("SELECT key FROM key_value WHERE key LIKE '%.set_aside %'")]
        if aside:
            raise ValueError(f"a record was set aside as damaged: {aside}")
        return records
    finally:
        db.close()


def money_of(records):
    text = records["GAME"].get("gameMoney")
    if not isinstance(text, str) or not text.isdigit():
        raise ValueError(f"the saved money is not a non-negative amount: {text!r}")
    return int(text)


def kill_once(worker, n, folder, work, rng, args, stats):
    violations = kill_and_check(worker, n, folder, work, rng, args, stats)
    if violations:
        # Keep what the failing kill left: its log and a copy of its saved game.
        for name in (f"kill_{worker}.jsonl", f"restart_{worker}.jsonl"):
            if os.path.exists(os.path.join(work, name)):
                shutil.copy(os.path.join(work, name), os.path.join(work, f"failed_{n}_{name}"))
        shutil.copytree(folder, os.path.join(work, f"failed_{n}_save"), dirs_exist_ok=True)
    return violations


def kill_and_check(worker, n, folder, work, rng, args, stats):
    what = f"kill {n}"
    before = None
    if os.path.exists(os.path.join(folder, STORE)):
        try:
            before = money_of(stored_records(folder))
        except ValueError:
            before = None
    table = room_for(before) if before is not None else None
    if table is None:
        room = rng.randrange(7)
        table = (room, rng.randrange(3) if room == 6 else None)
        set_money(folder, PURSE[room])
        before = PURSE[room]
        stats["purses"] += 1
    policy = rng.choice(POLICIES)
    items = rng.choice(ITEMS)
    log = os.path.join(work, f"kill_{worker}.jsonl")
    if os.path.exists(log):
        os.remove(log)  # a game killed before it opened its log must not be judged by an older one
    cmd = [binary("release"), "--headless", "--data-dir", folder, *table_args(*table), "--hands", "100000000",
           "--autoplay", policy, "--items", items, "--seed", str(args.seed + n), "--speed", "0", "--log", log]
    p = subprocess.Popen(with_cpus(cmd, args.cpus), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(rng.uniform(0.02, args.max_wait))
    alive = p.poll() is None
    p.send_signal(signal.SIGKILL)
    p.wait()
    violations = []
    if not alive:
        # The visit was over before the kill (the player went broke): still a store to check.
        stats["ended"] += 1
        if p.returncode != 0:
            violations.append(f"{what}: the game ended with status {p.returncode} before the kill")
    try:
        records = stored_records(folder)
        money = money_of(records)
    except (ValueError, sqlite3.Error) as e:
        return [f"{what}: the saved game: {e}"]

    if not os.path.exists(log):
        open(log, "w").close()
    c = check_hand_log.check(log, allow_cut=True)
    violations += [f"{what}: {v}" for v in c.violations]
    allowed = {before} if c.last_save is None else {c.last_save}
    if c.seat0_after_save is not None:
        allowed.add(c.seat0_after_save)  # killed between a save and its log line
    if money not in allowed:
        violations.append(f"{what}: the saved game holds {money}, not a value the game saved ({sorted(allowed)})")
    stats["hands"] += c.hands
    stats["saves"] += 1 if c.last_save is not None else 0

    # The next start seats the player with exactly the saved money.
    restart = room_for(money)
    if restart is None:
        out = subprocess.run([binary("release"), "--print-save", "--data-dir", folder], capture_output=True, text=True)
        try:
            shown = int(json.loads(out.stdout)["GAME"]["gameMoney"])
        except (ValueError, KeyError, TypeError):
            shown = None
        if shown != money:
            violations.append(f"{what}: after the kill the game reads {shown}, the store holds {money}")
        stats["read_back"] += 1
        return violations
    log2 = os.path.join(work, f"restart_{worker}.jsonl")
    r = subprocess.run(with_cpus([binary("release"), "--headless", "--data-dir", folder, *table_args(*restart),
                                  "--hands", "1", "--autoplay", "call", "--seed", "1", "--log", log2], args.cpus),
                       capture_output=True, text=True)
    seated = None
    if os.path.exists(log2):
        for line in open(log2):
            e = json.loads(line)
            if e.get("ev") == "seat" and e.get("seat") == 0:
                seated = int(e["money"])
                break
    if r.returncode != 0 or seated != money:
        violations.append(f"{what}: the restart seats the player with {seated} (status {r.returncode}), the store holds {money}")
    stats["restarts"] += 1
    return violations


def soak_kill(args):
    work = tempfile.mkdtemp(prefix="velmora_soak_kill_")
    lock = threading.Lock()
    stats = {"hands": 0, "saves": 0, "restarts": 0, "read_back": 0, "purses": 0, "ended": 0}
    bad = []
    counter = iter(range(args.count))
    start = time.time()

    def worker(w):
        rng = random.Random(args.seed * 1000 + w)
        folder = os.path.join(work, f"save_{w}")
        while True:
            with lock:
                n = next(counter, None)
            if n is None:
                return
            local = {k: 0 for k in stats}
            violations = kill_once(w, n, folder, work, rng, args, local)
            with lock:
                for k, v in local.items():
                    stats[k] += v
                bad.extend(violations)
                for v in violations:
                    print(v, flush=True)
                if (n + 1) % 100 == 0:
                    print(f"soak kill: {n + 1} kills, {len(bad)} violations so far", flush=True)

    threads = [threading.Thread(target=worker, args=(w,)) for w in range(args.jobs)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    seconds = time.time() - start
    print(f"soak kill: {args.count} kills ({stats['hands']} hands played, {stats['saves']} killed runs with saves, "
          f"{stats['restarts']} restarts checked at the table, {stats['read_back']} read back, "
          f"{stats['purses']} fresh purses, {stats['ended']} visits over before the kill), {len(bad)} violations, {seconds:.0f} s"
          + ("" if not bad else f"; kept in {work}"))
    if not bad:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if bad else 0


def main():
    ap = argparse.ArgumentParser(prog="soak.sh", description=__doc__)
    ap.add_argument("mode", choices=["hands", "kill"])
    ap.add_argument("count", type=int)
    ap.add_argument("--jobs", type=int, default=3, help="games at once (default 3)")
    ap.add_argument("--cpus", default="", help="taskset CPU list for the games, e.g. 7-9")
    ap.add_argument("--builds", default="release,asan", help="hands: builds to play, default release,asan")
    ap.add_argument("--per-run", type=int, default=0, help="hands: hands per visit")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--max-wait", type=float, default=1.5, help="kill: longest time before the kill, s")
    args = ap.parse_args()
    if args.count < 1:
        ap.error("count must be 1 or more")
    args.builds = [b for b in args.builds.split(",") if b]
    return soak_hands(args) if args.mode == "hands" else soak_kill(args)


if __name__ == "__main__":
    sys.exit(main())
