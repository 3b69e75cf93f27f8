#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libglm-dev nlohmann-json3-dev libsqlite3-dev
  libbullet-dev librecast-dev zlib1g-dev
  libsdl2-dev libasound2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libgl-dev libimgui-dev libstb-dev fonts-dejavu-core
  xvfb xauth libgl1-mesa-dri
  clang-14 libclang-rt-14-dev
  help2man desktop-file-utils appstream lintian
  python3-matplotlib
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
