#pragma once

#include <memory>

#include "platform/runtime/Type.h"
#include "platform/ui/markup/FrameworkTemplate.h"

namespace Platform::UI {

class Control;

// The look of a control: the tree its template makes, with {TemplateBinding} to the control.
class ControlTemplate : public FrameworkTemplate {
 public:
  ControlTemplate();
  ~ControlTemplate() override;

  const Runtime::Type& TargetType() const noexcept { return targetType_; }
  void TargetType(Runtime::Type value) { targetType_ = value; }

  // For Control: the template's tree for `control`, its names in `names`.
  std::shared_ptr<FrameworkElement> Build(const std::shared_ptr<FrameworkElement>& control,
                                          const std::shared_ptr<NameScope>& names) const {
    return Instantiate(control, names);
  }

 private:
  Runtime::Type targetType_;
};

}  // namespace Platform::UI
