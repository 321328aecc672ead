#!/usr/bin/env bash
# Installs the Debian packages that building and running need (and, for the tests,
# what testing needs), when missing, and builds: the program alone into
# build/program (tolvex.sh), everything into build/ (test.sh), so switching between
# running and testing rebuilds nothing that did not change. Sourced by tolvex.sh and
# test.sh.
set -euo pipefail

TOLVEX_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libturbojpeg0-dev libjpeg62-turbo-dev libv4l-dev libasound2-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev libswresample-dev
  libcurl4-openssl-dev libcups2-dev libxcb1-dev libxcb-shm0-dev libfontconfig-dev
  fonts-dejavu-core
)
# Only the tests and benchmarks need these.
TOLVEX_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  python3-pyftpdlib curl ffmpeg poppler-utils
  # The end-to-end suite: X server, window manager, accessibility bus, input and
  # screenshots, and the real servers its cases start.
  xvfb openbox x11-utils xdotool imagemagick dbus dbus-x11 at-spi2-core
  python3 python3-pyatspi python3-gi gir1.2-atspi-2.0
  vsftpd cups cups-client cups-bsd ghostscript
  # A fake clock for the daily time window's cases.
  faketime
  # The fuzz harnesses: clang and its fuzzer and sanitizer runtimes.
  clang libclang-rt-14-dev
)

# The services some test packages start on installation. The tests run their own
# private servers on 127.0.0.1; the packages' system-wide ones (an FTP server for
# every local account on port 21, a print server) must not start, now or at boot.
TOLVEX_TEST_SERVICES=(vsftpd cups cups-browsed)

# tolvex_install_packages [tests]
tolvex_install_packages() {
  local wanted=("${TOLVEX_PACKAGES[@]}")
  [ "${1:-}" = tests ] && wanted+=("${TOLVEX_TEST_PACKAGES[@]}")
  local missing=()
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  # Services of packages installed now stay stopped: a policy-rc.d that refuses
  # every start is in place for the install only (one the machine had is left alone),
  # and the ones this install brought are disabled afterwards where systemd runs.
  local policy=/usr/sbin/policy-rc.d own_policy=""
  if [ ! -e "$policy" ]; then
    printf '#!/bin/sh\nexit 101\n' | $sudo tee "$policy" >/dev/null && $sudo chmod 755 "$policy" && own_policy=1
  fi
  local had_services=()
  for service in "${TOLVEX_TEST_SERVICES[@]}"; do
    [ -e "/lib/systemd/system/$service.service" ] && had_services+=("$service")
  done
  local status=0
  $sudo apt-get update -qq && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" || status=$?
  [ -n "$own_policy" ] && $sudo rm -f "$policy"
  if [ -d /run/systemd/system ] && command -v systemctl >/dev/null; then
    for service in "${TOLVEX_TEST_SERVICES[@]}"; do
      [ -e "/lib/systemd/system/$service.service" ] || continue
      [[ " ${had_services[*]} " == *" $service "* ]] && continue
      $sudo systemctl disable --now "$service.service" "$service.socket" "$service.path" >/dev/null 2>&1 || true
    done
  fi
  return $status
}

tolvex_source_dir() {
  cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd
}

# The program alone, in a build folder of its own (warnings not as errors).
tolvex_build_program() {
  local src
  src="$(tolvex_source_dir)"
  cmake -S "$src" -B "$src/build/program" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTOLVEX_BUILD_TESTS=OFF -DTOLVEX_WERROR=OFF >/dev/null
  cmake --build "$src/build/program" --parallel "$(nproc)" --target tolvex
}

# Everything: the program, the tests and the benchmarks, warnings as errors (the
# program alone, built by ./tolvex.sh on a user's compiler, takes them as warnings).
tolvex_build_all() {
  local src
  src="$(tolvex_source_dir)"
  cmake -S "$src" -B "$src/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTOLVEX_BUILD_TESTS=ON -DTOLVEX_WERROR=ON >/dev/null
  cmake --build "$src/build" --parallel "$(nproc)"
}
