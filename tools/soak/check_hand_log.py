#!/usr/bin/env python3
"""Checks a hand log (velmora --log FILE) against the table's invariants; prints one line per
violation and exits 1 when there is any.

  check_hand_log.py LOG [--store DB] [--allow-cut]

Per hand: no card is dealt twice; no seat's money, no bet and no pot is ever negative; every action's
money and pot follow from the seat's money and the pot before it; the seats act in turn (each action
comes from the next seat after the previous one that can still act, the first of each betting round
from the first such seat after the dealer); the pot is paid out whole but for the odd units of split
pots (fewer than the number of winners of each pot); each seat's money after the result is its money
before plus its payout; the money at a hand's start is what the seat held at the end of the previous
one; every save of the player's money equals the player's money at that moment; an item's card
exchange gives up cards the player holds for cards not yet dealt, and no item count goes below 0. With --store, the
player's money in the saved game equals the last save in the log. --allow-cut accepts a log whose
last hand is unfinished (a game that was killed); every line must still be whole JSON.
"""
import json
import sqlite3
import sys

RANKS = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"}
SUITS = {"c", "h", "d", "s"}
SEATS = 7


def is_card(text):
    return isinstance(text, str) and len(text) >= 2 and text[:-1] in RANKS and text[-1] in SUITS


class Checker:
    def __init__(self, name):
        self.name = name
        self.violations = []
        self.hands = 0
        self.money = {}        # seat -> money between events
        self.in_hand = False
        self.last_save = None
        self.seat0_after_save = None  # the player's money logged after the last save, if it changed

    def fail(self, line_no, text):
        self.violations.append(f"{self.name}:{line_no}: {text}")

    def amount(self, line_no, value, what):
        try:
            v = int(value)
        except (TypeError, ValueError):
            self.fail(line_no, f"{what} is not an amount: {value!r}")
            return 0
        if v < 0:
            self.fail(line_no, f"{what} is negative: {v}")
        return v

    def player_money_changed(self, money):
        # Every change of the player's money is followed by its save: until that save's line, the
        # store may hold either value.
        if money != self.last_save:
            self.seat0_after_save = money

    # --- a hand ---

    def hand_start(self, n, e):
        if self.in_hand:
            self.fail(n, "a hand starts before the previous one ended")
        self.in_hand = True
        self.hands += 1
        self.boss = e.get("boss")
        self.cards = set()
        self.pocket = {}        # seat -> its pocket cards
        self.pot = 0
        self.start_total = 0
        self.present = set()
        self.folded = set()
        self.allin = set()
        self.race_last = None   # the seat that acted last in this betting round
        for s in e.get("seats", []):
            seat = s["seat"]
            m = self.amount(n, s["money"], f"seat {seat}'s money at the hand's start")
            if seat in self.money and self.money[seat] != m:
                self.fail(n, f"seat {seat} starts the hand with {m}, but held {self.money[seat]}")
            self.money[seat] = m
            self.present.add(seat)
            self.start_total += m
        if 0 in self.present:
            self.player_money_changed(self.money[0])

    def can_act(self, seat):
        return seat in self.present and seat not in self.folded and seat not in self.allin

    def next_after(self, seat):
        for k in range(1, SEATS + 1):
            s = (seat + k) % SEATS
            if self.can_act(s):
                return s
        return None

    def take(self, n, seat, paid, what):
        if seat not in self.present:
            self.fail(n, f"{what} from seat {seat}, which is not in the hand")
            return
        self.money[seat] -= paid
        self.pot += paid
        if self.money[seat] < 0:
            self.fail(n, f"seat {seat}'s money goes below zero ({self.money[seat]}) after {what}")
        if seat == 0:
            self.player_money_changed(self.money[0])

    def action(self, n, e):
        seat, kind = e["seat"], e["kind"]
        paid = self.amount(n, e["paid"], f"seat {seat}'s payment")
        money = self.amount(n, e["money"], f"seat {seat}'s money")
        pot = self.amount(n, e["pot"], "the pot")
        self.amount(n, e.get("callTotal", "0"), "the amount to call")
        if kind not in ("SB", "BB"):
            expected = self.next_after(self.race_last if self.race_last is not None else self.boss)
            if expected is not None and seat != expected:
                self.fail(n, f"seat {seat} acts ({kind}) where seat {expected} was next")
        self.take(n, seat, paid, kind)
        if self.money.get(seat) != money:
            self.fail(n, f"seat {seat} is logged with {money} after {kind}, the payments give {self.money.get(seat)}")
            self.money[seat] = money
        if self.pot != pot:
            self.fail(n, f"the pot is logged as {pot} after {kind}, the payments give {self.pot}")
            self.pot = pot
        if kind == "DIE":
            self.folded.add(seat)
        if money == 0 and kind != "DIE":
            self.allin.add(seat)
        self.race_last = seat
        if seat == 0:
            self.player_money_changed(money)

    def card(self, n, text, where):
        if not is_card(text):
            self.fail(n, f"{where}: {text!r} is not a card")
        elif text in self.cards:
            self.fail(n, f"{where}: {text} is dealt twice in one hand")
        self.cards.add(text)

    def result(self, n, e):
        pot = self.amount(n, e["pot"], "the pot at the result")
        if pot != self.pot:
            self.fail(n, f"the result's pot {pot} is not the {self.pot} bet in the hand")
        payout = [self.amount(n, p, f"seat {i}'s payout") for i, p in enumerate(e["payout"])]
        kept = pot - sum(payout)
        winners = e.get("winners", [])
        payees = sum(1 for p in payout if p > 0)
        # Each pot is split evenly among its winners and the odd units stay with no one: fewer than
        # the winners of that pot, so at most 6 per pot and only when a pot was split.
        if kept < 0:
            self.fail(n, f"the payout {sum(payout)} is more than the pot {pot}")
        elif kept > 0 and (kept >= 6 * SEATS or max(len(winners), payees) < 2):
            self.fail(n, f"{kept} of the pot {pot} was paid to no one")
        total = 0
        for seat, m in enumerate(e["money"]):
            if m is None:
                if seat in self.present:
                    self.fail(n, f"seat {seat} played the hand but has no money at the result")
                continue
            m = self.amount(n, m, f"seat {seat}'s money after the result")
            total += m
            if seat in self.present and self.money[seat] + payout[seat] != m:
                self.fail(n, f"seat {seat} ends with {m}, but held {self.money[seat]} and was paid {payout[seat]}")
            self.money[seat] = m
        lost = self.start_total - total
        if lost != kept:
            self.fail(n, f"the seats' money went from {self.start_total} to {total}, not by the odd units {kept}")
        if 0 in self.present:
            self.player_money_changed(self.money[0])

    def save(self, n, e):
        if e.get("key") != "GAME":
            return
        m = self.amount(n, e["gameMoney"], "the saved money")
        if 0 in self.money and m != self.money[0]:
            self.fail(n, f"the save holds {m}, the player has {self.money[0]}")
        self.last_save = m
        self.seat0_after_save = None

    def line(self, n, e):
        ev = e.get("ev")
        if not isinstance(e.get("t"), (int, float)):
            self.fail(n, "a line without its time")
        if ev == "seat":
            self.money[e["seat"]] = self.amount(n, e["money"], f"seat {e['seat']}'s money when seated")
            if e["seat"] == 0:
                self.player_money_changed(self.money[0])
        elif ev == "leave":
            self.money.pop(e["seat"], None)
        elif ev == "hand_start":
            self.hand_start(n, e)
        elif not self.in_hand and ev in ("ante", "deal", "board", "action", "open", "result", "exchange"):
            self.fail(n, f"{ev} outside a hand")
        elif ev == "ante":
            self.take(n, e["seat"], self.amount(n, e["amount"], "an ante"), "the ante")
        elif ev == "deal":
            self.card(n, e["card"], f"seat {e['seat']}'s card")
            self.pocket.setdefault(e["seat"], []).append(e["card"])
        elif ev == "exchange":
            # The player's cards changed by an item: what goes out was held, what comes in is new.
            held = self.pocket.setdefault(0, [])
            for out in e.get("out", []):
                if out in held:
                    held.remove(out)
                else:
                    self.fail(n, f"the exchange gives up {out}, which the player does not hold")
            for card in e.get("in", []):
                self.card(n, card, "an exchanged card")
                held.append(card)
            if len(held) != 2:
                self.fail(n, f"after the exchange the player holds {held}")
        elif ev == "item_use":
            before, after = e.get("before"), e.get("after")
            # Using an item takes from the count; the free item (an advertisement's reward) adds one.
            gained = e.get("kind") == "freeItem"
            if not isinstance(after, int) or not isinstance(before, int) or after < 0 or \
                    (after > before and not gained):
                self.fail(n, f"{e.get('kind')} takes the items from {before} to {after}")
        elif ev == "board":
            self.race_last = None  # a new betting round starts after the community cards
            self.card(n, e["card"], "the board")
        elif ev == "action":
            self.action(n, e)
        elif ev == "result":
            self.result(n, e)
        elif ev == "money_charge" and "money" in e:
            self.money[0] = self.amount(n, e["money"], "the player's money after the charge")
            self.player_money_changed(self.money[0])
        elif ev == "save":
            self.save(n, e)
        elif ev == "hand_end":
            if not self.in_hand:
                self.fail(n, "a hand ends that did not start")
            self.in_hand = False


def check(path, store=None, allow_cut=False):
    c = Checker(path)
    with open(path, "rb") as f:
        data = f.read()
    if data and not data.endswith(b"\n"):
        c.fail("end", "the last line is cut off")
    for n, raw in enumerate(data.split(b"\n"), 1):
        if not raw:
            continue
        try:
            e = json.loads(raw)
        except ValueError:
            c.fail(n, f"not a whole JSON line: {raw[:80]!r}")
            continue
        c.line(n, e)
    if c.in_hand and not allow_cut:
        c.fail("end", "the log ends inside a hand")
    if store:
        db = sqlite3.connect(f"file:{store}?mode=ro", uri=True)
        row = db.execute("SELECT value FROM key_value WHERE key = 'GAME'").fetchone()
        saved = int(json.loads(row[0])["gameMoney"]) if row else None
        allowed = {c.last_save}
        # Killed between a save and its log line: the store may already hold the money logged after
        # the last logged save.
        if allow_cut and c.seat0_after_save is not None:
            allowed.add(c.seat0_after_save)
        if c.last_save is not None and saved not in allowed:
            c.fail("store", f"the saved game holds {saved}, the log's last save is {c.last_save}")
    return c


def main(argv):
    args = [a for a in argv if not a.startswith("--")]
    store = None
    if "--store" in argv:
        store = argv[argv.index("--store") + 1]
        args.remove(store)
    if len(args) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    c = check(args[0], store, "--allow-cut" in argv)
    for v in c.violations:
        print(v)
    print(f"{args[0]}: {c.hands} hands, {len(c.violations)} violations", file=sys.stderr)
    return 1 if c.violations else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
