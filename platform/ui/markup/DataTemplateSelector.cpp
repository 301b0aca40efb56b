/*
 * Splits template selection into public entry points and virtual cores that a derived selector
 * overrides. ChooseTemplate calls the public forms, each of which forwards to the core with the
 * same arguments.
 */
#include "platform/ui/markup/DataTemplateSelector.h"

#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/markup/DataTemplate.h"
#include "platform/ui/core/DependencyObject.h"

namespace Platform::UI {

DataTemplateSelector::DataTemplateSelector() = default;
DataTemplateSelector::~DataTemplateSelector() = default;

std::shared_ptr<DataTemplate> DataTemplateSelector::SelectTemplate(const Runtime::Value& item,
                                                                   const std::shared_ptr<DependencyObject>& container) {
  return SelectTemplateCore(item, container);
}

std::shared_ptr<DataTemplate> DataTemplateSelector::SelectTemplate(const Runtime::Value& item) {
  return SelectTemplateCore(item);
}

// Null means no answer here, which sends ChooseTemplate on to the item-alone form.
std::shared_ptr<DataTemplate> DataTemplateSelector::SelectTemplateCore(const Runtime::Value&,
                                                                       const std::shared_ptr<DependencyObject>&) {
  return nullptr;
}

std::shared_ptr<DataTemplate> DataTemplateSelector::SelectTemplateCore(const Runtime::Value&) { return nullptr; }

// A selector may override just one core and still be found. If both forms return null, so does
// this, and the caller has to cope with having no template.
std::shared_ptr<DataTemplate> ChooseTemplate(DataTemplateSelector& selector, const Runtime::Value& item,
                                             const std::shared_ptr<DependencyObject>& container) {
  if (auto chosen = selector.SelectTemplate(item, container)) return chosen;
  return selector.SelectTemplate(item);
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::DataTemplateSelector) {}
