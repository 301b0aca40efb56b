/*
 * Creates the eraser tool and the cut-out tool together and registers how the pair is made.
 */
#include "editor/document/plugins/PluginTools.h"

#include "platform/runtime/TypeBuilder.h"
#include "shell/ServiceRegistrations.h"

namespace LumivaPro::Editor {

PluginTools::PluginTools()
    : eraserTool_(std::make_shared<PluginEraserTool>()), personCutout_(std::make_shared<PersonCutoutTool>()) {}

void PluginTools::ProvideServices() {
  // Each run of the factory makes a new pair, so sharing one depends on the locator's scope.
  ServiceRegistrations::Provide<PluginTools>(
      [](Platform::Runtime::IServiceProvider&) { return std::make_shared<PluginTools>(); });
}

}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::PluginTools) { type.Base<Platform::Runtime::Object>(); }
