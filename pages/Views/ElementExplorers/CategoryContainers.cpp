#include "pages/Views/ElementExplorers/CategoryContainers.h"

#include <algorithm>
#include <utility>

namespace LumivaPro::Views::ElementExplorers {

void ContainerHooks::Sync(const std::vector<std::shared_ptr<Platform::Runtime::Object>>& elements, const Hook& hook) {
  std::vector<Hooked> kept;
  for (auto& hooked : hooked_) {
    auto element = hooked.element.lock();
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
    if (!known) hooked_.push_back({element, hook(element)});
  }
}

void ContainerHooks::Clear() {
  auto hooked = std::exchange(hooked_, {});
  for (auto& entry : hooked)
    if (entry.element.lock() && entry.unhook) entry.unhook();
}

}  // namespace LumivaPro::Views::ElementExplorers
