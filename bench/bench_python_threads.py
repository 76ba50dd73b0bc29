"""Two Python threads simulating at once against the same two runs one after the other.

Each run grows the carpet's tileset to 2 million tiles with vantrel.simulate, which releases the
GIL while the core works and collects its messages per call: two threads use two cores, and the
ratio of the wall times (threads / serial) approaches 0.5 on a machine with two free cores.

    PYTHONPATH=build/python /usr/bin/python3 bench/bench_python_threads.py [--tiles N] [--repeat R]
"""

import argparse
import os
import threading
import time

import vantrel

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def run(carpet, tiles):
    # Stage 7 of the carpet holds some 6 million positions: the run is cut off at the tile limit.
    simulation = vantrel.simulate(carpet, stages=7, max_tiles=tiles)
    return simulation.report["tiles_placed"]


def serial(carpet, tiles):
    start, cpu = time.perf_counter(), time.process_time()
    placed = [run(carpet, tiles), run(carpet, tiles)]
    return time.perf_counter() - start, time.process_time() - cpu, placed


def threaded(carpet, tiles):
    placed = [0, 0]

    def work(i):
        placed[i] = run(carpet, tiles)

    threads = [threading.Thread(target=work, args=(i,)) for i in range(2)]
    start, cpu = time.perf_counter(), time.process_time()
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    return time.perf_counter() - start, time.process_time() - cpu, placed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tiles", type=int, default=2_000_000)
    parser.add_argument("--repeat", type=int, default=3)
    args = parser.parse_args()
    carpet = vantrel.Shape.read(os.path.join(ROOT, "examples", "carpet.pts"))
    run(carpet, 10_000)  # warm up
    print(f"carpet to {args.tiles:,} tiles, 2 runs; cores: {os.cpu_count()}")
    best_serial = best_threads = None
    for _ in range(args.repeat):
        s, s_cpu, placed_s = serial(carpet, args.tiles)
        t, t_cpu, placed_t = threaded(carpet, args.tiles)
        assert placed_s == placed_t, (placed_s, placed_t)
        # Processor time over wall time: about 1 for the serial runs, about 2 when the two threads
        # really run at once (less when other processes hold the cores).
        print(f"  serial {s:7.3f} s ({s_cpu / s:.2f} cores)   2 threads {t:7.3f} s ({t_cpu / t:.2f} cores)   "
              f"ratio {t / s:.2f}   tiles placed {placed_s[0]:,}")
        best_serial = s if best_serial is None else min(best_serial, s)
        best_threads = t if best_threads is None else min(best_threads, t)
    print(f"best: serial {best_serial:.3f} s, 2 threads {best_threads:.3f} s, "
          f"wall-time ratio {best_threads / best_serial:.2f}")


if __name__ == "__main__":
    main()
