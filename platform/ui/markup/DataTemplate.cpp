/*
 * Defines the concrete template kinds and registers FrameworkTemplate as the base of each, the
 * relation ElementBuilder tests to tell that a markup type is a template.
 */
#include "platform/ui/markup/DataTemplate.h"

#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/markup/ControlTemplate.h"
#include "platform/ui/core/FrameworkElement.h"
#include "platform/ui/core/NameScope.h"

namespace Platform::UI {

ControlTemplate::ControlTemplate() = default;
ControlTemplate::~ControlTemplate() = default;

DataTemplate::DataTemplate() = default;
DataTemplate::~DataTemplate() = default;

// A null templated parent is passed, since no control owns this tree. The new name scope on each
// call lets the same names occur in the tree of every item.
std::shared_ptr<UIElement> DataTemplate::LoadContent() const {
  return Instantiate(nullptr, std::make_shared<NameScope>());
}

ItemsPanelTemplate::ItemsPanelTemplate() = default;
ItemsPanelTemplate::~ItemsPanelTemplate() = default;

std::shared_ptr<UIElement> ItemsPanelTemplate::LoadContent() const {
  return Instantiate(nullptr, std::make_shared<NameScope>());
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::ControlTemplate) { type.Base<Platform::UI::FrameworkTemplate>(); }
PLATFORM_TYPE(Platform::UI::DataTemplate) { type.Base<Platform::UI::FrameworkTemplate>(); }
PLATFORM_TYPE(Platform::UI::ItemsPanelTemplate) { type.Base<Platform::UI::FrameworkTemplate>(); }
