#!/usr/bin/env bash
# Installs every Debian 12 package the project needs to build, test and run.
# Idempotent and non-interactive; re-runs itself with sudo when not root.
set -euo pipefail

if [ "$(id -u)" -ne 0 ]; then
  exec sudo --preserve-env=DEBIAN_FRONTEND "$0" "$@"
fi

packages=(
  # toolchain
  g++ cmake ninja-build ccache pkg-config python3
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libvips-dev
  # the PDF print service's pages are read back with pdfinfo and pdftoppm
  poppler-utils
  # runtime libraries
  nlohmann-json3-dev libssl-dev uuid-dev libicu-dev libsqlite3-dev
  libcurl4-openssl-dev libsecret-1-dev libpugixml-dev
  libpng-dev libjpeg62-turbo-dev zlib1g-dev liblcms2-dev
  libcairo2-dev libpixman-1-dev libpango1.0-dev libharfbuzz-dev libfreetype-dev libfontconfig-dev
  libpolyclipping-dev libqhull-dev
  # the desktop window, and the virtual X server its tests run on with real input and clipboard
  libgtk-3-dev xvfb xauth xdotool xclip
  # the sign-in window's web view
  libwebkit2gtk-4.1-dev
  # fonts the text tests measure, and the secret service the credential tests talk to
  fonts-dejavu-core fonts-liberation2 dbus gnome-keyring
  # the Turkish locale some tests run under
  locales
)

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
if ! locale -a 2>/dev/null | grep -qx 'tr_TR\.utf8'; then
  grep -qx 'tr_TR.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null || echo 'tr_TR.UTF-8 UTF-8' >> /etc/locale.gen
  locale-gen >/dev/null
fi
