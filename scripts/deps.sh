#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, but only those missing.
# Usage: scripts/deps.sh [--with-test-tools] [--with-package-tools]
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libpixman-1-dev libpugixml-dev zlib1g-dev libpng-dev libfreetype-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-noto-color-emoji espeak-ng sox libsox-fmt-mp3 lame
)
for flag in "$@"; do
  case "$flag" in
    --with-test-tools)
      packages+=(default-jdk-headless xvfb xdotool clang libclang-rt-14-dev python3 desktop-file-utils appstream) ;;
    --with-package-tools)
      packages+=(dpkg-dev fakeroot file lintian desktop-file-utils appstream) ;;
    *) echo "deps.sh: unknown flag $flag" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# A JDK already on the machine serves as well as Debian's.
if [[ " ${missing[*]} " == *" default-jdk-headless "* ]] && command -v javac >/dev/null && [[ -f "$(dirname "$(dirname "$(readlink -f "$(command -v javac)")")")/include/jni.h" ]]; then
  missing=("${missing[@]/default-jdk-headless}")
fi
clean=()
for p in "${missing[@]}"; do [[ -n "$p" ]] && clean+=("$p"); done

if ((${#clean[@]})); then
  echo "Installing: ${clean[*]}"
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${clean[@]}"
fi
