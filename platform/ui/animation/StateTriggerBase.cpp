/*
 * Keeps a trigger's on/off state and tells its visual state group, if that still exists, when the
 * state flips.
 */
#include "platform/ui/animation/StateTriggerBase.h"

#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/animation/VisualStateGroup.h"

namespace Platform::UI {

void StateTriggerBase::SetActive(bool active) {
  VerifyAccess();
  if (active_ == active) return;
  active_ = active;
  // active_ is stored by now, because the group reads IsActive while it evaluates.
  if (auto group = group_.lock()) group->OnTriggerChanged();
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::StateTriggerBase) { type.Base<Platform::UI::FrameworkElement>(); }
