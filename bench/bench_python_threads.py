"""Two Python threads simulating at once against the same two runs one after the other, and
against two worker processes, repeated: every repeat's figures are printed, then the ratios.

Each run grows the carpet's tileset with vantrel.simulate (stage 8, cut off at --tiles), which
releases the GIL while the core works and collects its messages per call: two threads use two
cores, and the ratio of the wall times (threads / serial) approaches 0.5 on a machine with two
free cores. The same two runs in two worker processes (which share nothing: no GIL, no
allocator) show what the machine itself allows: when threads and processes have the same ratio,
nothing in the process serialises the threads; when the machine is busy both rise together.
"cores" is processor time over wall time (about 1 serial, about 2 when two threads run at once);
"sys" the kernel's part of it and "faults" the minor page faults, where an allocator that maps
and unmaps memory for every run would show.

    PYTHONPATH=build/python /usr/bin/python3 bench/bench_python_threads.py [--tiles N] [--repeat R]
"""

import argparse
import multiprocessing
import os
import resource
import statistics
import threading
import time

import vantrel

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CARPET = vantrel.Shape.read(os.path.join(ROOT, "examples", "carpet.pts"))


def run(tiles):
    simulation = vantrel.simulate(CARPET, stages=8, max_tiles=tiles)
    return simulation.report["tiles_placed"]


def measured(work):
    """work()'s result with its wall time, processor time, kernel time and minor faults."""
    before = resource.getrusage(resource.RUSAGE_SELF)
    start = time.perf_counter()
    result = work()
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_SELF)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return result, wall, cpu, after.ru_stime - before.ru_stime, after.ru_minflt - before.ru_minflt


def serial(tiles):
    return [run(tiles), run(tiles)]


def threaded(tiles):
    placed = [0, 0]

    def work(i):
        placed[i] = run(tiles)

    threads = [threading.Thread(target=work, args=(i,)) for i in range(2)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    return placed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tiles", type=int, default=6_000_000)
    parser.add_argument("--repeat", type=int, default=8)
    args = parser.parse_args()
    run(10_000)  # warm up
    pool = multiprocessing.get_context("fork").Pool(2)
    pool.map(run, [10_000, 10_000])  # the workers started and warmed up before the clock runs
    print(f"carpet to {args.tiles:,} tiles, 2 runs; cores: {os.cpu_count()}; load {os.getloadavg()[0]:.1f}")
    thread_ratios, process_ratios = [], []
    for _ in range(args.repeat):
        placed_s, s, s_cpu, s_sys, s_faults = measured(lambda: serial(args.tiles))
        placed_t, t, t_cpu, t_sys, t_faults = measured(lambda: threaded(args.tiles))
        start = time.perf_counter()
        placed_p = pool.map(run, [args.tiles, args.tiles])
        p = time.perf_counter() - start
        assert placed_s == placed_t == placed_p, (placed_s, placed_t, placed_p)
        thread_ratios.append(t / s)
        process_ratios.append(p / s)
        print(f"  serial {s:6.3f} s ({s_cpu / s:.2f} cores, sys {s_sys:.3f} s, {s_faults:6d} faults)   "
              f"2 threads {t:6.3f} s ({t_cpu / t:.2f} cores, sys {t_sys:.3f} s, {t_faults:6d} faults)   "
              f"2 processes {p:6.3f} s   ratios {t / s:.2f} threads, {p / s:.2f} processes   "
              f"tiles placed {placed_s[0]:,}")
    pool.close()
    print("threads / serial:  ", " ".join(f"{r:.2f}" for r in thread_ratios),
          f"  median {statistics.median(thread_ratios):.2f}, most {max(thread_ratios):.2f}")
    print("processes / serial:", " ".join(f"{r:.2f}" for r in process_ratios),
          f"  median {statistics.median(process_ratios):.2f}, most {max(process_ratios):.2f}")


if __name__ == "__main__":
    main()
