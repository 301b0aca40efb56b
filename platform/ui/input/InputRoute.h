#pragma once

#include <memory>
#include <vector>

#include "platform/threading/UnhandledErrors.h"
#include "platform/ui/core/UIElement.h"

namespace Platform::UI {

class Window;

// The elements an input event is raised on: the source and its ancestors, child first, less the
// part at and below the outermost element that refuses input.
class InputRoute {
 public:
  using Route = std::vector<std::shared_ptr<UIElement>>;
  template <class Args>
  using EventOf = UIElement::RoutedEvent<Args> UIElement::*;
  template <class Args>
  using HandlerOf = void (UIElement::*)(Args&);
  using Filter = bool (UIElement::*)() const;

  // Whether the element is in `window`'s tree: input reaches only those.
  static bool IsShown(const std::shared_ptr<UIElement>& element, const Window& window) {
    return element && element->OwnerWindow() == &window;
  }

  static Route From(const std::shared_ptr<UIElement>& source) {
    Route route;
    for (auto element = source; element; element = element->VisualParent()) route.push_back(element);
    for (std::size_t i = route.size(); i-- > 0;) {
      if (!route[i]->AcceptsInput()) {
        route.erase(route.begin(), route.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        break;
      }
    }
    return route;
  }

  // The element's own handler first, then its event's handlers; on up until handled.
  template <class Args>
  static void Raise(const Route& route, Args& args, EventOf<Args> event, HandlerOf<Args> handler,
                    Filter enabled = nullptr) {
    for (const auto& element : route) {
      if (enabled && !((*element).*enabled)()) continue;
      // A failing handler marked handled by the application ends this element's part only.
      Threading::UnhandledErrors::Guard([&] {
        ((*element).*handler)(args);
        if (!args.Handled()) ((*element).*event)(element, args);
      });
      if (args.Handled()) break;
    }
  }
};

}  // namespace Platform::UI
