"""Shape.stage: the growth preview's stages as arrays, in every quadrant, and its refusals."""

import numpy as np
import pytest

import vantrel


def cells(picture, quadrant):
    """The (x, y) of the true cells of a stage array, placed by the quadrant's origin corner."""
    height, width = picture.shape
    x0 = -(width - 1) if quadrant in (3, 4) else 0
    y0 = -(height - 1) if quadrant in (2, 3) else 0
    return sorted((x0 + int(c), y0 + int(r)) for r, c in zip(*np.nonzero(picture)))


def test_stages_of_the_sierpinski_l():
    L = vantrel.Shape([(0, 0), (0, 1), (1, 0)])
    first = L.stage(1)
    assert first.dtype == np.bool_ and first.shape == (2, 2)
    assert cells(first, 1) == [(0, 0), (0, 1), (1, 0)]
    assert cells(L.stage(2), 1) == [(0, 0), (0, 1), (0, 2), (0, 3), (1, 0), (1, 2), (2, 0), (2, 1), (3, 0)]
    third = L.stage(3)
    assert third.shape == (8, 8) and third.sum() == 27
    # Stage 4 grows the editor's grid past its first 0..100 bounds; nothing is lost.
    assert L.stage(8).sum() == 3**8 and L.stage(8).shape == (256, 256)


@pytest.mark.parametrize("quadrant,sx,sy", [(2, 1, -1), (3, -1, -1), (4, -1, 1)])
def test_every_quadrant_mirrors_the_first(quadrant, sx, sy):
    base = [(0, 0), (0, 1), (1, 0), (2, 0), (2, 1), (2, 2), (0, 2)]
    mirrored = vantrel.Shape([(sx * x, sy * y) for x, y in base])
    assert mirrored.quadrant == quadrant
    for n in (1, 2, 3):
        expected = sorted((sx * x, sy * y) for x, y in cells(vantrel.Shape(base).stage(n), 1))
        assert cells(mirrored.stage(n), quadrant) == expected


def test_the_quadrant_can_be_chosen():
    # Points on the x axis only count as quadrant 1 but can be grown in quadrant 2.
    bar = vantrel.Shape([(0, 0), (1, 0)])
    assert bar.quadrant == 1
    assert cells(bar.stage(2, quadrant=2), 2) == [(0, 0), (1, 0), (2, 0), (3, 0)]
    with pytest.raises(ValueError, match=r"point \(1,0\) lies outside quadrant 3"):
        bar.stage(1, quadrant=3)


def test_refusals():
    no_origin = vantrel.Shape([(0, 1), (1, 0)])
    assert cells(no_origin.stage(1), 1) == [(0, 1), (1, 0)]  # stage 1 is the drawing
    with pytest.raises(vantrel.InvalidFractal) as raised:
        no_origin.stage(2)
    assert str(raised.value) == "This is not a valid self-similar fractal:\nThe origin point (0, 0) must be selected."
    carpet = vantrel.Shape([(x, y) for x in range(3) for y in range(3) if (x, y) != (1, 1)])
    with pytest.raises(ValueError, match="too large to show:\nit needs 19733 columns or rows, and the grid holds "
                                         "at most 10000."):
        carpet.stage(9)
    with pytest.raises(ValueError, match="more than 10000 columns or rows"):
        vantrel.Shape([(0, 0), (20000, 0)]).stage(1)
    # A generator of one cell is a fixed point: any stage is quick.
    assert vantrel.Shape([(0, 0)]).stage(10**9).tolist() == [[True]]
    assert vantrel.Shape([]).stage(1).tolist() == [[False]]
