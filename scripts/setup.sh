#!/usr/bin/env bash
# Installs the Debian packages hanframe needs, if any are missing.
#   scripts/setup.sh          what building and running the demo needs
#   scripts/setup.sh --test   that and what the tests need as peers
set -euo pipefail

packages=(cmake ninja-build g++ g++-multilib nasm pkg-config libpng-dev libsdl2-dev unifont xfonts-baekmuk pcf2bdf
          libgtest-dev libgmock-dev libbenchmark-dev
          libsdl2-ttf-dev libsdl2-image-dev fonts-unifont libhangul-dev libhangul-data
          libstb-dev newlib-source dosbox)
if [[ "${1:-}" == "--test" ]]; then
  packages+=(xvfb xauth xdotool x11-utils imagemagick python3 python3-pil libc-bin doxygen clang libclang-rt-14-dev)
fi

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
