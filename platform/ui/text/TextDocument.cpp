/*
 * Keeps a rich text as UTF-8 bytes beside a vector with one format per code point; Replace edits
 * both together so that they stay in step. Line ends become "\n" on the way in and the caller's
 * choice on the way out. A format set at a caret waits in pending_ until the next edit uses or
 * drops it. The owner, while there is one, is told after a change.
 */
#include "platform/ui/text/TextDocument.h"

#include <algorithm>

#include "platform/text/ValidText.h"
#include "platform/ui/text/TextEditing.h"
#include "platform/ui/text/TextRange.h"

namespace Platform::UI {

std::string TextDocument::NormalizeLineEnds(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      // Skips the LF of a pair, so "a\r\n\rb" becomes "a\n\nb": two breaks, not three.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += '\n';
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string TextDocument::GetText(TextGetOptions options) const {
  const char* paragraph = HasFlag(options, TextGetOptions::UseCrlf) ? "\r\n"
                          : HasFlag(options, TextGetOptions::UseLf) ? "\n"
                                                                    : "\r";
  std::string out;
  out.reserve(text_.size());
  for (char c : text_) {
    if (c == '\n') out += paragraph;
    else out += c;
  }
  return out;
}

void TextDocument::SetText(TextSetOptions, std::string_view value) {
  // New text starts plain, whatever the old text carried.
  const bool hadText = !text_.empty();
  // All three are emptied before Replace runs, so InsertionFormat finds neither a pending nor an
  // old format and gives the new text the default one.
  text_.clear();
  formats_.clear();
  pending_.reset();
  Replace(0, 0, value);
  // Replace returns early when nothing is removed or added, so emptying a text that had content is
  // reported here; text that was added has already been reported by Replace.
  if (hadText && text_.empty() && owner_) owner_->OnDocumentChanged(true);
}

std::shared_ptr<TextSelection> TextDocument::Selection() {
  if (!selection_) selection_ = std::make_shared<TextSelection>(std::static_pointer_cast<TextDocument>(shared_from_this()));
  return selection_;
}

std::shared_ptr<TextRange> TextDocument::GetRange(int startPosition, int endPosition) {
  return std::make_shared<TextRange>(std::static_pointer_cast<TextDocument>(shared_from_this()), startPosition,
                                     endPosition);
}

CharacterFormatValues TextDocument::InsertionFormat(int at) const {
  if (pending_ && pending_->first == at) return pending_->second;
  if (formats_.empty()) return {};
  // Position 0 has no character before it: at - 1 = -1 clamps to 0, and the first character's
  // format is taken.
  return formats_[static_cast<std::size_t>(std::clamp(at - 1, 0, Length() - 1))];
}

void TextDocument::Replace(int start, int length, std::string_view inserted) {
  start = std::clamp(start, 0, Length());
  length = std::clamp(length, 0, Length() - start);
  // The text comes from outside and must lay out.
  const std::string added = NormalizeLineEnds(Text::ValidText(inserted));
  const int count = Utf8Characters::Count(added);
  if (length == 0 && count == 0) return;
  // Text typed over a selection keeps the format of what it replaces.
  const bool pendingHere = pending_ && pending_->first == start;
  // A format set at this very position wins even over that of the replaced character. A length
  // above 0 after clamping means that formats_[start] exists.
  const CharacterFormatValues format =
      length > 0 && !pendingHere ? formats_[static_cast<std::size_t>(start)] : InsertionFormat(start);
  // Positions count characters while text_ holds bytes: replacing character 1 of "aéb" removes
  // bytes 1 and 2, but one entry of formats_.
  const auto from = Utf8Characters::ByteOffset(text_, start);
  text_.replace(from, Utf8Characters::ByteOffset(text_, start + length) - from, added);
  const auto at = formats_.begin() + start;
  formats_.erase(at, at + length);
  // The erase invalidated `at`, so the insertion point is worked out again.
  formats_.insert(formats_.begin() + start, static_cast<std::size_t>(count), format);
  pending_.reset();
  if (owner_) owner_->OnDocumentChanged(true);
}

std::vector<CharacterFormatValues> TextDocument::FormatsOf(int start, int end) const {
  start = std::clamp(start, 0, Length());
  end = std::clamp(end, start, Length());
  if (start == end) return {InsertionFormat(start)};
  return {formats_.begin() + start, formats_.begin() + end};
}

}  // namespace Platform::UI
