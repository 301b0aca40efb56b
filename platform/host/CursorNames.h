#pragma once

namespace Platform::UI {
class CoreCursor;
}

namespace Platform::Host {

// The desktop's name (a CSS cursor name) for a window's pointer shape; null is the blank cursor.
const char* CursorName(const UI::CoreCursor* cursor);

}  // namespace Platform::Host
