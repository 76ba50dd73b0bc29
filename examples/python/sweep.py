#!/usr/bin/env python3
"""Every generator of side 3 (or --side N) in the four quadrants, checked with vantrel.validate.

A generator is any subset of the N x N square; validate decides which are legal fractal
definitions (square, connected, both axes complete) and counts their tile types. The checks are
independent, so they run through a concurrent.futures executor: a process pool on one machine,
and the same function on a cluster by handing sweep() another executor (see the end of this file
and the README's "Python" section).

    python3 examples/python/sweep.py                 # side 3, one process per core
    python3 examples/python/sweep.py --side 4 --workers 8
"""

import argparse
import collections
import concurrent.futures
import os
import time

import vantrel

# Signs of (x, y) in the quadrants 1..4 as the editor shows them.
SIGNS = {1: (1, 1), 2: (1, -1), 3: (-1, -1), 4: (-1, 1)}


def generators(side=3):
    """Every non-empty subset of the side x side square of quadrant 1, as a list of points."""
    cells = [(x, y) for y in range(side) for x in range(side)]
    for mask in range(1, 1 << len(cells)):
        yield [cell for i, cell in enumerate(cells) if mask >> i & 1]


def check(task):
    """Validates one generator turned into one quadrant.

    task is (points, quadrant) with the points in quadrant 1; gives back (points, quadrant,
    tile count), the count None when the drawing is not a legal fractal definition.
    """
    points, quadrant = task
    sx, sy = SIGNS[quadrant]
    shape = vantrel.Shape([(sx * x, sy * y) for x, y in points])
    try:
        return points, quadrant, vantrel.validate(shape, quadrant).tile_count
    except vantrel.InvalidFractal:
        return points, quadrant, None


def sweep(executor, side=3, chunksize=64):
    """check() of every generator of the side in every quadrant, run by executor."""
    tasks = [(points, quadrant) for points in generators(side) for quadrant in SIGNS]
    return list(executor.map(check, tasks, chunksize=chunksize))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--side", type=int, default=3, help="side of the square (default 3)")
    parser.add_argument("--workers", type=int, default=os.cpu_count(), help="worker processes")
    args = parser.parse_args()

    start = time.perf_counter()
    with concurrent.futures.ProcessPoolExecutor(max_workers=args.workers) as executor:
        results = sweep(executor, args.side)
    seconds = time.perf_counter() - start

    legal = [(points, quadrant, count) for points, quadrant, count in results if count is not None]
    print(f"{len(results)} drawings of side {args.side} checked in {seconds:.2f} s "
          f"with {args.workers} worker processes; {len(legal)} are legal fractal definitions")
    per_quadrant = collections.Counter(quadrant for _, quadrant, _ in legal)
    print("legal per quadrant:", ", ".join(f"{q}: {per_quadrant[q]}" for q in SIGNS))
    counts = sorted(legal, key=lambda r: (r[2], len(r[0])))
    for points, quadrant, count in counts[:3]:
        print(f"fewest tile types: {count} for {len(points)} cells {points} (quadrant {quadrant})")
    points, quadrant, count = counts[-1]
    print(f"most tile types: {count} for {len(points)} cells (quadrant {quadrant})")


if __name__ == "__main__":
    main()

# On a cluster the same sweep() runs with the executor of an existing engine, for example Dask's
# (pip install "dask[distributed]"; vantrel installed on every worker):
#
#     from dask.distributed import Client
#     client = Client("tcp://scheduler:8786")
#     results = sweep(client.get_executor(), side=4)
#
# or Ray's process pool, which offers the same map (import ray.util.multiprocessing.Pool and call
# pool.map(check, tasks, chunksize=64)).
