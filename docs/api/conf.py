# Sphinx settings of the vantrel module's API reference (make docs): the text of every class and
# function is its docstring, read from the built module (PYTHONPATH=build/python); the signatures
# and their types come from the stubs python/vantrel.pyi, which say them in Python's types.
import ast
import pathlib

import vantrel

project = "vantrel"
release = vantrel.__version__
extensions = ["sphinx.ext.autodoc"]
html_theme = "alabaster"
autodoc_member_order = "bysource"
autodoc_default_options = {"members": True, "special-members": "__init__", "undoc-members": True}
exclude_patterns = ["_build"]

STUBS = pathlib.Path(__file__).resolve().parents[2] / "python" / "vantrel.pyi"


def stub_signatures(path):
    """{qualified name: (signature, return annotation)} of every function and method of the stubs."""
    found = {}

    def visit(body, prefix):
        for node in body:
            if isinstance(node, ast.ClassDef):
                visit(node.body, prefix + node.name + ".")
            elif isinstance(node, ast.FunctionDef):
                arguments = node.args
                if prefix and arguments.args and arguments.args[0].arg == "self":
                    arguments = ast.arguments(posonlyargs=arguments.posonlyargs, args=arguments.args[1:],
                                              vararg=arguments.vararg, kwonlyargs=arguments.kwonlyargs,
                                              kw_defaults=arguments.kw_defaults, kwarg=arguments.kwarg,
                                              defaults=arguments.defaults)
                returns = ast.unparse(node.returns) if node.returns is not None else None
                # An overloaded method keeps its first stub.
                found.setdefault(prefix + node.name, ("(" + ast.unparse(arguments) + ")", returns))

    visit(ast.parse(path.read_text()).body, "")
    return found


SIGNATURES = stub_signatures(STUBS)


def signature_from_stubs(app, what, name, obj, options, signature, return_annotation):
    short = name[len("vantrel."):] if name.startswith("vantrel.") else name
    if short in SIGNATURES:
        return SIGNATURES[short]
    if what == "class" and short + ".__init__" in SIGNATURES:
        return SIGNATURES[short + ".__init__"][0], None
    return signature, return_annotation


def skip_constructorless(app, what, name, obj, skip, options):
    """A class the stubs give no __init__ (Validation, Simulation: made by the module's
    functions, never by hand) shows none."""
    if name == "__init__" and what == "class":
        owner = getattr(obj, "__qualname__", "").split(".")[0]
        if owner and owner + ".__init__" not in SIGNATURES:
            return True
    return skip


def setup(app):
    app.connect("autodoc-process-signature", signature_from_stubs)
    app.connect("autodoc-skip-member", skip_constructorless)
