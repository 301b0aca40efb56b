/*
 * Turns keys, typed text, pastes and input-method events into edits of a text that the derived
 * control holds. Edits go through ReplaceSelection, which checks read-only and the length limit,
 * calls the control's ReplaceText and collapses caret and anchor behind the insertion. Positions
 * count code points and become byte offsets just before a string is cut. A composition is kept
 * apart from the text and merged only into what is shown.
 */
#include "platform/ui/text/TextEditing.h"

#include <algorithm>

#include "platform/runtime/Object.h"
#include "platform/ui/input/Clipboard.h"

namespace Platform::UI {

namespace Utf8Characters {
namespace {
bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

int Count(std::string_view text) {
  return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) { return !Continuation(c); }));
}

// Counts starting bytes until it meets the wanted one: in "aéb" character 2 is at byte 3, since é
// takes bytes 1 and 2. An index at or past the character count gives the byte size, so a cut there
// reaches the end.
std::size_t ByteOffset(std::string_view text, int index) {
  std::size_t at = 0;
  for (int seen = 0; at < text.size(); ++at) {
    if (Continuation(text[at])) continue;
    if (seen++ == index) return at;
  }
  return text.size();
}

std::string_view Prefix(std::string_view text, int count) { return text.substr(0, ByteOffset(text, count)); }
}  // namespace Utf8Characters

int TextEditing::EditedLength() const { return Utf8Characters::Count(EditedText()); }

void TextEditing::Select(int start, int length) {
  int size = EditedLength();
  auto before = Selection();
  anchor_ = std::clamp(start, 0, size);
  // Measured from the clamped anchor, so a start of -2 with length 3 selects [0, 3), not [0, 1).
  caret_ = std::clamp(anchor_ + std::max(0, length), 0, size);
  NotifyIfMoved(before);
}

void TextEditing::SelectAll() { Select(0, EditedLength()); }

void TextEditing::MoveCaret(int to, CaretMove move) {
  auto before = Selection();
  caret_ = std::clamp(to, 0, EditedLength());
  if (move == CaretMove::Collapse) anchor_ = caret_;
  NotifyIfMoved(before);
}

void TextEditing::ClampSelection() {
  int size = EditedLength();
  auto before = Selection();
  caret_ = std::min(caret_, size);
  anchor_ = std::min(anchor_, size);
  NotifyIfMoved(before);
}

void TextEditing::NotifyIfMoved(std::pair<int, int> before) {
  // Compares caret and anchor as an ordered pair, so swapping the ends of the same selection
  // counts as a move.
  if (before != Selection()) OnSelectionMoved();
}

std::string TextEditing::SelectedText() const {
  auto text = EditedText();
  auto from = Utf8Characters::ByteOffset(text, SelectionStart());
  return text.substr(from, Utf8Characters::ByteOffset(text, SelectionStart() + SelectionLength()) - from);
}

std::string TextEditing::WithComposition(std::string shown) const {
  if (!composing_) return shown;
  // The offsets are measured in `shown` itself, whose characters may have other byte widths than
  // the edited text; only the character positions have to agree.
  auto from = Utf8Characters::ByteOffset(shown, SelectionStart());
  auto to = Utf8Characters::ByteOffset(shown, SelectionStart() + SelectionLength());
  return shown.substr(0, from) + composition_ + shown.substr(to);
}

void TextEditing::ReplaceSelection(std::string_view inserted) {
  if (EditIsReadOnly()) return;
  int start = SelectionStart();
  int removed = SelectionLength();
  std::string kept(inserted);
  // The replaced selection frees its own room: with limit 5, 5 characters and 2 selected, 5 - (5 -
  // 2) = 2 characters fit and the rest is cut off. A text already over its limit leaves 0, not a
  // negative count.
  if (int limit = EditMaxLength(); limit > 0)
    kept = std::string(Utf8Characters::Prefix(kept, std::max(0, limit - (EditedLength() - removed))));
  auto before = Selection();
  ReplaceText(start, removed, kept);
  anchor_ = caret_ = start + Utf8Characters::Count(kept);
  NotifyIfMoved(before);
  OnTextEdited();
}

void TextEditing::OnTextInput(std::string_view text) {
  std::string accepted;
  for (char c : text) {
    // Control characters arrive as keys; a line break only where the control takes several lines.
    if (c == '\r' || c == '\n') {
      if (EditAcceptsReturn()) accepted += '\n';
    } else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
      // Bytes from 0x80 up pass, which keeps multi-byte characters whole; without the cast they
      // would be negative where char is signed, and be dropped.
      accepted += c;
    }
  }
  // Input made up only of dropped characters must stop here, as replacing with nothing would
  // delete the selection.
  if (!accepted.empty()) ReplaceSelection(accepted);
}

Threading::Task<void> TextEditing::PasteAsync(std::weak_ptr<Runtime::Object> owner, TextEditing* editing) {
  auto content = Clipboard::GetContent();
  if (!content->Contains(StandardDataFormats::Text)) co_return;
  std::string text = co_await content->GetTextAsync();
  // The control may go away while the clipboard is being read, so `editing` is not touched until
  // its owner is locked; the lock then holds the owner for the rest of the paste.
  auto alive = owner.lock();
  if (!alive) co_return;
  // Pasted text goes in as typed text would, a CR LF as one line break.
  for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
  // OnTextInput makes a break of each CR and each LF, so a pair left in would give two.
  // ReplaceSelection tests read-only again, which covers a control that became so during the wait.
  editing->OnTextInput(text);
}

void TextEditing::OnCompositionChanged(std::string_view composed, int cursor) {
  if (EditIsReadOnly()) return;
  // The edited text and the selection stay as they are; WithComposition lays the composition over
  // them for display.
  composing_ = true;
  composition_ = std::string(composed);
  compositionCursor_ = std::clamp(cursor, 0, Utf8Characters::Count(composition_));
  OnCompositionUpdated();
}

void TextEditing::OnCompositionEnded() {
  composing_ = false;
  composition_.clear();
  compositionCursor_ = 0;
  OnCompositionUpdated();
}

int TextEditing::LineEdge(int, LineSide side) const { return side == LineSide::End ? EditedLength() : 0; }

std::optional<int> TextEditing::LineMove(int, int) const { return std::nullopt; }

bool TextEditing::HandleEditingKey(VirtualKey key, VirtualKeyModifiers modifiers) {
  bool shift = (modifiers & VirtualKeyModifiers::Shift) != VirtualKeyModifiers::None;
  const CaretMove move = shift ? CaretMove::Extend : CaretMove::Collapse;
  bool control = (modifiers & VirtualKeyModifiers::Control) != VirtualKeyModifiers::None;
  bool collapsed = caret_ == anchor_;
  switch (key) {
    case VirtualKey::Left:
      // Without Shift a selection collapses to the end in the key's direction: caret 5 and anchor
      // 2 give 2 for Left and 5 for Right. At the start caret_ - 1 is -1, which MoveCaret clamps.
      MoveCaret(!shift && !collapsed ? SelectionStart() : caret_ - 1, move);
      break;
    case VirtualKey::Right:
      MoveCaret(!shift && !collapsed ? SelectionStart() + SelectionLength() : caret_ + 1, move);
      break;
    case VirtualKey::Up:
    case VirtualKey::Down: {
      auto to = LineMove(caret_, key == VirtualKey::Up ? -1 : 1);
      // False leaves the key to the caller, as happens with the base LineMove, which knows no
      // lines.
      if (!to) return false;
      MoveCaret(*to, move);
      break;
    }
    case VirtualKey::Home: MoveCaret(control ? 0 : LineEdge(caret_, LineSide::Start), move); break;
    case VirtualKey::End: MoveCaret(control ? EditedLength() : LineEdge(caret_, LineSide::End), move); break;
    case VirtualKey::Back:
      if (collapsed) anchor_ = std::max(0, caret_ - 1);
      ReplaceSelection({});
      break;
    case VirtualKey::Delete:
      if (collapsed) anchor_ = std::min(EditedLength(), caret_ + 1);
      ReplaceSelection({});
      break;
    case VirtualKey::A:
      if (!control) return false;
      SelectAll();
      break;
    case VirtualKey::C:
    case VirtualKey::X: {
      if (!control) return false;
      // The key still counts as taken, but the clipboard keeps what it had.
      if (collapsed || !AllowsCopy()) break;
      auto package = std::make_shared<DataPackage>();
      package->SetText(SelectedText());
      Clipboard::SetContent(package);
      if (key == VirtualKey::X) ReplaceSelection({});
      break;
    }
    case VirtualKey::V:
      if (!control) return false;
      if (!EditIsReadOnly()) PasteAsync(EditOwner(), this);
      break;
    case VirtualKey::Enter:
      if (!EditAcceptsReturn()) return false;
      ReplaceSelection("\n");
      break;
    default: return false;
  }
  return true;
}

}  // namespace Platform::UI
