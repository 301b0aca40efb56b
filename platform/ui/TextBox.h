#pragma once

#include <string>

#include "platform/threading/Task.h"
#include "platform/ui/Control.h"
#include "platform/ui/TextInputReceiver.h"

namespace Platform::UI {

class CoreCursor;
class RoutedEventArgs;

// One editable text. Positions and lengths count characters (code points), never bytes, so an
// edit cannot cut a character in two. An input method's composition shows in place of the
// selection until it ends; what it commits arrives as text input. The pointer shows the I-beam
// over it.
class TextBox : public Control, public TextInputReceiver {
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

  int SelectionStart() const noexcept { return std::min(caret_, anchor_); }
  void SelectionStart(int value);
  int SelectionLength() const noexcept { return std::abs(caret_ - anchor_); }
  void SelectionLength(int value);
  std::string SelectedText() const;
  void Select(int start, int length);
  void SelectAll();

  // What the box shows: the text with the composition in place of the selection.
  std::string DisplayText() const;
  bool IsComposing() const noexcept { return composing_; }

  RoutedEvent<RoutedEventArgs> TextChanged;

  void OnTextInput(std::string_view text) override;
  void OnCompositionChanged(std::string_view composed, int cursor) override;
  void OnCompositionEnded() override;
  Rect CaretRect() const override;

 protected:
  void OnKeyDown(KeyRoutedEventArgs& args) override;
  void OnPointerEntered(PointerRoutedEventArgs& args) override;
  void OnPointerExited(PointerRoutedEventArgs& args) override;
  void OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) override;
  // The text as shown before the composition is placed (a password box masks it).
  virtual std::string ShownText() const { return Text(); }
  virtual void OnTextEdited() {}
  // Whether the selection may leave the box through the clipboard (a password box's may not).
  virtual bool AllowsCopy() const { return true; }

 private:
  static Threading::Task<void> PasteAsync(std::weak_ptr<TextBox> box);
  void ReplaceSelection(std::string_view inserted);
  void MoveCaret(int to, bool extend);
  int Length() const;

  int caret_ = 0;
  int anchor_ = 0;
  bool composing_ = false;
  std::string composition_;
  int compositionCursor_ = 0;
  // The window's pointer shape before the pointer came over the box, given back when it leaves.
  std::shared_ptr<CoreCursor> cursorBefore_;
  std::shared_ptr<CoreCursor> iBeam_;
};

}  // namespace Platform::UI
