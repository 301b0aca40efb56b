/*
 * Converts drag positions from window coordinates to an element's own, and registers UIElement's
 * drag and drop events by name with XamlMembers during static initialization.
 */
#include "platform/ui/input/DragEventArgs.h"

#include "platform/ui/core/UIElement.h"
#include "platform/ui/markup/XamlMembers.h"

namespace Platform::UI {

Point DragPositionArgs::GetPosition(const std::shared_ptr<UIElement>& relativeTo) const {
  return relativeTo ? relativeTo->PointFromRoot(position_) : position_;
}

namespace {
// The constant exists only so that its initializer runs the registrations once.
const bool g_dragMembers = [] {
  XamlMembers::Event("DragStarting", &UIElement::DragStarting);
  XamlMembers::Event("DropCompleted", &UIElement::DropCompleted);
  XamlMembers::Event("DragEnter", &UIElement::DragEnter);
  XamlMembers::Event("DragOver", &UIElement::DragOver);
  XamlMembers::Event("DragLeave", &UIElement::DragLeave);
  XamlMembers::Event("Drop", &UIElement::Drop);
  return true;
}();
}  // namespace

}  // namespace Platform::UI
