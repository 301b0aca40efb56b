/*
 * Stores how to make a tree, either as a factory function or as markup content, and makes a new
 * one on each Instantiate. The two setters clear each other's field, so the last one called
 * decides.
 */
#include "platform/ui/markup/FrameworkTemplate.h"

#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/FrameworkElement.h"
#include "platform/ui/core/NameScope.h"
#include "platform/ui/markup/XamlReader.h"

namespace Platform::UI {

FrameworkTemplate::FrameworkTemplate() = default;
FrameworkTemplate::~FrameworkTemplate() = default;

void FrameworkTemplate::SetFactory(Factory factory) {
  factory_ = std::move(factory);
  content_.reset();
}

void FrameworkTemplate::SetContent(std::shared_ptr<const TemplateContent> content) {
  content_ = std::move(content);
  factory_ = nullptr;
}

// The static empty string gives the returned reference something lasting to point to when there is
// no markup content.
const std::string& FrameworkTemplate::BaseUri() const noexcept {
  static const std::string none;
  return content_ ? XamlReader::AddressOf(*content_) : none;
}

std::shared_ptr<FrameworkElement> FrameworkTemplate::Instantiate(
    const std::shared_ptr<FrameworkElement>& templatedParent, const std::shared_ptr<NameScope>& names) const {
  if (content_) return XamlReader::Instantiate(*content_, templatedParent, names);
  // With neither source set there is no tree, and callers receive null.
  if (!factory_) return nullptr;
  auto root = factory_();
  if (root) {
    // For a factory tree only the root is given the parent and registered by name; anything below
    // it is the factory's task.
    root->SetTemplatedParent(templatedParent);
    if (names && !root->Name().empty()) names->Register(root->Name(), root);
  }
  return root;
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::FrameworkTemplate) {}
