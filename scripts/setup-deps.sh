#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build ccache pkgconf clang libclang-rt-14-dev clang-format clang-tidy
  libpng-dev libjpeg62-turbo-dev zlib1g-dev libsqlite3-dev rapidjson-dev
  libgtest-dev libgmock-dev libbenchmark-dev libpugixml-dev libcurl4-openssl-dev libcpp-httplib-dev
  openjdk-17-jdk-headless python3
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
