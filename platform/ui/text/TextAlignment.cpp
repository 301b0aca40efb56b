/*
 * Registers the alignment names with their values; Left and Start both stand for 1, Right and End
 * both for 2, so two names share one value.
 */
#include "platform/ui/text/TextAlignment.h"

#include "platform/ui/core/TypeRegistration.h"

PLATFORM_TYPE(Platform::UI::TextAlignment) {
  using Platform::UI::TextAlignment;
  type.Member("Center", TextAlignment::Center);
  type.Member("Left", TextAlignment::Left);
  type.Member("Start", TextAlignment::Start);
  type.Member("Right", TextAlignment::Right);
  type.Member("End", TextAlignment::End);
  type.Member("Justify", TextAlignment::Justify);
  type.Member("DetectFromContent", TextAlignment::DetectFromContent);
}
