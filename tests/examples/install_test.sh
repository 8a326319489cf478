#!/usr/bin/env bash
# hanframe as its users get it: built with neither tests nor benchmarks,
# installed into a scratch prefix; then each example built out of tree
# against that prefix (find_package, and one through pkg-config too), run
# headless with a key script, and what it prints and one frame it shows
# checked (with the system's Python and Pillow, python3-pil).
#   install_test.sh SOURCE_DIR WORK_DIR
set -euo pipefail
src=$(cd "$1" && pwd)
work=$2
rm -rf "$work"
mkdir -p "$work"
prefix=$work/prefix
jobs=4
fail() { echo "install test: $*"; exit 1; }

cmake -S "$src" -B "$work/build" -G Ninja -Wno-dev -DBUILD_TESTING=OFF \
  > "$work/configure.log" 2>&1 || { cat "$work/configure.log"; fail "configuring failed"; }
if grep -Eq '^(GTest|benchmark)_DIR:' "$work/build/CMakeCache.txt"; then
  fail "a build without tests and benchmarks looked for GoogleTest or Google Benchmark"
fi
ninja -C "$work/build" -j $jobs > "$work/build.log" 2>&1 || { tail -30 "$work/build.log"; fail "building failed"; }
cmake --install "$work/build" --prefix "$prefix" > "$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "installing failed"; }
rm -rf "$work/build" # what follows has only the prefix
version=$(sed -n 's/^project(hanframe VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
[[ "$("$prefix/bin/hanframe" --version)" == "hanframe $version" ]] || fail "hanframe --version is not $version"
# The installed tool runs the programs from the installed data folder.
[[ "$(cd / && "$prefix/bin/hanframe" run --keys '{Enter}{Enter}' 2> "$work/run.err")" == "문자없음" &&
   ! -s "$work/run.err" ]] || { cat "$work/run.err"; fail "the installed hanframe run did not find its fonts"; }
for face in "$prefix"/share/hanframe/fonts/*/; do # the other faces, where the build made them
  [[ -d "$face" ]] || continue
  [[ "$("$prefix/bin/hanframe" run --fonts "$(basename "$face")" --keys '{Enter}{Enter}')" == "문자없음" ]] ||
    fail "the installed hanframe run --fonts $(basename "$face") failed"
done

cmake -S "$src/examples" -B "$work/examples" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror" > "$work/examples.log" 2>&1 ||
  { cat "$work/examples.log"; fail "configuring the examples failed"; }
ninja -C "$work/examples" -j $jobs >> "$work/examples.log" 2>&1 ||
  { cat "$work/examples.log"; fail "building the examples failed"; }
# shellcheck disable=SC2046
g++ -o "$work/colours-pc" "$src/examples/colours.cpp" \
  $(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags --libs hanframe) ||
  fail "building an example through pkg-config failed"

data=$prefix/share/hanframe
run() { # run NAME EXPECTED-OUTPUT RUNNER-ARGS...
  local name=$1 expected=$2; shift 2
  local out
  out=$("$@" --dir "$data" --png "$work/$name.png" 2> "$work/$name.err") ||
    { cat "$work/$name.err"; fail "$name did not exit 0"; }
  [[ "$out" == "$expected" ]] || fail "$name printed '$out', not '$expected'"
}
run colours "색깔 있는 한글 Colours" "$work/examples/colours" --keys '{Wait}{Enter}'
run colours-pc "색깔 있는 한글 Colours" "$work/colours-pc" --keys '{Wait}{Enter}'
run read_line "안녕 Hi" "$work/examples/read_line" --hangul '안녕 Hi' --keys '{Enter}{Enter}'
run fade "그림 1.PCX, 640x480" "$work/examples/fade" --keys '{Enter}'
"$prefix/bin/hanframe" view "$data/1.PCX" -o "$work/picture.png"
cmp -s "$work/colours.png" "$work/colours-pc.png" || fail "the pkg-config build showed another picture"
# The guide shows these pictures: they have to be what the examples make.
for name in colours read_line fade; do
  cmp -s "$work/$name.png" "$src/docs/images/$name.png" ||
    fail "docs/images/$name.png is not what examples/$name.cpp shows now (it is in $work/$name.png)"
done

/usr/bin/python3 - "$work" <<'PY' || fail "a frame is not what the example draws"
import sys
from PIL import Image
work = sys.argv[1]
def load(name):
    return Image.open(f"{work}/{name}.png").convert("RGB")
def colours_in(img, box):
    return set(img.crop(box).getdata())
def shown(rgb):  # as the display shows a palette colour: 6 bits a component, widened
    return tuple((c >> 2 << 2) | (c >> 6) for c in rgb)

# colours: the fill, the stripes, text in each colour, the ramp, the outline.
img = load("colours")
navy, sky = shown((16, 24, 96)), shown((64, 128, 200))
assert img.getpixel((5, 5)) == navy, img.getpixel((5, 5))
assert img.getpixel((600, 200)) == navy and img.getpixel((600, 201)) == sky, "stripes"
for y, colour in ((100, (255, 255, 255)), (130, (255, 230, 0)), (160, (255, 110, 170))):
    assert shown(colour) in colours_in(img, (40, y, 300, y + 16)), ("text colour", y)
ramp = colours_in(img, (40, 340, 400, 356))
assert {shown((255, 8 * k, 0)) for k in (2, 14, 28)} <= ramp, sorted(ramp)
assert (0, 0, 0) in ramp, "outline"
assert (0, 0, 0) not in colours_in(img, (40, 260, 400, 276)), "no outline without the flag"

# read_line: the line shown back is the line as the editor showed it.
img = load("read_line")
def mask(x, y):
    return [img.getpixel((x + i, y + j)) == (255, 255, 255) for j in range(16) for i in range(56)]
assert any(mask(16, 136)), "the line is shown back"
assert mask(20, 60) == mask(16, 136), "the shown-back line differs from the edited one"

# fade: the picture as the loader shows it, under the caption.
img, picture = load("fade"), load("picture")
assert img.crop((0, 0, 640, 440)).tobytes() == picture.crop((0, 0, 640, 440)).tobytes(), "picture"
assert len(colours_in(img, (0, 440, 640, 480))) == 2, "caption: one colour on another"
PY
echo "install test: installed into $prefix, built and ran colours, read_line and fade"
