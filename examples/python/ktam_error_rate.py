"""The error rate of the Sierpinski L's tileset in the kinetic model against Gse, at
Gmc = 2 Gse - 1, drawn with matplotlib (the README's plot, docs/ktam-error-rate.png).

    PYTHONPATH=build/python /usr/bin/python3 examples/python/ktam_error_rate.py -o docs/ktam-error-rate.png
"""

import argparse
import concurrent.futures

import vantrel


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("-o", "--output", default="ktam-error-rate.png")
    parser.add_argument("--runs", type=int, default=6)
    parser.add_argument("--tiles", type=int, default=3000)
    parser.add_argument("--workers", type=int, default=2)
    arguments = parser.parse_args()

    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    L = vantrel.Shape([(0, 0), (0, 1), (1, 0)])
    tileset = vantrel.generate(L)
    gse = [5, 6, 7, 8, 9, 10]
    with concurrent.futures.ProcessPoolExecutor(arguments.workers) as pool:
        table = vantrel.ktam_sweep(tileset, gmc=lambda g: 2 * g - 1, gse=gse, runs=arguments.runs,
                                   max_tiles=arguments.tiles, executor=pool)
    print(table[["gmc", "gse", "mismatches_per_tile", "mismatches_per_tile_std", "growth_rate"]].to_string())

    figure, (errors, growth) = plt.subplots(1, 2, figsize=(9, 3.6))
    errors.errorbar(table["gse"], table["mismatches_per_tile"], yerr=table["mismatches_per_tile_std"], marker="o",
                    capsize=3)
    errors.set_yscale("log")
    errors.set_xlabel("Gse (kT), Gmc = 2 Gse - 1")
    errors.set_ylabel("mismatches per tile")
    errors.set_title("Sierpinski L, %d tiles, %d runs" % (arguments.tiles, arguments.runs))
    growth.errorbar(table["gse"], table["growth_rate"], yerr=table["growth_rate_std"], marker="o", capsize=3)
    growth.set_yscale("log")
    growth.set_xlabel("Gse (kT), Gmc = 2 Gse - 1")
    growth.set_ylabel("tiles per second")
    growth.set_title("growth rate")
    figure.tight_layout()
    figure.savefig(arguments.output, dpi=100)


if __name__ == "__main__":
    main()
