/*
 * Supplies the text box's side of the editing that TextEditing drives: the text itself,
 * replacement by character position, the keys, the caret and the pointer shape. ReplaceText writes
 * its result back through the Text property, so an edit and a direct assignment both arrive in
 * OnPropertyChanged, which adjusts the selection and then raises TextChanged.
 */
#include "platform/ui/text/TextBox.h"

#include <algorithm>

#include "platform/ui/input/CoreCursor.h"
#include "platform/ui/input/KeyRoutedEventArgs.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/RoutedEventArgs.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/window/Window.h"

namespace Platform::UI {

PLATFORM_UI_PROPERTY(TextBox, std::string, Text,
                     PropertyMetadata(std::string(), PropertyOptions::AffectsMeasure | PropertyOptions::UpdatesSourceOnLostFocus | PropertyOptions::AffectsRender))
PLATFORM_UI_PROPERTY(TextBox, bool, IsReadOnly, PropertyMetadata(false))
PLATFORM_UI_PROPERTY(TextBox, bool, AcceptsReturn, PropertyMetadata(false))
PLATFORM_UI_PROPERTY(TextBox, int, MaxLength, PropertyMetadata(0))
PLATFORM_UI_PROPERTY(TextBox, std::string, PlaceholderText, PropertyMetadata(std::string(), PropertyOptions::AffectsRender))

TextBox::TextBox() = default;

void TextBox::SelectionStart(int value) { Select(value, SelectionLength()); }
void TextBox::SelectionLength(int value) { Select(SelectionStart(), value); }

std::string TextBox::DisplayText() const { return WithComposition(ShownText()); }

// Both character positions are turned into byte offsets of the unedited text. In "héllo", start 1
// and length 1 give offsets 1 and 3, so both bytes of the "é" are replaced.
void TextBox::ReplaceText(int start, int length, const std::string& inserted) {
  auto text = Text();
  auto from = Utf8Characters::ByteOffset(text, start);
  text.replace(from, Utf8Characters::ByteOffset(text, start + length) - from, inserted);
  Text(std::move(text));
}

void TextBox::OnPointerEntered(PointerRoutedEventArgs& args) {
  Control::OnPointerEntered(args);
  auto* window = OwnerWindow();
  if (!window) return;
  if (!iBeam_) iBeam_ = std::make_shared<CoreCursor>(CoreCursorType::IBeam, 0);
  // Saved before the I-beam is set, since the exit handler gives this shape back.
  cursorBefore_ = window->PointerCursor();
  window->PointerCursor(iBeam_);
}

void TextBox::OnPointerExited(PointerRoutedEventArgs& args) {
  Control::OnPointerExited(args);
  auto* window = OwnerWindow();
  // Someone who changed the shape meanwhile keeps theirs.
  if (window && iBeam_ && window->PointerCursor() == iBeam_) window->PointerCursor(cursorBefore_);
  // Released even when it was not restored, so an old shape is not kept past this visit.
  cursorBefore_.reset();
}

Rect TextBox::CaretRect() const {
  // Until text is laid out for drawing, the caret stands at the box's inner left edge.
  Thickness inside = BorderThickness() + Padding();
  // The height stops at 0: a box 10 high with insets of 6 above and below would otherwise give -2.
  return {inside.Left, inside.Top, 1, std::max(0.0, RenderSize().Height - inside.Top - inside.Bottom)};
}

void TextBox::OnKeyDown(KeyRoutedEventArgs& args) {
  Control::OnKeyDown(args);
  // Keys are not edited with during a composition. A key that HandleEditingKey declines stays
  // unhandled for others to use.
  if (args.Handled() || IsComposing()) return;
  if (HandleEditingKey(args.Key(), args.KeyModifiers())) args.Handled(true);
}

void TextBox::OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) {
  Control::OnPropertyChanged(args);
  if (&args.Property() != &TextProperty()) return;
  // Runs before the event, so handlers of TextChanged find the selection already fitted to a
  // shorter text.
  ClampSelection();
  RoutedEventArgs event;
  event.OriginalSource(shared_from_this());
  TextChanged(shared_from_this(), event);
}

void TextBox::OnGotFocus(RoutedEventArgs& args) {
  Control::OnGotFocus(args);
  InvalidateDrawing();
}

void TextBox::OnLostFocus(RoutedEventArgs& args) {
  Control::OnLostFocus(args);
  InvalidateDrawing();
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::TextBox) {
  using namespace Platform::UI;
  using T = TextBox;
  // SelectionStart and SelectionLength have no dependency property and are not registered here.
  type.Base<Control>();
  RegisterProperty(type, T::TextProperty(), &T::Text, &T::Text);
  RegisterProperty(type, T::IsReadOnlyProperty(), &T::IsReadOnly, &T::IsReadOnly);
  RegisterProperty(type, T::AcceptsReturnProperty(), &T::AcceptsReturn, &T::AcceptsReturn);
  RegisterProperty(type, T::MaxLengthProperty(), &T::MaxLength, &T::MaxLength);
  RegisterProperty(type, T::PlaceholderTextProperty(), &T::PlaceholderText, &T::PlaceholderText);
}
