#!/usr/bin/env python3
# Turns the level checker's level-check.json files of several seeds into the tables of the
# difficulty curve in docs/level-checker.md: one line per block of ten levels, the levels that
# stand out, one per level.
"""Usage: tools/curve_tables.py 11:/tmp/curve-11/level-check.json 3:... 7:...

Each argument is SEED:PATH. Prints markdown on stdout: the block table, the levels that stand
out (held share or energy used outside 0.5 to 1.5 times its block's mean for its seed), the
highest lowest energy of the last block and the per-level table."""

import json
import sys


def load(args):
    seeds = []
    for arg in args:
        seed, _, path = arg.partition(":")
        if not path:
            sys.exit("curve_tables: arguments are SEED:PATH, not " + arg)
        with open(path, encoding="utf-8") as f:
            rows = json.load(f)
        by_level = {}
        for row in rows:
            name = row["name"]
            if not name.startswith("level "):
                sys.exit("curve_tables: %s holds %r, not a level" % (path, name))
            by_level[int(name.split()[1])] = row
        seeds.append((seed, by_level))
    return seeds


def blocks(levels):
    """Blocks of ten levels: 1-10, 11-20, ..."""
    out = {}
    for level in levels:
        out.setdefault((level - 1) // 10, []).append(level)
    return [out[k] for k in sorted(out)]


def mean(values):
    values = list(values)
    return sum(values) / len(values) if values else float("nan")


def used(row):
    return 1.0 - row["lowestEnergy"]


def span(values, decimals=0):
    lo, hi = min(values), max(values)
    return ("%.*f" % (decimals, lo)) + ("" if round(lo, decimals) == round(hi, decimals) else "–%.*f" % (decimals, hi))


def per_seed(values, fmt):
    return " / ".join(fmt % v for v in values)


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__)
    seeds = load(argv[1:])
    levels = sorted(set.intersection(*(set(s[1]) for s in seeds)))
    if not levels:
        sys.exit("curve_tables: no level is in every file")
    every = lambda level: [s[1][level] for s in seeds]

    print("| levels | first attempt | time s | first obs s | held % | energy used | margin s | warning s |")
    print("|---|---|---|---|---|---|---|---|")
    standing_out = []
    for block in blocks(levels):
        rows = [r for level in block for r in every(level)]
        first = sum(1 for r in rows if r["firstAttempt"])
        obs = [r["timeToFirstObstacle"] for r in rows if r["timeToFirstObstacle"] is not None]
        margins = [r["tightestMargin"] for r in rows if r["tightestMargin"] is not None]
        warnings = [r["shortestWarning"] for r in rows if r["shortestWarning"] is not None]
        print("| %d–%d | %d/%d | %s | %.1f | %.1f | %.3f | %.4f | %.2f |" % (
            block[0], block[-1], first, len(rows), span([r["duration"] for r in rows]), mean(obs),
            100 * mean(r["heldFraction"] for r in rows), mean(used(r) for r in rows), mean(margins),
            min(warnings) if warnings else float("nan")))
        for seed, by_level in seeds:
            held = mean(by_level[level]["heldFraction"] for level in block)
            energy = mean(used(by_level[level]) for level in block)
            for level in block:
                r = by_level[level]
                for what, value, of in (("held share", r["heldFraction"], held), ("energy used", used(r), energy)):
                    if of > 0 and not 0.5 <= value / of <= 1.5:
                        standing_out.append("level %d of seed %s (%s %.3f, %.2f times its block's mean)" %
                                            (level, seed, what, value, value / of))
    print()
    print("Standing out: " + ("; ".join(standing_out) if standing_out else "none") + ".")
    last = blocks(levels)[-1]
    print("Highest lowest energy of levels %d–%d: %.2f." %
          (last[0], last[-1], max(r["lowestEnergy"] for level in last for r in every(level))))
    print()
    names = "/".join(s[0] for s in seeds)
    print("| level | first (%s) | time s | first obs s | held %% (%s) | lowest energy (%s) | margin s (%s) | warning s |" %
          (names, names, names, names))
    print("|---|---|---|---|---|---|---|---|")
    for level in levels:
        rows = every(level)
        durations = [r["duration"] for r in rows]
        time = ("%.1f" % durations[0]) if len({round(d, 1) for d in durations}) == 1 else per_seed(durations, "%.1f")
        print("| %d | %s | %s | %s | %s | %s | %s | %.2f |" % (
            level, " / ".join("yes" if r["firstAttempt"] else "later" if r["passed"] else "NO" for r in rows), time,
            " / ".join("-" if r["timeToFirstObstacle"] is None else "%.1f" % r["timeToFirstObstacle"] for r in rows),
            per_seed([100 * r["heldFraction"] for r in rows], "%.1f"), per_seed([r["lowestEnergy"] for r in rows], "%.2f"),
            " / ".join("-" if r["tightestMargin"] is None else "%.3f" % r["tightestMargin"] for r in rows),
            min(r["shortestWarning"] for r in rows if r["shortestWarning"] is not None)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
