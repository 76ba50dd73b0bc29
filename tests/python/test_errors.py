"""Bad input becomes a Python exception with the command line's message; nothing crashes the
interpreter, and the core's messages keep going where they belong afterwards."""

import os
import subprocess
import sys
import threading
import warnings

import numpy as np
import pytest

import vantrel
from conftest import interrupting_progress, write_points

L = [(0, 0), (0, 1), (1, 0)]


@pytest.mark.parametrize("points,error,text", [
    (5, TypeError, "not iterable"),
    ("(0,0) (0,1)", TypeError, "Shape.read"),
    ([(0,)], TypeError, "pair"),
    ([(0, 0, 0)], TypeError, "pair"),
    ([None], TypeError, "pair"),
    ([(0.5, 1)], TypeError, "integers"),
    ([("0", 1)], TypeError, "integers"),
    ([(True, 1)], TypeError, "integers"),
    ([(0, 0), (1, 0), (0, 0)], ValueError, "duplicate point (0,0)"),
    ([(2**31, 0)], ValueError, "out of range"),
    ([(0, -2**31 - 1)], ValueError, "out of range"),
    ([(10**40, 0)], ValueError, "out of range"),
])
def test_bad_points_are_refused(points, error, text):
    with pytest.raises(error, match=None) as raised:
        vantrel.Shape(points)
    assert text in str(raised.value)


def test_points_of_any_integer_kind_are_taken():
    assert vantrel.Shape(np.array(L)) == vantrel.Shape([[0, 0], [0, 1], [1, 0]]) == vantrel.Shape(iter(L))
    assert vantrel.Shape(L) == vantrel.Shape(reversed(L))  # equal as sets of points
    assert vantrel.Shape(L).points == L  # the order kept
    assert vantrel.Shape([(2**31 - 1, -2**31)]).points == [(2**31 - 1, -2**31)]


@pytest.mark.parametrize("quadrant,error", [(0, ValueError), (5, ValueError), (-1, ValueError),
                                            (2**70, ValueError), ("1", TypeError), (1.0, TypeError),
                                            (True, TypeError)])
def test_bad_quadrants_are_refused(quadrant, error):
    shape = vantrel.Shape(L)
    for call in (vantrel.validate, vantrel.generate, lambda s, q: s.stage(2, q)):
        with pytest.raises(error):
            call(shape, quadrant)


def test_bad_arguments_are_refused():
    for call in (vantrel.validate, vantrel.generate):
        with pytest.raises(TypeError):
            call(42)
        assert call(L) == call(vantrel.Shape(L))  # (x, y) pairs, as validate_many takes them
    with pytest.raises(ValueError, match="at least|1 or more"):
        vantrel.Shape(L).stage(0)
    with pytest.raises(TypeError):
        vantrel.Shape(L).stage("2")


def test_shape_files_that_cannot_be_read(tmp_path):
    missing = tmp_path / "missing.pts"
    with pytest.raises(FileNotFoundError, match="Failed to read point set from input file") as error:
        vantrel.Shape.read(missing)
    assert str(error.value).count(str(missing)) == 1 and error.value.filename == str(missing)
    with pytest.raises(FileNotFoundError):
        vantrel.validate(str(missing))
    empty = tmp_path / "empty.pts"
    empty.write_text("no points here")
    with pytest.raises(ValueError, match="holds no points\nWarning: skipped text at line 1, column 1: 'no points here'"):
        vantrel.Shape.read(empty)
    duplicate = write_points(tmp_path / "dup.pts", [(0, 0), (1, 0), (0, 0)])
    with pytest.raises(ValueError, match="ERROR:  Duplicate point.*\nThe duplicate is the tuple at line 1, column 13"):
        vantrel.Shape.read(duplicate)
    utf16 = tmp_path / "utf16.pts"
    utf16.write_bytes("(0,0) (1,0)".encode("utf-16"))
    with pytest.raises(ValueError, match="NUL byte at line 1, column 4, inside the tuple of point 1"):
        vantrel.Shape.read(utf16)
    with pytest.raises(IsADirectoryError):
        vantrel.Shape.read(tmp_path)
    with pytest.raises(ValueError, match="null"):
        vantrel.Shape.read("a\0b.pts")
    with pytest.raises(TypeError):
        vantrel.Shape.read(3)


def test_skipped_shape_text_is_a_warning(tmp_path):
    loose = tmp_path / "loose.pts"
    loose.write_text("hello (0,0 world ((3,x) (1,0) (0,1")
    with pytest.warns(UserWarning) as caught:
        shape = vantrel.Shape.read(loose)
    assert list(shape) == [(0, 0), (1, 0)]
    assert [str(w.message) for w in caught] == [
        "Warning: skipped text at line 1, column 1: 'hello'",
        "Warning: skipped text inside the tuple of point 1 (at line 1, column 7) at line 1, column 12: 'world ((3,x'",
        "Warning: incomplete tuple at line 1, column 31 at the end of the file, dropped",
    ]


def test_files_that_cannot_be_written(tmp_path):
    shape = vantrel.Shape(L)
    with pytest.raises(OSError):
        shape.write(tmp_path / "no" / "such" / "dir.pts")
    tileset = vantrel.generate(shape)
    with pytest.raises(OSError, match="Failed to write tiletype definitions"):
        tileset.write(tmp_path / "no" / "dir.tds")
    with pytest.raises(ValueError, match="different files"):
        tileset.write(tmp_path / "same", tmp_path / "same")
    (tmp_path / "a.tds").write_text("old")
    os.symlink(tmp_path / "a.tds", tmp_path / "link.tdp")
    with pytest.raises(ValueError, match="different files"):
        tileset.write(tmp_path / "a.tds", tmp_path / "link.tdp")
    assert (tmp_path / "a.tds").read_text() == "old"


def test_shape_files_round_trip(tmp_path, source_dir):
    carpet = vantrel.Shape.read(source_dir / "examples" / "carpet.pts")
    carpet.write(tmp_path / "carpet.pts")
    assert vantrel.Shape.read(tmp_path / "carpet.pts").points == carpet.points
    assert (tmp_path / "carpet.pts").read_text() == "".join(f"({x},{y}) " for x, y in carpet.points)


@pytest.mark.parametrize("points,quadrant", [
    ([], None),                                  # no points
    ([(0, 1), (1, 0), (1, 1)], None),            # no origin
    ([(0, 0), (1, 0), (2, 0), (0, 1)], None),    # not a square
    ([(0, 0), (1, 0), (0, 1), (2, 2), (2, 0), (0, 2)], None),  # not connected
    ([(0, 0), (1, 0), (1, 1)], None),            # an axis point missing
    ([(0, 0)], None),                            # one cell
    ([(0, 0), (1, 0), (0, 1)], 3),               # outside the chosen quadrant
    ([(x, y) for x in range(40) for y in range(40)], None),  # over the tile type cap
    ([(0, 0), (10**9, 0), (0, 10**9)], None),    # a huge, sparse shape
])
def test_invalid_fractals_raise_the_command_lines_message(tmp_path, cli, points, quadrant):
    with pytest.raises(vantrel.InvalidFractal) as raised:
        vantrel.validate(vantrel.Shape(points), quadrant)
    error = raised.value
    assert isinstance(error, ValueError)
    assert str(error) in error.messages and error.messages[-1] == "Tileset generation failed"
    with pytest.raises(vantrel.InvalidFractal) as again:
        vantrel.generate(vantrel.Shape(points), quadrant)
    assert str(again.value) == str(error)
    if points:  # vantrel-cli cannot read a shape file without points
        args = ["--quadrant", quadrant] if quadrant else []
        result = cli("validate", write_points(tmp_path / "bad.pts", points), *args)
        assert result.returncode == 1
        assert result.stdout == "\n".join(error.messages) + "\n"
        assert str(error).startswith("ERROR") or str(error).startswith("The origin")


def test_ctrl_c_interrupts_a_long_generation():
    square = vantrel.Shape([(x, y) for x in range(20) for y in range(20)])  # 625,272 tile types
    calls = []
    with pytest.raises(KeyboardInterrupt):
        vantrel.generate(square, progress=interrupting_progress(calls))
    assert len(calls) == 1  # no report after the interrupt
    # The core's messages are captured again afterwards.
    assert vantrel.validate(vantrel.Shape(L)).messages[0] == "Generating tileset..."


def test_threads_take_turns_and_keep_their_messages():
    shapes = [vantrel.Shape(L), vantrel.Shape([(0, 0), (1, 0), (0, 1), (1, 1)])]
    expected = [vantrel.validate(s).messages for s in shapes]
    results, errors = {}, []

    def work(k):
        try:
            for _ in range(20):
                assert vantrel.validate(shapes[k % 2]).messages == expected[k % 2]
            results[k] = True
        except Exception as error:  # reported below
            errors.append(error)

    threads = [threading.Thread(target=work, args=(k,)) for k in range(4)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert not errors and len(results) == 4


def test_running_out_of_memory_raises_memory_error():
    # In a child process whose address space is limited to about 150 MB more than it uses after
    # the import: generating the 20 x 20 square needs some 200 MB.
    script = """
import resource, vantrel
square = vantrel.Shape([(x, y) for x in range(20) for y in range(20)])
used = int(open("/proc/self/statm").read().split()[0]) * resource.getpagesize()
resource.setrlimit(resource.RLIMIT_AS, (used + (150 << 20), resource.RLIM_INFINITY))
try:
    vantrel.generate(square)
    print("generated")
except MemoryError:
    print("MemoryError")
print(vantrel.validate(vantrel.Shape([(0, 0), (0, 1), (1, 0)])).tile_count)
"""
    result = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, check=False)
    assert result.returncode == 0, result.stderr
    assert result.stdout == "MemoryError\n333\n"


def test_warnings_as_errors_leave_the_module_usable():
    square = vantrel.Shape([(x, y) for x in range(8) for y in range(8)])
    with warnings.catch_warnings():
        warnings.simplefilter("error", vantrel.LargeTilesetWarning)
        with pytest.raises(vantrel.LargeTilesetWarning):
            vantrel.validate(square)
    assert vantrel.validate(vantrel.Shape(L)).tile_count == 333


@pytest.mark.parametrize("call,error,text", [
    (lambda tmp: vantrel.drawing(4, 2 ** 20), ValueError, r"mask must be 1 to 2 \*\* 16 - 1 for side 4, not 1048576"),
    (lambda tmp: vantrel.drawing(4, 0), ValueError, "mask must be 1 to"),
    (lambda tmp: vantrel.drawing(9, 1), ValueError, "side must be 1 to 7"),
    (lambda tmp: vantrel.drawing(4, 1.0), TypeError, "mask must be an int"),
    (lambda tmp: vantrel.Tileset.read(tmp), IsADirectoryError, "Failed to read tileset file"),
    (lambda tmp: vantrel.Shape.read(tmp), IsADirectoryError, ""),
    (lambda tmp: vantrel.simulate(vantrel.Shape(L), temperature="2"), TypeError, "temperature must be an integer"),
    (lambda tmp: vantrel.simulate(vantrel.Shape(L), compare_orders="1"), TypeError, "compare_orders must be an integer"),
    (lambda tmp: vantrel.validate_many([L, 1, 2]), TypeError, r"shapes\[1\]: "),
    (lambda tmp: vantrel.validate_many([L, [(0, 0), (0, 0)]]), ValueError, r"shapes\[1\]: .*duplicate"),
])
def test_bad_calls_say_what_is_wrong(tmp_path, call, error, text):
    with pytest.raises(error, match=text):
        call(tmp_path)


def test_a_picture_that_cannot_be_written_names_its_path_once(tmp_path):
    path = str(tmp_path / "nodir" / "x.png")
    with pytest.raises(OSError) as raised:
        vantrel.simulate(vantrel.Shape(L), stages=2).to_png(path)
    assert str(raised.value).count(path) == 1 and raised.value.filename == path
    assert "Cannot write picture" in str(raised.value)


@pytest.mark.parametrize("points,quadrant,code", [
    ([], None, "no_points"),
    ([(1, 1)], None, "no_origin"),
    ([(0, 0), (2, 0)], None, "not_square"),
    ([(0, 0), (1, 1)], None, "not_connected"),
    ([(0, 0), (1, 0), (1, 1)], None, "axis_incomplete"),
    ([(0, 0)], None, "too_small"),
    (L, 3, "outside_quadrant"),
    ([(x, y) for x in range(30) for y in range(30)], None, "too_many_tile_types"),
])
def test_failures_carry_their_code(points, quadrant, code):
    for call in (vantrel.validate, vantrel.count_tile_types, vantrel.generate,
                 lambda s, q: vantrel.simulate(s, quadrant=q)):
        with pytest.raises(vantrel.InvalidFractal) as raised:
            call(points, quadrant)
        assert raised.value.code == code
    assert vantrel.validate_many([points], quadrants=quadrant).failure_code.tolist() == [code]


def test_other_command_failures_carry_a_code_too():
    with pytest.raises(ValueError, match="no seed tile") as raised:
        vantrel.simulate(vantrel.Tileset([vantrel.TileType("A")]))
    assert raised.value.code == "failed"
    tileset = vantrel.generate(vantrel.Shape(L))
    with pytest.raises(vantrel.InvalidFractal) as raised:  # the check's shape needs too many tile types
        vantrel.simulate(tileset, shape=[(x, y) for x in range(100) for y in range(100)])
    assert raised.value.code == "too_many_tile_types"
