/*
 * Stores the slider values and passes them to virtual hooks through which a derived eraser updates
 * its brush. The layer is read once, here, and may be null, so derived classes check it.
 */
#include "editor/document/plugins/EraserBase.h"

#include "editor/document/SpriteViewModelBase.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

EraserBase::EraserBase(std::shared_ptr<SpriteViewModelBase> sprite) : sprite_(std::move(sprite)) {
  if (!sprite_) throw Platform::Runtime::ArgumentNullException("sprite");
  drawingServices_ = sprite_->DrawingService();
  layer_ = sprite_->GetEraseableLayer();
}

EraserBase::~EraserBase() = default;

void EraserBase::Size(float value) {
  SetProperty(size_, value, "Size");
  // Called for an unchanged value too, so a newly made record still receives a size that was
  // stored earlier.
  SetSize(size_);
}

void EraserBase::Hardness(float value) {
  SetProperty(hardness_, value, "Hardness");
  SetHardness(hardness_);
}

void EraserBase::Opacity(float value) {
  SetProperty(opacity_, value, "Opacity");
  SetOpacity(opacity_);
}

}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::EraserBase) { type.Base<Lumiva::BindableBase>(); }
