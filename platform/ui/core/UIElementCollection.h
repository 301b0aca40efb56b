#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace Platform::UI {

class Panel;
class UIElement;

// A panel's children, in order; the panel's visual children follow every change.
class UIElementCollection {
 public:
  explicit UIElementCollection(Panel& owner) : owner_(owner) {}
  UIElementCollection(const UIElementCollection&) = delete;
  UIElementCollection& operator=(const UIElementCollection&) = delete;

  std::size_t Size() const noexcept;
  bool Empty() const noexcept { return Size() == 0; }
  // Fails with an argument-out-of-range error past the end.
  const std::shared_ptr<UIElement>& GetAt(std::size_t index) const;
  std::optional<std::size_t> IndexOf(const std::shared_ptr<UIElement>& element) const;

  // Null fails with an argument-null error; an element that already has a parent with an
  // invalid-operation error; nothing changes then.
  void Append(std::shared_ptr<UIElement> element);
  // `index` may be Size() (append).
  void InsertAt(std::size_t index, std::shared_ptr<UIElement> element);
  void RemoveAt(std::size_t index);
  // False when the element is not a child.
  bool Remove(const std::shared_ptr<UIElement>& element);
  void Move(std::size_t oldIndex, std::size_t newIndex);
  void Clear();

  std::vector<std::shared_ptr<UIElement>>::const_iterator begin() const;
  std::vector<std::shared_ptr<UIElement>>::const_iterator end() const;

 private:
  Panel& owner_;
};

}  // namespace Platform::UI
