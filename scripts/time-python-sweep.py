#!/usr/bin/env python3
"""Times the side-3 sweep (every subset of the 3 x 3 square in the four quadrants) two ways:
vantrel.validate in one process, and one `vantrel-cli validate` run per drawing; checks that
both agree on validity and tile count, and prints the figures.

    PYTHONPATH=build/python /usr/bin/python3 scripts/time-python-sweep.py build/cli/vantrel-cli
"""

import os
import pathlib
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "examples" / "python"))
import sweep  # noqa: E402


def main():
    cli = sys.argv[1] if len(sys.argv) > 1 else "build/cli/vantrel-cli"
    tasks = [(points, quadrant) for points in sweep.generators(3) for quadrant in sweep.SIGNS]

    start = time.perf_counter()
    in_process = [sweep.check(task) for task in tasks]
    module_seconds = time.perf_counter() - start

    by_cli = []
    with tempfile.TemporaryDirectory() as directory:
        path = os.path.join(directory, "g.pts")
        start = time.perf_counter()
        for points, quadrant in tasks:
            sx, sy = sweep.SIGNS[quadrant]
            with open(path, "w") as f:
                f.write("".join(f"({sx * x},{sy * y}) " for x, y in points))
            result = subprocess.run([cli, "validate", path, "--quadrant", str(quadrant)], capture_output=True,
                                    text=True, check=False)
            found = re.search(r"^Tileset created with (\d+) tiletypes$", result.stdout, re.M)
            by_cli.append((points, quadrant, int(found.group(1)) if result.returncode == 0 else None))
        cli_seconds = time.perf_counter() - start

    legal = sum(1 for r in in_process if r[2] is not None)
    print(f"{len(tasks)} drawings, {legal} legal; results agree: {in_process == by_cli}")
    print(f"vantrel.validate in one process: {module_seconds:.3f} s ({module_seconds / len(tasks) * 1e6:.0f} us each)")
    print(f"vantrel-cli validate per drawing: {cli_seconds:.2f} s ({cli_seconds / len(tasks) * 1e3:.1f} ms each)")
    print(f"ratio: {cli_seconds / module_seconds:.0f} x")
    return 0 if in_process == by_cli else 1


if __name__ == "__main__":
    sys.exit(main())
