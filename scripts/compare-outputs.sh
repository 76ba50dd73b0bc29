#!/bin/sh
# Records what vantrel-cli prints and writes for a fixed corpus of shapes, so that two builds can
# be compared byte for byte: run it once per build and compare the two folders with diff -r.
#   sh scripts/compare-outputs.sh build/cli/vantrel-cli /tmp/outputs-before
#   sh scripts/compare-outputs.sh build/cli/vantrel-cli /tmp/outputs-after
#   diff -r /tmp/outputs-before /tmp/outputs-after && echo identical
# The corpus: every file of examples/, the shapes of the golden tilesets, the filled 20 x 20
# square drawn in each quadrant, the square and the L in reversed file order, and shapes that
# are refused for each reason; each with every --quadrant and without one, through both
# commands; then every shape exported to xgrow and stxg and rendered at stages 1 and 2, and a
# generated tileset exported. Per run the folder gets stdout, stderr and the exit status, and the
# files written (a .tds or .tdp larger than a megabyte as its SHA-256).
set -e
CLI=$1
OUT=$2
if [ -z "$CLI" ] || [ -z "$OUT" ]; then
    echo "usage: sh scripts/compare-outputs.sh VANTREL_CLI OUTPUT_DIR" >&2
    exit 2
fi
CLI=$(realpath "$CLI")
ROOT=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$OUT"
OUT=$(realpath "$OUT")
SHAPES=$(mktemp -d "${TMPDIR:-/tmp}/vantrel_compareXXXXXX")
trap 'rm -rf "$SHAPES"' EXIT

cp "$ROOT"/examples/*.pts "$SHAPES"/
printf '(0,0) (1,0) (0,1) (1,1) ' > "$SHAPES/golden_square2.pts"
printf '(0,0) (0,-1) (1,0) ' > "$SHAPES/golden_sierpinski.pts"
printf '(0,0) (-1,0) (-2,0) (0,-1) (0,-2) ' > "$SHAPES/golden_lshape.pts"
printf '(0,0) (0,1) (0,2) (0,3) (-1,0) (-1,3) (-2,0) (-2,2) (-2,3) (-3,0) ' > "$SHAPES/golden_backward.pts"
# The filled 20 x 20 square in each quadrant, and the first one in reversed file order.
for q in 1 2 3 4; do
    sx=1; sy=1
    case $q in 2) sy=-1 ;; 3) sx=-1; sy=-1 ;; 4) sx=-1 ;; esac
    : > "$SHAPES/square20_$q.pts"
    y=0
    while [ $y -lt 20 ]; do
        x=0
        while [ $x -lt 20 ]; do
            printf '(%d,%d) ' $((sx * x)) $((sy * y)) >> "$SHAPES/square20_$q.pts"
            x=$((x + 1))
        done
        y=$((y + 1))
    done
done
tr ' ' '\n' < "$SHAPES/square20_1.pts" | grep . | tac | tr '\n' ' ' > "$SHAPES/square20_reversed.pts"
tr ' ' '\n' < "$SHAPES/carpet.pts" | grep . | tac | tr '\n' ' ' > "$SHAPES/carpet_reversed.pts"
# Refusals: no origin, not connected, not a square, an axis point missing, one cell, too many
# tile types (a filled 40 x 40 square), and an empty file.
printf '(1,0) (0,1) (1,1) ' > "$SHAPES/bad_no_origin.pts"
printf '(0,0) (1,0) (0,1) (2,2) (0,2) (2,0) ' > "$SHAPES/bad_not_connected.pts"
printf '(0,0) (1,0) (2,0) (0,1) ' > "$SHAPES/bad_not_square.pts"
printf '(0,0) (1,0) (1,1) (1,2) (0,2) (2,0) (2,1) ' > "$SHAPES/bad_axis.pts"
printf '(0,0) ' > "$SHAPES/bad_one_cell.pts"
: > "$SHAPES/bad_too_many.pts"
y=0
while [ $y -lt 40 ]; do
    x=0
    while [ $x -lt 40 ]; do
        printf '(%d,%d) ' $x $y >> "$SHAPES/bad_too_many.pts"
        x=$((x + 1))
    done
    y=$((y + 1))
done
: > "$SHAPES/bad_empty.pts"

cd "$SHAPES"
for shape in *.pts; do
    name=${shape%.pts}
    for quadrant in default 1 2 3 4; do
        option=""
        [ $quadrant = default ] || option="--quadrant $quadrant"
        for command in generate validate; do
            run="$OUT/$name.$quadrant.$command"
            rm -f out.tds out.tdp
            set +e
            if [ $command = generate ]; then
                # shellcheck disable=SC2086
                "$CLI" generate "$shape" $option --tileset out.tds --seed out.tdp > "$run.stdout" 2> "$run.stderr"
            else
                # shellcheck disable=SC2086
                "$CLI" validate "$shape" $option > "$run.stdout" 2> "$run.stderr"
            fi
            echo $? > "$run.status"
            set -e
            # The shape's own path appears in messages; name it the same in every run.
            for file in out.tds out.tdp; do
                [ -f $file ] || continue
                if [ "$(stat -c %s $file)" -gt 1048576 ]; then
                    sha256sum < $file > "$run.${file#out.}.sha256"
                else
                    cp $file "$run.${file#out.}"
                fi
            done
        done
    done
done
# export: each shape to both formats, and the generated tileset (a copy of the square's, named
# in upper case, so that telling a tileset by its extension in any case is covered too).
"$CLI" generate golden_square2.pts --tileset tileset.tds --seed tileset.tdp > /dev/null
cp tileset.tds TILESET.TDS
cp tileset.tdp TILESET.tdp
for shape in *.pts TILESET.TDS; do
    name=${shape%.*}
    for format in xgrow stxg; do
        run="$OUT/$name.export.$format"
        rm -f out.export
        set +e
        "$CLI" export "$shape" --format $format -o out.export > "$run.stdout" 2> "$run.stderr"
        echo $? > "$run.status"
        set -e
        [ -f out.export ] && cp out.export "$run.out"
    done
done
# render: stages 1 and 2 of each shape as PNG, stage 2 as SVG with grid lines.
for shape in *.pts; do
    name=${shape%.pts}
    for picture in 1.png 2.png 2.svg; do
        run="$OUT/$name.render.$picture"
        rm -f out.png out.svg
        option=""
        [ "$picture" = 2.svg ] && option="--grid --cell-size 3"
        set +e
        # shellcheck disable=SC2086
        "$CLI" render "$shape" --stage "${picture%.*}" $option -o "out.${picture#*.}" > "$run.stdout" 2> "$run.stderr"
        echo $? > "$run.status"
        set -e
        [ -f "out.${picture#*.}" ] && cp "out.${picture#*.}" "$run.out"
    done
done
echo "$(ls "$OUT" | wc -l) files in $OUT"
