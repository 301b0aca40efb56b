#pragma once

#include "platform/ui/core/UserControl.h"

namespace LumivaPro::Views {

// The view of the empty default page: nothing to show.
class DefaultChooser : public Platform::UI::UserControl {};

}  // namespace LumivaPro::Views
