#pragma once

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/threading/Task.h"
#include "platform/ui/text/TextInputReceiver.h"
#include "platform/ui/input/VirtualKey.h"

namespace Platform::Runtime {
class Object;
}

namespace Platform::UI {

// Counting UTF-8 text in characters (code points), so that an edit never cuts one in two.
namespace Utf8Characters {
int Count(std::string_view text);
// Byte offset of character `index`, clamped to the end.
std::size_t ByteOffset(std::string_view text, int index);
// The first `count` characters.
std::string_view Prefix(std::string_view text, int count);
}  // namespace Utf8Characters

// Whether a caret move keeps the anchor (a selection grows or shrinks) or brings it along.
enum class CaretMove { Collapse, Extend };
// Which end of a line Home and End go to.
enum class LineSide { Start, End };

// The editing the text controls share: a caret and an anchor over the edited text (line breaks
// "\n", positions in characters), typed and pasted text, the editing keys, the clipboard, and an
// input method's composition shown in place of the selection until it ends.
class TextEditing : public TextInputReceiver {
 public:
  int SelectionStart() const noexcept { return std::min(caret_, anchor_); }
  int SelectionLength() const noexcept { return std::abs(caret_ - anchor_); }
  int Caret() const noexcept { return caret_; }
  // Clamped to the text; the caret goes to the end.
  void Select(int start, int length);
  void SelectAll();
  std::string SelectedText() const;
  // Clamped to the text.
  void MoveCaret(int to, CaretMove move);

  bool IsComposing() const noexcept { return composing_; }
  int CompositionCursor() const noexcept { return compositionCursor_; }
  // `shown` (the edited text as the control shows it) with the composition in place of the
  // selection.
  std::string WithComposition(std::string shown) const;

  void OnTextInput(std::string_view text) override;
  void OnCompositionChanged(std::string_view composed, int cursor) override;
  void OnCompositionEnded() override;

 protected:
  TextEditing() = default;
  ~TextEditing() override = default;

  virtual std::string EditedText() const = 0;
  // Puts `inserted` in place of `length` characters from `start`; the caret follows it after.
  virtual void ReplaceText(int start, int length, const std::string& inserted) = 0;
  virtual bool EditIsReadOnly() const = 0;
  virtual bool EditAcceptsReturn() const = 0;
  // 0: no limit.
  virtual int EditMaxLength() const { return 0; }
  // Whether the selection may leave through the clipboard.
  virtual bool AllowsCopy() const { return true; }
  // The control that owns this editing; a paste that finishes after it is gone does nothing.
  virtual std::shared_ptr<Runtime::Object> EditOwner() = 0;
  virtual void OnTextEdited() {}
  virtual void OnCompositionUpdated() {}
  // The caret or the selection moved.
  virtual void OnSelectionMoved() {}
  // Where Home and End take the caret; the whole text unless the control has lines.
  virtual int LineEdge(int caret, LineSide side) const;
  // Where Up (-1) and Down (+1) take the caret; none where the control has no lines.
  virtual std::optional<int> LineMove(int caret, int lines) const;

  // An editing key; true when it was one and was taken.
  bool HandleEditingKey(VirtualKey key, VirtualKeyModifiers modifiers);
  void ReplaceSelection(std::string_view inserted);
  // After the text changed from outside.
  void ClampSelection();
  // Calls OnSelectionMoved when the caret or the anchor is no longer where `before` says.
  void NotifyIfMoved(std::pair<int, int> before);
  std::pair<int, int> Selection() const noexcept { return {caret_, anchor_}; }
  int EditedLength() const;

 private:
  static Threading::Task<void> PasteAsync(std::weak_ptr<Runtime::Object> owner, TextEditing* editing);

  int caret_ = 0;
  int anchor_ = 0;
  bool composing_ = false;
  std::string composition_;
  int compositionCursor_ = 0;
};

}  // namespace Platform::UI
