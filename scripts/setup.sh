#!/usr/bin/env bash
# Installs the Debian packages hanframe needs, if any are missing.
#   scripts/setup.sh          what building and running the programs needs (scripts/demo.sh)
#   scripts/setup.sh --dos    that and what the DOS build needs (scripts/dos.sh)
#   scripts/setup.sh --web    that and what the web build needs (scripts/web.sh)
#   scripts/setup.sh --test   all of it and what the tests need, their peers included
set -euo pipefail

# The programs: the compiler and build tools, the window (SDL2), PNG files,
# the faces the fonts are built from, and the hanja and symbol lists the
# dictionary of the Hanja key is made from.
packages=(cmake ninja-build g++ pkg-config libpng-dev libsdl2-dev unifont xfonts-baekmuk pcf2bdf libhangul-data)
# The DOS build: 32-bit code and the i386 C++ library, NASM, newlib's
# sources (the C library, built for DOS with them), binutils' objdump
# (hf_dosimage reads the code with it); DOSBox to run the programs in, and
# the X server, the typist and the window reader (ImageMagick's import)
# `hanframe dos` runs it with.
dos=(g++-multilib nasm newlib-source binutils dosbox xvfb xauth xdotool imagemagick)
# The web build: emscripten (its own HTML5 and canvas calls, no ports), and
# Python, which serves the pages and writes the reader's sample text.
web=(emscripten python3)
# The tests, the benchmarks and the fuzz targets: GoogleTest and Benchmark;
# the peers they measure against (SDL2_ttf, SDL2_image, libhangul, iconv
# from libc-bin); a display and a typist for the window tests (Xvfb,
# xdotool); picture and script tools; Doxygen for the API reference; clang
# with libFuzzer; Chromium, headless, for the pages of the web build.
test=(libgtest-dev libgmock-dev libbenchmark-dev
      libsdl2-ttf-dev libsdl2-image-dev fonts-unifont libhangul-dev libc-bin
      xvfb xauth xdotool x11-utils imagemagick python3 python3-pil doxygen clang libclang-rt-14-dev
      chromium)
case "${1:-}" in
  "") ;;
  --dos) packages+=("${dos[@]}") ;;
  --web) packages+=("${web[@]}") ;;
  --test) packages+=("${dos[@]}" "${web[@]}" "${test[@]}") ;;
  *) echo "usage: scripts/setup.sh [--dos | --web | --test]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "hanframe: installing ${missing[*]}" >&2
if [[ $(id -u) -eq 0 ]]; then
  sudo=()
else
  echo "hanframe: not running as root, so installing through sudo" >&2
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
