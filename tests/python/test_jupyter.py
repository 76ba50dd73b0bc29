"""Objects show themselves in Jupyter: a Shape as its picture, a Tileset as a table, a
Simulation as its summary, verdict and picture."""

import base64
import html
import re
import struct

import vantrel

L = vantrel.Shape([(0, 0), (0, 1), (1, 0)])


def png_size(data):
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    return struct.unpack(">II", data[16:24])


def test_a_shape_shows_its_drawing():
    assert png_size(L._repr_png_()) == (64, 64)  # 2 x 2 cells of 32 pixels, the largest
    carpet = vantrel.Shape([(x, y) for x in range(3) for y in range(3) if (x, y) != (1, 1)])
    assert png_size(carpet._repr_png_()) == (96, 96)
    square = vantrel.Shape([(x, y) for x in range(10) for y in range(10)])
    assert png_size(square._repr_png_()) == (250, 250)  # 10 x 10 cells of 256 // 10 pixels
    assert vantrel.Shape()._repr_png_() is None  # nothing to draw: Jupyter falls back to the repr


def test_a_tileset_shows_a_table_with_its_texts_escaped():
    tileset = vantrel.generate(L)
    page = tileset._repr_html_()
    assert page.count("<tr>") == 21 and "... and 313 more tile types" in page
    assert "SEED</code> at (7, 7)" in page
    name = next(t.name for t in tileset[:20] if "<" in t.name)
    assert html.escape(name) in page and name not in page
    made = vantrel.Tileset([vantrel.TileType("A&B", east=("<g>", 2), color=(255, 0, 0))], seeds=[("A&B", 0, 0)])
    assert "A&amp;B" in made._repr_html_() and "&lt;g&gt;</code> (2)" in made._repr_html_()
    assert "background: rgb(255,0,0)" in made._repr_html_()


def test_a_simulation_shows_its_summary_verdict_and_picture():
    page = vantrel.simulate(L, stages=3)._repr_html_()
    assert "no problem found" in page and "Assembly matches stage 3 of the fractal" in page
    assert ("Checked 100 positions of the box: 27 tiles in stage-1 copies, 18 in fibres, 55 that must stay empty"
            in page)
    picture = re.search(r'src="data:image/png;base64,([^"]+)"', page).group(1)
    assert png_size(base64.b64decode(picture)) == (256, 256)
    broken = vantrel.generate(L)
    broken = broken.change_glue(broken[1].north[0], strength=0)
    page = vantrel.simulate(broken, shape=L, stages=3)._repr_html_()
    assert "problems found: Assembly differs from stage 3" in page
