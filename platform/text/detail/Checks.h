#pragma once

#include "platform/text/TextTypes.h"

namespace Platform::Text::detail {

// Each fails with an InvalidArgument GraphicsException naming `what`.
void CheckFontSize(float size);
void CheckFontWeight(FontWeight weight);
void CheckLineSpacing(const LineSpacing& spacing);
void CheckFinite(float value, const char* what);

}  // namespace Platform::Text::detail
