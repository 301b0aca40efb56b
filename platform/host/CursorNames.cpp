/*
 * Maps a cursor's type to a CSS cursor name, with a null cursor giving the name that hides the
 * pointer; the results are string literals, so callers never free them.
 */
#include "platform/host/CursorNames.h"

#include "platform/ui/input/CoreCursor.h"

namespace Platform::Host {

const char* CursorName(const UI::CoreCursor* cursor) {
  using UI::CoreCursorType;
  if (!cursor) return "none";
  switch (cursor->Type()) {
    case CoreCursorType::Arrow: return "default";
    case CoreCursorType::Cross: return "crosshair";
    case CoreCursorType::Hand: return "pointer";
    case CoreCursorType::IBeam: return "text";
    case CoreCursorType::SizeAll: return "move";
    case CoreCursorType::SizeNortheastSouthwest: return "nesw-resize";
    case CoreCursorType::SizeNorthSouth: return "ns-resize";
    case CoreCursorType::SizeNorthwestSoutheast: return "nwse-resize";
    case CoreCursorType::SizeWestEast: return "ew-resize";
    case CoreCursorType::Wait: return "wait";
  }
  // Reached by a type without a case above, which then shows the ordinary arrow.
  return "default";
}

}  // namespace Platform::Host
