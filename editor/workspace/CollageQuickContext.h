#pragma once

#include "editor/workspace/QuickContext.h"

namespace LumivaPro::EditorStartedContext::Contexts {

// The collage start: both collage tools, opening on the collage templates.
class CollageQuickContext : public QuickContext {
 public:
  explicit CollageQuickContext(std::shared_ptr<StartResourceContext> resource) : QuickContext(std::move(resource)) {
    SelectedToolType(Editor::ToolKind::CollageTemplateToolModel);
  }

 protected:
  ToolSelection SelectTools(std::shared_ptr<const ToolList> tools) const override {
    using enum Editor::ToolKind;
    return ToolsOf(std::move(tools), {CollageGridToolModel, CollageTemplateToolModel});
  }
};

}  // namespace LumivaPro::EditorStartedContext::Contexts
