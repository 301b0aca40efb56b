#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/Object.h"
#include "platform/ui/core/Rect.h"
#include "platform/ui/text/TextDocumentTypes.h"

namespace Platform::UI {

class TextRange;
class TextSelection;

// What one character of a rich text carries besides the box's font, size and colour. Position
// raises the character's baseline (lowers it when negative), in DIPs.
struct CharacterFormatValues {
  bool bold = false;
  bool italic = false;
  UnderlineType underline = UnderlineType::None;
  float position = 0;
  friend bool operator==(const CharacterFormatValues&, const CharacterFormatValues&) = default;
};

// The text of a rich text box: characters, each with its format. Positions count characters
// (code points); a paragraph break is the one character "\n" inside, whatever form it was given
// in. Text typed at a caret takes the format set there, else that of the character before it;
// text typed over a selection takes that of the selection's first character.
class TextDocument final : public Runtime::Object {
 public:
  // What the document's box does for it.
  class Owner {
   public:
    virtual void OnDocumentChanged(bool textChanged) = 0;
    // [start, end) of the box's selection, and setting it with the caret at the end.
    virtual std::pair<int, int> SelectionBounds() const = 0;
    virtual void SelectRange(int start, int end) = 0;
    // The rectangle of [start, end) in the box's coordinates; none before the box has a width.
    virtual std::optional<Rect> MeasureRange(int start, int end) = 0;
    // The box's coordinates in the window's.
    virtual Point ToWindow(Point local) const = 0;

   protected:
    ~Owner() = default;
  };

  explicit TextDocument(Owner* owner) : owner_(owner) {}
  // The box is gone: the document stays readable, its selection empty.
  void Detach() noexcept { owner_ = nullptr; }

  std::string GetText(TextGetOptions options) const;
  void SetText(TextSetOptions options, std::string_view value);
  std::shared_ptr<TextSelection> Selection();
  std::shared_ptr<TextRange> GetRange(int startPosition, int endPosition);

  // The text with "\n" paragraph breaks, and its length in characters.
  const std::string& Content() const noexcept { return text_; }
  int Length() const noexcept { return static_cast<int>(formats_.size()); }
  const std::vector<CharacterFormatValues>& Formats() const noexcept { return formats_; }
  Owner* DocumentOwner() const noexcept { return owner_; }

  // Puts `inserted` (any line ends) in place of [start, start + length), clamped.
  void Replace(int start, int length, std::string_view inserted);
  // Changes the format of [start, end); at a caret (start == end), that of text typed there.
  template <class Change>
  void ChangeFormat(int start, int end, Change&& change) {
    if (start >= end) {
      CharacterFormatValues format = InsertionFormat(start);
      change(format);
      pending_ = {start, format};
    } else {
      for (int i = start; i < end; ++i) change(formats_[static_cast<std::size_t>(i)]);
    }
    if (owner_) owner_->OnDocumentChanged(false);
  }
  // The formats of [start, end), or the one typed text would take at a caret.
  std::vector<CharacterFormatValues> FormatsOf(int start, int end) const;

  // "\r\n", "\r" and "\n" each as one "\n".
  static std::string NormalizeLineEnds(std::string_view text);

 private:
  CharacterFormatValues InsertionFormat(int at) const;

  Owner* owner_;
  std::string text_;
  std::vector<CharacterFormatValues> formats_;
  std::optional<std::pair<int, CharacterFormatValues>> pending_;
  std::shared_ptr<TextSelection> selection_;
};

}  // namespace Platform::UI
