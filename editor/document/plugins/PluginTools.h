#pragma once

#include <memory>

#include "editor/document/plugins/PersonCutoutTool.h"
#include "editor/document/plugins/PluginEraserTool.h"
#include "platform/runtime/Object.h"

namespace LumivaPro::Editor {

// The editor's plug-in tools, one of each for the editor's life: the eraser tool and the person
// cut-out.
class PluginTools : public Platform::Runtime::Object {
 public:
  PluginTools();

  // Supplies the locator's scoped row.
  static void ProvideServices();

  const std::shared_ptr<PluginEraserTool>& EraserTool() const { return eraserTool_; }
  const std::shared_ptr<PersonCutoutTool>& PersonCutout() const { return personCutout_; }

 private:
  const std::shared_ptr<PluginEraserTool> eraserTool_;
  const std::shared_ptr<PersonCutoutTool> personCutout_;
};

}  // namespace LumivaPro::Editor
