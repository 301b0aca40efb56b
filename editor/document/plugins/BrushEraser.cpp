/*
 * Fills an erase record with a stamp picture and, as the picture to paint back, the sprite's own
 * file; strokes, undo and reset are inherited from PhotoEraser. Initialise puts the record in
 * place first and completes it as each picture loads, so before that call SetEraseImage has
 * nothing to act on.
 */
#include "editor/document/plugins/BrushEraser.h"

#include "editor/document/IImageConverter.h"
#include "editor/document/SpriteViewModelBase.h"
#include "editor/document/UiThread.h"
#include "engine/brushes/EraserRecords.h"
#include "foundation/io/VFile.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

void BrushEraser::SetEraseImage(std::shared_ptr<Inkora::XUImage> image) {
  if (BrushInfo()) BrushInfo()->BrushImage(std::move(image));
}

Platform::Threading::Task<> BrushEraser::Initialise() {
  AssertUiThread();
  if (!Layer()) throw Platform::Runtime::InvalidOperationException("The sprite has no layer to erase");
  auto record = NewRecord();
  // The local `record` outlives the awaits below even if Dispose drops the eraser's own reference
  // meanwhile, so the later writes still have their target.
  BrushInfo(record);
  auto& converter = Sprite()->ImageConverter();
  texture_ = co_await converter.CreateUImage(std::make_shared<Lumiva::IO::VFile>(TexturePath, ""));
  if (!texture_) throw Platform::Runtime::InvalidOperationException("The eraser's stamp picture did not load");
  record->BrushImage(texture_->InnerUImage());
  const auto& resource = Sprite()->ResourceContext();
  if (!resource || !resource->ItemVFile) throw Platform::Runtime::ArgumentNullException("ItemVFile");
  resource_ = co_await converter.CreateUImage(resource->ItemVFile);
  if (!resource_) throw Platform::Runtime::InvalidOperationException("The sprite's picture did not load");
  record->MaskImage(resource_->InnerUImage());
  DefaultSliders();
}

}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::BrushEraser) { type.Base<LumivaPro::Editor::PhotoEraser>(); }
