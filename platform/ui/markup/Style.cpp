/*
 * Holds a style's setters and its link to a base style, and flattens the chain into one value per
 * property. BasedOn keeps the chain free of cycles, which EffectiveSetters relies on to finish its
 * walk.
 */
#include "platform/ui/markup/Style.h"

#include <algorithm>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/DependencyProperty.h"

namespace Platform::UI {

Style::Style() = default;
Style::Style(Runtime::Type targetType) : targetType_(targetType) {}
Style::~Style() = default;

void Style::BasedOn(std::shared_ptr<Style> value) {
  // The walk ends because each existing link passed this same check. A null value skips it and
  // clears the base.
  for (auto* style = value.get(); style; style = style->basedOn_.get())
    if (style == this) throw Runtime::InvalidOperationException("A style cannot be based on itself.");
  basedOn_ = std::move(value);
}

void Style::Add(const DependencyProperty& property, Runtime::Value value) {
  if (!property.IsValidValue(value))
    throw Runtime::ArgumentException("The value does not suit the property '" + property.Name() + "'.", "value");
  setters_.push_back(std::make_shared<Setter>(property, std::move(value)));
}

std::vector<std::pair<const DependencyProperty*, Runtime::Value>> Style::EffectiveSetters() const {
  std::vector<const Style*> chain;
  for (const Style* style = this; style; style = style->basedOn_.get()) chain.push_back(style);
  std::vector<std::pair<const DependencyProperty*, Runtime::Value>> result;
  // Starts at the root base, so derived setters overwrite. A base with Width 10 and Height 20
  // under a style with Width 30 gives Width 30, then Height 20.
  for (auto style = chain.rbegin(); style != chain.rend(); ++style) {
    for (const auto& setter : (*style)->setters_) {
      if (!setter || !setter->Property()) continue;
      auto found = std::find_if(result.begin(), result.end(),
                                [&](const auto& entry) { return entry.first == setter->Property(); });
      // Overwriting in place keeps the position of the first setter for that property.
      if (found != result.end()) found->second = setter->Value();
      else result.emplace_back(setter->Property(), setter->Value());
    }
  }
  return result;
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::Setter) {}
PLATFORM_TYPE(Platform::UI::Style) {}
