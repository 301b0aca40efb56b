#pragma once

#include <cstdint>

#include "editor/workspace/ToolModelBase.h"

namespace LumivaPro::Editor {

// Adds texts, or restyles the current text with a style that carries no text.
class TextToolModel : public ToolModelBase {
 public:
  TextToolModel();
  ~TextToolModel() override;

  // Supplies the locator's scoped row and registers the class for its kind.
  static void ProvideServices();

  ToolKind Kind() const override { return ToolKind::TextToolModel; }
  Editor::ToolType ToolType() const override { return Editor::ToolType::AddText; }
  std::string Thumbnail() const override { return "TIconText"; }
  std::string ToolTitleKey() const override { return "category_text"; }
  std::string ToolName() const override { return "Text"; }
  bool IsSpriteDimensionSupport() const override { return true; }
  void SetupItemsExplorer(StartContextPtr startContext) override;
  Task OnResourceItemSelected(std::shared_ptr<Editor::SpritesModel> spritesModel, Group groupResource) override;
 protected:
  std::string LayerTitle() const override;
 private:
  // Numbers the titles of groups of several texts.
  std::int32_t groupCounter_ = 0;
};

}  // namespace LumivaPro::Editor
