#!/usr/bin/env python3
"""The census of side 4: every generator of the 4 x 4 square (65,535 drawings) in the four
quadrants, classified as legal or by its failure, with its tile-type count and, for the legal
ones, whether the assembly its tileset grows in Vantrel's simulator matches stage 4 of the
fractal (stage 1 being the drawing). The table goes to a CSV file (or Parquet when the name ends in .parquet and pyarrow is
installed); the summary and the times to standard output.

    PYTHONPATH=build/python /usr/bin/python3 examples/python/census.py                  # serial
    PYTHONPATH=build/python /usr/bin/python3 examples/python/census.py --executor processes --workers 2
    PYTHONPATH=build/python /usr/bin/python3 examples/python/census.py --estimate-side-5 20000

--estimate-side-5 N times N random drawings of side 5 and the legal ones among the drawings
that hold both axes (the only ones of side 5 that can be legal), and prints how long the whole
side-5 census (33,554,431 drawings x 4 quadrants) would take on a cluster.
"""

import argparse
import os
import random
import sys
import time

import vantrel

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sweep import executor_of  # noqa: E402


def census(executor, stage=4, progress=False):
    return vantrel.sweep(4, executor=executor, stage=stage, progress=progress)


def summary(table, stage):
    legal = table[table.legal]
    print(f"{len(table)} drawings x quadrants; {len(legal)} legal "
          f"({legal['mask'].nunique()} generators, each legal in "
          f"{sorted(set(legal.groupby('mask').quadrant.count()))} quadrants)")
    print(f"tile types of the legal ones: {legal.tile_count.min()} to {legal.tile_count.max()}, "
          f"median {int(legal.tile_count.median())}")
    print(f"by base: {dict(legal.groupby(legal['mask'].map(base_of)).size())}")
    matched = legal.matches.sum()
    print(f"simulated stage {stage} matches the fractal: {matched} of {len(legal)}")
    print("failures:")
    for failure, count in table[~table.legal].failure.value_counts().items():
        print(f"  {count:7d}  {failure}")


def base_of(mask, side=4):
    """The side of the smallest square from the origin that holds the drawing."""
    cells = [(i % side, i // side) for i in range(side * side) if mask >> i & 1]
    return max(max(x, y) for x, y in cells) + 1


def estimate_side_5(sample, stage, machines=(1, 10, 100)):
    """Times a sample of side 5 and prints the estimate of the whole census on 2-core machines."""
    side, cells = 5, 25
    masks = random.Random(5).sample(range(1, 1 << cells), sample)
    shapes = [vantrel.drawing(side, m) for m in masks]
    start = time.perf_counter()
    vantrel.validate_many(shapes * 4, quadrants=[q for q in (1, 2, 3, 4) for _ in shapes])
    per_check = (time.perf_counter() - start) / (4 * sample)

    # A legal drawing that needs the whole 5 x 5 square holds both axes: the other 16 cells are free.
    axes = sum(1 << (k * side) for k in range(side)) | sum(1 << k for k in range(side))
    free = [i for i in range(cells) if not axes >> i & 1]
    with_axes = [axes | sum(1 << free[j] for j in range(len(free)) if m >> j & 1) for m in range(1 << len(free))]
    table = vantrel.validate_many([vantrel.drawing(side, m) for m in with_axes], quadrants=1)
    legal = [m for m, ok in zip(with_axes, table.legal) if ok]
    timed = random.Random(5).sample(legal, min(20, len(legal)))
    start = time.perf_counter()
    for m in timed:
        vantrel.simulate(vantrel.drawing(side, m), stages=stage)
    per_simulation = (time.perf_counter() - start) / max(1, len(timed))

    drawings = (1 << cells) - 1
    checks = 4 * drawings * per_check
    simulations = 4 * len(legal) * per_simulation
    total = checks + simulations
    print(f"side 5: {per_check * 1e6:.1f} us a check ({sample} random drawings x 4 quadrants), "
          f"{len(legal)} legal generators of base 5 (of {len(with_axes)} holding both axes), "
          f"{per_simulation:.3f} s a stage-{stage} simulation")
    print(f"side 5 census on one core: {checks:.0f} s of checks + {simulations:.0f} s of simulations "
          f"= {total / 3600:.2f} h")
    for n in machines:
        print(f"  on {n} machines of 2 cores: {total / (2 * n) / 60:.1f} min")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--executor", choices=["serial", "processes", "threads", "dask"], default="serial")
    parser.add_argument("--workers", type=int, default=2)
    parser.add_argument("--stage", type=int, default=4,
                        help="the stage the simulation checks, stage 1 being the drawing (default 4)")
    parser.add_argument("-o", "--output", default="census-side-4.csv")
    parser.add_argument("--progress", action="store_true")
    parser.add_argument("--estimate-side-5", type=int, metavar="N", default=0)
    args = parser.parse_args()

    with executor_of(args.executor, args.workers) as executor:
        if executor is not None:
            vantrel.sweep(2, executor=executor, chunksize=1)  # workers started before the clock runs
        start = time.perf_counter()
        table = census(executor, args.stage, args.progress)
        seconds = time.perf_counter() - start
    workers = "one process" if args.executor == "serial" else f"{args.workers} {args.executor}"
    print(f"census of side 4 in {seconds:.1f} s ({workers})")
    summary(table, args.stage)
    if args.output.endswith(".parquet"):
        table.to_parquet(args.output)
    else:
        table.to_csv(args.output, index=False)
    print(f"table written to {args.output}")
    if args.estimate_side_5:
        estimate_side_5(args.estimate_side_5, args.stage)


if __name__ == "__main__":
    main()
