#pragma once

#include <string>

#include "platform/ui/core/Control.h"
#include "platform/ui/text/TextEditing.h"

namespace Platform::UI {

class CoreCursor;
class RoutedEventArgs;

// One editable text. Positions and lengths count characters (code points), never bytes, so an
// edit cannot cut a character in two. An input method's composition shows in place of the
// selection until it ends; what it commits arrives as text input. The pointer shows the I-beam
// over it.
class TextBox : public Control, public TextEditing {
 public:
  TextBox();

  // A two-way binding updates its source when the box loses the focus, unless it says otherwise.
  std::string Text() const;
  void Text(std::string value);
  bool IsReadOnly() const;
  void IsReadOnly(bool value);
  bool AcceptsReturn() const;
  void AcceptsReturn(bool value);
  // 0: no limit.
  int MaxLength() const;
  void MaxLength(int value);
  std::string PlaceholderText() const;
  void PlaceholderText(std::string value);

  static const DependencyProperty& TextProperty();
  static const DependencyProperty& IsReadOnlyProperty();
  static const DependencyProperty& AcceptsReturnProperty();
  static const DependencyProperty& MaxLengthProperty();
  static const DependencyProperty& PlaceholderTextProperty();

  using TextEditing::SelectionStart;
  void SelectionStart(int value);
  using TextEditing::SelectionLength;
  void SelectionLength(int value);

  // What the box shows: the text with the composition in place of the selection.
  std::string DisplayText() const;

  RoutedEvent<RoutedEventArgs> TextChanged;

  Rect CaretRect() const override;

 protected:
  void OnKeyDown(KeyRoutedEventArgs& args) override;
  void OnPointerEntered(PointerRoutedEventArgs& args) override;
  void OnPointerExited(PointerRoutedEventArgs& args) override;
  void OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) override;
  // The text as shown before the composition is placed (a password box masks it).
  virtual std::string ShownText() const { return Text(); }

  std::string EditedText() const override { return Text(); }
  void ReplaceText(int start, int length, const std::string& inserted) override;
  bool EditIsReadOnly() const override { return IsReadOnly(); }
  bool EditAcceptsReturn() const override { return AcceptsReturn(); }
  int EditMaxLength() const override { return MaxLength(); }
  std::shared_ptr<Runtime::Object> EditOwner() override { return shared_from_this(); }
  void OnCompositionUpdated() override {
    InvalidateMeasure();
    InvalidateDrawing();
  }
  void OnSelectionMoved() override { InvalidateDrawing(); }
  // The caret shows only while the box has the focus.
  void OnGotFocus(RoutedEventArgs& args) override;
  void OnLostFocus(RoutedEventArgs& args) override;

 private:
  // The window's pointer shape before the pointer came over the box, given back when it leaves.
  std::shared_ptr<CoreCursor> cursorBefore_;
  std::shared_ptr<CoreCursor> iBeam_;
};

}  // namespace Platform::UI
