#pragma once

#include <memory>
#include <optional>

#include "editor/document/ToolKind.h"
#include "editor/workspace/StartResourceContext.h"
#include "editor/workspace/StartType.h"
#include "editor/workspace/ToolSelection.h"

namespace LumivaPro::EditorStartedContext::Contexts {

// What an editor visit offers and opens with. The editor's tool box starts it once with all its
// tools; each kind decides which of them it offers.
class StartContext : public Platform::Runtime::Object {
 public:
  explicit StartContext(std::shared_ptr<StartResourceContext> resource) : resourceContext_(std::move(resource)) {}

  const std::optional<Editor::ToolKind>& SelectedToolType() const { return selectedToolType_; }
  void SelectedToolType(std::optional<Editor::ToolKind> value) { selectedToolType_ = value; }
  // None until started.
  const std::optional<ToolSelection>& AvailableTools() const { return availableTools_; }
  const std::shared_ptr<StartResourceContext>& ResourceContext() const { return resourceContext_; }
  const std::shared_ptr<Editor::ToolModelBase>& SelectedTool() const { return selectedTool_; }
  Contexts::StartType StartType() const { return startType_; }
  void StartType(Contexts::StartType value) { startType_ = value; }

  // Offers this kind's tools of `tools`, then selects from the whole of `tools`. When no tool is
  // of the selected class the start fails with an invalid operation, the offer already made.
  void Start(std::shared_ptr<const ToolList> tools);
  // The first tool of `tools` whose exact class is SelectedToolType's; invalid operation for none.
  void SetSelectedTool(const std::shared_ptr<const ToolList>& tools);

 protected:
  virtual ToolSelection SelectTools(std::shared_ptr<const ToolList> tools) const = 0;

  // The tools whose exact class is one of `kinds`.
  static ToolSelection ToolsOf(std::shared_ptr<const ToolList> tools, std::vector<Editor::ToolKind> kinds);
  // The tools whose exact class is SelectedToolType's, as it is now.
  ToolSelection SelectedTools(std::shared_ptr<const ToolList> tools) const;

 private:
  std::optional<Editor::ToolKind> selectedToolType_;
  std::optional<ToolSelection> availableTools_;
  std::shared_ptr<StartResourceContext> resourceContext_;
  std::shared_ptr<Editor::ToolModelBase> selectedTool_;
  Contexts::StartType startType_ = Contexts::StartType::Quick;
};

}  // namespace LumivaPro::EditorStartedContext::Contexts
