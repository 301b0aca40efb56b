#pragma once

#include <optional>

#include "editor/workspace/ToolModelBase.h"

namespace LumivaPro::Editor {

// Hands a quick start on to the tool the editor was started for.
class StaticPhotoToolModel : public ToolModelBase {
 public:
  StaticPhotoToolModel();
  ~StaticPhotoToolModel() override;

  // Supplies the locator's scoped row and registers the class for its kind.
  static void ProvideServices();

  ToolKind Kind() const override { return ToolKind::StaticPhotoToolModel; }
  Editor::ToolType ToolType() const override { return Editor::ToolType::StaticPhoto; }
  std::string Thumbnail() const override { return ""; }
  std::string ToolTitleKey() const override { return ""; }
  std::string ToolName() const override { return ""; }
  bool IsSpriteDimensionSupport() const override { return false; }
  // Records the tool class the editor was started for; no explorer.
  void SetupItemsExplorer(StartContextPtr startContext) override;
  // Selects the tool box's first tool of exactly the recorded class, or none.
  Task Start(Host editor) override;
 private:
  std::optional<ToolKind> selectedToolType_;
};

}  // namespace LumivaPro::Editor
