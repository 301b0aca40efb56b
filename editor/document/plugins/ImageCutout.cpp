/*
 * Sends a reduced copy of the sprite's picture out for a matte, lays that matte over the erasable
 * layer as a mask brush, then waits for the brush to draw before it saves the result. CutoutPerson
 * runs these steps in order as one coroutine. The sprite can be disposed during the waits, so this
 * is checked again before the layer changes, and FirstDraw turns a later disposal into a
 * cancellation.
 */
#include "editor/document/plugins/ImageCutout.h"

#include "editor/document/IDrawingServices.h"
#include "editor/document/IImageConverter.h"
#include "editor/document/IMyStickers.h"
#include "editor/document/SpriteViewModelBase.h"
#include "editor/document/UImage.h"
#include "editor/document/UiThread.h"
#include "engine/brushes/ShapeMaskBrush.h"
#include "engine/brushes/ShapeMaskBrushInfo.h"
#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"
#include "foundation/LumivaConst.h"
#include "network/ai/AIRequestController.h"
#include "network/ai/AIRequestManager.h"
#include "network/requests/LumivaRequestUrlConstructor.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/security/Guid.h"
#include "platform/storage/ConfigKeys.h"
#include "shell/LogManager.h"
#include "shell/services/ImageService.h"

namespace LumivaPro::Editor {

namespace {

using Network::AIRequestController;
using Network::AIRequestManager;
using Network::LumivaRequestUrlConstructor;

// Completes when the brush's first draw has finished, or cancelled when the sprite goes first.
Platform::Threading::Task<> FirstDraw(std::shared_ptr<Inkora::ShapeMaskBrush> brush,
                                      std::shared_ptr<SpriteViewModelBase> sprite) {
  // The handlers hold copies that complete the same task. The Try forms let the draw and the
  // disposal arrive in either order: the first settles the task and the second is ignored.
  Platform::Threading::TaskCompletionSource<void> drawn;
  brush->drawCompleted([drawn]() mutable { drawn.TrySetResult(); });
  // Without this handler a sprite disposed before the draw would leave the coroutine waiting for
  // good.
  const auto token = sprite->Disposed().add([drawn]() mutable { drawn.TrySetCanceled(); });
  try {
    co_await drawn.GetTask();
  } catch (...) {
    // Removed here and on the normal path, so that repeated cut-outs do not pile up handlers on
    // the sprite.
    sprite->Disposed().remove(token);
    throw;
  }
  sprite->Disposed().remove(token);
}

}  // namespace

ImageCutout::ImageCutout(std::shared_ptr<SpriteViewModelBase> sprite) : sprite_(std::move(sprite)) {
  if (!sprite_) return;
  drawingServices_ = sprite_->DrawingService();
  layer_ = sprite_->GetEraseableLayer();
}

Platform::Threading::Task<> ImageCutout::CutoutPerson() {
  AssertUiThread();
  const auto sprite = sprite_;
  const auto& resource = sprite ? sprite->ResourceContext() : nullptr;
  // Comes before the key check, so a sprite with nothing to cut out returns quietly even when the
  // setting is empty. The constructor accepts a null sprite, which also ends here.
  if (!sprite || sprite->IsDisposed() || !resource || !resource->ItemVFile || !layer_) co_return;
  const std::string keyWord = Lumiva::LumivaConst::MattingKey();
  if (keyWord.empty()) {
    throw Platform::Runtime::InvalidOperationException(
        "The person cut-out needs the setting " + std::string(Platform::Storage::ConfigKeys::AiServiceMattingKey) +
        ", which is empty");
  }
  auto controller = std::make_shared<AIRequestController>(LumivaRequestUrlConstructor::GetAIBaseUrl,
                                                          LumivaRequestUrlConstructor::GetMattingUrl,
                                                          Lumiva::LumivaConst::MattingToken, keyWord);
  auto reduced = co_await Lumiva::Services::ImageService::GetResizedFileAsync(resource->ItemVFile, 2);
  if (!reduced) throw Platform::Runtime::InvalidOperationException("The picture could not be reduced for the cut-out");
  // A new identifier goes into the request properties on each run, so two cut-outs of the same
  // picture do not share one.
  AIRequestManager::GetRequestProperties(*controller, Platform::Security::Guid::NewGuid().ToString());
  auto matte = co_await AIRequestManager::Instance()->AIGetPhoto(controller, reduced,
                                                                 Platform::Threading::CancellationToken::None());
  if (!matte) throw Platform::Runtime::InvalidOperationException("photo is null");
  auto mask = co_await sprite->ImageConverter().CreateUImage(matte);
  // The negated comparisons refuse zero and would refuse a NaN too; both sizes are divisors
  // further down.
  if (!mask || !(mask->InnerUImage()->PixelWidth() > 0) || !(mask->InnerUImage()->PixelHeight() > 0))
    throw Platform::Runtime::FormatException("The matte has no pixels");
  auto record = std::make_shared<Inkora::ShapeMaskBrushInfo>();
  // Neutral scales until the background's size is known; ScaleX and ScaleY are replaced below, the
  // two back scales stay 1.
  record->ScaleX(1.0);
  record->ScaleY(1.0);
  record->ScaleBackX(1.0);
  record->ScaleBackY(1.0);
  record->MaskImage(mask->InnerUImage());
  auto background = co_await sprite->GetDrawableImage();
  if (!background) throw Platform::Runtime::InvalidOperationException("The sprite gave no picture to cut out");
  // Last check before the layer is touched. FirstDraw hears only a disposal that happens after it
  // subscribes, so an earlier one must be caught here.
  if (sprite->IsDisposed()) co_return;
  record->BackgroundImage(background);
  const auto& matteImage = *mask->InnerUImage();
  // Stretches the matte to the background, each axis by its own factor: a background of 2000 by
  // 1500 over a matte of 1000 by 750 gives 2 and 2.
  record->ScaleX(background->PixelWidth() / matteImage.PixelWidth());
  record->ScaleY(background->PixelHeight() / matteImage.PixelHeight());
  auto brush = std::make_shared<Inkora::ShapeMaskBrush>(record);
  brush->Isinvert(sprite->PersonInvertMode());
  // Keep the steps from here to FirstDraw free of awaits: a draw that completed before the handler
  // was attached would be missed, and the wait would last until another draw or the disposal.
  layer_->AddBrush(brush);
  sprite->EraseOccured(true);
  // Stored only once the brush is on the layer, so a run that fails earlier leaves the previous
  // pair in place.
  record_ = record;
  brush_ = brush;

  // The result exists only once the brush has drawn it.
  co_await FirstDraw(brush, sprite);
  const auto final = record->FinalImage();
  if (!final) throw Platform::Runtime::InvalidOperationException("The cut-out drew no picture");
  auto saved = co_await drawingServices_->SaveAsFileAsync(Inkor::UImage::CreateUImage(final), Inkor::ImageType::Png);
  if (!saved) throw Platform::Runtime::InvalidOperationException("The cut-out could not be saved");
  const auto stickers = IMyStickers::Current();
  // Logged rather than thrown: by now the cut-out is drawn and saved, and only the sticker entry
  // is lost.
  if (!stickers) {
    Managers::LogManager::LogError(std::make_exception_ptr(
        Platform::Runtime::InvalidOperationException("No sticker collection is registered: the cut-out stays local")));
    co_return;
  }
  co_await stickers->AddToMyStickers(saved);
}

}  // namespace LumivaPro::Editor
