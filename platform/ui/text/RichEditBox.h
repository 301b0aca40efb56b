#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/input/ContextMenuEventArgs.h"
#include "platform/ui/core/Control.h"
#include "platform/ui/text/TextAlignment.h"
#include "platform/ui/text/TextDocument.h"
#include "platform/ui/text/TextEditing.h"

namespace Platform::Text {
class FontCollection;
class TextLayout;
}  // namespace Platform::Text

namespace Platform::UI {

class Brush;
class RoutedEventArgs;

// An editable text whose characters carry their own format (bold, italic, underline, baseline
// position) over the box's font family, size and colour. Its text is its Document; it takes
// several lines unless AcceptsReturn is off, and wraps at its width.
class RichEditBox : public Control, public TextEditing, private TextDocument::Owner {
 public:
  RichEditBox();
  ~RichEditBox() override;

  const std::shared_ptr<TextDocument>& Document() const noexcept { return document_; }

  // A family name, or "file#Family": the family in that font file (an application URI or a
  // path), never a system font. A file that cannot be read leaves the system's fonts.
  std::string FontFamily() const;
  void FontFamily(std::string value);
  double FontSize() const;
  void FontSize(double value);
  std::shared_ptr<Brush> Foreground() const;
  void Foreground(std::shared_ptr<Brush> value);
  UI::TextAlignment TextAlignment() const;
  void TextAlignment(UI::TextAlignment value);
  bool IsReadOnly() const;
  void IsReadOnly(bool value);
  bool AcceptsReturn() const;
  void AcceptsReturn(bool value);

  static const DependencyProperty& FontFamilyProperty();
  static const DependencyProperty& FontSizeProperty();
  static const DependencyProperty& ForegroundProperty();
  static const DependencyProperty& TextAlignmentProperty();
  static const DependencyProperty& IsReadOnlyProperty();
  static const DependencyProperty& AcceptsReturnProperty();

  RoutedEvent<RoutedEventArgs> TextChanged;
  RoutedEvent<ContextMenuEventArgs> ContextMenuOpening;

  void OnTextInput(std::string_view text) override;
  void OnCompositionChanged(std::string_view composed, int cursor) override;
  Rect CaretRect() const override;
  // The text laid out as shown (the composition in place) at the box's width.
  std::shared_ptr<Text::TextLayout> Layout() const;

 protected:
  Size MeasureOverride(Size availableSize) override;
  Size ArrangeOverride(Size finalSize) override;
  bool HitTestCore(Point local) const override;
  void OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) override;
  void OnKeyDown(KeyRoutedEventArgs& args) override;
  void OnPointerPressed(PointerRoutedEventArgs& args) override;
  void OnPointerMoved(PointerRoutedEventArgs& args) override;
  void OnPointerReleased(PointerRoutedEventArgs& args) override;
  void OnRightTapped(RightTappedRoutedEventArgs& args) override;

  std::string EditedText() const override { return document_->Content(); }
  void ReplaceText(int start, int length, const std::string& inserted) override;
  bool EditIsReadOnly() const override { return IsReadOnly(); }
  bool EditAcceptsReturn() const override { return AcceptsReturn(); }
  std::shared_ptr<Runtime::Object> EditOwner() override { return shared_from_this(); }
  void OnCompositionUpdated() override;
  void OnSelectionMoved() override { InvalidateDrawing(); }
  // The caret shows only while the box has the focus.
  void OnGotFocus(RoutedEventArgs& args) override;
  void OnLostFocus(RoutedEventArgs& args) override;
  void OnTextEdited() override;
  int LineEdge(int caret, LineSide side) const override;
  std::optional<int> LineMove(int caret, int lines) const override;

 private:
  void OnDocumentChanged(bool textChanged) override;
  std::pair<int, int> SelectionBounds() const override;
  void SelectRange(int start, int end) override;
  std::optional<Rect> MeasureRange(int start, int end) override;
  Point ToWindow(Point local) const override;

  // Lays the shown text out `width` wide (unbounded: as wide as its longest line).
  const Text::TextLayout& LayOut(double width) const;
  // Laid out outside a layout pass, at the width the box has or is given.
  const Text::TextLayout& CurrentLayout() const;
  void Relayout();
  // Between the box's character positions and the layout's byte offsets, the composition
  // counted in.
  std::uint32_t ByteOf(int position) const;
  int PositionOf(std::uint32_t byte) const;
  // The position under a point in the box's coordinates.
  int PositionAt(Point local) const;
  bool RaiseContextMenu(double left, double top);
  void RaiseTextChanged();
  std::shared_ptr<Text::FontCollection> Fonts() const;

  std::shared_ptr<TextDocument> document_;
  mutable std::shared_ptr<Text::TextLayout> layout_;
  mutable double layoutWidth_ = -1;
  mutable std::string fontKey_;
  mutable std::shared_ptr<Text::FontCollection> fonts_;
  mutable std::string family_;
  bool selecting_ = false;
  // An edit from the keyboard reports its change once the caret has followed it.
  bool editing_ = false;
  bool editChanged_ = false;
};

}  // namespace Platform::UI
