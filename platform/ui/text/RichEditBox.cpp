/*
 * Connects an editable document to measuring, hit testing, the caret and input. Document and
 * composition changes drop the cached layout, and LayOut builds it again when a caller next needs
 * it. Document positions count characters, while the layout counts UTF-8 bytes and may also hold
 * composed text that is not in the document, so ByteOf and PositionOf convert between the two.
 * Both read layout_, so a layout must be made before they are called. Changes made through
 * ReplaceText hold back TextChanged until OnTextEdited.
 */
#include "platform/ui/text/RichEditBox.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/runtime/DiagnosticTrace.h"
#include "platform/storage/PathResolver.h"
#include "platform/text/FontCollection.h"
#include "platform/text/TextFormat.h"
#include "platform/text/TextLayout.h"
#include "platform/text/ValidText.h"
#include "platform/ui/media/Brush.h"
#include "platform/ui/media/GeneralTransform.h"
#include "platform/ui/input/KeyRoutedEventArgs.h"
#include "platform/ui/input/PointerRoutedEventArgs.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/RoutedEventArgs.h"
#include "platform/ui/input/TappedRoutedEventArgs.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

namespace {
// Also stands in for a font size that cannot be used.
constexpr double DefaultFontSize = 14;
constexpr double Unbounded = std::numeric_limits<double>::infinity();

bool IsShift(VirtualKeyModifiers modifiers) {
  return (modifiers & VirtualKeyModifiers::Shift) != VirtualKeyModifiers::None;
}

// Where the text stands inside the box.
Thickness Insets(const Control& box) { return box.BorderThickness() + box.Padding(); }

// The width text is laid out in outside a layout pass: the box's own, else the one it was last
// given, else as wide as the text.
double TextWidth(const FrameworkElement& box, const Thickness& inset) {
  // A Width that is NaN, infinite, zero or negative falls back to the rendered width. With a Width
  // of 200 and insets of 5 on each side, the text gets 190.
  double width = std::isfinite(box.Width()) && box.Width() > 0 ? box.Width() : box.RenderSize().Width;
  return width > 0 ? width - inset.Left - inset.Right : Unbounded;
}

// Left, and any value not listed, becomes leading alignment.
Text::TextAlignment LayoutAlignment(UI::TextAlignment alignment) {
  switch (alignment) {
    case UI::TextAlignment::Center: return Text::TextAlignment::Center;
    case UI::TextAlignment::Right: return Text::TextAlignment::Trailing;
    case UI::TextAlignment::Justify: return Text::TextAlignment::Justified;
    default: return Text::TextAlignment::Leading;
  }
}
}  // namespace

PLATFORM_UI_PROPERTY(RichEditBox, std::string, FontFamily,
                     PropertyMetadata(std::string("sans-serif"), PropertyOptions::AffectsMeasure | PropertyOptions::AffectsRender))
PLATFORM_UI_PROPERTY(RichEditBox, double, FontSize, PropertyMetadata(DefaultFontSize, PropertyOptions::AffectsMeasure | PropertyOptions::AffectsRender))
PLATFORM_UI_PROPERTY(RichEditBox, std::shared_ptr<Brush>, Foreground, PropertyMetadata(std::shared_ptr<Brush>(), PropertyOptions::AffectsRender))
PLATFORM_UI_PROPERTY(RichEditBox, UI::TextAlignment, TextAlignment,
                     PropertyMetadata(UI::TextAlignment::Left, PropertyOptions::AffectsMeasure | PropertyOptions::AffectsRender))
PLATFORM_UI_PROPERTY(RichEditBox, bool, IsReadOnly, PropertyMetadata(false))
PLATFORM_UI_PROPERTY(RichEditBox, bool, AcceptsReturn, PropertyMetadata(true))

RichEditBox::RichEditBox() : document_(std::make_shared<TextDocument>(static_cast<TextDocument::Owner*>(this))) {}

// The document is shared and may outlive the box, so it must let go of its owner pointer here.
RichEditBox::~RichEditBox() { document_->Detach(); }

// While editing_ is set, OnDocumentChanged records a text change instead of raising the event.
// This relies on Replace reporting the change before it returns.
void RichEditBox::ReplaceText(int start, int length, const std::string& inserted) {
  editing_ = true;
  document_->Replace(start, length, inserted);
  editing_ = false;
}

// Several replacements made before this call give one TextChanged event.
void RichEditBox::OnTextEdited() {
  if (!editChanged_) return;
  // Cleared before the event, so an edit made by a handler can set it again.
  editChanged_ = false;
  RaiseTextChanged();
}

// The selection is clamped and the old layout dropped before any event is raised, so handlers see
// positions that fit the new text.
void RichEditBox::OnDocumentChanged(bool textChanged) {
  ClampSelection();
  Relayout();
  // A change of formatting alone needs a new layout but is not a text change.
  if (!textChanged) return;
  if (editing_) editChanged_ = true;
  else RaiseTextChanged();
}

void RichEditBox::RaiseTextChanged() {
  RoutedEventArgs event;
  // The box must be owned by a shared_ptr for this to work.
  event.OriginalSource(shared_from_this());
  TextChanged(shared_from_this(), event);
}

// Typed and composed text comes from the desktop's input method: made valid before it is counted.
void RichEditBox::OnTextInput(std::string_view text) { TextEditing::OnTextInput(Text::ValidText(text)); }

void RichEditBox::OnCompositionChanged(std::string_view composed, int cursor) {
  TextEditing::OnCompositionChanged(Text::ValidText(composed), cursor);
}

void RichEditBox::OnCompositionUpdated() { Relayout(); }

// Only drops the layout; the next caller that needs one builds it, so several changes in a row
// cost one rebuild.
void RichEditBox::Relayout() {
  layout_.reset();
  InvalidateMeasure();
  InvalidateDrawing();
}

void RichEditBox::OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) {
  Control::OnPropertyChanged(args);
  // Properties are told apart by address, which works because each accessor returns a reference to
  // the property itself.
  const auto* property = &args.Property();
  if (property == &FontFamilyProperty() || property == &FontSizeProperty() || property == &TextAlignmentProperty() ||
      property == &PaddingProperty() || property == &BorderThicknessProperty()) {
    // The cache is checked by width alone, so without this a new font or alignment at the same
    // width would keep the old layout.
    layout_.reset();
  }
}

// FontFamily is either a family name or a font file and family joined by '#': "fonts/a.ttf#My
// Sans" loads fonts/a.ttf and looks for My Sans in it.
std::shared_ptr<Text::FontCollection> RichEditBox::Fonts() const {
  std::string key = FontFamily();
  if (fonts_ && key == fontKey_) return fonts_;
  // Stored before loading, so a file that fails is not tried and traced again until FontFamily
  // changes.
  fontKey_ = key;
  family_ = key;
  // The system fonts stay in use when no file is named or the file cannot be loaded.
  fonts_ = Text::FontCollection::System();
  // The last '#' splits the name. One at the very start leaves no file part, so the whole string
  // stays the family.
  if (auto hash = key.rfind('#'); hash != std::string::npos && hash > 0) {
    family_ = key.substr(hash + 1);
    try {
      const std::filesystem::path file = Storage::PathResolver::Resolve(std::string_view(key).substr(0, hash));
      fonts_ = Text::FontCollection::FromFiles({&file, 1});
    } catch (const std::exception& error) {
      Runtime::DiagnosticTrace::Write("RichEditBox: the font file of \"" + family_ + "\" could not be used: " +
                                      error.what());
    }
  }
  return fonts_;
}

// Returns the cached layout, or builds one for the given width. The reference lasts only until the
// layout is dropped or replaced.
const Text::TextLayout& RichEditBox::LayOut(double width) const {
  const bool unbounded = !std::isfinite(width);
  // NaN and infinity both become Unbounded, since NaN never equals itself and would defeat the
  // cache check below. Negative widths, from insets wider than the box, become 0.
  width = unbounded ? Unbounded : std::max(0.0, width);
  if (layout_ && layoutWidth_ == width) return *layout_;
  auto fonts = Fonts();
  double size = FontSize();
  // Written as a negated test so that NaN is caught too.
  if (!(size > 0) || !std::isfinite(size)) size = DefaultFontSize;
  auto format = Text::TextFormat::Create(family_, fonts, Text::FontWeight::Normal, Text::FontStyle::Normal,
                                         Text::FontStretch::Normal, static_cast<float>(size), "en-us");
  format->TextAlignment(LayoutAlignment(TextAlignment()));
  format->WordWrapping(unbounded ? Text::WordWrapping::NoWrap : Text::WordWrapping::Wrap);

  // The composition shows in place of the selection, in the format typed text would take there.
  const std::string shown = WithComposition(document_->Content());
  // A copy with one entry per character, changed below to match the shown text without touching
  // the document.
  std::vector<CharacterFormatValues> formats = document_->Formats();
  if (IsComposing()) {
    const int start = SelectionStart();
    // What remains after taking away the characters kept from the document: with 10 characters, 3
    // of them selected, and 9 shown, the composition has 9 - 7 = 2.
    const auto composed = Utf8Characters::Count(shown) - (document_->Length() - SelectionLength());
    const auto typed = document_->FormatsOf(start, start).front();
    // The selection's entries give way to the composition's, so that index i again describes shown
    // character i.
    formats.erase(formats.begin() + start, formats.begin() + start + SelectionLength());
    formats.insert(formats.begin() + start, static_cast<std::size_t>(composed), typed);
  }
  auto layout = Text::TextLayout::Create(shown, format, unbounded ? 0.0f : static_cast<float>(width), 0);
  // Unwrapped text is first laid out with width 0, then given its own measured width, so that
  // alignment has a real line width to work with.
  if (unbounded) layout->MaxWidth(layout->Metrics().widthIncludingTrailingWhitespace);
  // Neighbouring characters with equal formats are set as one range. Ranges are in bytes: if the
  // first two characters of "aéb" are bold, the range starts at 0 and is 3 long.
  for (std::size_t run = 0; run < formats.size();) {
    std::size_t end = run;
    while (end < formats.size() && formats[end] == formats[run]) ++end;
    const auto from = static_cast<std::uint32_t>(Utf8Characters::ByteOffset(shown, static_cast<int>(run)));
    const Text::TextRange range{from, static_cast<std::uint32_t>(
                                          Utf8Characters::ByteOffset(shown, static_cast<int>(end)) - from)};
    const CharacterFormatValues& f = formats[run];
    if (f.bold) layout->SetFontWeight(Text::FontWeight::Bold, range);
    if (f.italic) layout->SetFontStyle(Text::FontStyle::Italic, range);
    if (f.underline != UnderlineType::None && f.underline != UnderlineType::Undefined) layout->SetUnderline(true, range);
    if (f.position != 0) layout->SetBaselineOffset(f.position, range);
    run = end;
  }
  layout_ = std::move(layout);
  // The adjusted width is kept, because that is what the cache check compares.
  layoutWidth_ = width;
  return *layout_;
}

// Serves callers outside a layout pass; when the width matches the last one used, nothing is
// rebuilt.
const Text::TextLayout& RichEditBox::CurrentLayout() const { return LayOut(TextWidth(*this, Insets(*this))); }

// Turns a document position into a byte offset in the shown text. With a selection of 3 characters
// at 2 and 2 composed characters in its place, position 7 becomes 7 - 3 + 2 = 6, and position 4,
// inside the replaced selection, becomes 2.
std::uint32_t RichEditBox::ByteOf(int position) const {
  if (IsComposing() && position > SelectionStart()) {
    const int composed = Utf8Characters::Count(layout_->Text()) - (document_->Length() - SelectionLength());
    position = position >= SelectionStart() + SelectionLength() ? position - SelectionLength() + composed
                                                                : SelectionStart();
  }
  return static_cast<std::uint32_t>(Utf8Characters::ByteOffset(layout_->Text(), position));
}

// The reverse of ByteOf. With the same numbers, shown character 6 becomes 6 - 2 + 3 = 7, and
// character 3, inside the composition, becomes 2, since composed text has no position in the
// document.
int RichEditBox::PositionOf(std::uint32_t byte) const {
  int shown = Utf8Characters::Count(std::string_view(layout_->Text()).substr(0, byte));
  if (!IsComposing() || shown <= SelectionStart()) return shown;
  const int composed = Utf8Characters::Count(layout_->Text()) - (document_->Length() - SelectionLength());
  return shown < SelectionStart() + composed ? SelectionStart() : shown - composed + SelectionLength();
}

Size RichEditBox::MeasureOverride(Size availableSize) {
  Size frame = Control::MeasureOverride(availableSize);
  const Thickness inset = Insets(*this);
  // An infinite available width stays infinite after the insets are taken off, so the text is then
  // measured without wrapping.
  const auto& metrics = LayOut(availableSize.Width - inset.Left - inset.Right).Metrics();
  // Trailing spaces count towards the width, and the base class's size is the minimum.
  return {std::max(frame.Width, metrics.widthIncludingTrailingWhitespace + inset.Left + inset.Right),
          std::max(frame.Height, metrics.height + inset.Top + inset.Bottom)};
}

Size RichEditBox::ArrangeOverride(Size finalSize) {
  Size size = Control::ArrangeOverride(finalSize);
  const Thickness inset = Insets(*this);
  // The final width may differ from the measured one, so the text is wrapped again for it.
  LayOut(finalSize.Width - inset.Left - inset.Right);
  return size;
}

// The whole box takes hits, not just the places where text stands.
bool RichEditBox::HitTestCore(Point) const { return true; }

std::shared_ptr<Text::TextLayout> RichEditBox::Layout() const {
  // Called for its effect of filling layout_, so the result is not null. The caller shares
  // ownership and keeps its layout even after the box drops it.
  CurrentLayout();
  return layout_;
}

// Gives one rectangle around the range in the box's coordinates, or nothing if the layout has no
// boxes for it. start must not exceed end, because the byte length is an unsigned difference.
std::optional<Rect> RichEditBox::MeasureRange(int start, int end) {
  const auto& layout = CurrentLayout();
  const std::uint32_t from = ByteOf(start);
  const auto boxes = layout.HitTestTextRange(from, ByteOf(end) - from);
  if (boxes.empty()) return std::nullopt;
  double left = boxes.front().left, top = boxes.front().top, right = left, bottom = top;
  // A range over several lines has several boxes; the result spans them all, including the gaps
  // between.
  for (const auto& box : boxes) {
    left = std::min<double>(left, box.left);
    top = std::min<double>(top, box.top);
    right = std::max<double>(right, box.left + box.width);
    bottom = std::max<double>(bottom, box.top + box.height);
  }
  const Thickness inset = Insets(*this);
  return Rect{left + inset.Left, top + inset.Top, right - left, bottom - top};
}

Point RichEditBox::ToWindow(Point local) const { return TransformToVisual(nullptr)->TransformPoint(local); }

std::pair<int, int> RichEditBox::SelectionBounds() const {
  return {SelectionStart(), SelectionStart() + SelectionLength()};
}

// Select takes a length: the range 3 to 8 becomes Select(3, 5).
void RichEditBox::SelectRange(int start, int end) { Select(start, end - start); }

Rect RichEditBox::CaretRect() const {
  const auto& layout = CurrentLayout();
  // While composing, the cursor lies inside the composed text. It is counted directly in the shown
  // text, as ByteOf would move it back to the start of the selection.
  const std::uint32_t byte = IsComposing() ? static_cast<std::uint32_t>(Utf8Characters::ByteOffset(
                                                 layout.Text(), SelectionStart() + CompositionCursor()))
                                           : ByteOf(Caret());
  const auto caret = layout.HitTestTextPosition(byte);
  const Thickness inset = Insets(*this);
  return {caret.left + inset.Left, caret.top + inset.Top, 1, caret.height};
}

// The layout starts inside the border and padding, so the insets come off before the hit test.
int RichEditBox::PositionAt(Point local) const {
  const auto& layout = CurrentLayout();
  const Thickness inset = Insets(*this);
  return PositionOf(layout.HitTestPoint(static_cast<float>(local.X - inset.Left), static_cast<float>(local.Y - inset.Top)));
}

int RichEditBox::LineEdge(int caret, LineSide side) const {
  const auto& layout = CurrentLayout();
  const std::uint32_t byte = ByteOf(caret);
  std::uint32_t start = 0;
  const auto lines = layout.LineMetrics();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // A line's length includes its line ending. In "ab\ncd" the first line has length 3 with 1 for
    // the newline, so its edges are 0 and 2.
    const std::uint32_t next = start + lines[i].length;
    // The last line also takes a caret at the very end of the text, which is not less than next.
    if (byte < next || i + 1 == lines.size()) return PositionOf(side == LineSide::End ? next - lines[i].newlineLength : start);
    start = next;
  }
  return caret;
}

std::optional<int> RichEditBox::LineMove(int caret, int lines) const {
  const auto& layout = CurrentLayout();
  const auto at = layout.HitTestTextPosition(ByteOf(caret));
  const auto metrics = layout.LineMetrics();
  // Finds the caret's line by height, stopping at the first line whose bottom lies below the
  // caret's top.
  std::size_t line = 0;
  while (line + 1 < metrics.size() && metrics[line].top + metrics[line].height <= at.top) ++line;
  const auto target = static_cast<std::ptrdiff_t>(line) + lines;
  // Moving above the first line goes to the start of the text, and below the last line to its end.
  if (target < 0) return 0;
  if (target >= static_cast<std::ptrdiff_t>(metrics.size())) return document_->Length();
  const auto& to = metrics[static_cast<std::size_t>(target)];
  // Keeps the caret's horizontal place and aims at the middle of the target line, away from its
  // neighbours.
  return PositionOf(layout.HitTestPoint(at.left, to.top + to.height / 2));
}

void RichEditBox::OnKeyDown(KeyRoutedEventArgs& args) {
  Control::OnKeyDown(args);
  // Keys pressed during a composition are not treated as editing commands.
  if (args.Handled() || IsComposing()) return;
  const bool menuKey =
      args.Key() == VirtualKey::Application || (args.Key() == VirtualKey::F10 && IsShift(args.KeyModifiers()));
  if (menuKey) {
    // A menu opened from the keyboard has no pointer position, so -1, -1 is passed.
    if (RaiseContextMenu(-1, -1)) args.Handled(true);
    // The menu key ends here even when no handler took the event, so it does not reach the editing
    // keys.
    return;
  }
  if (HandleEditingKey(args.Key(), args.KeyModifiers())) args.Handled(true);
}

void RichEditBox::OnPointerPressed(PointerRoutedEventArgs& args) {
  Control::OnPointerPressed(args);
  auto self = std::static_pointer_cast<UIElement>(shared_from_this());
  const PointerPoint point = args.GetCurrentPoint(self);
  if (args.Handled() || !point.Properties.IsLeftButtonPressed) return;
  MoveCaret(PositionAt(point.Position), IsShift(args.KeyModifiers()) ? CaretMove::Extend : CaretMove::Collapse);
  // Dragging selects only if the capture succeeds; the capture keeps moves coming when the pointer
  // leaves the box.
  selecting_ = CapturePointer(args.Pointer());
  args.Handled(true);
}

void RichEditBox::OnPointerMoved(PointerRoutedEventArgs& args) {
  Control::OnPointerMoved(args);
  if (!selecting_) return;
  MoveCaret(PositionAt(args.GetCurrentPoint(std::static_pointer_cast<UIElement>(shared_from_this())).Position),
            CaretMove::Extend);
  args.Handled(true);
}

void RichEditBox::OnPointerReleased(PointerRoutedEventArgs& args) {
  Control::OnPointerReleased(args);
  if (!selecting_) return;
  // The drag is ended before the capture is released, so anything that runs on the release finds
  // it over.
  selecting_ = false;
  ReleasePointerCapture(args.Pointer());
  args.Handled(true);
}

void RichEditBox::OnRightTapped(RightTappedRoutedEventArgs& args) {
  Control::OnRightTapped(args);
  if (args.Handled()) return;
  const Point at = args.GetPosition(std::static_pointer_cast<UIElement>(shared_from_this()));
  if (RaiseContextMenu(at.X, at.Y)) args.Handled(true);
}

// Returns whether a ContextMenuOpening handler took the event; the callers then mark their own
// input as handled.
bool RichEditBox::RaiseContextMenu(double left, double top) {
  ContextMenuEventArgs event(left, top);
  event.OriginalSource(shared_from_this());
  ContextMenuOpening(shared_from_this(), event);
  return event.Handled();
}

void RichEditBox::OnGotFocus(RoutedEventArgs& args) {
  Control::OnGotFocus(args);
  // Focus does not affect the layout, so only the drawing is refreshed.
  InvalidateDrawing();
}

void RichEditBox::OnLostFocus(RoutedEventArgs& args) {
  Control::OnLostFocus(args);
  InvalidateDrawing();
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::RichEditBox) {
  using namespace Platform::UI;
  using T = RichEditBox;
  // Only the dependency properties are registered below; the document and its text are not among
  // them.
  type.Base<Control>();
  RegisterProperty(type, T::FontFamilyProperty(), &T::FontFamily, &T::FontFamily);
  RegisterProperty(type, T::FontSizeProperty(), &T::FontSize, &T::FontSize);
  RegisterProperty(type, T::ForegroundProperty(), &T::Foreground, &T::Foreground);
  RegisterProperty(type, T::TextAlignmentProperty(), &T::TextAlignment, &T::TextAlignment);
  RegisterProperty(type, T::IsReadOnlyProperty(), &T::IsReadOnly, &T::IsReadOnly);
  RegisterProperty(type, T::AcceptsReturnProperty(), &T::AcceptsReturn, &T::AcceptsReturn);
}
