#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "editor/workspace/categories/IPackageSupport.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Value.h"
#include "platform/ui/core/VisualTreeHelper.h"
#include "platform/ui/lists/ItemsControl.h"

namespace Lumiva::Editor::Categories {
class Category;
}

namespace LumivaPro::Views::ElementExplorers {

// One realised container of a category list: its item and the first element of class Element
// its template made (a category's expandable list, a package's shop control).
template <class Element>
struct ContainerPart {
  Platform::Runtime::Value item;
  std::shared_ptr<Element> element;
};

// The parts of class Element (named `name`, when one is given) in the realised containers of
// `list`, in item order. Looked up anew at each call: a list whose items change makes new
// containers, and a part remembered from before would no longer be shown.
template <class Element>
std::vector<ContainerPart<Element>> PartsInContainers(const Platform::UI::ItemsControl& list, std::string_view name = {}) {
  std::vector<ContainerPart<Element>> parts;
  for (std::size_t index = 0; index < list.ItemCount(); ++index) {
    auto container = list.ContainerFromIndex(index);
    if (!container) continue;
    for (const auto& element : Platform::UI::VisualTreeHelper::GetDescendants(*container, Platform::UI::TreeOrder::PreOrder)) {
      auto part = std::dynamic_pointer_cast<Element>(element);
      if (part && (name.empty() || part->Name() == name)) {
        parts.push_back({list.ItemAt(index), std::move(part)});
        break;
      }
    }
  }
  return parts;
}

// The object of class T (or derived from it) that a category list's item holds; the lists that mix
// packaged categories with shop packages hold them by their package interface.
template <class T>
std::shared_ptr<T> CategoryItemAs(const Platform::Runtime::Value& item) {
  if (item.Is<std::shared_ptr<T>>()) return item.As<std::shared_ptr<T>>();
  if (const auto* mixed = item.TryGet<std::shared_ptr<Lumiva::Editor::Categories::IPackageSupport>>())
    return std::dynamic_pointer_cast<T>(*mixed);
  return nullptr;
}

// Handlers on elements that come and go with a list's containers: Sync leaves exactly one hook on
// each element given and none on the others; Clear removes them all.
class ContainerHooks {
 public:
  // Attaches a handler to the element and gives back what detaches it.
  using Hook = std::function<std::function<void()>(const std::shared_ptr<Platform::Runtime::Object>&)>;

  ContainerHooks() = default;
  ContainerHooks(const ContainerHooks&) = delete;
  ContainerHooks& operator=(const ContainerHooks&) = delete;
  ~ContainerHooks() { Clear(); }

  void Sync(const std::vector<std::shared_ptr<Platform::Runtime::Object>>& elements, const Hook& hook);
  void Clear();

 private:
  struct Hooked {
    std::weak_ptr<Platform::Runtime::Object> element;
    std::function<void()> unhook;
  };
  std::vector<Hooked> hooked_;
};

// Keeps `clicked` on the item clicks of each of the lists (list views) given, and on no others.
void SyncItemClicks(ContainerHooks& hooks, const std::vector<std::shared_ptr<Platform::Runtime::Object>>& lists,
                    const std::function<void(const Platform::Runtime::Value&)>& clicked);

// The expandable lists of the realised packaged categories of `list`: each is given the items
// `itemsOf` takes from its category, and `hooks` keeps `clicked` on the item clicks of each.
void SyncCategoryLists(const Platform::UI::ItemsControl& list, ContainerHooks& hooks,
                       const std::function<Platform::Runtime::Value(const Lumiva::Editor::Categories::Category&)>& itemsOf,
                       const std::function<void(const Platform::Runtime::Value&)>& clicked);

// The shop controls of the realised shop packages of `list`: each is given its package's items,
// and `hooks` keeps `picked` on each, called with the file of every item the control hands over
// (a whole package's download hands over none).
void SyncShopPackages(const Platform::UI::ItemsControl& list, ContainerHooks& hooks,
                      const std::function<void(std::shared_ptr<Platform::Runtime::Object>)>& picked);

}  // namespace LumivaPro::Views::ElementExplorers
