#include "engine/core/Layer.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Brush.h"
#include "engine/core/DrawingContext.h"
#include "engine/core/For.h"
#include "engine/core/XUImage.h"
#include "platform/graphics/CompositeEffect.h"
#include "platform/graphics/CropEffect.h"
#include "platform/graphics/detail/Rects.h"
#include "platform/runtime/DiagnosticTrace.h"
#include "platform/runtime/Exceptions.h"

namespace Inkora {

using namespace Platform::Graphics;
using ImageCompletion = std::function<void(std::shared_ptr<Image>)>;

// One render pass over the brushes.
struct Layer::Pass {
  enum class Step { Waiting, Drawn, Skipped, Failed };
  std::shared_ptr<DrawingContext> context;
  std::shared_ptr<Image> below;
  ImageCompletion completion;
  RenderFailed failed;
  bool keepGraph = true;
  std::vector<std::shared_ptr<Brush>> brushes;
  std::vector<Step> steps;
  // Weak: the loop's steps hold the pass, and a strong link back would keep both forever. The
  // loop runs every step before For::Run returns, so it is alive whenever a step advances it.
  std::weak_ptr<For> loop;
  bool baked = false;
  std::int32_t bakeCount = -1;
};

Layer::Layer() = default;

Layer::Layer(bool isSourceOverPrimitiveBlendNeeded) : sourceOver_(isSourceOverPrimitiveBlendNeeded) {}

Layer::Layer(std::shared_ptr<XUImage> texture, bool IsCenteredTranslation) {
  IsCenterTranslation(IsCenteredTranslation);
  SetTexture(std::move(texture));
}

Layer::~Layer() = default;

void Layer::Teardown() {
  adjustments_.reset();
  working_.reset();
  texture_.reset();
  brushes_.clear();
  graph_ = std::make_unique<LayerEffectGraph>();
}

void Layer::ClearAllBrushes() {
  ThrowIfDisposed();
  brushes_.clear();
}

Platform::Runtime::Event<>& Layer::TextureLoaded() {
  ThrowIfDisposed();
  return textureLoaded_;
}

void Layer::AddBrush(std::shared_ptr<Brush> brush) {
  ThrowIfDisposed();
  if (!brush) throw Platform::Runtime::ArgumentNullException("brush");
  brush->Parent(std::static_pointer_cast<Layer>(shared_from_this()));
  brushes_.push_back(std::move(brush));
  isDrawNeeded_ = true;
}

void Layer::DrawNeeded() {
  ThrowIfDisposed();
  isDrawNeeded_ = true;
}

std::shared_ptr<Bitmap> Layer::TextureBitmap() const {
  if (!texture_) throw Platform::Runtime::NullReferenceException("Bitmap was null");
  return texture_->GetBitmap();
}

void Layer::Clear(const std::shared_ptr<DrawingContext>& context, Platform::Graphics::Color color) {
  ThrowIfDisposed();
  TextureBitmap();
  texture_->Clear(context, color);
}

void Layer::Redraw(const std::shared_ptr<DrawingContext>& context, const std::function<void(DeviceContext&)>& draw) {
  if (!context) throw Platform::Runtime::ArgumentNullException("context");
  const auto bitmap = TextureBitmap();
  auto painter = context->CreateDeviceContext(bitmap);
  painter->BeginDraw();
  painter->Clear();
  draw(*painter);
  painter->EndDraw();
}

void Layer::InvertLayerBitmap(const std::shared_ptr<DrawingContext>& drawingContext,
                              const std::shared_ptr<XUImage>& sourceImage) {
  ThrowIfDisposed();
  if (!drawingContext) throw Platform::Runtime::ArgumentNullException("drawingContext");
  if (!sourceImage) throw Platform::Runtime::ArgumentNullException("sourceImage");
  const auto copy = drawingContext->CreateBitmapCopy(*TextureBitmap());
  auto composite = CompositeEffect::Create();
  composite->Mode(CompositeMode::SourceOut);
  composite->SetInput(0, copy);
  composite->SetInput(1, sourceImage->GetBitmap());
  Redraw(drawingContext, [&](DeviceContext& dc) { dc.DrawImage(*composite); });
}

void Layer::SetTexture(std::shared_ptr<XUImage> texture) {
  ThrowIfDisposed();
  if (!texture) throw Platform::Runtime::ArgumentNullException("texture");
  texture_ = std::move(texture);
  loadFailed_ = false;
  if (!subscribed_) SubscribeTo(*texture_);
  if (texture_->IsLoaded()) SetOriginalSize(texture_->PixelWidth(), texture_->PixelHeight());
  isLoaded_ = true;
  isDrawNeeded_ = true;
}

void Layer::SubscribeTo(XUImage& texture) {
  // Made in the constructor too, before anyone shares the layer: the handler holds the
  // layer's anchor weakly.
  std::weak_ptr<Layer*> self = anchor_;
  texture.LoadComplatedEvent().add([self] {
    if (auto layer = self.lock(); layer && !(*layer)->IsDisposed()) (*layer)->textureLoaded_();
  });
  subscribed_ = true;
}

void Layer::SetShadowOpacity(float opacity) {
  ThrowIfDisposed();
  shadowColor_.A = static_cast<std::uint8_t>(static_cast<std::int64_t>(opacity) & 0xFF);
}

void Layer::SetShadowParams(float Blur, float TranslationX, float TranslationY, bool HasShadow) {
  ThrowIfDisposed();
  shadowBlur_ = Blur;
  shadowTranslationX_ = TranslationX;
  shadowTranslationY_ = TranslationY;
  hasShadow_ = HasShadow;
}

void Layer::SetPhotoStrokeparm(float Thicness) {
  ThrowIfDisposed();
  photoStrokeThickness_ = Thicness;
}

void Layer::CropImage(const std::shared_ptr<DrawingContext>& context, float startX, float startY, float width,
                      float heght) {
  ThrowIfDisposed();
  if (!context) throw Platform::Runtime::ArgumentNullException("context");
  const auto copy = context->CreateBitmapCopy(*TextureBitmap());
  auto crop = CropEffect::Create();
  crop->SetInput(0, copy);
  crop->Rectangle({startX, startY, width, heght});
  Redraw(context, [&](DeviceContext& dc) { dc.DrawImage(*crop); });
}

void Layer::UndoCropImage(const std::shared_ptr<DrawingContext>& context) {
  ThrowIfDisposed();
  if (!context) throw Platform::Runtime::ArgumentNullException("context");
  TextureBitmap();
}

std::shared_ptr<XUImage> Layer::GetTexture() const {
  ThrowIfDisposed();
  return texture_;
}

void Layer::MergeWithLayer(const std::shared_ptr<DrawingContext>& drawingContext, const std::shared_ptr<Layer>& layer) {
  ThrowIfDisposed();
  if (!drawingContext) throw Platform::Runtime::ArgumentNullException("drawingContext");
  if (!layer) throw Platform::Runtime::ArgumentNullException("layer");
  const auto target = TextureBitmap();
  const auto other = layer->TextureBitmap();
  auto painter = drawingContext->CreateDeviceContext(target);
  painter->BeginDraw();
  painter->DrawBitmap(*other, std::nullopt, layer->Alpha());
  painter->EndDraw();
}

void Layer::Destroy() {
  ThrowIfDisposed();
  if (texture_) texture_->Unload();
}

std::shared_ptr<AdjustInfo> Layer::GetAdjustInfo() const {
  ThrowIfDisposed();
  return adjustments_;
}

void Layer::SetAdjustInfo(std::shared_ptr<AdjustInfo> colorize) {
  ThrowIfDisposed();
  if (!colorize) throw Platform::Runtime::ArgumentNullException("colorize");
  adjustments_ = std::move(colorize);
}

#define INKORA_LAYER_PROPERTY(Type, Name, field) \
  Type Layer::Name() const {                      \
    ThrowIfDisposed();                            \
    return field;                                 \
  }                                               \
  void Layer::Name(Type value) {                  \
    ThrowIfDisposed();                            \
    field = value;                                \
  }
INKORA_LAYER_PROPERTY(bool, IsLoaded, isLoaded_)
INKORA_LAYER_PROPERTY(bool, PhotoStrok, photoStrok_)
INKORA_LAYER_PROPERTY(bool, IsDrawNeeded, isDrawNeeded_)
INKORA_LAYER_PROPERTY(Platform::Graphics::Color, ColorOfStrokePhoto, strokeColor_)
INKORA_LAYER_PROPERTY(float, ColorizeValue, colorizeValue_)
INKORA_LAYER_PROPERTY(float, SaturationValue, saturationValue_)
INKORA_LAYER_PROPERTY(float, HueValue, hueValue_)
INKORA_LAYER_PROPERTY(float, BlurValue, blurValue_)
INKORA_LAYER_PROPERTY(float, ShadowBlur, shadowBlur_)
INKORA_LAYER_PROPERTY(float, ShadowTranslationX, shadowTranslationX_)
INKORA_LAYER_PROPERTY(float, ShadowTranslationY, shadowTranslationY_)
INKORA_LAYER_PROPERTY(BlendModes, BlendMode, blendMode_)
#undef INKORA_LAYER_PROPERTY

float Layer::TexturePixelWidth() const {
  ThrowIfDisposed();
  return texture_ && !texture_->IsDisposed() ? texture_->PixelWidth() : 1024.0f;
}

float Layer::TexturePixelHeight() const {
  ThrowIfDisposed();
  return texture_ && !texture_->IsDisposed() ? texture_->PixelHeight() : 1024.0f;
}

Platform::Graphics::Color Layer::FillColor() const {
  ThrowIfDisposed();
  return fillColor_;
}

void Layer::FillColor(Platform::Graphics::Color value) {
  ThrowIfDisposed();
  fillColor_ = value;
  hasFillColor_ = true;
}

Platform::Graphics::Color Layer::ShadowColor() const {
  ThrowIfDisposed();
  if (shadowColor_.A == 0) shadowColor_ = Platform::Graphics::Color::FromArgb(0xFF000000u);
  return shadowColor_;
}

void Layer::ShadowColor(Platform::Graphics::Color value) {
  ThrowIfDisposed();
  shadowColor_ = value;
}

bool Layer::HasFillColor() const {
  ThrowIfDisposed();
  return hasFillColor_;
}

std::shared_ptr<Image> Layer::Output(std::shared_ptr<Image> layerBitmap, std::shared_ptr<Image> below,
                                     const DrawingContext& context, bool keepGraph) {
  if (!keepGraph) graph_ = std::make_unique<LayerEffectGraph>();
  return graph_->Build(*this, context, std::move(layerBitmap), std::move(below));
}

std::string Describe(const RenderFailure& failure) {
  return std::string(failure.brush ? "Drawing engine: a brush was taken out of its layer: "
                                   : "Drawing engine: a layer draws without its picture, whose load failed: ") +
         Platform::Runtime::TypeNameOf(failure.error) + ": " + Platform::Runtime::MessageOf(failure.error);
}

bool Layer::CanLoadTexture() const {
  if (texture_->IsDisposed()) return false;
  if (texture_->IsLoaded()) return true;
  return !loadFailed_ && texture_->LoadRequestHandler();
}

void Layer::Report(const RenderFailed& failed, std::shared_ptr<Brush> brush, std::exception_ptr error) {
  RenderFailure failure{std::static_pointer_cast<Layer>(shared_from_this()), std::move(brush), std::move(error)};
  if (failed) {
    failed(failure);
    return;
  }
  Platform::Runtime::DiagnosticTrace::Write(Describe(failure));
}

void Layer::Render(const std::shared_ptr<DrawingContext>& context, std::shared_ptr<Image> below,
                   ImageCompletion completion, bool keepGraph, RenderFailed failed) {
  ThrowIfDisposed();
  if (!texture_ || !CanLoadTexture()) {
    // Nothing of its own to show: the picture below passes on unchanged.
    completion(std::move(below));
    return;
  }
  // A picture already there is drawn at once, with none of the callbacks a load needs.
  if (!texture_->IsDisposed() && texture_->IsLoaded()) {
    RenderWith(context, texture_->GetBitmap(), std::move(below), std::move(completion), keepGraph, std::move(failed));
    return;
  }
  auto self = std::static_pointer_cast<Layer>(shared_from_this());
  // Set once the load has answered: whatever raises after that comes from the layers and
  // brushes that the answer went on to draw, not from the load.
  auto answered = std::make_shared<bool>(false);
  auto loaded = [self, context, below, completion, keepGraph, failed, answered](std::shared_ptr<Bitmap> bitmap) {
    *answered = true;
    self->RenderWith(context, std::move(bitmap), below, completion, keepGraph, failed);
  };
  // A load the application could not complete draws the layer as if it had no texture.
  auto unloaded = [below, completion, answered] {
    *answered = true;
    completion(below);
  };
  try {
    XUImage::LoadWithCallback(texture_, context, std::move(loaded), std::move(unloaded));
  } catch (...) {
    if (*answered) throw;
    loadFailed_ = true;
    Report(failed, nullptr, std::current_exception());
    completion(std::move(below));
  }
}

void Layer::PrepareWorkingContext(const std::shared_ptr<DrawingContext>& context, const std::shared_ptr<Bitmap>& bitmap,
                                  bool keepGraph) {
  if (!working_ || !working_->HasDevices()) {
    working_ = DrawingContext::CloneContext(*context, context->CreateBitmapCopy(*bitmap));
    return;
  }
  auto& device = working_->Device();
  const auto target = device.Target();
  if (!target || target->PixelSize() != bitmap->PixelSize()) {
    device.Target(bitmap);  // brushes then draw into the texture itself
    return;
  }
  if (target == bitmap) return;
  if (sourceOver_) {
    device.BeginDraw();
    device.PrimitiveBlend(PrimitiveBlend::SourceOver);
    device.DrawBitmap(*bitmap);
    device.EndDraw();
  } else {
    const auto drawn = keepGraph && refreshedFrom_.lock() == bitmap && refreshedVersion_ == bitmap->ContentVersion()
                           ? target->ChangedSince(workingVersion_)
                           : std::nullopt;
    if (!drawn) {
      target->CopyFromBitmap({0, 0}, *bitmap);
    } else if (!drawn->IsEmpty()) {
      const RectU area{static_cast<std::uint32_t>(drawn->left), static_cast<std::uint32_t>(drawn->top),
                       static_cast<std::uint32_t>(drawn->right), static_cast<std::uint32_t>(drawn->bottom)};
      target->CopyFromBitmap({area.left, area.top}, *bitmap, area);
    }
    refreshedFrom_ = bitmap;
    refreshedVersion_ = bitmap->ContentVersion();
    workingVersion_ = target->ContentVersion();
  }
  // Brushes draw with source-over whatever refreshed the copy.
  device.PrimitiveBlend(PrimitiveBlend::SourceOver);
}

void Layer::RenderWith(const std::shared_ptr<DrawingContext>& context, std::shared_ptr<Bitmap> bitmap,
                       std::shared_ptr<Image> below, ImageCompletion completion, bool keepGraph,
                       RenderFailed failed) {
  if (IsDisposed()) {
    completion(std::move(below));
    return;
  }
  if (brushes_.empty()) {
    // Switching the graph over to the texture would change the input over the whole layer.
    if (keepGraph && published_ && publishedIs_.lock() == bitmap && publishedIsVersion_ == bitmap->ContentVersion()) {
      completion(Output(published_, std::move(below), *context, keepGraph));
      return;
    }
    published_.reset();
    publishedIs_.reset();
    completion(Output(std::move(bitmap), std::move(below), *context, keepGraph));
    return;
  }
  publishedIs_.reset();
  PrepareWorkingContext(context, bitmap, keepGraph);
  auto pass = std::make_shared<Pass>();
  pass->context = context;
  pass->below = std::move(below);
  pass->completion = std::move(completion);
  pass->failed = std::move(failed);
  pass->keepGraph = keepGraph;
  pass->brushes = brushes_;
  pass->steps.assign(pass->brushes.size(), Pass::Step::Waiting);
  auto self = std::static_pointer_cast<Layer>(shared_from_this());
  For::Run(static_cast<std::int32_t>(pass->brushes.size()),
           [self, pass](const std::shared_ptr<For>& loop) {
             pass->loop = loop;
             self->DrawBrush(pass, loop->Index());
           },
           [self, pass](const std::shared_ptr<For>&) { self->FinishPass(pass); });
}

void Layer::DrawBrush(const std::shared_ptr<Pass>& pass, std::int32_t index) {
  auto self = std::static_pointer_cast<Layer>(shared_from_this());
  try {
    pass->brushes[index]->Draw(working_, [self, pass, index] {
      // Only the first call, and only while the brush's Draw runs: a late one is ignored.
      if (pass->steps[index] != Pass::Step::Waiting) return;
      pass->steps[index] = Pass::Step::Drawn;
      self->BrushDrawn(pass, index);
    });
  } catch (...) {
    // Raised after the brush said it was drawn: it comes from what that went on to run.
    if (pass->steps[index] != Pass::Step::Waiting) throw;
    pass->steps[index] = Pass::Step::Failed;
    RestoreWorkingState();
    Report(pass->failed, pass->brushes[index], std::current_exception());
    if (auto loop = pass->loop.lock()) loop->Advance();
    return;
  }
  if (pass->steps[index] == Pass::Step::Waiting) {
    // The brush drew nothing and will not say so: go on without baking or dropping it.
    pass->steps[index] = Pass::Step::Skipped;
    if (auto loop = pass->loop.lock()) loop->Advance();
  }
}

// A brush that raised may have left the working context mid-draw or with its own settings: the
// brushes after it get it as every brush does.
void Layer::RestoreWorkingState() {
  auto& device = working_->Device();
  if (device.IsDrawing()) {
    try {
      device.EndDraw();
    } catch (const std::exception&) {
    }
  }
  device.PrimitiveBlend(PrimitiveBlend::SourceOver);
  device.Transform(Matrix3x2::Identity());
  device.AntialiasMode(AntialiasMode::PerPrimitive);
}

// The bake made the texture a copy of the working bitmap: the next refresh copies back only what
// is drawn after it.
void Layer::BakedFromWorking() {
  if (sourceOver_) return;
  const auto target = working_->Device().Target();
  const auto picture = texture_->GetBitmap();
  if (!target || !picture || target == picture || target->PixelSize() != picture->PixelSize()) return;
  refreshedFrom_ = picture;
  refreshedVersion_ = picture->ContentVersion();
  workingVersion_ = target->ContentVersion();
}

void Layer::BrushDrawn(const std::shared_ptr<Pass>& pass, std::int32_t index) {
  const auto n = static_cast<std::int32_t>(pass->brushes.size());
  const auto& brush = pass->brushes[index];
  const bool bake = (!pass->baked && index == n - 1 && !brush->InProgress()) ||
                    (index + 1 < n && pass->brushes[index + 1]->InProgress());
  if (bake) {
    pass->baked = true;
    pass->bakeCount = index + 1;
    texture_->CreateBitmapFor(pass->context, *working_->GetTargetBitmap());
    BakedFromWorking();
    if (const DrawCompleted& done = brush->drawCompleted()) {
      const DrawCompleted call = done;
      call();
    }
  }
  if (auto loop = pass->loop.lock()) loop->Advance();
}

void Layer::FinishPass(const std::shared_ptr<Pass>& pass) {
  for (std::size_t j = 0; j < pass->brushes.size(); ++j) {
    const bool baked = static_cast<std::int32_t>(j) < pass->bakeCount && pass->steps[j] == Pass::Step::Drawn;
    if (!baked && pass->steps[j] != Pass::Step::Failed) continue;
    const auto& brush = pass->brushes[j];
    brush->Parent(nullptr);
    try {
      brush->DXDispose();
    } catch (const std::exception&) {
      // Its device objects go with it either way.
    }
    std::erase(brushes_, brush);
  }
  auto bitmap = working_->GetTargetBitmap();
  if (pass->keepGraph) {
    bitmap = Publish(bitmap, texture_ ? texture_->GetBitmap() : nullptr);
    // Every brush baked and nothing drawn since: texture, working bitmap and copy are alike.
    const auto picture = texture_ ? texture_->GetBitmap() : nullptr;
    if (brushes_.empty() && published_ && bitmap == published_ && picture && refreshedFrom_.lock() == picture &&
        refreshedVersion_ == picture->ContentVersion() && working_->GetTargetBitmap()->ContentVersion() == workingVersion_) {
      publishedIs_ = picture;
      publishedIsVersion_ = picture->ContentVersion();
    }
  } else {
    published_.reset();
  }
  pass->completion(Output(bitmap, pass->below, *pass->context, pass->keepGraph));
}

namespace {

// The first and last pixel of a row that differ between two rows of `count` pixels; none alike.
bool DifferingSpan(const std::uint8_t* a, const std::uint8_t* b, std::int32_t count, std::int32_t& first,
                   std::int32_t& last) {
  const std::size_t bytes = 4 * static_cast<std::size_t>(count);
  if (std::memcmp(a, b, bytes) == 0) return false;
  // Whole blocks first: a layer drawn over part of its width leaves long equal runs.
  constexpr std::int32_t kBlock = 16;
  const auto same = [&](std::int32_t at, std::size_t pixels) {
    return std::memcmp(a + 4 * std::size_t(at), b + 4 * std::size_t(at), 4 * pixels) == 0;
  };
  std::int32_t i = 0;
  while (i + kBlock <= count && same(i, kBlock)) i += kBlock;
  while (same(i, 1)) ++i;
  // One past the last differing pixel; no block reaches below the first.
  std::int32_t j = count;
  while (j - kBlock > i && same(j - kBlock, kBlock)) j -= kBlock;
  while (same(j - 1, 1)) --j;
  first = i;
  last = j - 1;
  return true;
}

}  // namespace

// Brings the published copy up to date with the working bitmap: where the working bitmap was
// written since they were last the same, the pixels that differ are copied over, and only
// their extent counts as changed for the graph. Pixels stay exactly those of the brushes.
std::shared_ptr<Bitmap> Layer::Publish(const std::shared_ptr<Bitmap>& working, const std::shared_ptr<Bitmap>& picture) {
  // Brushes drawing straight into the texture leave nothing to hold back.
  if (!working || working == picture) {
    published_.reset();
    return working;
  }
  const SizeU size = working->PixelSize();
  const auto whole = [&] {
    return RectI{0, 0, static_cast<std::int32_t>(size.width), static_cast<std::int32_t>(size.height)};
  };
  std::optional<RectI> written;
  if (!published_ || published_->PixelSize() != size || published_->DpiX() != working->DpiX() ||
      published_->DpiY() != working->DpiY()) {
    published_ = Bitmap::CreateForOverwrite(size, {working->Format(), working->DpiX(), working->DpiY(), BitmapOptions::None});
    published_->CopyFromBitmap({0, 0}, *working);
  } else if (publishedSource_.lock() != working) {
    // Another working bitmap: its versions say nothing about this copy.
    published_->CopyFromBitmap({0, 0}, *working);
  } else {
    written = working->ChangedSince(publishedFrom_);
    if (!written) written = whole();
    written = detail::Intersect(*written, whole());
    RectI differs;
    std::int32_t first = 0, last = 0;
    for (std::int32_t y = written->top; y < written->bottom; ++y) {
      const std::size_t row = static_cast<std::size_t>(y);
      const std::size_t x = 4 * static_cast<std::size_t>(written->left);
      const std::uint8_t* from = working->Bits() + working->Stride() * row + x;
      std::uint8_t* to = published_->Bits() + published_->Stride() * row + x;
      if (!DifferingSpan(from, to, written->Width(), first, last)) continue;
      // Copied while the row is still in cache; the pixels between spans are equal already.
      std::memcpy(to + 4 * std::size_t(first), from + 4 * std::size_t(first), 4 * std::size_t(last - first + 1));
      differs = detail::Union(differs, {written->left + first, y, written->left + last + 1, y + 1});
    }
    if (!differs.IsEmpty()) published_->MarkDirty(differs);
  }
  publishedSource_ = working;
  publishedFrom_ = working->ContentVersion();
  return published_;
}

}  // namespace Inkora
