#!/usr/bin/env python3
"""A test bot: plays varied legal answers and checks every message it is sent.

It answers with folds, checks, calls and raises to the smallest, the largest and a middle
level of the range offered, and checks that the state is consistent (its cards, the price of
the call, the raise range), that its own raises come back in the hand's actions at the level
it asked for, and that every hand result moves no chips in or out of the table. On the first
fault it prints the fault to stderr and exits with status 9, which ends its match.
"""
import json
import random
import sys


def fail(why, message):
    print("protocol_checker: %s in %s" % (why, json.dumps(message)[:400]), file=sys.stderr)
    sys.exit(9)


def main():
    rng = random.Random(7)
    started = False
    chip_unit = 1
    expected = {}  # (hand, seat) -> raise levels asked for, in order
    hands = 0
    for line in sys.stdin:
        m = json.loads(line)
        kind = m["type"]
        if kind == "start":
            started = m["protocol"] == 1 and m["big_blind"] > 0 and m["buy_in"] > 0
            chip_unit = m["chip_unit"]
            continue
        if not started:
            fail("no start message first", m)
        if kind == "act":
            seat = m["seat"]
            if len(m["hole"]) != 2 or len(set(m["hole"] + m["board"])) != 2 + len(m["board"]):
                fail("bad cards", m)
            if len(m["board"]) != {"preflop": 0, "flop": 3, "turn": 4, "river": 5}[m["stage"]]:
                fail("board and stage disagree", m)
            if m["to_call"] != max(0, m["call_level"] - m["bets"][seat]):
                fail("to_call is not call_level less the seat's bet", m)
            if not m["in_hand"][seat]:
                fail("asked to act while out of the hand", m)
            if m["hand"] != hands + 1:
                fail("hand number", m)
            limits = m["raise"]
            if limits is not None:
                if not (m["call_level"] < limits["min_to"] <= limits["max_to"]
                        or limits["min_to"] == limits["max_to"]):
                    fail("raise range", m)
                if limits["max_to"] != m["bets"][seat] + m["stacks"][seat]:
                    fail("max_to is not all-in", m)
            # Its own raises of this hand, in the order they appear.
            mine = [a for a in m["actions"] if a["seat"] == seat and a["action"] == "raise"]
            asked = expected.get((m["hand"], seat), [])
            for got, want in zip(mine, asked):
                if got["bet"] != want:
                    fail("raise to %d came back as %d" % (want, got["bet"]), m)
            r = rng.random()
            if limits is not None and r < 0.3:
                # Raise sizes in whole chip units, as the table counts them.
                unit, call = chip_unit, m["call_level"]
                least = limits["min_to"] - call
                middle = max(least, (limits["max_to"] - call) // 2 // unit * unit)
                level = call + rng.choice([least, middle, limits["max_to"] - call])
                level = min(level, limits["max_to"])
                answer = {"action": "raise", "to": level}
                if level < limits["max_to"]:
                    expected.setdefault((m["hand"], seat), []).append(level)
            elif r < 0.55 and m["to_call"] > 0:
                answer = {"action": "fold"}
            else:
                answer = {"action": "check" if m["to_call"] == 0 else "call"}
            print(json.dumps(answer), flush=True)
        elif kind == "result":
            hands += 1
            if m["hand"] != hands:
                fail("result numbering", m)
            if sum(m["won"]) != 0:
                fail("chips created or lost", m)
            if not m["seats"]:
                fail("a result names none of its seats", m)
        elif kind == "end":
            if m["hands"] != hands:
                fail("end counts %d hands, results %d" % (m["hands"], hands), m)
            return
        else:
            fail("unknown message", m)
    fail("input closed before the end message", {})


if __name__ == "__main__":
    main()
