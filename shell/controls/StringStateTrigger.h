/*
 * Declares a state trigger driven by two optional texts that markup can set or bind, each a
 * dependency property whose change leads to the same comparison.
 */
#pragma once

#include <optional>
#include <string>

#include "platform/ui/animation/StateTriggerBase.h"

namespace Lumiva::Converters {

// Active while CurrentValue equals TriggerValue, letter case included; two missing values are
// equal.
class StringStateTrigger : public Platform::UI::StateTriggerBase {
 public:
  std::optional<std::string> CurrentValue() const;
  void CurrentValue(std::optional<std::string> value);
  std::optional<std::string> TriggerValue() const;
  void TriggerValue(std::optional<std::string> value);
  static const Platform::UI::DependencyProperty& CurrentValueProperty();
  static const Platform::UI::DependencyProperty& TriggerValueProperty();

  // Static because property metadata holds a plain function pointer; the trigger concerned arrives
  // as d.
  static void PropertyChangedCallback(Platform::UI::DependencyObject& d,
                                      const Platform::UI::DependencyPropertyChangedEventArgs& e);
};

}  // namespace Lumiva::Converters
