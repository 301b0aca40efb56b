#pragma once

#include <algorithm>
#include <vector>

#include "editor/workspace/StartContext.h"

namespace LumivaPro::EditorStartedContext::Contexts {

// A start on one of the five layer tools offers all five; on any other tool, that tool alone.
class HookContext : public StartContext {
 public:
  explicit HookContext(std::shared_ptr<StartResourceContext> resource) : StartContext(std::move(resource)) {}

 protected:
  ToolSelection SelectTools(std::shared_ptr<const ToolList> tools) const override {
    using enum Editor::ToolKind;
    const std::vector<Editor::ToolKind> layerTools{CanvasToolModel, PhotoToolModel, TextToolModel, MaskToolModel,
                                                   StickerToolModel};
    const auto& selected = SelectedToolType();
    if (selected && std::find(layerTools.begin(), layerTools.end(), *selected) != layerTools.end())
      return ToolsOf(std::move(tools), layerTools);
    return SelectedTools(std::move(tools));
  }
};

}  // namespace LumivaPro::EditorStartedContext::Contexts
