#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/runtime/Object.h"

namespace Platform::UI {

class FrameworkElement;
class NameScope;
struct TemplateContent;

// A tree that can be made any number of times: from markup (the element inside a template
// element) or from a function in code. Every element made carries the address of the file that
// declared the template and takes no logical parent.
class FrameworkTemplate : public Runtime::Object {
 public:
  using Factory = std::function<std::shared_ptr<FrameworkElement>()>;

  ~FrameworkTemplate() override;

  void SetFactory(Factory factory);
  void SetContent(std::shared_ptr<const TemplateContent> content);
  bool HasContent() const noexcept { return factory_ || content_; }
  // The address of the declaring file; empty for a template made in code.
  const std::string& BaseUri() const noexcept;

 protected:
  FrameworkTemplate();
  // A new tree, its names in `names`; `templatedParent` is the control, or null.
  std::shared_ptr<FrameworkElement> Instantiate(const std::shared_ptr<FrameworkElement>& templatedParent,
                                                const std::shared_ptr<NameScope>& names) const;

 private:
  Factory factory_;
  std::shared_ptr<const TemplateContent> content_;
};

}  // namespace Platform::UI
