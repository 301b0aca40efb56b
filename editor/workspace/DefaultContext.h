#pragma once

#include "editor/workspace/StartContext.h"

namespace LumivaPro::EditorStartedContext::Contexts {

// The plain editor start with photos: the core tools, opening on the photo tool.
class DefaultContext : public StartContext {
 public:
  explicit DefaultContext(std::shared_ptr<StartResourceContext> resource) : StartContext(std::move(resource)) {
    SelectedToolType(Editor::ToolKind::PhotoToolModel);
  }

 protected:
  ToolSelection SelectTools(std::shared_ptr<const ToolList> tools) const override {
    using enum Editor::ToolKind;
    return ToolsOf(std::move(tools), {CanvasToolModel, PhotoToolModel, TextToolModel, MaskToolModel, SketchToolModel,
                                      StickerToolModel, BrushesToolModel});
  }
};

}  // namespace LumivaPro::EditorStartedContext::Contexts
