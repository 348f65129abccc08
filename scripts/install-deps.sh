#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Quorrel needs.
# Does nothing when all of them are already present.
set -euo pipefail

# Pictures are decoded by Qt's image plugins; the JPEG one calls libjpeg (libjpeg62-turbo), which is listed
# for it. Nothing of ours includes or links libjpeg, so its headers are not needed.
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-tools-dev-tools
  qt6-webengine-dev qt6-image-formats-plugins libqt6svg6 libqt6sql6-sqlite libgl-dev
  zlib1g-dev libjpeg62-turbo libfreexl-dev libsqlite3-dev libbenchmark-dev libicu-dev
  qtkeychain-qt6-dev python3-xlwt clang-format
  xdg-utils git
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  SUDO=sudo
else
  SUDO=
fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
