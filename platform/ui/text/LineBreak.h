#pragma once

#include <string>

#include "platform/ui/text/Inline.h"

namespace Platform::UI {

// Ends a line of a text block.
class LineBreak : public Inline {
 public:
  std::string PlainText() const override { return "\n"; }
};

}  // namespace Platform::UI
