#pragma once

#include "platform/ui/navigation/Page.h"

namespace LumivaPro::Views {

// The editor page the start screen opens with a start context. For now an empty page, so that a
// start reaches it; the context is its navigation parameter.
class SinglePaneEditorView : public Platform::UI::Page {};

}  // namespace LumivaPro::Views
