#!/usr/bin/env bash
# Configures and builds everything into build/ (or $BUILD_DIR). Arguments go
# to CMake's configure step, e.g. -DZEL_WERROR=ON (kept in the build's cache).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
jobs="${JOBS:-$(nproc)}"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" -j "$jobs"
