/*
 * Keeps event hooks in step with a changing set of elements. Sync takes the current elements and
 * calls the hook function for new ones, storing the unhook function it returns; HookCategoryClicks
 * makes such a pair for a category list's clicks. Elements are held weakly, so a hook does not
 * keep a discarded container alive.
 */
#include "pages/Views/ElementExplorers/CategoryContainers.h"

#include <algorithm>
#include <utility>

#include "shell/controls/ExpandableListViewV2.h"

namespace LumivaPro::Views::ElementExplorers {

void ContainerHooks::Sync(const std::vector<std::shared_ptr<Platform::Runtime::Object>>& elements, const Hook& hook) {
  std::vector<Hooked> kept;
  for (auto& hooked : hooked_) {
    auto element = hooked.element.lock();
    // With A and B hooked and B and C passed in, A is unhooked, B keeps its first hook and C gets
    // one below. An element already destroyed is dropped without calling its unhook.
    if (element && std::find(elements.begin(), elements.end(), element) != elements.end())
      kept.push_back(std::move(hooked));
    else if (element && hooked.unhook)
      hooked.unhook();
  }
  hooked_ = std::move(kept);
  for (const auto& element : elements) {
    if (!element) continue;
    const bool known = std::any_of(hooked_.begin(), hooked_.end(),
                                   [&](const Hooked& hooked) { return hooked.element.lock() == element; });
    // Added at once, so an element listed twice is hooked once. An empty unhook function is stored
    // too, which stops a second attempt.
    if (!known) hooked_.push_back({element, hook(element)});
  }
}

void ContainerHooks::Clear() {
  // The list is emptied first, so an unhook that calls back into this object finds no entries.
  auto hooked = std::exchange(hooked_, {});
  for (auto& entry : hooked)
    if (entry.element.lock() && entry.unhook) entry.unhook();
}

std::function<void()> HookCategoryClicks(const std::shared_ptr<Platform::Runtime::Object>& expandableList,
                                         std::function<void(const Platform::Runtime::Value&)> clicked) {
  using LumivaPro::CustomControl::ExpandableListViewV2;
  auto list = std::dynamic_pointer_cast<ExpandableListViewV2>(expandableList);
  // Another kind of element gets an empty function, which Sync and Clear test before calling.
  if (!list) return {};
  auto token = list->ItemClick.add([clicked = std::move(clicked)](const auto&, const ExpandableListViewV2::ItemClickEventArgs& args) {
    clicked(args.ClickedItem());
  });
  std::weak_ptr<ExpandableListViewV2> weak = list;
  return [weak, token] {
    if (auto owner = weak.lock()) owner->ItemClick.remove(token);
  };
}

}  // namespace LumivaPro::Views::ElementExplorers
