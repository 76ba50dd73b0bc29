"""Ctrl+C during export, render, Tileset.read and Tileset.write raises KeyboardInterrupt and
writes nothing: the old output stays as it was and no temporary file is left beside it.

The interruption is made deterministic with a named pipe: the call reads (or writes) it while a
helper thread feeds it, and the helper makes SIGINT pending at a point the call cannot have passed
yet (before the pipe's end, or before the pipe has been drained), so the call must notice it in
its own checks, before anything is put in place."""

import array
import fcntl
import os
import select
import signal
import termios
import threading
import time

import pytest

import vantrel

L_POINTS = [(0, 0), (0, 1), (1, 0)]
L_TEXT = "".join(f"({x},{y}) " for x, y in L_POINTS)


@pytest.fixture
def default_sigint():
    previous = signal.signal(signal.SIGINT, signal.default_int_handler)
    yield
    signal.signal(signal.SIGINT, previous)


def make_pending_sigint():
    """SIGINT for the main thread, caught by this (helper) thread's C handler: Python runs its
    handler at the main thread's next check."""
    signal.pthread_kill(threading.get_ident(), signal.SIGINT)


def pending_bytes(fd):
    count = array.array("i", [0])
    fcntl.ioctl(fd, termios.FIONREAD, count)
    return count[0]


def feed_then_interrupt(fd, text):
    """A helper thread that writes text into the pipe, waits until the call has read all of it
    (so the call is under way), makes SIGINT pending and only then closes the pipe: the call
    cannot reach the pipe's end before the signal is pending."""

    def run():
        os.write(fd, text.encode())
        while pending_bytes(fd) > 0:
            time.sleep(0.001)
        make_pending_sigint()
        os.close(fd)

    return threading.Thread(target=run)


def open_pipe(path):
    os.mkfifo(path)
    return os.open(path, os.O_RDWR)  # both ends: nobody waits for the other to open


def leftovers(folder, keep):
    return sorted(p.name for p in folder.iterdir() if p.name not in keep)


@pytest.mark.parametrize("call", ["export", "render png", "render svg"])
def test_ctrl_c_while_reading_the_shape_leaves_the_old_output(tmp_path, default_sigint, call):
    shape = tmp_path / "shape.pts"
    fd = open_pipe(shape)
    name = {"export": "out.tiles", "render png": "out.png", "render svg": "out.svg"}[call]
    out = tmp_path / name
    out.write_bytes(b"the old output")
    helper = feed_then_interrupt(fd, L_TEXT)
    helper.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            if call == "export":
                vantrel.export(shape, "xgrow", out)
            else:
                vantrel.render(shape, 6, out)
    finally:
        helper.join()
    assert out.read_bytes() == b"the old output"
    assert leftovers(tmp_path, {"shape.pts", name}) == []
    # The module works on afterwards.
    if call == "export":
        vantrel.export(vantrel.Shape(L_POINTS), "xgrow", out)
    else:
        vantrel.render(vantrel.Shape(L_POINTS), 2, out)
    assert out.read_bytes() != b"the old output"


def test_ctrl_c_while_reading_a_tileset_raises(tmp_path, default_sigint):
    vantrel.generate(vantrel.Shape(L_POINTS)).write(tmp_path / "l.tds", tmp_path / "real.tdp")
    tds_text = (tmp_path / "l.tds").read_text()
    (tmp_path / "l.tds").unlink()
    fd = open_pipe(tmp_path / "l.tds")
    helper = feed_then_interrupt(fd, tds_text)
    helper.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            vantrel.Tileset.read(tmp_path / "l.tds", tmp_path / "real.tdp")
    finally:
        helper.join()


def test_ctrl_c_while_writing_a_tileset_leaves_both_old_files(tmp_path, default_sigint):
    tiles = vantrel.generate(vantrel.Shape(L_POINTS))
    tiles.write(tmp_path / "t.tds", tmp_path / "t.tdp")
    # A tileset with a seed file larger than a pipe holds: 20,000 seed tiles.
    seed = (tmp_path / "t.tdp").read_text().split()[0]
    (tmp_path / "t.tdp").write_text("".join(f"{seed} {k} 0\n" for k in range(20000)))
    many = vantrel.Tileset.read(tmp_path / "t.tds", tmp_path / "t.tdp")
    (tmp_path / "old.tds").write_text("old tileset\n")
    fd = open_pipe(tmp_path / "seeds.tdp")
    expected = len((tmp_path / "t.tdp").read_bytes())

    # The write cannot finish before the helper drains the pipe, and the helper makes SIGINT
    # pending before it reads a byte (once the write has started: the pipe holds data).
    def drain():
        select.select([fd], [], [])
        make_pending_sigint()
        got = 0
        while got < expected:
            got += len(os.read(fd, 1 << 16))
        os.close(fd)

    helper = threading.Thread(target=drain)
    helper.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            many.write(tmp_path / "old.tds", tmp_path / "seeds.tdp")
    finally:
        helper.join()
    assert (tmp_path / "old.tds").read_text() == "old tileset\n"
    assert leftovers(tmp_path, {"t.tds", "t.tdp", "old.tds", "seeds.tdp"}) == []
