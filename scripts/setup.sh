#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when one is missing.
set -euo pipefail

packages=(g++ cmake make pkg-config git ca-certificates
          qt6-base-dev libgl-dev libpugixml-dev libcurl4-openssl-dev nlohmann-json3-dev
          libcpp-httplib-dev libgtest-dev libgmock-dev libbenchmark-dev
          xvfb xauth curl clang-format clang libclang-rt-14-dev
          openbox trayer imagemagick xdotool x11-utils dbus-daemon
          g++-mingw-w64-x86-64-posix)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo_cmd=(sudo)
fi
"${sudo_cmd[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
