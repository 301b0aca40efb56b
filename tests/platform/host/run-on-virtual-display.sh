#!/usr/bin/env bash
# Runs a program on a virtual X server of its own: a 24-bit screen, no window manager or
# compositor, no accessibility bus, GTK's own input method, and a private runtime folder that is
# removed afterwards. LUMIVA_SCREEN sets the screen's size and depth (2560x1600x24).
set -euo pipefail

runtime=$(mktemp -d "${TMPDIR:-/tmp}/lumiva-desktop.XXXXXX")
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT

export XDG_RUNTIME_DIR="$runtime" NO_AT_BRIDGE=1 GDK_BACKEND=x11 GTK_IM_MODULE=gtk-im-context-simple
# GTK's dialogs keep their settings in memory, never in the user's settings store.
export GSETTINGS_BACKEND=memory
# GTK's own texts (the dialogs' titles the tests look for) stay untranslated whatever the language.
export LANGUAGE=C
unset WAYLAND_DISPLAY
xvfb-run -a -s "-screen 0 ${LUMIVA_SCREEN:-2560x1600x24} -nolisten tcp" "$@"
