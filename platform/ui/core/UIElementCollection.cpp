/*
 * Presents a panel's children as an indexed collection while storing nothing itself: reads go to
 * the owner's visual children, and changes go back through the owner. Append ends in InsertAt,
 * while Remove and Clear end in RemoveAt, so these two methods keep the visual and logical sides
 * in step.
 */
#include "platform/ui/core/UIElementCollection.h"

#include <algorithm>

#include "platform/runtime/Exceptions.h"
#include "platform/ui/layout/Panel.h"

namespace Platform::UI {

std::size_t UIElementCollection::Size() const noexcept { return owner_.VisualChildren().size(); }

const std::shared_ptr<UIElement>& UIElementCollection::GetAt(std::size_t index) const {
  return owner_.VisualChild(index);
}

// Compares pointers, not contents: in [a, b, c], looking up b gives 1.
std::optional<std::size_t> UIElementCollection::IndexOf(const std::shared_ptr<UIElement>& element) const {
  const auto& children = owner_.VisualChildren();
  auto found = std::find(children.begin(), children.end(), element);
  if (found == children.end()) return std::nullopt;
  return static_cast<std::size_t>(found - children.begin());
}

void UIElementCollection::Append(std::shared_ptr<UIElement> element) { InsertAt(Size(), std::move(element)); }

void UIElementCollection::InsertAt(std::size_t index, std::shared_ptr<UIElement> element) {
  if (index > Size()) throw Runtime::ArgumentOutOfRangeException("index");
  // Taken before the move below, which leaves `element` empty. The visual insertion runs first, so
  // if it throws, the logical child is not added.
  UIElement* added = element.get();
  owner_.InsertVisualChild(index, std::move(element));
  owner_.AddLogicalChild(*added);
}

void UIElementCollection::RemoveAt(std::size_t index) {
  // A copy, not a reference: GetAt refers into the owner's list, and the element must outlive both
  // removals.
  auto element = GetAt(index);
  owner_.RemoveLogicalChild(*element);
  owner_.RemoveVisualChild(*element);
}

bool UIElementCollection::Remove(const std::shared_ptr<UIElement>& element) {
  auto index = IndexOf(element);
  if (!index) return false;
  RemoveAt(*index);
  return true;
}

void UIElementCollection::Move(std::size_t oldIndex, std::size_t newIndex) {
  owner_.MoveVisualChild(oldIndex, newIndex);
}

// Removes from the end, so three children go in the order 2, 1, 0 and no remaining index shifts.
void UIElementCollection::Clear() {
  while (!Empty()) RemoveAt(Size() - 1);
}

std::vector<std::shared_ptr<UIElement>>::const_iterator UIElementCollection::begin() const {
  return owner_.VisualChildren().begin();
}

std::vector<std::shared_ptr<UIElement>>::const_iterator UIElementCollection::end() const {
  return owner_.VisualChildren().end();
}

}  // namespace Platform::UI
