/*
 * Gives a live view of a part of a document. A plain range holds its own two positions, while the
 * document's selection reads them from the box and sets them there. The setters order the ends and
 * pass them to the virtual Place, and reads go through the virtual getters, so Text and GetRect
 * work for both kinds. Stored positions do not follow edits made elsewhere in the document; they
 * are only clamped when read.
 */
#include "platform/ui/text/TextRange.h"

#include <algorithm>

#include "platform/text/ValidText.h"
#include "platform/ui/text/TextCharacterFormat.h"
#include "platform/ui/text/TextDocument.h"
#include "platform/ui/text/TextEditing.h"

namespace Platform::UI {

TextRange::TextRange(std::shared_ptr<TextDocument> document, int start, int end)
    : document_(std::move(document)), start_(0), end_(0) {
  // A virtual call in a constructor stays in this class, so building a TextSelection runs
  // TextRange::Place and leaves the box's selection alone.
  SetRange(start, end);
}

int TextRange::StartPosition() const { return std::min(start_, document_->Length()); }
int TextRange::EndPosition() const { return std::min(end_, document_->Length()); }

// On [2, 5), a start of 7 asks for [7, 7), and an end of 1 for [1, 1).
void TextRange::StartPosition(int value) { Place(value, std::max(value, EndPosition())); }
void TextRange::EndPosition(int value) { Place(std::min(value, StartPosition()), value); }
void TextRange::SetRange(int startPosition, int endPosition) {
  Place(std::min(startPosition, endPosition), std::max(startPosition, endPosition));
}

void TextRange::Place(int start, int end) {
  start_ = std::clamp(start, 0, document_->Length());
  // The start just clamped is the lower bound; std::clamp needs it to be no higher than the upper
  // one.
  end_ = std::clamp(end, start_, document_->Length());
}

std::string TextRange::Text() const {
  const std::string& text = document_->Content();
  const auto from = Utf8Characters::ByteOffset(text, StartPosition());
  std::string out = text.substr(from, Utf8Characters::ByteOffset(text, EndPosition()) - from);
  std::replace(out.begin(), out.end(), '\n', '\r');
  return out;
}

void TextRange::Text(std::string_view value) {
  // Read before Replace, since a selection's bounds come from the box and may move once it hears
  // of the change.
  const int start = StartPosition();
  document_->Replace(start, Length(), value);
  // Counts the text as Replace cleans it: "a\r\nb" is 4 bytes long but covers 3 characters.
  Place(start, start + Utf8Characters::Count(TextDocument::NormalizeLineEnds(Text::ValidText(value))));
}

std::shared_ptr<TextCharacterFormat> TextRange::CharacterFormat() {
  return std::make_shared<TextCharacterFormat>(std::static_pointer_cast<TextRange>(shared_from_this()));
}

void TextRange::GetRect(PointOptions options, Rect& rect, int& hit) const {
  hit = 0;
  rect = {};
  auto* owner = document_->DocumentOwner();
  if (!owner) return;
  auto measured = owner->MeasureRange(StartPosition(), EndPosition());
  if (!measured) return;
  rect = *measured;
  if (!HasFlag(options, PointOptions::ClientCoordinates)) {
    // Only the corner is mapped; width and height stay as the box measured them.
    Point at = owner->ToWindow({rect.X, rect.Y});
    rect.X = at.X;
    rect.Y = at.Y;
  }
}

int TextSelection::StartPosition() const {
  auto* owner = Document()->DocumentOwner();
  return owner ? owner->SelectionBounds().first : 0;
}

int TextSelection::EndPosition() const {
  auto* owner = Document()->DocumentOwner();
  return owner ? owner->SelectionBounds().second : 0;
}

void TextSelection::Place(int start, int end) {
  if (auto* owner = Document()->DocumentOwner()) owner->SelectRange(start, end);
}

}  // namespace Platform::UI
