#include "pages/Views/SinglePaneEditorView.h"

#include "platform/runtime/TypeBuilder.h"

PLATFORM_TYPE(LumivaPro::Views::SinglePaneEditorView) { type.Base<Platform::UI::Page>(); }
