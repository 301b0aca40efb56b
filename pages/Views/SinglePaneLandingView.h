#pragma once

#include "platform/ui/navigation/Page.h"

namespace LumivaPro::Views {

// The start screen a signed-in user lands on. For now an empty page, so that a start reaches it.
class SinglePaneLandingView : public Platform::UI::Page {};

}  // namespace LumivaPro::Views
