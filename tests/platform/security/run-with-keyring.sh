#!/bin/sh
# Runs a test inside a private session bus with an unlocked keyring, in a throw-away home, so the
# real secret service is exercised without touching the user's own keyrings. The keyring needs
# a password to be created unlocked; this one guards nothing.
set -e
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export LUMIVA_REQUIRE_SECRET_SERVICE=1
dbus-run-session -- sh -c '
  printf lumiva-test | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
  # The daemon may still be claiming its bus name when it returns.
  for attempt in $(seq 100); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q true && break
    sleep 0.05
  done
  exec "$@"' sh "$@"
