#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (SQLite and PostgreSQL).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
# Warnings are errors here, as in CI, and the sources' layout is checked.
"$root/scripts/build.sh" -DZEL_WERROR=ON -DZEL_FORMAT_CHECK=ON
# The tests registered for PostgreSQL too run on a throw-away server.
"$root/scripts/with-postgres.sh" \
  ctest --test-dir "${BUILD_DIR:-$root/build}" --output-on-failure -j "${JOBS:-$(nproc)}"
