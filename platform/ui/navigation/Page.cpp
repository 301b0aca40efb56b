/*
 * Supplies a page's default navigation hooks and registers the type with UserControl as its base.
 */
#include "platform/ui/navigation/Page.h"

#include "platform/ui/navigation/NavigationEventArgs.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

Page::Page() = default;
Page::~Page() = default;

// The hooks do nothing, so a subclass overrides just those it needs, and a navigation goes ahead
// by default.
void Page::OnNavigatedTo(const NavigationEventArgs&) {}
void Page::OnNavigatingFrom(NavigatingCancelEventArgs&) {}
void Page::OnNavigatedFrom(const NavigationEventArgs&) {}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::Page) { type.Base<Platform::UI::UserControl>(); }
