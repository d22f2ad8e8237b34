#!/usr/bin/env python3
"""A small bot for `marrowby-cli strength --bot-cmd`: one JSON object a line each way.

It raises to three big blinds with a pair or two high cards before the flop, calls small
bets, and after the flop bets half the pot with a pair that uses the board, calling with it
and checking or folding otherwise. Run it with:

    marrowby-cli strength --hands 2000 --bot-cmd "python3 docs/examples/simple_bot.py"
"""
import json
import sys

RANKS = "23456789TJQKA"


def rank(card):
    return RANKS.index(card[0]) + 2


def has_pair(hole, board):
    ranks = [rank(c) for c in hole]
    if ranks[0] == ranks[1]:
        return True
    board_ranks = {rank(c) for c in board}
    return any(r in board_ranks for r in ranks)


def raise_to(state, level):
    """The nearest raise the table takes, or a call when no raise is possible."""
    limits = state["raise"]
    if limits is None:
        return {"action": "call"}
    level = max(limits["min_to"], min(limits["max_to"], level))
    return {"action": "raise", "to": level}


def decide(state):
    hole, board = state["hole"], state["board"]
    to_call, big_blind, pot = state["to_call"], state["big_blind"], state["pot"]
    if state["stage"] == "preflop":
        ranks = sorted((rank(c) for c in hole), reverse=True)
        strong = ranks[0] == ranks[1] or ranks[1] >= 11
        if strong and state["call_level"] <= big_blind:
            return raise_to(state, 3 * big_blind)
        if strong or to_call <= big_blind:
            return {"action": "call"}
        return {"action": "fold"}
    if has_pair(hole, board):
        if to_call == 0:
            return raise_to(state, state["bets"][state["seat"]] + max(big_blind, pot // 2))
        return {"action": "call"}
    return {"action": "check"} if to_call == 0 else {"action": "fold"}


def main():
    won = 0
    for line in sys.stdin:
        message = json.loads(line)
        kind = message["type"]
        if kind == "act":
            sys.stdout.write(json.dumps(decide(message)) + "\n")
            sys.stdout.flush()
        elif kind == "result":
            won += sum(message["won"][seat] for seat in message["seats"])
        elif kind == "end":
            break
    print("simple_bot: %+d chips over the match" % won, file=sys.stderr)


if __name__ == "__main__":
    main()
