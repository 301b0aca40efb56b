#pragma once

#include <cstddef>
#include <memory>

#include "editor/workspace/selectors/ClassTable.h"
#include "editor/workspace/selectors/TemplateSlots.h"

namespace LumivaPro::DataTemplateSelectors {

// A selector that answers the item-and-container form by class alone: row i of its table gives
// slot i. The item-alone form answers none, as the base does.
template <std::size_t N>
class ClassTemplateSelector : public TemplateSlots<N> {
 protected:
  explicit ClassTemplateSelector(const ClassTable& table) : table_(table) {}

  std::shared_ptr<Platform::UI::DataTemplate> SelectTemplateCore(
      const Platform::Runtime::Value& item, const std::shared_ptr<Platform::UI::DependencyObject>&) override {
    auto row = table_.Find(item);
    return row ? this->Slot(*row) : nullptr;
  }
  using TemplateSlots<N>::SelectTemplateCore;

 private:
  const ClassTable& table_;
};

}  // namespace LumivaPro::DataTemplateSelectors
