#!/usr/bin/env bash
# hanframe as its users get it: the host build, the DOS build and the web
# build (the first two with neither tests nor benchmarks), installed into
# one scratch prefix, side by side (none writes a file of another's).
# Then, with only the prefix: each example built out of tree against it for
# the host (find_package, and one through pkg-config too), run headless with
# a key script, what it prints and one frame it shows checked (with the
# system's Python and Pillow, python3-pil); the same examples built for the
# web from the same CMakeLists.txt with the installed toolchain file, two of
# their pages shown in headless Chromium with the host's frames (the web
# tests' helpers, tests/web); the same examples built for DOS from the
# same CMakeLists.txt with the installed toolchain file, and one of them
# with hanframe-dos-c++, run in DOSBox with `hanframe dos` and the same
# scripts, printing the same and showing the host's screens; a C++ program
# of the test's own (tests/examples/cxx_program.cpp) giving the same output
# on both PCs; and what a DOS program cannot have refused with its message.
#   install_test.sh SOURCE_DIR WORK_DIR KEY_NAMES
# KEY_NAMES is the runner's key table as the pages' driver reads it (the
# plain build's key_names.txt, tests/web/key_names).
set -euo pipefail
src=$(cd "$1" && pwd)
work=$2
key_names=${3:-}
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
cmake -S "$src" -B "$work/dos" -G Ninja -Wno-dev -DBUILD_TESTING=OFF \
  -DCMAKE_TOOLCHAIN_FILE="$src/platform/dos/toolchain.cmake" -DHF_PLAIN_RUN_DIR="$work/build/run" \
  > "$work/dos-configure.log" 2>&1 || { cat "$work/dos-configure.log"; fail "configuring the DOS build failed"; }
ninja -C "$work/dos" -j $jobs > "$work/dos-build.log" 2>&1 || { tail -30 "$work/dos-build.log"; fail "the DOS build failed"; }
cmake --install "$work/build" --prefix "$prefix" > "$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "installing failed"; }
(cd "$prefix" && find . -type f -exec md5sum {} + | sort -k2) > "$work/host-files.txt"
cmake --install "$work/dos" --prefix "$prefix" > "$work/install-dos.log" 2>&1 ||
  { cat "$work/install-dos.log"; fail "installing the DOS side failed"; }
both=$(comm -12 <(sort "$work/build/install_manifest.txt") <(sort "$work/dos/install_manifest.txt"))
[[ -z $both ]] || fail "the DOS install writes files of the host install's: $both"
(cd "$prefix" && md5sum --quiet -c "$work/host-files.txt") > "$work/host-check.txt" 2>&1 ||
  { cat "$work/host-check.txt"; fail "the DOS install changed the host install"; }
for f in lib/i386-hanframe-dos/libhanframe-dos.a lib/i386-hanframe-dos/hanframe-stub.bin \
    lib/i386-hanframe-dos/newlib/lib/libc.a lib/i386-hanframe-dos/newlib/include/stdio.h \
    share/hanframe/dos/toolchain.cmake share/hanframe/dos/image.ld share/hanframe/dos/HFONT.FNT \
    share/hanframe/dos/libc/cxx/bits/c++locale.h libexec/hanframe/hf_dosimage bin/hanframe-dos-c++; do
  [[ -f "$prefix/$f" ]] || fail "the DOS install has no $f"
done
# The web side, into the same prefix, beside both.
command -v emcc > /dev/null || fail "emcc is missing (scripts/setup.sh --web installs Debian's emscripten)"
cmake -S "$src" -B "$work/web" -G Ninja -Wno-dev -DCMAKE_TOOLCHAIN_FILE="$src/platform/web/toolchain.cmake" \
  -DHF_PLAIN_RUN_DIR="$work/build/run" > "$work/web-configure.log" 2>&1 ||
  { cat "$work/web-configure.log"; fail "configuring the web build failed"; }
ninja -C "$work/web" -j $jobs > "$work/web-build.log" 2>&1 || { tail -30 "$work/web-build.log"; fail "the web build failed"; }
(cd "$prefix" && find . -type f -exec md5sum {} + | sort -k2) > "$work/host-dos-files.txt"
cmake --install "$work/web" --prefix "$prefix" > "$work/install-web.log" 2>&1 ||
  { cat "$work/install-web.log"; fail "installing the web side failed"; }
both=$(comm -12 <(sort "$work/build/install_manifest.txt" "$work/dos/install_manifest.txt") \
  <(sort "$work/web/install_manifest.txt"))
[[ -z $both ]] || fail "the web install writes files of the host's or the DOS side's install: $both"
(cd "$prefix" && md5sum --quiet -c "$work/host-dos-files.txt") > "$work/host-dos-check.txt" 2>&1 ||
  { cat "$work/host-dos-check.txt"; fail "the web install changed the host's or the DOS side's install"; }
for f in lib/wasm32-hanframe-web/libhanframe-web_runner.a lib/wasm32-hanframe-web/cmake/hanframe/hanframeConfig.cmake \
    share/hanframe/web/toolchain.cmake share/hanframe/web/page.html.in share/hanframe/web/web_library.js \
    share/hanframe/web/HFONT.FNT share/hanframe/web/1.PCX; do
  [[ -f "$prefix/$f" ]] || fail "the web install has no $f"
done
rm -rf "$work/build" "$work/dos" "$work/web" # what follows has only the prefix
version=$(sed -n 's/^project(hanframe VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
[[ "$("$prefix/bin/hanframe" --version)" == "hanframe $version" ]] || fail "hanframe --version is not $version"
# Every subcommand of the installed tool finds the installed data (the
# build it came from is gone): the fonts, the hanja and symbol fonts, the
# dictionary and the pictures, with nothing said on standard error.
hf=$prefix/bin/hanframe
tool() { # tool NAME EXPECTED-OUTPUT COMMAND...: run from /
  local name=$1 expected=$2; shift 2
  local out
  out=$(cd / && "$@" 2> "$work/tool.err") || { cat "$work/tool.err"; fail "the installed hanframe $name failed"; }
  [[ "$out" == "$expected" ]] || fail "the installed hanframe $name printed '$out', not '$expected'"
  [[ ! -s "$work/tool.err" ]] || { cat "$work/tool.err"; fail "the installed hanframe $name did not find its data"; }
}
printf '\xc7\xd1\xb1\xdb \xf9\xd3\xed\xae \xa6\xa1\xa6\xa2\n' > "$work/cp949.txt" # 한글 漢字 ─│
tool run 문자없음 "$hf" run --keys '{Enter}{Enter}'
tool "run, the Hanja key" 漢 "$hf" run --keys '{Backspace}{Backspace}{Backspace}{Backspace}{Shift+Space}gks{F9}2{Enter}{Enter}'
tool "run --program showcase" "" "$hf" run --program showcase --keys '{Enter}'
tool "run --program reader" "" "$hf" run --program reader --keys '{Escape}' -- "$work/cp949.txt"
tool keyboard "" "$hf" keyboard -o "$work/tool-keyboard.png"
tool render "" "$hf" render '설치된 도구 漢字 ─│' -o "$work/tool-render.png"
tool "render --file" "" "$hf" render --file "$work/cp949.txt" -o "$work/tool-render-file.png"
tool view "" "$hf" view "$prefix/share/hanframe/1.PCX" -o "$work/tool-view.png"
tool convert "" "$hf" convert "$prefix/share/hanframe/SHOW.BMP" "$work/tool-show.pcx"
tool smoke "" "$hf" smoke -o "$work/tool-smoke.png"
tool johab 한 "$hf" johab decode D065
tool iconv "한글 漢字 ─│" "$hf" iconv -f CP949 -t UTF-8 "$work/cp949.txt"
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
run menu "" "$work/examples/menu" --keys '{Escape}'
"$prefix/bin/hanframe" view "$data/1.PCX" -o "$work/picture.png"
# Without its picture, fade says so in one line and exits 1, on each PC.
mkdir -p "$work/no-picture"
cp "$data/HFONT.FNT" "$data/EFONT.FNT" "$work/no-picture"
fade_status=0
"$work/examples/fade" --dir "$work/no-picture" --keys '{Enter}' > "$work/no-picture.out" 2> "$work/no-picture.err" ||
  fade_status=$?
[[ $fade_status == 1 && $(wc -l < "$work/no-picture.err") == 1 && ! -s "$work/no-picture.out" ]] &&
  grep -q 1.PCX "$work/no-picture.err" ||
  { cat "$work/no-picture.err"; fail "fade without 1.PCX: status $fade_status and the lines above, not one line and 1"; }
cmp -s "$work/colours.png" "$work/colours-pc.png" || fail "the pkg-config build showed another picture"
# The guide shows these pictures: they have to be what the examples make.
for name in colours read_line fade menu; do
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

# ---- the web side: the same CMakeLists.txt with the installed toolchain
# file, its pages in headless Chromium ----
cmake -S "$src/examples" -B "$work/examples-web" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$prefix/share/hanframe/web/toolchain.cmake" \
  -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror" > "$work/examples-web.log" 2>&1 ||
  { cat "$work/examples-web.log"; fail "configuring the examples for the web failed"; }
ninja -C "$work/examples-web" -j $jobs >> "$work/examples-web.log" 2>&1 ||
  { cat "$work/examples-web.log"; fail "building the examples for the web failed"; }
for f in colours.html colours.js colours.wasm read_line.html fade.html fade.wasm hanframe.js hanframe.css \
    HFONT.FNT EFONT.FNT 1.PCX; do
  [[ -f "$work/examples-web/$f" ]] || fail "the examples' web build made no $f"
done
[[ -f "$key_names" ]] || fail "no $key_names, the key names the pages' driver types by"
/usr/bin/python3 - "$src/tests/web" "$work" "$key_names" <<'PY' || fail "a page of the installed web side is not what the host shows"
import sys
sys.path.insert(0, sys.argv[1])
import cdp
import web_test
work = sys.argv[2]
cdp.load_key_names(sys.argv[3])
class Run:  # what web_test's helpers ask of a run: where to keep a picture
    def keep(self, name, rgba):
        return None
with cdp.Browser() as browser, web_test.Site(work + "/examples-web") as site:
    for page_name, keys in (("colours", "{Enter}"), ("fade", "{Enter}")):
        page = web_test.open_page(browser, site, page_name)
        web_test.wait_screen(Run(), page, f"{work}/{page_name}.png", page_name + ".html")
        web_test.take_focus(page, page_name)
        page.type_script(keys)
        web_test.ended(page, 0, page_name + ".html")
print("install test: colours.html and fade.html, built with the installed web toolchain, showed the host's frames")
PY

# ---- the DOS side ----
hanframe=$prefix/bin/hanframe
cmake -S "$src/examples" -B "$work/examples-dos" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$prefix/share/hanframe/dos/toolchain.cmake" \
  -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror" > "$work/examples-dos.log" 2>&1 ||
  { cat "$work/examples-dos.log"; fail "configuring the examples for DOS failed"; }
ninja -C "$work/examples-dos" -j $jobs >> "$work/examples-dos.log" 2>&1 ||
  { cat "$work/examples-dos.log"; fail "building the examples for DOS failed"; }
for f in COLOURS.EXE READLINE.EXE FADE.EXE HFONT.FNT EFONT.FNT; do
  [[ -f "$work/examples-dos/$f" ]] || fail "the examples' DOS build made no $f"
done
mkdir -p "$work/dos-cc"
"$prefix/bin/hanframe-dos-c++" -O2 -Wall -Wextra -Werror -o "$work/dos-cc/COLOURS.EXE" "$src/examples/colours.cpp" \
  > "$work/dos-cc.log" 2>&1 || { cat "$work/dos-cc.log"; fail "hanframe-dos-c++ did not build colours.cpp"; }
# A hello world with printf stays small: the C library's printf and the
# runtime in at most 80 KB.
printf '#include <cstdio>\nint main() { std::printf("Hello, %%s %%d %%.2f\\n", "DOS", 42, 2.5); }\n' > "$work/dos-cc/hello.cpp"
"$prefix/bin/hanframe-dos-c++" -O2 -o "$work/dos-cc/HELLO.EXE" "$work/dos-cc/hello.cpp" > "$work/hello-dos.log" 2>&1 ||
  { cat "$work/hello-dos.log"; fail "hanframe-dos-c++ did not build a hello world"; }
stack_status=0
"$prefix/bin/hanframe-dos-c++" --stack 4096 -o "$work/dos-cc/STACK.EXE" "$work/dos-cc/hello.cpp" \
  2> "$work/stack-dos.err" || stack_status=$?
[[ $stack_status == 2 && $(cat "$work/stack-dos.err") == "hanframe-dos-c++: --stack wants a byte count from 65536 to 67108864, not '4096'" ]] ||
  fail "hanframe-dos-c++ --stack 4096: status $stack_status, '$(cat "$work/stack-dos.err")'"
hello_bytes=$(stat -c %s "$work/dos-cc/HELLO.EXE")
[[ $hello_bytes -le 81920 ]] || fail "HELLO.EXE (printf only, -O2) is $hello_bytes bytes, more than 80 KB"

dosdata=$prefix/share/hanframe/dos
dos() { # dos NAME EXPECTED-OUTPUT PROGRAM HANFRAME-DOS-ARGS...
  local name=$1 expected=$2 program=$3; shift 3
  local out
  out=$("$hanframe" dos "$program" --dir "$dosdata" --png "$work/$name.png" "$@" 2> "$work/$name.err") ||
    { cat "$work/$name.err"; fail "$name did not exit 0 in DOSBox"; }
  [[ "$out" == "$expected" ]] || fail "$name printed '$out' in DOSBox, not '$expected'"
}
dos colours-dos "색깔 있는 한글 Colours" "$work/examples-dos/COLOURS.EXE" --keys '{Wait}{Enter}'
dos colours-dos-cc "색깔 있는 한글 Colours" "$work/dos-cc/COLOURS.EXE" --keys '{Wait}{Enter}'
dos read_line-dos "안녕 Hi" "$work/examples-dos/READLINE.EXE" --hangul '안녕 Hi' --keys '{Enter}{Enter}'
dos fade-dos "그림 1.PCX, 640x480" "$work/examples-dos/FADE.EXE" --keys '{Enter}'
cp "$work/examples-dos/FADE.EXE" "$work/no-picture"
fade_status=0
"$hanframe" dos "$work/no-picture/FADE.EXE" --keys '{Enter}' > "$work/no-picture-dos.out" 2> "$work/no-picture-dos.err" ||
  fade_status=$?
[[ $fade_status == 1 && $(wc -l < "$work/no-picture-dos.err") == 1 && ! -s "$work/no-picture-dos.out" ]] &&
  grep -q 1.PCX "$work/no-picture-dos.err" ||
  { cat "$work/no-picture-dos.out" "$work/no-picture-dos.err"
    fail "FADE.EXE without 1.PCX: status $fade_status and the lines above, not one line and 1"; }
/usr/bin/python3 - "$work" <<'PY' || fail "a DOS screen is not the host's"
import sys
from PIL import Image
work = sys.argv[1]
# read_line's last frame holds the editor's blinking cursor (row 75), which
# shows or not as the two PCs' timing has it.
for dos, host, skip in (("colours-dos", "colours", ()), ("colours-dos-cc", "colours", ()),
                        ("read_line-dos", "read_line", (75,)), ("fade-dos", "fade", ())):
    a, b = Image.open(f"{work}/{dos}.png").convert("RGB"), Image.open(f"{work}/{host}.png").convert("RGB")
    assert a.size == b.size, (dos, a.size, b.size)
    bad = [(x, y) for y in range(a.size[1]) if y not in skip for x in range(a.size[0])
           if a.getpixel((x, y)) != b.getpixel((x, y))]
    assert not bad, f"{dos}: {len(bad)} pixels differ from {host}, the first at {bad[0]}"
PY

# A C++ program of the test's own: the same output on both PCs.
g++ -std=c++20 -Wall -Wextra -Werror -o "$work/cxx-host" "$src/tests/examples/cxx_program.cpp" ||
  fail "the C++ program does not build for the host"
"$work/cxx-host" > "$work/cxx-host.txt" || fail "the C++ program failed on the host"
"$prefix/bin/hanframe-dos-c++" -O2 -Wall -Wextra -Werror -o "$work/dos-cc/CXXPROG.EXE" \
  "$src/tests/examples/cxx_program.cpp" > "$work/cxx-dos.log" 2>&1 ||
  { cat "$work/cxx-dos.log"; fail "hanframe-dos-c++ did not build the C++ program"; }
"$hanframe" dos "$work/dos-cc/CXXPROG.EXE" > "$work/cxx-dos.txt" 2> "$work/cxx-dos.err" ||
  { cat "$work/cxx-dos.err"; fail "the C++ program did not exit 0 in DOSBox"; }
cmp -s "$work/cxx-host.txt" "$work/cxx-dos.txt" ||
  fail "the C++ program wrote in DOSBox: $(cat "$work/cxx-dos.txt"); on the host: $(cat "$work/cxx-host.txt")"

got=$("$hanframe" dos "$work/dos-cc/HELLO.EXE" 2> "$work/hello-dos.err") ||
  { cat "$work/hello-dos.err"; fail "HELLO.EXE did not exit 0 in DOSBox (main has no return)"; }
[[ $got == "Hello, DOS 42 2.50" ]] || fail "HELLO.EXE wrote '$got' in DOSBox"

# What a DOS program cannot have: refused when it compiles or links, with a
# line that names it, and no executable.  Each case: NAME|SOURCE|MESSAGE.
refused=(
  'iostream|#include <iostream>
int main() { std::cout << 1; }|<iostream> is not available in a DOS program'
  'fstream|#include <fstream>
int main() { std::ofstream f("X"); }|<fstream> is not available in a DOS program'
  'thread|#include <thread>
int main() { std::thread t([] {}); t.join(); }|<thread> is not available in a DOS program'
  'mutex|#include <mutex>
std::mutex m;
int main() { std::lock_guard<std::mutex> g(m); }|<mutex> is not available in a DOS program'
  'condition_variable|#include <condition_variable>
int main() { std::condition_variable c; }|<condition_variable> is not available in a DOS program'
  'future|#include <future>
int main() { return std::async([] { return 0; }).get(); }|<future> is not available in a DOS program'
  'locale|#include <locale>
int main() { std::locale l(""); }|<locale> is not available in a DOS program'
  'regex|#include <regex>
int main() { return std::regex_match("a", std::regex("a")); }|<regex> is not available in a DOS program'
  'filesystem|#include <filesystem>
int main() { return std::filesystem::exists("X"); }|<filesystem> is not available in a DOS program'
  'stringstream|#include <sstream>
int main() { std::ostringstream s; s << 1; return static_cast<int>(s.str().size()); }|iostreams and std::locale: a DOS program has the C locale only'
  'thread_local|thread_local int calls = 0;
int main() { return ++calls; }|thread_local: a DOS program has one thread'
  'format|#include <format>
int main() { return static_cast<int>(std::format("{}", 1).size()); }|<format> is not available in a DOS program'
)
for case in "${refused[@]}"; do
  name=${case%%|*}
  rest=${case#*|}
  message=${rest##*|}
  printf '%s\n' "${rest%|*}" > "$work/dos-cc/refused_$name.cpp"
  if "$prefix/bin/hanframe-dos-c++" -o "$work/dos-cc/REFUSED.EXE" "$work/dos-cc/refused_$name.cpp" \
      > "$work/dos-cc/refused_$name.log" 2>&1; then
    fail "hanframe-dos-c++ built a program with $name, which a DOS program cannot have"
  fi
  grep -qF "$message" "$work/dos-cc/refused_$name.log" ||
    { cat "$work/dos-cc/refused_$name.log"; fail "$name was refused without the line '$message'"; }
  ! grep -q "undefined reference" "$work/dos-cc/refused_$name.log" ||
    { cat "$work/dos-cc/refused_$name.log"; fail "$name was refused with lines of undefined references"; }
  [[ ! -e "$work/dos-cc/REFUSED.EXE" ]] || fail "a refused program ($name) left an executable"
done
echo "install test: installed the three sides into $prefix; built and ran colours, read_line and fade on the host, in a web page and in DOSBox (colours also through hanframe-dos-c++) with the same screens, the C++ program with the same output, and refused ${#refused[@]} things a DOS program cannot have"
