#pragma once

#include <memory>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Type.h"
#include "platform/runtime/Value.h"
#include "platform/ui/markup/Binding.h"
#include "platform/ui/markup/PropertyPath.h"

namespace Platform::UI {

class DependencyProperty;
class FrameworkElement;

// One binding at work on one target property. It follows every object on its path weakly (the
// change events of notifying objects, dependency properties and indexed collections), so that a
// model that outlives the view keeps neither alive. Failures never throw: the target shows the
// fallback value or the property's default, and the binding notes it once in the diagnostic trace.
class BindingExpression : public std::enable_shared_from_this<BindingExpression> {
 public:
  BindingExpression(FrameworkElement& target, const DependencyProperty& property,
                    std::shared_ptr<const UI::Binding> binding);
  ~BindingExpression();
  BindingExpression(const BindingExpression&) = delete;
  BindingExpression& operator=(const BindingExpression&) = delete;

  const UI::Binding& ParentBinding() const noexcept { return *binding_; }
  const DependencyProperty& TargetProperty() const noexcept { return property_; }
  FrameworkElement& Target() const noexcept { return target_; }
  // The object the last step reads from; null while the path does not reach one.
  std::shared_ptr<Runtime::Object> DataItem() const;

  // Writes the target's value to the source now (two-way and one-way-to-source only).
  void UpdateSource();
  // Starts following the source and pushes its value to the target.
  void Activate();
  // Stops following the sources; the target keeps its value.
  void Deactivate();
  bool IsActive() const noexcept { return active_; }

  // For the target element: its data context or templated parent changed, it lost the focus,
  // or the target property changed.
  void OnSourceRootChanged();
  void OnTargetLostFocus();
  void OnTargetPropertyChanged();
  bool UsesDataContext() const noexcept;

 private:
  struct Step;
  enum class Follow { Yes, No };

  Runtime::Value SourceRoot() const;
  // Resolves the path from step `from` on, following what it reads when asked; false when a
  // step failed (a missing member) rather than ending at null.
  void Evaluate(std::size_t from, Follow follow, std::shared_ptr<Runtime::Object> known = nullptr);
  void Subscribe(std::size_t index);
  void Unsubscribe(std::size_t index);
  void OnStepChanged(std::size_t index);
  void PushToTarget();
  void Fail(const std::string& why);
  bool TriggerIsLostFocus() const;

  FrameworkElement& target_;
  const DependencyProperty& property_;
  std::shared_ptr<const UI::Binding> binding_;
  std::vector<PropertyPathStep> path_;
  std::vector<Step> steps_;
  Runtime::Value leaf_;
  bool resolved_ = false;  // the leaf was read (it may be null)
  std::string failure_;    // why the path failed, empty when it did not
  bool active_ = false;
  bool writingTarget_ = false;
  bool writingSource_ = false;
  bool traced_ = false;
};

}  // namespace Platform::UI
