#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/core/DependencyObject.h"

namespace Platform::UI {

// A piece of a text block's text.
class Inline : public DependencyObject {
 public:
  // What the piece adds to the block's text.
  virtual std::string PlainText() const = 0;

 protected:
  Inline() = default;
  // The piece's text changed: its block lays its text out again.
  void NotifyTextChanged() const;

 private:
  friend class InlineCollection;
  std::function<void()> textChanged_;
};

// A text block's pieces, in order. Every change, and every change of a piece's text, is reported
// to the owner.
class InlineCollection {
 public:
  explicit InlineCollection(std::function<void()> changed) : changed_(std::move(changed)) {}
  ~InlineCollection();
  InlineCollection(const InlineCollection&) = delete;
  InlineCollection& operator=(const InlineCollection&) = delete;

  // Fails with an argument-null error for a null piece, and with an invalid-operation error for
  // one that already belongs to a block.
  void Append(std::shared_ptr<Inline> item);
  void Clear();
  std::size_t Size() const noexcept { return items_.size(); }
  const std::shared_ptr<Inline>& GetAt(std::size_t index) const { return items_.at(index); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  std::string PlainText() const;

 private:
  std::function<void()> changed_;
  std::vector<std::shared_ptr<Inline>> items_;
};

}  // namespace Platform::UI
