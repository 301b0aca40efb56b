#pragma once

#include "editor/workspace/ToolModelBase.h"

namespace LumivaPro::Editor {

// The polygon effect, set up from the settings panel alone.
class PolygonToolModel : public ToolModelBase {
 public:
  PolygonToolModel();
  ~PolygonToolModel() override;

  // Supplies the locator's scoped row and registers the class for its kind.
  static void ProvideServices();

  ToolKind Kind() const override { return ToolKind::PolygonToolModel; }
  Editor::ToolType ToolType() const override { return Editor::ToolType::Polygon; }
  std::string Thumbnail() const override { return "NEditorPolygonIcon"; }
  std::string ToolTitleKey() const override { return "effect_polygon"; }
  std::string ToolName() const override { return "Polygon"; }
  bool IsSpriteDimensionSupport() const override { return false; }
 protected:
  std::string LayerTitle() const override;
};

}  // namespace LumivaPro::Editor
