#!/usr/bin/env bash
# Installs what the build needs from Debian's packages (as root) and builds into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev fonts-dejavu-core
  googletest libgtest-dev libbenchmark-dev
  xvfb xauth x11-apps imagemagick libtiff-tools
  dbus at-spi2-core python3-pyatspi
  clang time
)

updated=false
install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    if [ "$updated" = false ]; then
      apt-get update -qq
      updated=true
    fi
    apt-get install -y -qq "${missing[@]}"
  fi
}

install_missing "${packages[@]}"
# The sanitizer and fuzzer runtimes of the clang that is installed, whichever version that is.
clang_major=$(clang --version | sed -n 's/.*clang version \([0-9][0-9]*\).*/\1/p' | head -n 1)
if [ -z "$clang_major" ]; then
  echo "Could not read clang's version from: $(clang --version | head -n 1)" >&2
  exit 1
fi
install_missing "libclang-rt-${clang_major}-dev"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"
