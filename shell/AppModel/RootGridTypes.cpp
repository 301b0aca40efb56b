/*
 * Gives the window's frame a name and a popup slot kept in a registered property, which holds the
 * popup as a runtime object and casts it back to IPopup on reading.
 */
#include "shell/AppModel/RootGridTypes.h"

#include "platform/security/Guid.h"
#include "platform/ui/core/PropertyAccessors.h"

namespace AppModel {

PLATFORM_UI_PROPERTY_REGISTRATION(CoreFrame, std::shared_ptr<Platform::Runtime::Object>, Popup,
                                  Platform::UI::PropertyMetadata(nullptr))

CoreFrame::CoreFrame(std::optional<std::string> frameName)
    : frameName_(frameName ? std::move(*frameName) : Platform::Security::Guid::NewGuid().ToString()) {}

std::shared_ptr<IPopup> CoreFrame::Popup() const {
  return std::dynamic_pointer_cast<IPopup>(GetValue<std::shared_ptr<Platform::Runtime::Object>>(PopupProperty()));
}

void CoreFrame::Popup(std::shared_ptr<IPopup> value) {
  // IPopup does not derive from Object, so a popup whose class is not also an Object is stored as
  // null.
  SetValue(PopupProperty(), std::dynamic_pointer_cast<Platform::Runtime::Object>(value));
}

}  // namespace AppModel
