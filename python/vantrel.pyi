"""Type stubs of the vantrel extension module (Vantrel's core from Python)."""

import os
from concurrent.futures import Executor
from typing import Any, Callable, Dict, Iterable, Iterator, List, Mapping, Optional, Sequence, SupportsIndex, Tuple, Union, overload

import numpy as np
import numpy.typing as npt

__version__: str

PathLike = Union[str, bytes, "os.PathLike[str]", "os.PathLike[bytes]"]
Point = Tuple[int, int]
Glue = Tuple[Optional[str], int]
# A side as TileType() takes it: None for no glue, else (label, strength); a strength is an int
# or a float of at most six decimal places, held exactly.
Side = Optional[Tuple[str, Union[int, float]]]
Progress = Callable[[int, int], object]
# A table: a pandas DataFrame when pandas is installed, otherwise a list of one dict per row.
Table = Any

class InvalidFractal(ValueError):
    """The shape is not a legal fractal definition (or has no points or no origin)."""

    messages: List[str]
    code: str
    """The failure's short code: "not_connected", "not_square", "no_origin", "too_many_tile_types", ..."""

class LargeTilesetWarning(UserWarning):
    """The generated tileset has more than 7000 tile types."""

class Shape:
    """A drawn generator: a set of grid points (x, y) with 32-bit integer coordinates."""

    def __init__(self, points: Iterable[Sequence[SupportsIndex]] = ()) -> None: ...
    @staticmethod
    def read(path: PathLike) -> Shape:
        """Reads a .pts shape file."""
    def write(self, path: PathLike) -> None:
        """Writes the points to a .pts shape file."""
    @property
    def points(self) -> List[Point]:
        """The points as (x, y) tuples, in their order."""
    @property
    def quadrant(self) -> int:
        """The quadrant 1..4 the points are drawn in (the editor's default rule)."""
    def stage(self, n: int, quadrant: Optional[int] = None) -> npt.NDArray[np.bool_]:
        """Stage n of the growth preview as a bool array a[y - y0, x - x0]."""
    def __len__(self) -> int: ...
    def __iter__(self) -> Iterator[Point]: ...
    def __contains__(self, point: object) -> bool: ...
    def __eq__(self, other: object) -> bool: ...
    def __hash__(self) -> int: ...

ShapeArg = Union[Shape, PathLike]

class TileType:
    """One tile type as its .tds record shows it."""

    def __init__(self, name: str, north: Side = None, east: Side = None, south: Side = None, west: Side = None,
                 color: Union[None, str, Tuple[int, int, int]] = None, label: str = "") -> None: ...
    def replace(self, **changes: Any) -> TileType:
        """A copy with the fields given changed (name, north, east, south, west, color, label)."""
    @property
    def north(self) -> Optional[Tuple[str, int]]: ...
    @property
    def east(self) -> Optional[Tuple[str, int]]: ...
    @property
    def south(self) -> Optional[Tuple[str, int]]: ...
    @property
    def west(self) -> Optional[Tuple[str, int]]: ...
    @property
    def name(self) -> str: ...
    @property
    def label(self) -> str: ...
    @property
    def color(self) -> str:
        """The TILECOLOR text, or "" when the record has none."""
    @property
    def glues(self) -> Tuple[Glue, Glue, Glue, Glue]:
        """North, east, south, west as (label or None, strength)."""
    def __eq__(self, other: object) -> bool: ...
    def __hash__(self) -> int: ...

class Tileset:
    """The tile types of a tileset in file order, with its seed tiles."""

    def __init__(self, tiles: Iterable[TileType], seeds: Optional[Iterable[Tuple[str, int, int]]] = None,
                 temperature: Union[int, float] = 2,
                 concentrations: Union[None, Sequence[float], Mapping[str, float]] = None) -> None:
        """concentrations: the relative concentrations for the kinetic model, one per tile type or a
        dict by name (the others 1); each finite and at least 0."""
    @staticmethod
    def from_dict(data: Dict[str, Any]) -> Tileset:
        """The Tileset of a dict in the stxg structure (to_dict()'s, or an stxg YAML file loaded)."""
    def to_dict(self) -> Dict[str, Any]:
        """The tileset in the stxg structure: tiles, bonds, glues, seeds, xgrowargs."""
    def to_dataframe(self) -> Table:
        """The tile types as a table: name, label, color, and each side's glue and strength."""
    def without(self, which: Union[str, int]) -> Tileset:
        """A new Tileset without the tile type named (or at index) which."""
    def replace(self, which: Union[str, int], tile_type: TileType) -> Tileset:
        """A new Tileset with the tile type named (or at index) which replaced."""
    def change_glue(self, label: str, new_label: Optional[str] = None,
                    strength: Union[None, int, float] = None) -> Tileset:
        """A new Tileset with every side of the glue label relabelled and/or given the strength."""
    @property
    def concentrations(self) -> List[float]:
        """The relative concentration of each tile type, in their order: the file's (xgrow's [c],
        stxg's stoic), the ones it was made with, or 1. Kept by copies, pickles, without, replace,
        change_glue and proofread (a block's tiles get its original's); used by
        simulate(model="ktam") and ktam_sweep; written by export to xgrow and stxg."""
    def with_concentrations(self, concentrations: Union[Sequence[float], Mapping[Union[str, int], float]]) -> Tileset:
        """A new Tileset with the concentrations given (a list of one per tile type, or a dict of
        names or indices to numbers, the others kept)."""
    @property
    def temperature(self) -> Optional[Union[int, float]]:
        """The temperature it was made with or its file's T; None for a tileset generated or read without one."""
    @staticmethod
    def read(tds_path: PathLike, tdp_path: Optional[PathLike] = None) -> Tileset:
        """Reads a .tds tileset file and its .tdp seed file."""
    @property
    def seeds(self) -> List[Tuple[str, int, int]]: ...
    @property
    def messages(self) -> List[str]: ...
    @property
    def quadrant(self) -> Optional[int]: ...
    @property
    def base(self) -> Optional[int]:
        """The side of the generator it was generated from; None for a tileset read from files."""
    def write(self, tds_path: PathLike, tdp_path: Optional[PathLike] = None) -> None:
        """Writes the .tds tileset file and the .tdp seed file."""
    def proofread(self, k: int, box: Optional[int] = None, max_tiles: int = 1000000, check: bool = False) -> Tileset:
        """The k x k proofreading transform of the tileset, grown from its seeds (vantrel-cli proofread)."""
    def __len__(self) -> int: ...
    @overload
    def __getitem__(self, index: int) -> TileType: ...
    @overload
    def __getitem__(self, index: slice) -> List[TileType]: ...
    def __iter__(self) -> Iterator[TileType]: ...
    def __eq__(self, other: object) -> bool: ...
    def __hash__(self) -> int: ...

class Validation:
    """What validate found for a legal fractal definition."""

    @property
    def tile_count(self) -> int: ...
    @property
    def quadrant(self) -> int: ...
    @property
    def messages(self) -> List[str]: ...
    def __eq__(self, other: object) -> bool: ...
    def __hash__(self) -> int: ...

def validate(shape: ShapeArg, quadrant: Optional[int] = None) -> Validation:
    """Checks the shape and counts its tile types, as `vantrel-cli validate` does."""

def count_tile_types(shape: ShapeArg, quadrant: Optional[int] = None) -> int:
    """The number of tile types of the shape's tileset, without building the tiles."""

def render(shape: ShapeArg, stage: int, path: PathLike, quadrant: Optional[int] = None, cell_size: int = 1,
           grid_lines: bool = False) -> None:
    """Writes the picture of a growth stage as PNG or SVG, as `vantrel-cli render` does."""

def validate_many(shapes: Iterable[Union[ShapeArg, Iterable[Sequence[SupportsIndex]]]],
                  quadrants: Union[None, int, Sequence[Optional[int]]] = None,
                  progress: Optional[Progress] = None) -> Table:
    """Checks many shapes in one call: columns quadrant, legal, tile_count, failure, failure_code."""

def drawing(side: int, mask: int, quadrant: int = 1) -> Shape:
    """The Shape of a sweep's drawing: bit i of mask is cell (i % side, i // side)."""

def sweep(side: int = 3, quadrants: Iterable[int] = (1, 2, 3, 4), executor: Optional[Executor] = None,
          chunksize: Optional[int] = None, stage: Optional[int] = None,
          progress: Union[None, bool, Progress] = None) -> Table:
    """Checks every drawing of the side x side square in the quadrants, in batches run by executor."""

def ktam_sweep(tileset: Union[Tileset, ShapeArg], gmc: Union[float, Iterable[float], Callable[[float], float]],
               gse: Union[float, Iterable[float]], runs: int = 4, max_tiles: int = 10000,
               executor: Optional[Executor] = None, random_seed: int = 0, max_events: Optional[int] = None,
               max_time: Optional[float] = None, fission: bool = False, per_run: bool = False,
               progress: Union[None, bool, Progress] = None) -> Table:
    """Grows tileset in the kinetic model at each (gmc, gse), runs times each, run by executor:
    the mean and spread of the mismatches per tile, growth rate and time of each point."""

def show(what: Any, ax: Any = None, stage: int = 1, quadrant: Optional[int] = None, size: int = 0,
         **imshow_options: Any) -> Any:
    """Draws a Simulation, a Shape's stage or an array with matplotlib; gives the Axes."""

def generate(shape: ShapeArg, quadrant: Optional[int] = None, progress: Optional[Progress] = None) -> Tileset:
    """Generates the shape's tileset in memory, as `vantrel-cli generate` does."""

def export(tileset: Union[Tileset, ShapeArg], format: str, path: PathLike, field_size: Optional[int] = None,
           quadrant: Optional[int] = None) -> List[str]:
    """Writes the tileset for another simulator ("xgrow", "stxg" or "json"), as `vantrel-cli export` does."""

def tile_sheet(tileset: Union[Tileset, ShapeArg], path: PathLike, types: Optional[List[str]] = None,
               columns: int = 0, quadrant: Optional[int] = None) -> None:
    """Draws the tile types as diagrams (glue labels, a tick per unit of strength) on a grid, as SVG or
    PNG, as `vantrel-cli sheet` does."""

class Simulation:
    """One run of the aTAM simulator: its report and the assembly it grew."""

    @property
    def report(self) -> Dict[str, Any]:
        """The fields of `vantrel-cli simulate --json`."""
    @property
    def text(self) -> List[str]: ...
    @property
    def exit_status(self) -> int: ...
    @property
    def tile_names(self) -> List[str]: ...
    pickle_positions: bool
    """Whether pickling keeps the assembly (positions(), grid(), picture())."""
    def positions(self) -> Tuple[npt.NDArray[np.int64], npt.NDArray[np.int64], npt.NDArray[np.int32]]:
        """Every placed tile as arrays (x, y, tile index)."""
    def grid(self) -> npt.NDArray[np.int32]:
        """Tile indices g[y - min_y, x - min_x] over the bounding box, -1 where empty."""
    def picture(self, size: int = 0) -> npt.NDArray[np.uint8]:
        """The assembly's picture as an RGB array (height, width, 3), north up."""
    def to_png(self, path: PathLike, size: int = 0) -> None:
        """Writes picture(size) as a PNG file."""
    def compare(self, other: Simulation) -> dict[str, Any]:
        """This assembly and other's tile for tile: same, tiles, other_tiles, differences, first_difference."""
    def findings(self) -> Table:
        """The first findings of each kind the report keeps: kind, x, y, tile, other, side, value, text."""
    def show(self, ax: Any = None, size: int = 0, **imshow_options: Any) -> Any:
        """Draws the assembly's picture with matplotlib; gives the Axes."""
    def __eq__(self, other: object) -> bool:
        """The same report but for its timing fields, and the same assembly when both hold one."""
    def __hash__(self) -> int: ...

def robustness(tileset_or_shape: Union[Tileset, ShapeArg], gmc: Optional[float] = None, gse: Optional[float] = None,
               epsilon: float = 0.1, error_rate: float = 0.001, box: Optional[int] = None, max_tiles: int = 1000000,
               quadrant: Optional[int] = None, seed: Optional[PathLike] = None) -> Dict[str, Any]:
    """The kinetic model's errors predicted from the abstract assembly, as `vantrel-cli robustness` reports them."""

def simulate(tileset_or_shape: Union[Tileset, ShapeArg], max_tiles: Optional[int] = None, box: Optional[int] = None,
             order: str = "fifo", random_seed: Optional[int] = None, stages: Optional[int] = None,
             quadrant: Optional[int] = None, seed: Optional[PathLike] = None, temperature: Optional[Union[int, float]] = None,
             compare_orders: int = 0, progress: Optional[Progress] = None,
             shape: Optional[ShapeArg] = None, model: str = "atam", gmc: Optional[float] = None,
             gse: Optional[float] = None, max_events: Optional[int] = None, max_time: Optional[float] = None,
             fission: bool = False) -> Simulation:
    """Grows a tileset with Vantrel's aTAM simulator, as `vantrel-cli simulate` does, or with
    model="ktam" in the kinetic model at the free energies gmc and gse.

    shape: a tileset's assembly is checked against this shape's fractal, as a shape's own is.

    stages counts as Shape.stage does: stage 1 is the drawing itself."""
