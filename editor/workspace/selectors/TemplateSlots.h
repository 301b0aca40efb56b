#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <utility>

#include "platform/ui/markup/DataTemplate.h"
#include "platform/ui/markup/DataTemplateSelector.h"

namespace LumivaPro::DataTemplateSelectors {

// A selector's templates: one per outcome, numbered by slot. Markup sets them by the property
// names the selector registers (TemplateSlotRegistration.h); a slot that markup left unset is null,
// which means no template.
template <std::size_t N>
class TemplateSlots : public Platform::UI::DataTemplateSelector {
 public:
  using Template = std::shared_ptr<Platform::UI::DataTemplate>;
  static constexpr std::size_t SlotCount = N;

  const Template& Slot(std::size_t slot) const { return templates_.at(slot); }
  void Slot(std::size_t slot, Template value) { templates_.at(slot) = std::move(value); }

  // The accessors behind slot I's registered property.
  template <std::size_t I>
  Template Get() const {
    return std::get<I>(templates_);
  }
  template <std::size_t I>
  void Set(Template value) {
    std::get<I>(templates_) = std::move(value);
  }

 private:
  std::array<Template, N> templates_;
};

}  // namespace LumivaPro::DataTemplateSelectors
