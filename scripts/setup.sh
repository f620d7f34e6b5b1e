#!/usr/bin/env bash
# Installs every system package the module needs to build, run and test.
# Quick when everything is already present: apt-get runs only for what is missing.
set -euo pipefail
PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-odbc
  libqt6opengl6-dev libgl1-mesa-dev
  unixodbc unixodbc-dev libsqliteodbc libsqlite3-dev sqlite3
  openssl python3 fonts-dejavu-core fonts-liberation poppler-utils qt6-translations-l10n
  dpkg-dev file lintian util-linux
  postgresql odbc-postgresql libpq-dev
  clang-format-14
)
# Packages named on the command line are installed with them (scripts/fuzz.sh: clang).
PACKAGES+=("$@")
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
