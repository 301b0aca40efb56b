#pragma once

#include <memory>

#include "platform/runtime/Object.h"

namespace LumivaPro::Views {

// The settings view's fixed choices (BlendModes, TextAlignments) as a markup resource, so that the
// pages' pickers can list them. Every instance hands out the same lists.
class SettingsChoices : public Platform::Runtime::Object {};

}  // namespace LumivaPro::Views
