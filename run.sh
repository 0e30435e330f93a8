#!/usr/bin/env bash
# The two ways in:  ./run.sh play   builds and plays;  ./run.sh test   builds and runs every test.
# Both install what is missing from Debian's packages first.
set -euo pipefail
cd "$(dirname "$0")"

packages=(cmake ninja-build g++ pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  libsdl2-mixer-dev nlohmann-json3-dev libssl-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

jobs=$(nproc 2>/dev/null || echo 4)
cmd="${1:-}"
shift || true
case "$cmd" in
  play)
    install_missing
    cmake --preset release >/dev/null
    cmake --build --preset release -j "$jobs" --target match3 match3-sim
    exec ./build/release/app/match3 "$@"
    ;;
  test)
    install_missing
    cmake --preset test >/dev/null
    cmake --build --preset test -j "$jobs"
    ctest --preset test -j "$jobs" "$@"
    ;;
  *)
    echo "usage: $0 play [game options] | test [ctest options]" >&2
    exit 2
    ;;
esac
