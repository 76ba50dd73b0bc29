"""The kinetic model from Python: simulate(model="ktam") against vantrel-cli's report, its errors,
and ktam_sweep serially, on threads, on a process pool and on a Dask cluster of two workers."""

import concurrent.futures
import json

import numpy
import pytest

import vantrel
from conftest import interrupting_progress

L = vantrel.Shape([(0, 0), (0, 1), (1, 0)])


def test_simulate_ktam_gives_the_command_lines_report(tmp_path, cli):
    tileset = vantrel.generate(L)
    tileset.write(tmp_path / "L.tds", tmp_path / "L.tdp")
    run = vantrel.simulate(str(tmp_path / "L.tds"), model="ktam", gmc=15, gse=8, max_tiles=500, random_seed=3)
    cli("simulate", tmp_path / "L.tds", "--model", "ktam", "--gmc", "15", "--gse", "8", "--max-tiles", "500",
        "--random-seed", "3", "--json", tmp_path / "r.json")
    expected = json.loads((tmp_path / "r.json").read_text())
    report = run.report
    for key in ("seconds", "events_per_second", "memory_bytes"):  # the wall clock's figures differ
        expected.pop(key)
        report.pop(key)
    assert report == expected
    assert run.report["tiles"] == 500 and run.report["stopped_by"] == "tile_limit"
    x, y, types = run.positions()
    assert len(x) == 500
    assert run.picture().shape[2] == 3
    findings = run.findings()
    assert len(findings) == min(10, report["mismatches"]) + min(10, report["atam_comparison"]["differences"])
    assert set(findings["kind"]) <= {"mismatch", "atam_difference"}
    # The same seed, the same run; in a Tileset held in memory too.
    again = vantrel.simulate(tileset, model="ktam", gmc=15, gse=8, max_tiles=500, random_seed=3)
    assert again.report["events"] == run.report["events"]
    assert again.report["simulated_seconds"] == run.report["simulated_seconds"]


@pytest.mark.parametrize("arguments, error, match", [
    ({"model": "ktam", "gmc": 15}, ValueError, "needs gmc and gse"),
    ({"gmc": 15, "gse": 8}, ValueError, "apply to model"),
    ({"model": "ktam", "gmc": 15, "gse": 8, "order": "random"}, ValueError, "apply to the aTAM model"),
    ({"model": "ktam", "gmc": -1, "gse": 8}, ValueError, "gmc must be a number above 0"),
    ({"model": "ktam", "gmc": "15", "gse": 8}, TypeError, "gmc must be a number"),
    ({"model": "ktam", "gmc": 15, "gse": 8, "max_events": 0}, ValueError, "max_events"),
    ({"model": "tam"}, ValueError, "model must be"),
    ({"model": "ktam", "gmc": 10 ** 400, "gse": 8}, ValueError, "gmc must be a number above 0"),
    ({"model": "ktam", "gmc": 15, "gse": 8, "random_seed": 2 ** 64}, ValueError,
     "expected a whole number from 0 to 18446744073709551615"),
])
def test_simulate_ktam_refuses_bad_arguments(arguments, error, match):
    with pytest.raises(error, match=match):
        vantrel.simulate(L, **arguments)


def test_ktam_sweep_is_the_same_on_every_executor():
    tileset = vantrel.generate(L)

    def sweep(executor=None):
        return vantrel.ktam_sweep(tileset, gmc=lambda gse: 2 * gse - 1, gse=[6, 8], runs=3, max_tiles=300,
                                  executor=executor)

    table = sweep()
    assert list(table["gse"]) == [6, 8] and list(table["gmc"]) == [11, 15]
    assert list(table["runs"]) == [3, 3]
    # Errors fall as Gse rises, and growth slows (the runs differ: a spread).
    assert table["mismatches_per_tile"][0] > table["mismatches_per_tile"][1]
    assert table["growth_rate"][0] > table["growth_rate"][1]
    assert table["simulated_seconds_std"][1] > 0
    runs = vantrel.ktam_sweep(tileset, gmc=[11, 12], gse=numpy.float32(6), runs=2, max_tiles=300, per_run=True)
    assert list(runs["gmc"]) == [11, 11, 12, 12] and list(runs["random_seed"]) == [0, 1, 0, 1]
    with concurrent.futures.ThreadPoolExecutor(2) as threads:
        assert sweep(threads).equals(table)
    with concurrent.futures.ProcessPoolExecutor(2) as processes:
        assert sweep(processes).equals(table)
    distributed = pytest.importorskip("distributed")
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, host="127.0.0.1", dashboard_address=None,
                                  processes=True) as cluster, distributed.Client(cluster) as client:
        assert sweep(client).equals(table)


def test_random_seed_takes_every_64_bit_value():
    top = vantrel.simulate(L, model="ktam", gmc=15, gse=8, max_events=200, random_seed=2 ** 64 - 1)
    assert top.report["random_seed"] == 2 ** 64 - 1 and top.report["events"] == 200


@pytest.mark.parametrize("arguments, error, match", [
    ({"runs": 0}, ValueError, "runs"),
    ({"runs": 1.5}, TypeError, "runs must be an int"),
    ({"gse": []}, TypeError, "gse"),
    ({"gse": [6, "7"]}, TypeError, "gse"),
    ({"gmc": lambda gse: "x"}, TypeError, r"gmc\(6\) must give a number"),
    ({"random_seed": 2 ** 64 - 1, "runs": 2}, ValueError, r"random_seed must be from 0 to 2\*\*64 - runs"),
])
def test_ktam_sweep_refuses_bad_arguments(arguments, error, match):
    given = {"gmc": 11, "gse": 6, "runs": 1, "max_events": 100}
    given.update(arguments)
    with pytest.raises(error, match=match):
        vantrel.ktam_sweep(L, **given)


def test_ctrl_c_interrupts_a_kinetic_run_and_a_sweep():
    # Gmc far above 2 Gse: the seed alone, tiles coming and leaving until the event limit.
    calls = []
    with pytest.raises(KeyboardInterrupt):
        vantrel.simulate(L, model="ktam", gmc=30, gse=5, max_events=10 ** 12, progress=interrupting_progress(calls))
    assert len(calls) == 1 and calls[0][0] < calls[0][1]  # well before its end, no report after it
    calls = []
    with pytest.raises(KeyboardInterrupt):
        vantrel.ktam_sweep(L, gmc=30, gse=5, runs=3, max_events=1000, progress=interrupting_progress(calls))
    assert calls == [(1, 3)]  # the first run's report, then no other run
