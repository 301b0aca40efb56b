/*
 * Keeps a text block's pieces and passes their changes to the block through a callback. The
 * collection copies its callback into a piece on Append and takes it out on removal, so a set
 * callback also marks the piece as owned.
 */
#include "platform/ui/text/Inline.h"

#include "platform/runtime/Exceptions.h"
#include "platform/ui/text/LineBreak.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

void Inline::NotifyTextChanged() const {
  if (textChanged_) textChanged_();
}

// Pieces may outlive the collection, so their callbacks are cleared to keep them from calling a
// block that is gone.
InlineCollection::~InlineCollection() {
  for (const auto& item : items_) item->textChanged_ = nullptr;
}

void InlineCollection::Append(std::shared_ptr<Inline> item) {
  if (!item) throw Runtime::ArgumentNullException("item");
  if (item->textChanged_) throw Runtime::InvalidOperationException("The inline already belongs to a text block.");
  item->textChanged_ = changed_;
  items_.push_back(std::move(item));
  // Reported after the piece is stored, so the owner sees the new text.
  changed_();
}

void InlineCollection::Clear() {
  if (items_.empty()) return;
  // Without this a removed piece could not be appended again.
  for (const auto& item : items_) item->textChanged_ = nullptr;
  items_.clear();
  changed_();
}

std::string InlineCollection::PlainText() const {
  std::string text;
  for (const auto& item : items_) text += item->PlainText();
  return text;
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::Inline) { type.Base<Platform::UI::DependencyObject>(); }

PLATFORM_TYPE(Platform::UI::LineBreak) { type.Base<Platform::UI::Inline>(); }
