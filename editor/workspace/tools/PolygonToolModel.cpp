/*
 * Supplies the polygon tool's title and switches on automatic selection group support at
 * construction; it overrides neither the explorer setup nor the selection handler, so the base
 * class's behaviour applies to both.
 */
#include "editor/workspace/tools/PolygonToolModel.h"

#include "editor/workspace/tools/ToolResources.h"
#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

PolygonToolModel::PolygonToolModel() { IsAutoSelectionGroupSupport(true); }
PolygonToolModel::~PolygonToolModel() = default;

void PolygonToolModel::ProvideServices() { ProvideRow<PolygonToolModel>(ToolKind::PolygonToolModel); }

std::string PolygonToolModel::LayerTitle() const { return ToolResources::Localized("effect_polygon"); }
}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::PolygonToolModel) { type.Base<LumivaPro::Editor::ToolModelBase>(); }
