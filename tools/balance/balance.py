#!/usr/bin/python3
"""Measures how hard the game is: the autopilot of each skill plays every mission and the wave
mode on each difficulty over many seeds, headless, at most three games at once. Writes one CSV
row per level, skill and difficulty, and a chart of the win rates and the waves reached."""

import argparse
import concurrent.futures
import csv
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile

SKILLS = ("novice", "average", "expert")
# The difficulty page stores these numbers; the store command writes whole numbers only, and the
# game holds a stored number to the nearer end of Easy..Hard, so 0 plays Easy and 1 Hard.
DIFFICULTIES = (("Easy", "0"), ("Medium", None), ("Hard", "1"))
MISSIONS = range(1, 21)
WAVE_LEVEL = 22
MISSION_SECONDS = 600
WAVE_SECONDS = 1800

STATS = re.compile(r"^Mission stats: kills (\d+), head shots (\d+), shots (\d+), hits (\d+)", re.M)
SUMMARY = re.compile(r"^Summary: .*outcome (\w+).*game seconds ([0-9.]+)", re.M)
WAVE = re.compile(r"^Summary: .*, wave (\d+)", re.M)
HEALTH = re.compile(r"^Summary: .*, health (\d+)", re.M)
# Each run starts with this many medic kits, as a player who bought a pack would.
KITS = 3


def play(game, level, skill, difficulty, seed):
    """One headless run on a fresh save; returns what its summary and log say."""
    with tempfile.TemporaryDirectory(prefix="kw_balance_") as folder:
        save = os.path.join(folder, "progress.db")
        store(game, save, "set", "medic", str(KITS))
        if difficulty is not None:
            store(game, save, "set", "damage", difficulty)
        seconds = WAVE_SECONDS if level == WAVE_LEVEL else MISSION_SECONDS
        run = subprocess.run(
            [game, "--headless", "--level", str(level), "--autoplay", "--autoplay-skill", skill,
             "--seed", str(seed), "--seconds", str(seconds), "--save", save],
            capture_output=True, text=True, check=False)
        kits_left = json.loads(store(game, save, "dump")).get("medic", 0)
    if run.returncode != 0:
        raise RuntimeError(f"level {level} {skill} seed {seed}: exit {run.returncode}: "
                           f"{run.stderr.strip()}")
    summary = SUMMARY.search(run.stdout)
    stats = STATS.search(run.stdout)
    wave = WAVE.search(run.stdout)
    health = HEALTH.search(run.stdout)
    kills = int(stats.group(1)) if stats else 0
    shots = int(stats.group(3)) if stats else 0
    return {
        "won": summary is not None and summary.group(1) == "completed",
        "seconds": float(summary.group(2)) if summary else 0.0,
        "health": float(health.group(1)) if health else None,
        "kills": kills,
        "shots": shots,
        "kits": KITS - kits_left,
        "wave": int(wave.group(1)) if wave else 0,
    }


def store(game, save, *command):
    return subprocess.run([game, "store", *command, "--save", save], check=True,
                          capture_output=True, text=True).stdout


def median_or_blank(values):
    return f"{statistics.median(values):.1f}" if values else ""


def summarise(level, skill, difficulty, runs):
    wins = [r for r in runs if r["won"]]
    kills = sum(r["kills"] for r in runs)
    return {
        "level": "wave" if level == WAVE_LEVEL else level,
        "skill": skill,
        "difficulty": difficulty,
        "seeds": len(runs),
        "win_rate": f"{len(wins) / len(runs):.2f}" if level != WAVE_LEVEL else "",
        "median_seconds_to_win": median_or_blank([r["seconds"] for r in wins]),
        "median_health_left": median_or_blank(
            [r["health"] for r in wins if r["health"] is not None]),
        "shots_per_kill": f"{sum(r['shots'] for r in runs) / kills:.2f}" if kills else "",
        "medic_kits_per_run": f"{sum(r['kits'] for r in runs) / len(runs):.2f}",
        "median_wave": median_or_blank([r["wave"] for r in runs]) if level == WAVE_LEVEL else "",
    }


def chart(rows, path):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    figure, (wins, waves) = plt.subplots(1, 2, figsize=(13, 5), width_ratios=(3, 1))
    styles = {"Easy": ":", "Medium": "-", "Hard": "--"}
    colours = {"novice": "tab:orange", "average": "tab:blue", "expert": "tab:green"}
    for skill in SKILLS:
        for difficulty, _ in DIFFICULTIES:
            mine = [r for r in rows if r["skill"] == skill and r["difficulty"] == difficulty]
            missions = [r for r in mine if r["level"] != "wave"]
            wins.plot([r["level"] for r in missions], [float(r["win_rate"]) for r in missions],
                      styles[difficulty], color=colours[skill], marker="o", markersize=3,
                      label=f"{skill}, {difficulty}")
    wins.set_xlabel("mission")
    wins.set_ylabel("win rate")
    wins.set_xticks(list(MISSIONS))
    wins.set_ylim(-0.02, 1.02)
    wins.grid(alpha=0.3)
    wins.legend(fontsize=7, ncol=3, loc="lower left")
    wins.set_title("Missions won, by skill and difficulty")
    labels, values, bar_colours = [], [], []
    for skill in SKILLS:
        for difficulty, _ in DIFFICULTIES:
            for r in rows:
                if r["level"] == "wave" and r["skill"] == skill and r["difficulty"] == difficulty:
                    labels.append(f"{skill[0].upper()} {difficulty[0]}")
                    values.append(float(r["median_wave"] or 0))
                    bar_colours.append(colours[skill])
    waves.bar(labels, values, color=bar_colours)
    waves.set_title("Wave reached (median)")
    waves.tick_params(axis="x", labelrotation=60, labelsize=7)
    waves.grid(axis="y", alpha=0.3)
    figure.tight_layout()
    figure.savefig(path, dpi=100)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--game", default="build/kestrelwatch", help="the program to run")
    parser.add_argument("--seeds", type=int, default=10, help="seeds per level, skill, difficulty")
    parser.add_argument("--first-seed", type=int, default=1000,
                        help="the first seed (the tests use seeds below 100)")
    parser.add_argument("--jobs", type=int, default=3, help="games at once (at most 3)")
    parser.add_argument("--levels", default="1-20,22", help="levels, as 1-20,22")
    parser.add_argument("--csv", default="docs/balance.csv")
    parser.add_argument("--chart", default="docs/balance.png")
    args = parser.parse_args()
    if not 1 <= args.jobs <= 3 or args.seeds < 1:
        parser.error("--jobs must be 1 to 3 and --seeds at least 1")
    levels = []
    for part in args.levels.split(","):
        first, _, last = part.partition("-")
        levels.extend(range(int(first), int(last or first) + 1))
    plan = [(level, skill, name, value, args.first_seed + n)
            for level in levels for skill in SKILLS for name, value in DIFFICULTIES
            for n in range(args.seeds)]
    results = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = {pool.submit(play, args.game, level, skill, value, seed): (level, skill, name)
                   for level, skill, name, value, seed in plan}
        for done, future in enumerate(concurrent.futures.as_completed(futures), 1):
            results.setdefault(futures[future], []).append(future.result())
            if done % 50 == 0:
                print(f"{done} of {len(plan)} runs", file=sys.stderr)
    rows = [summarise(level, skill, name, results[(level, skill, name)])
            for level in levels for skill in SKILLS for name, _ in DIFFICULTIES]
    with open(args.csv, "w", newline="") as out:
        writer = csv.DictWriter(out, fieldnames=list(rows[0]))
        writer.writeheader()
        writer.writerows(rows)
    chart(rows, args.chart)
    print(f"wrote {args.csv} and {args.chart} from {len(plan)} runs")


if __name__ == "__main__":
    main()
