#!/usr/bin/env python3
"""Plays every level of a chapter with each hero over seeds 1..N with the autoplay player, headless,
and prints a table: wins, mean battle time, mean wall health left; then the mean wall left of each
level over the heroes.

    python3 tools/balance/balance.py [--chapter 1] [--seeds 3] [--heroes Witcher,Gnome,Wizard]
                                     [--binary build/test/wallwarden] [--frames 60000]
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

RESULT = re.compile(r"battle: level=(\S+) hero=(\S+) seed=(\S+) result=(victory|defeat) time=([0-9.]+) "
                    r"kills=(\d+) wall=(\d+)/(\d+) hero=(\d+)/(\d+)")


def levels_of(root, chapter):
    folder = os.path.join(root, "GameResources", "Levels")
    names = [n[:-6] for n in os.listdir(folder) if n.startswith(f"{chapter}-") and n.endswith(".plist")]
    return sorted(names, key=lambda n: int(n.split("-")[1]) if n.split("-")[1].isdigit() else 0)


def play(binary, level, hero, seed, frames):
    with tempfile.TemporaryDirectory() as data:
        run = subprocess.run([binary, "--headless", "--autoplay", "--level", level, "--hero", hero, "--seed",
                              str(seed), "--frames", str(frames), "--data-dir", data],
                             capture_output=True, text=True)
    match = RESULT.search(run.stdout)
    if not match:
        return None  # the battle did not end within the frames
    return {"victory": match.group(4) == "victory", "time": float(match.group(5)),
            "wall": int(match.group(7)), "wallMax": int(match.group(8))}


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser()
    parser.add_argument("--chapter", default="1")
    parser.add_argument("--seeds", type=int, default=3)
    parser.add_argument("--heroes", default="Witcher,Gnome,Wizard")
    parser.add_argument("--binary", default=os.path.join(root, "build", "test", "wallwarden"))
    parser.add_argument("--frames", type=int, default=60000)
    args = parser.parse_args()
    if not os.path.exists(args.binary):
        sys.exit(f"no {args.binary}: build the game first (./test builds it)")
    print("| Level | Hero | Wins | Unfinished | Mean time (s) | Mean wall left |")
    print("|---|---|---|---|---|---|")
    by_level = []
    for level in levels_of(root, args.chapter):
        walls = []
        for hero in args.heroes.split(","):
            results = [play(args.binary, level, hero, seed, args.frames) for seed in range(1, args.seeds + 1)]
            ended = [r for r in results if r]
            wins = sum(1 for r in ended if r["victory"])
            time = sum(r["time"] for r in ended) / len(ended) if ended else 0
            wall = sum(r["wall"] / r["wallMax"] for r in ended if r["wallMax"]) / len(ended) if ended else 0
            print(f"| {level} | {hero} | {wins}/{args.seeds} | {args.seeds - len(ended)} | {time:.1f} | "
                  f"{100 * wall:.0f} % |", flush=True)
            walls.append(wall)
        by_level.append(f"{level} {100 * sum(walls) / len(walls):.1f} %")
    # The chapter should leave less wall level after level: the unrounded means show each step.
    print()
    print("Mean wall left over the heroes, by level: " + ", ".join(by_level) + ".")


if __name__ == "__main__":
    main()
