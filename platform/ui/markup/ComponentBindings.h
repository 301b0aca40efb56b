#pragma once

#include <memory>
#include <vector>

namespace Platform::UI {

class BindingExpression;

// The bindings one markup file made, reached through its root's Bindings(): StopTracking stops
// them following their sources (a view that is hidden), Update attaches and refreshes them again.
class ComponentBindings {
 public:
  void Add(const std::shared_ptr<BindingExpression>& expression);
  void StopTracking();
  void Update();
  bool Tracking() const noexcept { return tracking_; }

 private:
  std::vector<std::weak_ptr<BindingExpression>> expressions_;
  bool tracking_ = true;
};

}  // namespace Platform::UI
