"""Tileset.proofread: the transform of vantrel-cli proofread, its check, and its refusals."""

import pytest

import vantrel


def test_proofread_writes_what_the_command_line_writes_and_passes_its_check(tmp_path, cli, source_dir):
    original = vantrel.generate(vantrel.Shape.read(source_dir / "examples" / "carpet.pts"))
    original.write(tmp_path / "c.tds")
    assert cli("proofread", tmp_path / "c.tds", "--block", "3", "-o", tmp_path / "cli.tds", "--box", "30").returncode == 0

    proofread = original.proofread(3, box=30, check=True)
    proofread.write(tmp_path / "py.tds")
    assert (tmp_path / "py.tds").read_bytes() == (tmp_path / "cli.tds").read_bytes()
    assert (tmp_path / "py.tdp").read_text() == (tmp_path / "cli.tdp").read_text() == "SEED[S 0,0] 21 21\n"
    assert proofread.seeds == [("SEED[S 0,0]", 21, 21)]
    assert proofread.messages[-2].startswith("Scaled assembly check passed: ")
    assert any(t.name == "SEED[S 0,0]" for t in proofread) and len(proofread) % 9 == 0

    # The result grows like any tileset; its assembly is the original's scaled.
    run = vantrel.simulate(tmp_path / "py.tds")
    assert run.report["competitions"] == 0 and run.report["local_determinism"]["holds"]


def test_proofread_refusals():
    original = vantrel.generate(vantrel.Shape([(0, 0), (0, 1), (1, 0)]))
    with pytest.raises(ValueError, match="the block side k must be from 2 to 16"):
        original.proofread(1)
    with pytest.raises(ValueError, match="needs the original's whole assembly"):
        original.proofread(2, max_tiles=500, check=True)
