#pragma once

#include <memory>

#include "platform/runtime/Object.h"
#include "platform/ui/text/TextDocumentTypes.h"

namespace Platform::UI {

class TextRange;

// The character format of a range, read from and written to its text as it is now: a setting
// that differs across the range reads Undefined (a position NaN).
class TextCharacterFormat final : public Runtime::Object {
 public:
  explicit TextCharacterFormat(std::shared_ptr<TextRange> range) : range_(std::move(range)) {}

  FormatEffect Bold() const;
  void Bold(FormatEffect value);
  FormatEffect Italic() const;
  void Italic(FormatEffect value);
  UnderlineType Underline() const;
  void Underline(UnderlineType value);
  float Position() const;
  void Position(float value);

 private:
  std::shared_ptr<TextRange> range_;
};

}  // namespace Platform::UI
