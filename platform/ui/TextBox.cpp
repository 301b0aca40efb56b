/*
 * Edits one UTF-8 string through a caret and an anchor, both counted in characters; the selection
 * is whatever lies between them. Typed text, pasted text and the editing keys all end in
 * ReplaceSelection, which applies the read-only flag and the length limit and then sets Text.
 * Every change of Text, from here or from a caller, comes back through OnPropertyChanged, which
 * pulls the selection inside the new text and raises TextChanged. A composition is kept apart from
 * Text and only mixed in for display.
 */
#include "platform/ui/TextBox.h"

#include <algorithm>

#include "platform/ui/Clipboard.h"
#include "platform/ui/CoreCursor.h"
#include "platform/ui/KeyRoutedEventArgs.h"
#include "platform/ui/PropertyAccessors.h"
#include "platform/ui/RoutedEventArgs.h"
#include "platform/ui/TypeRegistration.h"
#include "platform/ui/Window.h"

namespace Platform::UI {

namespace {
// UTF-8 bytes of the form 10xxxxxx continue a character, so counting the other bytes counts code
// points.
bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

int CountCharacters(std::string_view text) {
  return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) { return !Continuation(c); }));
}

// Byte offset of character `index` (clamped to the end).
std::size_t ByteOffset(std::string_view text, int index) {
  std::size_t at = 0;
  // In "aéb" the é takes bytes 1 and 2, so index 2 gives byte 3. An index at or past the character
  // count gives the size, which is why callers can cut up to the end without a check.
  for (int seen = 0; at < text.size(); ++at) {
    if (Continuation(text[at])) continue;
    if (seen++ == index) return at;
  }
  return text.size();
}

// The first `count` characters of `text`.
std::string_view Characters(std::string_view text, int count) { return text.substr(0, ByteOffset(text, count)); }
}  // namespace

PLATFORM_UI_PROPERTY(TextBox, std::string, Text,
                     PropertyMetadata(std::string(), PropertyOptions::AffectsMeasure | PropertyOptions::UpdatesSourceOnLostFocus))
PLATFORM_UI_PROPERTY(TextBox, bool, IsReadOnly, PropertyMetadata(false))
PLATFORM_UI_PROPERTY(TextBox, bool, AcceptsReturn, PropertyMetadata(false))
PLATFORM_UI_PROPERTY(TextBox, int, MaxLength, PropertyMetadata(0))
PLATFORM_UI_PROPERTY(TextBox, std::string, PlaceholderText, PropertyMetadata(std::string()))

TextBox::TextBox() = default;

int TextBox::Length() const { return CountCharacters(Text()); }

// Puts the anchor at the start and the caret at the end. A negative length selects nothing, and
// both ends are held within the text.
void TextBox::Select(int start, int length) {
  int size = Length();
  anchor_ = std::clamp(start, 0, size);
  caret_ = std::clamp(anchor_ + std::max(0, length), 0, size);
}

// Keeps the length where the text allows it: with 10 characters and 4 selected, moving the start
// to 8 leaves 2 selected.
void TextBox::SelectionStart(int value) { Select(value, SelectionLength()); }
void TextBox::SelectionLength(int value) { Select(SelectionStart(), value); }
void TextBox::SelectAll() { Select(0, Length()); }

std::string TextBox::SelectedText() const {
  auto text = Text();
  auto from = ByteOffset(text, SelectionStart());
  return text.substr(from, ByteOffset(text, SelectionStart() + SelectionLength()) - from);
}

// The selection is counted in characters of Text but applied to ShownText, so an override of
// ShownText must keep one character for each character of Text.
std::string TextBox::DisplayText() const {
  auto shown = ShownText();
  if (!composing_) return shown;
  auto from = ByteOffset(shown, SelectionStart());
  auto to = ByteOffset(shown, SelectionStart() + SelectionLength());
  return shown.substr(0, from) + composition_ + shown.substr(to);
}

// The one place where the box edits its text. An empty insertion deletes the selection.
void TextBox::ReplaceSelection(std::string_view inserted) {
  if (IsReadOnly()) return;
  auto text = Text();
  int start = SelectionStart();
  int removed = SelectionLength();
  std::string kept(inserted);
  // The selected characters make room before the limit is applied: with a limit of 5, a text of 4
  // and 1 selected, 5 - (4 - 1) = 2 characters of the insertion fit. A text already over the limit
  // takes none, hence the max with 0.
  if (int limit = MaxLength(); limit > 0)
    kept = std::string(Characters(kept, std::max(0, limit - (CountCharacters(text) - removed))));
  auto from = ByteOffset(text, start);
  text.replace(from, ByteOffset(text, start + removed) - from, kept);
  // Counted from what was kept, not from what was offered, so the caret lands right behind the
  // inserted part even when the limit cut it.
  int caret = start + CountCharacters(kept);
  Text(std::move(text));
  anchor_ = caret_ = caret;
  OnTextEdited();
}

void TextBox::OnTextInput(std::string_view text) {
  std::string accepted;
  for (char c : text) {
    // Control characters arrive as keys; a line break only where the box takes several lines.
    if (c == '\r' || c == '\n') {
      // A lone CR is stored as LF too, so typed line breaks have one form in the text.
      if (AcceptsReturn()) accepted += '\n';
    } else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
      // Bytes from 0x80 up pass this test, which keeps multi-byte characters whole.
      accepted += c;
    }
  }
  // Without this check, input made up only of dropped characters would delete the selection.
  if (!accepted.empty()) ReplaceSelection(accepted);
}

// Static and given a weak pointer, so a paste still waiting for the clipboard does not keep the
// box alive.
Threading::Task<void> TextBox::PasteAsync(std::weak_ptr<TextBox> box) {
  auto content = Clipboard::GetContent();
  if (!content->Contains(StandardDataFormats::Text)) co_return;
  std::string text = co_await content->GetTextAsync();
  // The box may be gone by the time the text arrives. The paste then goes to the selection as it
  // is now, not as it was when the key was pressed.
  auto self = box.lock();
  if (!self) co_return;
  // Pasted text goes in as typed text would, a CR LF as one line break.
  for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
  self->OnTextInput(text);
}

// Each call replaces the whole composition shown so far; Text and the selection stay as they are.
void TextBox::OnCompositionChanged(std::string_view composed, int cursor) {
  if (IsReadOnly()) return;
  composing_ = true;
  composition_ = std::string(composed);
  compositionCursor_ = std::clamp(cursor, 0, CountCharacters(composition_));
  InvalidateMeasure();
}

// Only drops the composition and inserts nothing; committed text comes through OnTextInput.
void TextBox::OnCompositionEnded() {
  composing_ = false;
  composition_.clear();
  compositionCursor_ = 0;
  InvalidateMeasure();
}

void TextBox::OnPointerEntered(PointerRoutedEventArgs& args) {
  Control::OnPointerEntered(args);
  auto* window = OwnerWindow();
  if (!window) return;
  // Created once and kept, because OnPointerExited recognises the box's own cursor by comparing
  // pointers.
  if (!iBeam_) iBeam_ = std::make_shared<CoreCursor>(CoreCursorType::IBeam, 0);
  cursorBefore_ = window->PointerCursor();
  window->PointerCursor(iBeam_);
}

void TextBox::OnPointerExited(PointerRoutedEventArgs& args) {
  Control::OnPointerExited(args);
  auto* window = OwnerWindow();
  // Someone who changed the shape meanwhile keeps theirs.
  if (window && iBeam_ && window->PointerCursor() == iBeam_) window->PointerCursor(cursorBefore_);
  cursorBefore_.reset();
}

Rect TextBox::CaretRect() const {
  // Until text is laid out for drawing, the caret stands at the box's inner left edge.
  Thickness inside = BorderThickness() + Padding();
  // The height stops at 0 when border and padding take up more than the box has.
  return {inside.Left, inside.Top, 1, std::max(0.0, RenderSize().Height - inside.Top - inside.Bottom)};
}

// Extending leaves the anchor where it is, so the selection grows or shrinks at the caret's end.
void TextBox::MoveCaret(int to, bool extend) {
  caret_ = std::clamp(to, 0, Length());
  if (!extend) anchor_ = caret_;
}

// A case that breaks marks the key as handled; one that returns leaves it unhandled for others.
// During a composition the keys are left alone.
void TextBox::OnKeyDown(KeyRoutedEventArgs& args) {
  Control::OnKeyDown(args);
  if (args.Handled() || composing_) return;
  bool shift = (args.KeyModifiers() & VirtualKeyModifiers::Shift) != VirtualKeyModifiers::None;
  bool control = (args.KeyModifiers() & VirtualKeyModifiers::Control) != VirtualKeyModifiers::None;
  bool collapsed = caret_ == anchor_;
  switch (args.Key()) {
    case VirtualKey::Left:
      // Without Shift, an arrow first collapses a selection to its edge: with 2 to 5 selected,
      // Left goes to 2 and Right to 5, with no further step.
      MoveCaret(!shift && !collapsed ? SelectionStart() : caret_ - 1, shift);
      break;
    case VirtualKey::Right:
      MoveCaret(!shift && !collapsed ? SelectionStart() + SelectionLength() : caret_ + 1, shift);
      break;
    case VirtualKey::Home: MoveCaret(0, shift); break;
    case VirtualKey::End: MoveCaret(Length(), shift); break;
    case VirtualKey::Back:
      if (collapsed) anchor_ = std::max(0, caret_ - 1);
      ReplaceSelection({});
      break;
    case VirtualKey::Delete:
      if (collapsed) anchor_ = std::min(Length(), caret_ + 1);
      ReplaceSelection({});
      break;
    case VirtualKey::A:
      if (!control) return;
      SelectAll();
      break;
    case VirtualKey::C:
    case VirtualKey::X: {
      if (!control) return;
      // The shortcut still counts as handled here, but the clipboard keeps its content.
      if (collapsed || !AllowsCopy()) break;
      auto package = std::make_shared<DataPackage>();
      package->SetText(SelectedText());
      Clipboard::SetContent(package);
      if (args.Key() == VirtualKey::X) ReplaceSelection({});
      break;
    }
    case VirtualKey::V:
      if (!control) return;
      if (!IsReadOnly()) PasteAsync(std::static_pointer_cast<TextBox>(shared_from_this()));
      break;
    case VirtualKey::Enter:
      // A single-line box leaves Enter unhandled, so something else can act on it.
      if (!AcceptsReturn()) return;
      ReplaceSelection("\n");
      break;
    default: return;
  }
  args.Handled(true);
}

void TextBox::OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) {
  Control::OnPropertyChanged(args);
  // Properties are told apart by address, which works because each accessor returns a reference to
  // its one property object.
  if (&args.Property() != &TextProperty()) return;
  int size = Length();
  // The ends are clamped before TextChanged is raised, so handlers never see a selection past the
  // end of a shortened text.
  caret_ = std::min(caret_, size);
  anchor_ = std::min(anchor_, size);
  RoutedEventArgs event;
  event.OriginalSource(shared_from_this());
  TextChanged(shared_from_this(), event);
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::TextBox) {
  using namespace Platform::UI;
  using T = TextBox;
  type.Base<Control>();
  RegisterProperty(type, T::TextProperty(), &T::Text, &T::Text);
  RegisterProperty(type, T::IsReadOnlyProperty(), &T::IsReadOnly, &T::IsReadOnly);
  RegisterProperty(type, T::AcceptsReturnProperty(), &T::AcceptsReturn, &T::AcceptsReturn);
  RegisterProperty(type, T::MaxLengthProperty(), &T::MaxLength, &T::MaxLength);
  RegisterProperty(type, T::PlaceholderTextProperty(), &T::PlaceholderText, &T::PlaceholderText);
}
