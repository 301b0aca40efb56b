/*
 * Collects a free-hand outline on the target sprite and, once its ends meet, turns it into an
 * eraser brush on the sprite's layer. Start picks the target and must run first, because the
 * pointer handlers work on what it stored. Moves add points while the pointer is down, and the
 * release decides whether to cut.
 */
#include "editor/workspace/tools/LassoToolModel.h"

#include "editor/document/SpriteViewModelBase.h"
#include "editor/document/SpritesModel.h"
#include "editor/workspace/IToolHost.h"
#include "editor/workspace/tools/ToolResources.h"
#include "engine/brushes/EraserRecords.h"
#include "engine/brushes/LassoEraserBrush.h"
#include "engine/core/Layer.h"
#include "engine/core/Touch.h"
#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

LassoToolModel::LassoToolModel() = default;
LassoToolModel::~LassoToolModel() = default;

void LassoToolModel::ProvideServices() { ProvideRow<LassoToolModel>(ToolKind::LassoToolModel); }

namespace {

// Ends of an outline this near on both axes, bounds included, close it.
constexpr double kLassoClosingReach = 50;

}  // namespace

ToolModelBase::Task LassoToolModel::Start(Host editor) {
  auto target = ToolResources::TargetForErasing(editor);
  target_ = target.sprite;
  // Dropping the old info keeps a release from cutting into the previous layer when the new target
  // has none.
  info_ = nullptr;
  if (target.layer) {
    info_ = std::make_shared<Inkora::LassoBrushInfo>();
    info_->ParentLayer(target.layer);
    info_->Opacity(1.0F);
  }
  return Platform::Threading::TaskFactory::CompletedTask();
}

void LassoToolModel::OnPointerPressed(Platform::UI::Point, Host) { isPressed_ = true; }

void LassoToolModel::OnPointerMoved(Platform::UI::Point, Host, bool) {
  if (isPressed_ && target_ && target_->Points()) target_->Points()->Add(target_->MouseCurrentPointOnThis());
}

void LassoToolModel::OnPointerReleased(Platform::UI::Point, Host) {
  // Cleared before the guards, so a release that cuts nothing still ends the stroke.
  isPressed_ = false;
  if (!target_ || !info_ || !target_->Points() || target_->Points()->Empty() || target_->IsDisposed()) return;
  const auto& points = *target_->Points();
  const Platform::UI::Point first = points[0];
  const Platform::UI::Point last = points[points.Count() - 1];
  // With the first point at (100, 100), a last point at (150, 60) closes the outline, while (151,
  // 100) does not.
  const bool closed = last.X >= first.X - kLassoClosingReach && last.X <= first.X + kLassoClosingReach &&
                      last.Y >= first.Y - kLassoClosingReach && last.Y <= first.Y + kLassoClosingReach;
  // The points stay, and a press does not clear them, so the next stroke extends the same outline
  // from its original first point.
  if (!closed) return;
  const auto layer = info_->ParentLayer();
  if (!layer) return;
  const auto ratio = ToolResources::ViewToPixelRatio(*target_, *layer);
  if (!ratio) return;
  // Comes before the brush reaches the layer, so the backup precedes the cut.
  ToolResources::KeepErasableBackup(*target_);
  brush_ = std::make_shared<Inkora::LassoEraserBrush>(info_);
  for (const auto& point : points) {
    auto touch = std::make_shared<Inkora::Touch>();
    // Outline points are in view units and the brush works in layer pixels: x 300 at a ratio of 2
    // becomes 150.
    touch->Point({static_cast<float>(point.X) / ratio->x, static_cast<float>(point.Y) / ratio->y});
    brush_->Add(std::move(touch));
  }
  layer->AddBrush(brush_);
  // The local points refers to this same list, so it may be emptied only after the loop has copied
  // every point.
  target_->Points()->Clear();
  brush_->End();
  target_->EraseOccured(true);
}
}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::LassoToolModel) { type.Base<LumivaPro::Editor::SelectionToolModelBase>(); }
