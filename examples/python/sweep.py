#!/usr/bin/env python3
"""Every generator of side 3 (or --side N) in the four quadrants, checked with vantrel.sweep.

A generator is any subset of the N x N square; validate decides which are legal fractal
definitions (square, connected, both axes complete) and counts their tile types. vantrel.sweep
checks them in batches of some 4096 drawings, each batch one call into C++, run by any
concurrent.futures-style executor: here (serial), a process pool, a thread pool or a Dask
cluster (see the README's "Python" section).

    python3 examples/python/sweep.py                         # side 3, one process
    python3 examples/python/sweep.py --side 4 --workers 2 --executor processes --progress
    python3 examples/python/sweep.py --side 4 --bench        # serial, 2 processes, 2 threads, Dask

check() and generators() check one drawing at a time, as a script of validate() calls would;
scripts/time-python-sweep.py times them against vantrel-cli.
"""

import argparse
import collections
import concurrent.futures
import contextlib
import time

import vantrel

# Signs of (x, y) in the quadrants 1..4 as the editor shows them.
SIGNS = {1: (1, 1), 2: (1, -1), 3: (-1, -1), 4: (-1, 1)}


def generators(side=3):
    """Every non-empty subset of the side x side square of quadrant 1, as a list of points, in
    the order of vantrel.sweep's masks."""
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


@contextlib.contextmanager
def executor_of(kind, workers):
    """The executor of a kind: None for serial, a process or thread pool, or a Dask client of a
    local cluster of worker processes on the loopback address."""
    if kind == "serial":
        yield None
    elif kind == "processes":
        with concurrent.futures.ProcessPoolExecutor(max_workers=workers) as executor:
            yield executor
    elif kind == "threads":
        with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as executor:
            yield executor
    else:
        from dask.distributed import Client, LocalCluster
        with LocalCluster(n_workers=workers, threads_per_worker=1, host="127.0.0.1",
                          dashboard_address=None) as cluster, Client(cluster) as client:
            yield client


def timed_sweep(kind, side, workers, progress=False):
    """The table and the seconds of the sweep itself (not counting starting the workers)."""
    with executor_of(kind, workers) as executor:
        if executor is not None:  # let the workers start and import vantrel before the clock runs
            vantrel.sweep(2, executor=executor, chunksize=1)
        start = time.perf_counter()
        table = vantrel.sweep(side, executor=executor, progress=progress)
        return table, time.perf_counter() - start


def bench(side, workers):
    """Prints the seconds of the sweep serial, on processes, threads and a Dask cluster."""
    serial, base = timed_sweep("serial", side, workers)
    print(f"side {side}: {len(serial)} checks, {int(serial.legal.sum())} legal")
    print(f"{'executor':<28}{'seconds':>9}{'ratio to serial':>17}")
    print(f"{'serial (one process)':<28}{base:>9.2f}{1:>17.2f}")
    for kind, name in (("processes", f"{workers} processes"), ("threads", f"{workers} threads"),
                       ("dask", f"Dask LocalCluster, {workers} workers")):
        table, seconds = timed_sweep(kind, side, workers)
        assert table.equals(serial), kind
        print(f"{name:<28}{seconds:>9.2f}{base / seconds:>17.2f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--side", type=int, default=3, help="side of the square (default 3)")
    parser.add_argument("--workers", type=int, default=2, help="worker processes or threads (default 2)")
    parser.add_argument("--executor", choices=["serial", "processes", "threads", "dask"], default="serial")
    parser.add_argument("--progress", action="store_true", help="a tqdm progress bar")
    parser.add_argument("--bench", action="store_true", help="time every executor and print the figures")
    args = parser.parse_args()
    if args.bench:
        bench(args.side, args.workers)
        return

    table, seconds = timed_sweep(args.executor, args.side, args.workers, args.progress)
    legal = table[table.legal]
    print(f"{len(table)} drawings of side {args.side} checked in {seconds:.2f} s "
          f"({args.executor}); {len(legal)} are legal fractal definitions")
    per_quadrant = collections.Counter(legal.quadrant)
    print("legal per quadrant:", ", ".join(f"{q}: {per_quadrant[q]}" for q in SIGNS))
    fewest = legal.sort_values(["tile_count", "cells", "mask"])
    for row in fewest.head(3).itertuples():
        points = vantrel.drawing(args.side, row.mask, row.quadrant).points
        print(f"fewest tile types: {row.tile_count} for {row.cells} cells {points} (quadrant {row.quadrant})")
    row = fewest.iloc[-1]
    print(f"most tile types: {row.tile_count} for {row.cells} cells (quadrant {row.quadrant})")


if __name__ == "__main__":
    main()
