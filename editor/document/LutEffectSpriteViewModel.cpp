/*
 * Recolours a photo through an effect file's colour table and can lay a texture picture over it.
 * Set-up runs in order: GenerateTexture loads the photo, AdjustAndAddDxLayer adds the layer and
 * makes the copy that brushes read, and CreateLayerItemModelAsync draws the first filter, which
 * needs that copy. Later filters pass through the same LoadEffect and UseEffect steps. Effect
 * files and textures load asynchronously, so each kind has a request counter, and a load that
 * finds its counter moved on drops its result. Replaced filter records wait in retired_ until
 * their brushes are finished.
 */
#include "editor/document/LutEffectSpriteViewModel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "editor/document/BlendModeNames.h"
#include "editor/document/CanvasValues.h"
#include "editor/document/IDrawingServices.h"
#include "editor/document/IImageConverter.h"
#include "editor/document/PatternAddress.h"
#include "editor/document/SettingsValues.h"
#include "editor/document/SpriteFactory.h"
#include "editor/document/UImage.h"
#include "engine/brushes/EffectBrushInfo.h"
#include "engine/brushes/LutBrush.h"
#include "engine/core/ImageProcessingComponent.h"
#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"
#include "foundation/io/VFile.h"
#include "platform/globalization/NumberText.h"
#include "platform/imaging/BitmapDecoder.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/storage/Stream.h"
#include "shell/AppModel/RootGridPresenterExt.h"
#include "shell/LogManager.h"
#include "strings/AppResources.h"

namespace LumivaPro::Editor {

namespace {

using Keys = Lumiva::EditorStartedContext::Contexts::ResourceSettings;
using Platform::Runtime::ArgumentException;
using Platform::UI::ManipulationModes;

// ReadEffectFile refuses a table of any other size. Its error message spells the two numbers out
// as text, so a change here must be made there as well.
constexpr std::uint32_t TableWidth = 64, TableHeight = 4096;

// The catalogue's "None" entry, whatever language the user reads its title in.
bool NamesNone(const std::optional<std::string>& titleKey) {
  // An entry without a title key is not taken for "None". A key with no English text is compared
  // as it stands, so the key "None" still matches.
  if (!titleKey) return false;
  const auto english = LocalizeRes::Resources::AppResources::GetString(*titleKey, "en");
  return (english ? std::string(*english) : *titleKey) == "None";
}

// The numbers of a "Translation" text, split at white space; at least two, each finite.
std::vector<float> CentreNumbers(const std::string& text) {
  // "600 400" gives 600 and 400. "600" alone fails, and numbers after the second are returned too,
  // though ApplyInitialSettings reads only the first two.
  std::vector<float> numbers;
  for (const std::string_view part : SettingsValues::Parts(text, NumberSeparator::WhiteSpace)) {
    const float value = Platform::Globalization::ParseInvariantFloat(part);
    if (!std::isfinite(value)) throw Platform::Runtime::FormatException("'" + text + "' holds a number that is not finite");
    numbers.push_back(value);
  }
  if (numbers.size() < 2) throw ArgumentException("'" + text + "' does not hold two numbers", "Translation");
  return numbers;
}

// A failing close must neither replace the read error about to be rethrown nor spoil a read that
// already has its bytes, so the exception ends here.
void CloseQuietly(Platform::Storage::Stream& stream) {
  try {
    stream.Close();
  } catch (...) {
  }
}

}  // namespace

// An effect file as the brush reads it: the component's PNG and its pixels, BGRA with alpha 255.
struct LutEffectSpriteViewModel::EffectTable {
  std::vector<std::uint8_t> encodedPng;
  std::vector<std::uint8_t> decodedPng;
  std::int32_t width = 0, height = 0;
};

namespace {

// Read whole (refused above the component's limit), made a PNG by the component and decoded, off
// the user-interface thread. The stream is closed on every path.
Platform::Threading::Task<std::vector<std::uint8_t>> ReadAndMakePngOnPool(std::shared_ptr<Platform::Storage::Stream> stream) {
  // The stream moves into the work item, which keeps it alive while the pool reads it, whatever
  // becomes of the caller's pointer.
  return Platform::Threading::TaskFactory::Run([stream = std::move(stream)] {
    std::vector<std::uint8_t> bytes;
    try {
      const std::uint64_t size = stream->Size();
      // The size is checked before any byte is read, so an oversized file never fills memory.
      // Exactly 16,777,216 bytes still passes; one more is refused.
      if (size > LutEffectSpriteViewModel::LargestEffectFile) {
        throw Platform::Runtime::FormatException("The effect file holds " + std::to_string(size) +
                                                 " bytes, more than the 16 MiB an effect file may have");
      }
      stream->Seek(0);
      bytes = stream->ReadToEnd();
    } catch (...) {
      CloseQuietly(*stream);
      throw;
    }
    // Closed before the conversion starts, so the file is not held open while MakePng works on the
    // bytes in memory.
    CloseQuietly(*stream);
    return Inkora::ImageProcessingComponent::MakePng(bytes);
  });
}

}  // namespace

void LutEffectSpriteViewModel::RegisterKind() {
  SpriteFactory::Register<LutEffectSpriteViewModel>("LutEffectSpriteViewModel");
}

// ---- set-up ----

Platform::Threading::Task<LutEffectSpriteViewModel::Image> LutEffectSpriteViewModel::GenerateTexture(Resource resource) {
  // A resource replaces file_ with its first file. Without a resource the picture is made again
  // from the file kept by an earlier call.
  if (resource) {
    if (!resource->Resources || resource->Resources->empty())
      throw ArgumentException("The effect needs a photo and an effect file; its Resources are empty", "Resources");
    file_ = resource->Resources->front();
    if (ResourceContext()) ResourceContext()->ItemVFile = file_;
  }
  image_ = co_await ImageConverter().CreateUImage(file_);
  co_return image_;
}

LutEffectSpriteViewModel::Task LutEffectSpriteViewModel::AdjustAndAddDxLayer() {
  // Needs image_, so GenerateTexture must have finished before this runs.
  DrawingService()->AddLayer(DxLayer());
  // The brush reads its own copy: the layer's picture is what the filter is drawn into.
  sourceImage_ = image_->CreateCopy(DrawingService()->GetContext());
  co_return;
}

void LutEffectSpriteViewModel::SetInitialSize(float pixelWidth, float pixelHeight) {
  // One side other than zero is enough to keep the present size, so a size set beforehand is not
  // overwritten by the picture's.
  if (Width() != 0 || Height() != 0) return;
  Width(pixelWidth * S());
  Height(pixelHeight * S());
}

LutEffectSpriteViewModel::Task LutEffectSpriteViewModel::CreateLayerItemModelAsync(Resource resource) {
  co_await CreateEffect(resource);
  MakeLayerRow(resource ? resource->LayerItemTitle : std::nullopt);
}

LutEffectSpriteViewModel::Task LutEffectSpriteViewModel::ApplyInitialSettings(Resource resource) {
  const auto settings = resource ? resource->ResourceInitialSettings : nullptr;
  if (!settings) co_return;
  if (settings->ContainsKey(Keys::Width)) Width(settings->GetFloatValue(Keys::Width));
  if (settings->ContainsKey(Keys::Height)) Height(settings->GetFloatValue(Keys::Height));
  if (settings->ContainsKey(Keys::Translation)) {
    // The centre, in board units; CanvasLeft and CanvasTop are offsets from the board's centre
    // until the sprite's frame has loaded.
    const auto centre = CentreNumbers(settings->GetStringValue(Keys::Translation));
    const CanvasSize board = CanvasValues::ActualSizeOr(DrawingService()->SwapChainCurrentSize());
    // With a board 1000 wide and 800 high, a centre of 600, 400 gives CanvasLeft 600 − 500 = 100
    // and CanvasTop 400 − 400 = 0.
    CanvasLeft(centre[0] - board.Width / 2.0);
    CanvasTop(centre[1] - board.Height / 2.0);
  }
  if (settings->ContainsKey(Keys::Opacity)) Opacity(settings->GetFloatValue(Keys::Opacity));
  if (settings->ContainsKey(Keys::BlendingMode)) BlendMode(settings->GetStringValue(Keys::BlendingMode));
}

// ---- the filter ----

Platform::Threading::Task<LutEffectSpriteViewModel::EffectTable> LutEffectSpriteViewModel::LoadEffect(
    Resource resource) {
  if (!resource || !resource->Resources || resource->Resources->empty())
    throw ArgumentException("The effect needs an effect file; its Resources are empty", "Resources");
  // The effect is the last file and GenerateTexture takes the first, so a resource with a single
  // file uses it for both.
  co_return co_await ReadEffectFile(resource->Resources->back());
}

Platform::Threading::Task<LutEffectSpriteViewModel::EffectTable> LutEffectSpriteViewModel::ReadEffectFile(
    std::shared_ptr<Lumiva::IO::VFile> file) {
  if (!file) throw Platform::Runtime::ArgumentNullException({}, "VFile is null");
  auto stream = co_await file->OpenExistingForReadAsync();
  EffectTable table;
  table.encodedPng = co_await ReadAndMakePngOnPool(std::move(stream));
  // The work item writes into table by reference. That holds because this coroutine, whose frame
  // owns table, stays suspended until the work is done.
  co_await Platform::Threading::TaskFactory::Run([&table] {
    const auto decoder = Platform::Imaging::BitmapDecoder::Create(std::span<const std::uint8_t>(table.encodedPng));
    if (decoder.PixelWidth() != TableWidth || decoder.PixelHeight() != TableHeight) {
      throw Platform::Runtime::FormatException("The effect's colour table is " + std::to_string(decoder.PixelWidth()) +
                                               " × " + std::to_string(decoder.PixelHeight()) +
                                               " pixels, not 64 × 4096");
    }
    // Alpha is ignored so that the table's colours come through unaltered by transparency.
    const auto pixels = decoder.GetPixels(Platform::Imaging::BitmapAlphaMode::Ignore);
    table.decodedPng.assign(pixels.Bytes().begin(), pixels.Bytes().end());
    table.width = static_cast<std::int32_t>(pixels.Width());
    table.height = static_cast<std::int32_t>(pixels.Height());
  });
  co_return table;
}

Platform::Threading::Task<> LutEffectSpriteViewModel::CreateEffect(Resource resource) {
  // Numbers this request before the wait. If request 1 is still loading when request 2 starts, the
  // counter reads 2, so 1 no longer matches when it returns and its table is dropped, whichever
  // file loads first.
  const auto request = ++effectRequest_;
  auto table = co_await LoadEffect(resource);
  if (IsDisposed() || request != effectRequest_) co_return;
  UseEffect(std::move(table));
}

// Expects sourceImage_ to be set and the table to have passed its checks. The record takes over
// the table's bytes by move.
void LutEffectSpriteViewModel::UseEffect(EffectTable table) {
  auto record = std::make_shared<Inkora::EffectBrushInfo>();
  record->SourceImage(sourceImage_->InnerUImage());
  record->EncodedPng(std::move(table.encodedPng));
  record->DecodedPng(std::move(table.decodedPng));
  record->EffectWidth(table.width);
  record->EffectHeight(table.height);
  // Brush numbers start at 1, so passing 0 matches none of them: only records whose brush has
  // already left the layer are released here.
  ReleaseRetired(0);
  // Must come before AddBrush, because currentBrush_ and brushSequence_ still describe the brush
  // being replaced and AddBrush overwrites both.
  if (lutBrushInfo_) retired_.push_back({lutBrushInfo_, currentBrush_, brushSequence_});
  lutBrushInfo_ = std::move(record);
  AddBrush();
}

void LutEffectSpriteViewModel::AddBrush() {
  lutBrush_ = std::make_shared<Inkora::LutBrush>(lutBrushInfo_);
  DxLayer()->AddBrush(lutBrush_);
  const auto sequence = ++brushSequence_;
  // The layer holds the brush and the brush holds this callback, so a strong pointer here would
  // close a circle and keep the sprite alive.
  std::weak_ptr<LutEffectSpriteViewModel> weak = std::static_pointer_cast<LutEffectSpriteViewModel>(shared_from_this());
  lutBrush_->drawCompleted([weak, sequence] {
    auto self = weak.lock();
    if (!self || self->IsDisposed()) return;
    // The number is the one captured when this brush was made, not the current brushSequence_, so
    // a late callback from an older brush cannot release records retired after it.
    self->ReleaseRetired(sequence);
    self->UpdateBanner();
  });
  lutBrush_->End();
  // The layer holds it now; kept weakly only to tell when it has left.
  currentBrush_ = lutBrush_;
  lutBrush_.reset();
}

void LutEffectSpriteViewModel::ReleaseRetired(std::uint64_t sequence) {
  const auto inLayer = [this](const std::shared_ptr<Inkora::LutBrush>& brush) {
    if (!brush || !DxLayer()) return false;
    const auto& waiting = DxLayer()->Brushes();
    return std::find(waiting.begin(), waiting.end(), brush) != waiting.end();
  };
  // Say filters 1, 2 and 3 are chosen quickly: records 1 and 2 wait here while 3 is current. When
  // brush 2 reports, both are released, as 1 ≤ 2 and 2 ≤ 2. The current record is never in this
  // list, so it cannot be released by mistake.
  std::erase_if(retired_, [&](const Retired& old) {
    // A brush drawn in the pass that drew a later one, or no longer in the layer, is done.
    const bool done = old.sequence <= sequence || !inLayer(old.brush.lock());
    if (done) Release(*old.record, false);
    return done;
  });
}

// Unloads the filtered picture and empties the record, so that anything still holding the record
// no longer holds its pictures or bytes. With sourceIsOwn false, the photo is only let go and
// stays loaded for the other records.
void LutEffectSpriteViewModel::Release(Inkora::EffectBrushInfo& record, bool sourceIsOwn) {
  if (auto effect = record.EffectImage(); effect && effect->IsLoaded()) effect->Unload();
  record.EffectImage(nullptr);
  // The photo is shared by every record of the sprite; only the sprite's disposal unloads it.
  if (auto source = record.SourceImage(); sourceIsOwn && source && source->IsLoaded()) source->Unload();
  record.SourceImage(nullptr);
  record.EncodedPng(std::nullopt);
  record.DecodedPng(std::nullopt);
  record.ClearSelection();
}

LutEffectSpriteViewModel::Task LutEffectSpriteViewModel::ApplySettingsOnSprite(Resource resource) {
  // Shares its counter with CreateEffect, so a filter chosen here also overrides a first filter
  // that is still loading. Nothing on the sprite changes until the file has been read and checked.
  const auto request = ++effectRequest_;
  auto table = co_await LoadEffect(resource);
  if (IsDisposed() || request != effectRequest_) co_return;
  // A texture still on its way belongs to the filter being replaced.
  ++textureRequest_;
  RemoveTextureLayer();
  UseEffect(std::move(table));
  if (LayerItemModel()) LayerItemModel()->BannerWb(CreateIcon());
}

Platform::Threading::Task<std::shared_ptr<Inkora::XUImage>> LutEffectSpriteViewModel::GetDrawableImage() {
  const auto effect = lutBrushInfo_ ? lutBrushInfo_->EffectImage() : nullptr;
  if (!effect) throw Platform::Runtime::InvalidOperationException("The filter has not been drawn yet");
  co_return effect->GetCopy(DrawingService()->GetContext());
}

// ---- the texture overlay ----

void LutEffectSpriteViewModel::Texture(std::shared_ptr<IEffectTexture> value) {
  SetProperty(texture_, std::move(value), "Texture");
  // A setter cannot wait for the task, so its failure is picked up on completion and logged;
  // otherwise the caller would never learn of it.
  auto applying = SetEffectTexture(texture_);
  applying.OnCompleted([applying] {
    if (auto failure = applying.Exception()) LumivaPro::Managers::LogManager::LogError(failure);
  });
}

namespace {

// The address is taken by value, so the coroutine has its own copy while it waits for the
// download.
Platform::Threading::Task<std::shared_ptr<Inkor::UImage>> FetchTexture(std::optional<std::string> url,
                                                                        IImageConverter& converter) {
  if (!url || url->empty()) throw ArgumentException("The texture has no address", "resource_url");
  // A web address through the shop's cache; the packaged textures from the package.
  auto file = co_await PatternAddress::GetFileAsync(*url, AddressOrigin::Settings, {});
  co_return co_await converter.CreateUImage(file);
}

}  // namespace

LutEffectSpriteViewModel::Task LutEffectSpriteViewModel::SetEffectTexture(std::shared_ptr<IEffectTexture> entry) {
  if (!entry || NamesNone(entry->TitleKey())) {
    // Moving the counter on also cancels a texture still being fetched, which would otherwise
    // appear after the user had chosen none.
    ++textureRequest_;
    RemoveTextureLayer();
    co_return;
  }
  const auto items = entry->TextureItems();
  if (items.empty()) throw ArgumentException("The texture entry has no picture", "items");
  const auto& item = items.front();
  const auto blend = ParseBlendModeDisplayName(item.blending.value_or(""));
  if (!blend) throw ArgumentException("'" + item.blending.value_or("") + "' is no blend mode", "blending");

  const auto request = ++textureRequest_;
  RemoveTextureLayer();
  auto loading = ::AppModel::RootGridPresenterLoadingExt::ShowLoadingUntilCanceled(Platform::Runtime::Value(), {});
  Image image;
  std::exception_ptr failure;
  try {
    image = co_await FetchTexture(item.resource_url, ImageConverter());
  } catch (...) {
    // The failure is kept rather than handled here, so that the loading indicator is dismissed
    // once, on success and failure alike.
    failure = std::current_exception();
  }
  loading.Cancel();
  if (failure) {
    LumivaPro::Managers::LogManager::LogError(failure);
    co_return;
  }
  // The wait may have outlasted the sprite, the choice of texture or the layer's place in the
  // engine. The fetched picture has no other holder yet, so it is disposed here.
  if (IsDisposed() || request != textureRequest_ || !DxLayer() ||
      DrawingService()->GetLayerIndexOnEngine(DxLayer()) == -1) {
    image->Dispose();
    co_return;
  }
  auto layer = std::make_shared<Inkora::Layer>();
  layer->IsCenterTranslation(true);
  layer->SetTexture(image->InnerUImage());
  // The overlay copies the main layer's size, offset and turn as they are now, after the wait, so
  // changes made during the fetch are included. Later moves reach it through RenderSprite.
  const auto& main = *DxLayer();
  layer->Width(main.Width());
  layer->Height(main.Height());
  layer->BlendMode(*blend);
  layer->Alpha(1);
  layer->TranslationX(main.TranslationX());
  layer->TranslationY(main.TranslationY());
  layer->RotationX(main.RotationX());
  layer->RotationY(main.RotationY());
  layer->Rotation(main.Rotation());
  // Directly above the sprite's layer and moved with it, not on top of the picture.
  AddCompanionLayer(layer);
  effectTextureLayer_ = layer;
  effectTextureImage_ = image;
}

void LutEffectSpriteViewModel::RemoveTextureLayer() {
  if (!effectTextureLayer_) return;
  RemoveCompanionLayer(effectTextureLayer_);
  effectTextureLayer_.reset();
  effectTextureImage_.reset();
}

// ---- placement and handles ----

void LutEffectSpriteViewModel::RenderSprite(Platform::UI::Point point) {
  TransformSpriteBase::RenderSprite(point);
  if (effectTextureLayer_) TransformSpriteBase::RenderSprite(point, effectTextureLayer_);
}

void LutEffectSpriteViewModel::SetOpacity(float value) {
  // Opacity is a percentage and alpha a fraction: 50 becomes 0.5 on both layers.
  if (DxLayer()) DxLayer()->Alpha(value / 100.0F);
  if (effectTextureLayer_) effectTextureLayer_->Alpha(value / 100.0F);
}

std::shared_ptr<Inkora::Layer> LutEffectSpriteViewModel::GetEraseableLayer() {
  return effectTextureLayer_ ? effectTextureLayer_ : DxLayer();
}

void LutEffectSpriteViewModel::Activate() {
  // Handles and gestures are switched on together here, and Deactivate switches them off; a sprite
  // without the flag keeps whatever it had.
  if (!isTransformSprite_) return;
  CanExpandBtn(true);
  MiddleManipulation(CanExpandBtn());
  CanRotationBtn(true);
  CanSkewBtn(true);
  IsNotCanvas(true);
  MiddleManipulation(true);
  Mode(Modes::ObjectMode);
  ManipulationMode(ManipulationModes::TranslateX | ManipulationModes::TranslateY | ManipulationModes::Rotate |
                   ManipulationModes::Scale);
}

void LutEffectSpriteViewModel::Deactivate() {
  if (!isTransformSprite_) return;
  ManipulationMode(ManipulationModes::None);
  CanRotationBtn(false);
  CanSkewBtn(false);
  CanExpandBtn(false);
  MiddleManipulation(CanExpandBtn());
  MiddleManipulation(false);
}

void LutEffectSpriteViewModel::DisposeAdditionalResources() {
  // Both counters move first, so a load still under way finds itself outdated when it returns and
  // does not touch the released state.
  ++effectRequest_;
  ++textureRequest_;
  RemoveTextureLayer();
  if (sourceImage_) sourceImage_->Dispose();
  if (image_) image_->Dispose();
  sourceImage_.reset();
  image_.reset();
  // Retired records go first with false, leaving the shared photo to the current record, which is
  // released last with true.
  for (const auto& old : retired_) Release(*old.record, false);
  retired_.clear();
  if (lutBrushInfo_) {
    Release(*lutBrushInfo_, true);
    lutBrushInfo_.reset();
  }
  // AddBrush empties this pointer at its end, so it is set here only if AddBrush was cut short by
  // an exception.
  if (lutBrush_) lutBrush_->DXDispose();
}

}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::LutEffectSpriteViewModel) {
  using S = LumivaPro::Editor::LutEffectSpriteViewModel;
  type.Base<LumivaPro::Editor::TransformSpriteBase>();
  // What the settings panel's templates bind two-way.
  type.Property("Texture", &S::Texture, &S::Texture);
}
