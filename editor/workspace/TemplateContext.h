#pragma once

#include "editor/workspace/StartContext.h"

namespace LumivaPro::EditorStartedContext::Contexts {

// A start from a template: the core tools and the template tool, opening on the canvas.
class TemplateContext : public StartContext {
 public:
  explicit TemplateContext(std::shared_ptr<StartResourceContext> resource) : StartContext(std::move(resource)) {
    SelectedToolType(Editor::ToolKind::CanvasToolModel);
  }

 protected:
  ToolSelection SelectTools(std::shared_ptr<const ToolList> tools) const override {
    using enum Editor::ToolKind;
    return ToolsOf(std::move(tools), {TemplateToolModel, CanvasToolModel, PhotoToolModel, TextToolModel, MaskToolModel,
                                      SketchToolModel, StickerToolModel, BrushesToolModel});
  }
};

}  // namespace LumivaPro::EditorStartedContext::Contexts
