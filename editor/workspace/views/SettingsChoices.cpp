/*
 * Registers a factory and two read-only list properties for markup, which ignore the instance they
 * are read from.
 */
#include "editor/workspace/views/SettingsChoices.h"

#include "editor/workspace/views/SettingsView.h"
#include "platform/runtime/TypeBuilder.h"

PLATFORM_TYPE(LumivaPro::Views::SettingsChoices) {
  using C = LumivaPro::Views::SettingsChoices;
  type.Factory([] { return std::make_shared<C>(); });
  // The getter forwards to SettingsView's static list, so pickers compare against the same
  // entries.
  type.ComputedProperty<std::shared_ptr<Platform::Runtime::Object>>(
      "BlendModes", [](const Platform::Runtime::Object&) { return LumivaPro::Views::SettingsView::BlendModes(); });
  type.ComputedProperty<std::shared_ptr<Platform::Runtime::Object>>(
      "TextAlignments", [](const Platform::Runtime::Object&) { return LumivaPro::Views::SettingsView::TextAlignments(); });
}
