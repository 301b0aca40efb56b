#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/runtime/Object.h"
#include "platform/ui/core/Rect.h"
#include "platform/ui/text/TextDocumentTypes.h"

namespace Platform::UI {

class TextCharacterFormat;
class TextDocument;

// A stretch [StartPosition, EndPosition) of a document's text, clamped to it whenever used.
class TextRange : public Runtime::Object {
 public:
  TextRange(std::shared_ptr<TextDocument> document, int start, int end);

  virtual int StartPosition() const;
  // Moving the start past the end moves the end with it.
  void StartPosition(int value);
  virtual int EndPosition() const;
  // Moving the end before the start moves the start with it.
  void EndPosition(int value);
  int Length() const { return EndPosition() - StartPosition(); }
  // The two ends in either order.
  void SetRange(int startPosition, int endPosition);

  // The text with "\r" paragraph marks. Setting it replaces the range's text, which the range
  // then covers.
  std::string Text() const;
  void Text(std::string_view value);

  std::shared_ptr<TextCharacterFormat> CharacterFormat();

  // The box around the range's lines, in the window's coordinates, or the box's with
  // ClientCoordinates; `hit` is 0. Empty before the box has been laid out.
  void GetRect(PointOptions options, Rect& rect, int& hit) const;

  const std::shared_ptr<TextDocument>& Document() const noexcept { return document_; }

 protected:
  // Sets the clamped, ordered range.
  virtual void Place(int start, int end);

 private:
  std::shared_ptr<TextDocument> document_;
  int start_;
  int end_;
};

// The document's selection: the range its box's caret and anchor cover.
class TextSelection final : public TextRange {
 public:
  explicit TextSelection(std::shared_ptr<TextDocument> document) : TextRange(std::move(document), 0, 0) {}
  int StartPosition() const override;
  int EndPosition() const override;
  using TextRange::StartPosition;
  using TextRange::EndPosition;

 protected:
  void Place(int start, int end) override;
};

}  // namespace Platform::UI
