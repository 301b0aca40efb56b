#!/bin/sh
# The engine library defines no symbol of the platform layer: no copy of its code or its
# process-wide state (clock, configuration, type registry) lives inside libInkora.so. Weak
# definitions (inline functions and template instances the compiler emits wherever they are used)
# are merged across the process by the dynamic linker and are not copies.
set -eu
library="$1"
symbols=$(nm -D --defined-only -C "$library")
[ -n "$symbols" ] || { echo "no dynamic symbols read from $library" >&2; exit 1; }
echo "$symbols" | grep -q ' Inkora::' || { echo "$library exports none of the engine's own symbols" >&2; exit 1; }
foreign=$(echo "$symbols" |
  grep -E '^[0-9a-f]+ [TDBRS] ((vtable|typeinfo|typeinfo name|VTT|guard variable|construction vtable) for )?Platform::' |
  grep -v 'Inkora' || true)
if [ -n "$foreign" ]; then
  echo "$library defines platform symbols it does not own:" >&2
  echo "$foreign" | head -40 >&2
  exit 1
fi
