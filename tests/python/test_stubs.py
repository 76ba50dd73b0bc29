"""The type stubs describe the module as built, and help() shows signatures in Python's types."""

import ast
import inspect
import pathlib

import vantrel

STUBS = pathlib.Path(vantrel.__file__).with_name("vantrel.pyi")
ALIASES = {"PathLike", "Point", "Glue", "Side", "ShapeArg", "Progress", "Table"}  # type aliases of the stubs only


def public(names):
    return {n for n in names if not n.startswith("_")}


def stubbed_names():
    """Top-level names of the stubs, each with the public names of its class body (None for a
    function or a variable)."""
    names = {}
    for node in ast.parse(STUBS.read_text()).body:
        if isinstance(node, ast.ClassDef):
            names[node.name] = public(n.name if isinstance(n, ast.FunctionDef) else n.target.id
                                      for n in node.body if isinstance(n, (ast.FunctionDef, ast.AnnAssign)))
        elif isinstance(node, ast.FunctionDef):
            names[node.name] = None
        elif isinstance(node, ast.Assign):
            names[node.targets[0].id] = None
        elif isinstance(node, ast.AnnAssign):
            names[node.target.id] = None
    return names


def test_stubs_name_everything_the_module_has():
    names = stubbed_names()
    assert set(names) - ALIASES == public(dir(vantrel)) | {"__version__"}
    for name, members in names.items():
        if members is None or name in ("InvalidFractal", "LargeTilesetWarning"):
            continue
        cls = getattr(vantrel, name)
        assert public(vars(cls)) == members, name
        assert inspect.getdoc(cls), name
    assert vantrel.InvalidFractal.__doc__ and issubclass(vantrel.InvalidFractal, ValueError)


def test_help_shows_python_signatures():
    documented = [vantrel.validate, vantrel.generate, vantrel.Shape.read, vantrel.Shape.write, vantrel.Shape.stage,
                  vantrel.Tileset.write]
    for function in documented:
        first = inspect.getdoc(function).splitlines()[0]
        assert first.startswith(function.__name__ + "(") and "handle" not in first, first
    assert vantrel.validate.__doc__.startswith(
        "validate(shape: Shape | str | os.PathLike, quadrant: int | None = None) -> Validation\n")
    assert inspect.getdoc(vantrel.Shape.__init__).startswith("Shape(points: Iterable[tuple[int, int]] = ())")


def stub_parameters(node):
    """(name, default) of each parameter of a stub function, default None when it has none and
    the literal's value otherwise ("**name" for a keyword catch-all)."""
    args = node.args
    defaults = [None] * (len(args.args) - len(args.defaults)) + [ast.literal_eval(d) for d in args.defaults]
    params = [(a.arg, d) for a, d in zip(args.args, defaults)]
    if args.kwarg:
        params.append(("**" + args.kwarg.arg, None))
    return params


def module_parameters(function):
    params = []
    for p in inspect.signature(function).parameters.values():
        name = "**" + p.name if p.kind is p.VAR_KEYWORD else p.name
        params.append((name, None if p.default is p.empty else p.default))
    return params


def test_signatures_match_the_stubs():
    """inspect.signature works on every function and method, with the stubs' names and defaults."""
    checked = 0
    for node in ast.parse(STUBS.read_text()).body:
        if isinstance(node, ast.FunctionDef):
            assert module_parameters(getattr(vantrel, node.name)) == stub_parameters(node), node.name
            checked += 1
        elif isinstance(node, ast.ClassDef) and node.name not in ("InvalidFractal", "LargeTilesetWarning"):
            for member in node.body:
                if not isinstance(member, ast.FunctionDef) or member.decorator_list and any(
                        isinstance(d, ast.Name) and d.id in ("property", "overload") for d in member.decorator_list):
                    continue
                if member.name.startswith("__") and member.name != "__init__":
                    continue
                target = getattr(vantrel, node.name)
                function = target if member.name == "__init__" else getattr(target, member.name)
                expected = stub_parameters(member)
                if member.name == "__init__":
                    expected = expected[1:]  # the class is called without self
                assert module_parameters(function) == expected, f"{node.name}.{member.name}"
                checked += 1
    assert checked > 20
