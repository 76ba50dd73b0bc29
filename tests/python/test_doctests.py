"""The examples of the module's docstrings run as doctests, each in a folder of its own (some
write files)."""

import doctest
import inspect

import pytest

import vantrel


def documented():
    """(name, docstring) of the module and each of its public functions, classes and their
    members whose docstring holds an example."""
    found = [("vantrel", vantrel.__doc__)]
    for name in sorted(dir(vantrel)):
        if name.startswith("_"):
            continue
        value = getattr(vantrel, name)
        found.append((name, inspect.getdoc(value)))
        if inspect.isclass(value):
            for member, attribute in vars(value).items():
                if not member.startswith("_"):
                    found.append((f"{name}.{member}", inspect.getdoc(getattr(value, member, attribute))))
    return [(name, doc) for name, doc in found if doc and ">>>" in doc]


EXAMPLES = documented()


def test_the_module_and_the_main_calls_show_examples():
    names = {name for name, _ in EXAMPLES}
    assert {"vantrel", "Shape", "TileType", "Tileset", "sweep", "validate_many", "drawing"} <= names


@pytest.mark.parametrize("name,doc", EXAMPLES, ids=[name for name, _ in EXAMPLES])
def test_docstring_examples(tmp_path, monkeypatch, name, doc):
    monkeypatch.chdir(tmp_path)
    test = doctest.DocTestParser().get_doctest(doc, {"vantrel": vantrel}, name, None, 0)
    runner = doctest.DocTestRunner(optionflags=doctest.ELLIPSIS | doctest.NORMALIZE_WHITESPACE)
    output = []
    runner.run(test, out=output.append)
    assert runner.failures == 0, "".join(output)
