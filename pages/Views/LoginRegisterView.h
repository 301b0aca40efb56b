#pragma once

#include "platform/ui/navigation/Page.h"

namespace LumivaPro::Views {

// The sign-in and registration page shown when nobody is signed in. For now an empty page, so
// that a start reaches it.
class LoginRegisterView : public Platform::UI::Page {};

}  // namespace LumivaPro::Views
