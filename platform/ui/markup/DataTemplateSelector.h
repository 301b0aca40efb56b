#pragma once

#include <memory>

#include "platform/runtime/Object.h"
#include "platform/runtime/Value.h"

namespace Platform::UI {

class DataTemplate;
class DependencyObject;

// Chooses an item's template. Lists and content controls ask the item-and-container form first,
// then the item-alone form; this base answers neither.
class DataTemplateSelector : public Runtime::Object {
 public:
  DataTemplateSelector();
  ~DataTemplateSelector() override;

  std::shared_ptr<DataTemplate> SelectTemplate(const Runtime::Value& item, const std::shared_ptr<DependencyObject>& container);
  std::shared_ptr<DataTemplate> SelectTemplate(const Runtime::Value& item);

 protected:
  virtual std::shared_ptr<DataTemplate> SelectTemplateCore(const Runtime::Value& item,
                                                           const std::shared_ptr<DependencyObject>& container);
  virtual std::shared_ptr<DataTemplate> SelectTemplateCore(const Runtime::Value& item);
};

// The two forms in their order: item and container, then item alone.
std::shared_ptr<DataTemplate> ChooseTemplate(DataTemplateSelector& selector, const Runtime::Value& item,
                                             const std::shared_ptr<DependencyObject>& container);

}  // namespace Platform::UI
