#!/usr/bin/env bash
# Installs what is missing, builds, and opens "Controle de Entrega" on the
# embedded demo database (created beside the host on first start).
# Extra arguments go to the host, e.g. --screenshot screen.png
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
exec "${BUILD_DIR:-$root/build}/bin/ZelHost" "$@"
