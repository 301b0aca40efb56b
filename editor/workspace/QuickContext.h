#pragma once

#include "editor/workspace/StartContext.h"

namespace LumivaPro::EditorStartedContext::Contexts {

// A quick-effect start: the one tool its creator names, and nothing else.
class QuickContext : public StartContext {
 public:
  explicit QuickContext(std::shared_ptr<StartResourceContext> resource) : StartContext(std::move(resource)) {}

 protected:
  ToolSelection SelectTools(std::shared_ptr<const ToolList> tools) const override {
    return SelectedTools(std::move(tools));
  }
};

}  // namespace LumivaPro::EditorStartedContext::Contexts
