#pragma once

#include <memory>

#include "platform/runtime/Object.h"
#include "platform/runtime/ObservableCollection.h"
#include "platform/runtime/Value.h"

namespace LumivaPro::Views {

// The fixed choices of the settings pages' pickers, as a markup resource: the blend modes and the
// text alignments. Every instance hands out the same lists, built once per process.
class SettingsChoices : public Platform::Runtime::Object {
 public:
  using Choices = Platform::Runtime::ObservableCollection<Platform::Runtime::Value>;

  // The blend modes' display names; with the blanks taken out, each is an engine blend mode.
  static const std::shared_ptr<Choices>& BlendModes();
  // Left, centre and right, each a SettingItemHelper with its icon and title key.
  static const std::shared_ptr<Choices>& TextAlignments();
};

}  // namespace LumivaPro::Views
