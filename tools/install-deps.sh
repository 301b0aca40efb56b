#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs: to build and run the application, and with
# --test also what its tests and benchmarks need.
# Idempotent and non-interactive; re-runs itself with sudo when not root.
set -euo pipefail

usage() { echo "usage: $0 [--test]" >&2; exit 2; }
with_tests=0
for argument in "$@"; do
  case "$argument" in
    --test) with_tests=1 ;;
    *) usage ;;
  esac
done

if [ "$(id -u)" -ne 0 ]; then
  exec sudo --preserve-env=DEBIAN_FRONTEND "$0" "$@"
fi

packages=(
  # toolchain
  g++ cmake ninja-build ccache pkg-config python3
  # libraries
  nlohmann-json3-dev libssl-dev uuid-dev libicu-dev libsqlite3-dev
  libcurl4-openssl-dev libsecret-1-dev libpugixml-dev
  libpng-dev libjpeg62-turbo-dev zlib1g-dev liblcms2-dev
  libcairo2-dev libpixman-1-dev libpango1.0-dev libharfbuzz-dev libfreetype-dev libfontconfig-dev
  libpolyclipping-dev libqhull-dev
  # the desktop window, and the sign-in window's web view
  libgtk-3-dev libwebkit2gtk-4.1-dev
)

test_packages=(
  # test and benchmark libraries; libvips is the yardstick some benchmarks compare with
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libvips-dev
  # the virtual X server the window's tests run on, with real input and clipboard
  xvfb xauth xdotool xclip
  # the PDF print service's pages are read back with pdfinfo and pdftoppm
  poppler-utils
  # fonts the text tests measure, and the secret service the credential tests talk to
  fonts-dejavu-core fonts-liberation2 dbus gnome-keyring
  # the Turkish locale some tests run under
  locales
)
if [ "$with_tests" -eq 1 ]; then
  packages+=("${test_packages[@]}")
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Parsers of outside text are tested once more under a Turkish locale, where "I" and "i" do not
# pair: generate it when the system does not have it yet.
if [ "$with_tests" -eq 1 ] && ! locale -a 2>/dev/null | grep -qx 'tr_TR\.utf8'; then
  grep -qx 'tr_TR.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null || echo 'tr_TR.UTF-8 UTF-8' >> /etc/locale.gen
  locale-gen >/dev/null
fi
