/*
 * Runs a drawing engine on a panel of its own to make icons, brush previews, PNG files from SVG
 * and font names. The constructor creates engine and panel, then UpdateDxHelper binds a presenter
 * to them. GetFontName and ConvertSvgToPng are static and build a helper for the one job,
 * disposing it before they return. Previews carries the scaled picture and its canvas from one
 * CreateImage call to the next, so a list of brushes over one picture scales it once. Dispose has
 * to be called explicitly, because the defaulted destructor does not call it.
 */
#include "editor/document/DxHelper.h"

#include <cstring>
#include <vector>

#include "editor/document/DrawingExtension.h"
#include "editor/document/UImage.h"
#include "editor/document/UiThread.h"
#include "engine/brushes/TextBrushInfo.h"
#include "engine/core/Brush.h"
#include "engine/core/DrawEngine.h"
#include "engine/core/DrawingContext.h"
#include "engine/core/Layer.h"
#include "engine/core/SwapChainPanel.h"
#include "engine/core/SwapChainPresenter.h"
#include "engine/core/XUImage.h"
#include "foundation/io/VFile.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Matrix3x2.h"
#include "platform/imaging/WriteableBitmap.h"
#include "platform/runtime/Exceptions.h"
#include "shell/LogManager.h"

namespace Lumiva::Services::Drawing {

using LumivaPro::Editor::AssertUiThread;
using LumivaPro::Editor::DrawingExtension;

// What brush previews keep between them: the last picture at icon size, the bitmap they draw on
// and the context drawing there.
struct DxHelper::Previews {
  // Weak, so that the cache does not keep a picture's bitmap alive. Once that bitmap is gone,
  // lock() gives null, which matches no live picture and forces a new scaling.
  std::weak_ptr<Platform::Graphics::Bitmap> picture;
  // Compared together with the pointer: the same bitmap with another ContentVersion is scaled
  // again.
  std::uint64_t version = 0;
  std::vector<std::uint8_t> scaled;  // rows of the icon, back to back
  std::shared_ptr<Platform::Graphics::Bitmap> canvas;
  std::shared_ptr<Inkora::DrawingContext> working;
};

DxHelper::DxHelper() : DxHelper(DefaultSize) {}

DxHelper::DxHelper(Platform::Graphics::Size size)
    : drawEngine_(std::make_shared<Inkora::DrawEngine>()), panel_(std::make_shared<Inkora::SwapChainPanel>()) {
  AssertUiThread();
  UpdateDxHelper(size);
}

DxHelper::~DxHelper() = default;

void DxHelper::ThrowIfDisposed() const {
  if (disposed_) throw Platform::Runtime::ObjectDisposedException("DxHelper");
}

void DxHelper::UpdateDxHelper(Platform::Graphics::Size size) {
  ThrowIfDisposed();
  AssertUiThread();
  size_ = size;
  Init();
}

void DxHelper::Init() {
  // Null only on the first call, which comes from the constructor.
  if (presenter_) presenter_->DXDispose();
  presenter_ = std::make_shared<Inkora::SwapChainPresenter>(panel_, size_);
  drawEngine_->SetUpEngine(presenter_);
}

void DxHelper::Dispose() {
  if (disposed_) return;
  AssertUiThread();
  // Set before anything is released, so a second call returns at once even if a release below
  // throws.
  disposed_ = true;
  // The previews hold a context cloned from the engine's, so they go before that context is
  // disposed.
  previews_.reset();
  if (presenter_) presenter_->DXDispose();
  if (const auto context = drawEngine_->DrawContext()) context->Dispose();
  drawEngine_->Dispose();
}

Platform::Graphics::Size DxHelper::Size() const {
  ThrowIfDisposed();
  return size_;
}

void DxHelper::Size(Platform::Graphics::Size value) {
  ThrowIfDisposed();
  // Only records the value. The presenter keeps its size until UpdateDxHelper, which replaces this
  // value with its own argument.
  size_ = value;
}

const std::shared_ptr<Inkora::DrawEngine>& DxHelper::Engine() const {
  ThrowIfDisposed();
  return drawEngine_;
}

const std::shared_ptr<Inkora::SwapChainPresenter>& DxHelper::Presenter() const {
  ThrowIfDisposed();
  return presenter_;
}

const std::shared_ptr<Inkora::SwapChainPanel>& DxHelper::Panel() const {
  ThrowIfDisposed();
  return panel_;
}

std::optional<std::string> DxHelper::GetFontName(const std::string& filePath) {
  DxHelper helper;
  std::optional<std::string> name;
  try {
    name = std::make_shared<Inkora::TextBrushInfo>()->FindFontName(helper.drawEngine_->DrawContext(), filePath);
  } catch (...) {
    // The helper is disposed on both ways out, since leaving the scope would not do it. The caller
    // still gets the original error.
    helper.Dispose();
    throw;
  }
  helper.Dispose();
  return name;
}

Platform::Threading::Task<DxHelper::File> DxHelper::ConvertSvgToPng(File svgFile) {
  auto helper = std::make_shared<DxHelper>();
  File png;
  try {
    png = co_await DrawingExtension::ConvertSvgToPng(std::move(svgFile), helper->drawEngine_);
  } catch (...) {
    // The error stops here and png stays null, so the disposal below runs after success and
    // failure alike.
    LumivaPro::Managers::LogManager::LogError(std::current_exception());
  }
  // The conversion resumes on the user-interface thread, where the renderer was made and must go.
  helper->Dispose();
  co_return png;
}

Platform::Threading::Task<DxHelper::Image> DxHelper::CreateUImage(File file) {
  ThrowIfDisposed();
  // Not a coroutine itself, so a disposed helper throws at the call and not when the task is
  // awaited.
  return Inkor::UImage::CreateUImage(std::move(file), drawEngine_->DrawContext());
}

DxHelper::Bitmap DxHelper::CreateImage(const std::shared_ptr<Inkora::Brush>& brush, const Image& image) {
  ThrowIfDisposed();
  AssertUiThread();
  if (!brush) throw Platform::Runtime::ArgumentNullException("brush");
  if (!image) throw Platform::Runtime::ArgumentNullException("image");
  using Platform::Graphics::Matrix3x2;
  const auto context = drawEngine_->DrawContext();
  const auto& inner = image->InnerUImage();
  const auto picture = inner->GetBitmap();
  const Platform::Graphics::SizeU size = picture->PixelSize();
  // A picture of 4000 × 3000 pixels gives an icon of 120 × 90.
  const auto [width, height] = DrawingExtension::IconSides(size.width, size.height);
  if (!previews_) previews_ = std::make_unique<Previews>();
  Previews& kept = *previews_;
  // Decides whether the kept canvas can be drawn on again. The DPI counts as well as the sides,
  // because the offsets further down are worked out from it. False on the first preview, when
  // there is no canvas.
  const bool sameSize = kept.canvas && kept.canvas->PixelSize() == Platform::Graphics::SizeU{width, height} &&
                        kept.canvas->DpiX() == picture->DpiX() && kept.canvas->DpiY() == picture->DpiY();
  if (kept.picture.lock() != picture || kept.version != picture->ContentVersion() || !sameSize) {
    kept.scaled.resize(std::size_t{width} * height * 4);
    inner->SaveImage(context, kept.scaled, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
    kept.picture = picture;
    kept.version = picture->ContentVersion();
  }
  if (!sameSize) {
    // The canvas takes the picture's format and DPI. The working context is cloned for this very
    // canvas, so the two are always replaced together.
    kept.canvas = Platform::Graphics::Bitmap::Create(
        {width, height}, {picture->Format(), picture->DpiX(), picture->DpiY(), Platform::Graphics::BitmapOptions::Target});
    kept.working = Inkora::DrawingContext::CloneContext(*context, kept.canvas);
  }
  // Each preview starts from the plain scaled picture, which wipes what the previous brush drew.
  // The copy goes row by row because the canvas has its own stride, while the kept rows have no
  // padding.
  for (std::uint32_t y = 0; y < height; ++y) {
    std::memcpy(kept.canvas->Bits() + std::size_t{kept.canvas->Stride()} * y, kept.scaled.data() + std::size_t{width} * 4 * y,
                std::size_t{width} * 4);
  }
  kept.canvas->MarkDirty();

  // Pixel i of the icon shows the picture at pixel i × (side - 1) / icon side (CreateIcon's
  // sampling), centres to centres; the device works in DIPs at the picture's DPI.
  const auto axis = [](std::uint32_t side, std::uint32_t icon, float dpi, float& scale, float& offset) {
    // With a side of 241 and an icon of 120 the scale is 120 / 240 = 0.5. A side of 1 would divide
    // by zero, so its single pixel is stretched over the whole icon.
    scale = side > 1 ? static_cast<float>(icon) / static_cast<float>(side - 1) : static_cast<float>(icon);
    // Moves pixel centres onto pixel centres. At scale 0.5 and 96 DPI the offset is 0.25: the
    // centre of picture pixel 10, at 10.5, lands on 5.25 + 0.25 = 5.5, the centre of icon pixel 5.
    // At 192 DPI the same shift is 0.125 DIPs. A DPI of 0 or less counts as 96.
    offset = (0.5f - 0.5f * scale) * 96 / (dpi > 0 ? dpi : 96);
  };
  float scaleX = 1, scaleY = 1, offsetX = 0, offsetY = 0;
  axis(size.width, width, picture->DpiX(), scaleX, offsetX);
  axis(size.height, height, picture->DpiY(), scaleY, offsetY);
  auto& device = kept.working->Device();
  // Target, blend and transform are set for every preview, because the working context is shared
  // with the brushes drawn before.
  device.Target(kept.canvas);
  device.PrimitiveBlend(Platform::Graphics::PrimitiveBlend::SourceOver);
  // Lets the brush draw in the full picture's coordinates while its output lands on the small
  // canvas.
  device.Transform(Matrix3x2::Scale(scaleX, scaleY) * Matrix3x2::Translation(offsetX, offsetY));
  bool drawn = true;
  try {
    brush->Draw(kept.working, [] {});
  } catch (...) {
    drawn = false;
  }
  // A brush that throws midway can leave the device drawing. It is closed here so that the next
  // preview can use the same context, and a failure to close counts as a failed brush.
  if (device.IsDrawing()) {
    try {
      device.EndDraw();
    } catch (...) {
      drawn = false;
    }
  }
  device.Transform(Matrix3x2::Identity());
  auto icon = std::make_shared<Platform::Imaging::WriteableBitmap>(width, height);
  auto& pixels = icon->PixelBuffer();
  for (std::uint32_t y = 0; y < height; ++y) {
    // After a failure the canvas may hold half a drawing, so the icon is taken from the scaled
    // rows, which the brush never touches.
    const std::uint8_t* from = drawn ? kept.canvas->Bits() + std::size_t{kept.canvas->Stride()} * y
                                     : kept.scaled.data() + std::size_t{width} * 4 * y;
    std::memcpy(pixels.Row(y), from, std::size_t{width} * 4);
  }
  icon->Invalidate();
  return icon;
}

std::vector<DxHelper::Bitmap> DxHelper::CreateImages(const std::vector<std::shared_ptr<Inkora::Brush>>& brushes,
                                                     const Image& image) {
  ThrowIfDisposed();
  std::vector<Bitmap> icons;
  icons.reserve(brushes.size());
  // The brushes share one canvas in turn. A null brush throws, and the icons made before it are
  // lost with the list.
  for (const auto& brush : brushes) icons.push_back(CreateImage(brush, image));
  return icons;
}

DxHelper::Bitmap DxHelper::CreateIcon(const std::shared_ptr<Inkora::XUImage>& image, bool dispose) {
  ThrowIfDisposed();
  return CreateIcon(Inkor::UImage::CreateUImage(image), dispose);
}

DxHelper::Bitmap DxHelper::CreateIcon(const Image& image, bool dispose) {
  ThrowIfDisposed();
  AssertUiThread();
  auto icon = DrawingExtension::CreateIcon(image, drawEngine_->DrawContext());
  // A picture that cannot be turned into an icon gives a 1 × 1 bitmap instead of an exception, so
  // the helper is still disposed in that case.
  if (dispose) Dispose();
  return icon;
}

void DxHelper::Draw() {
  ThrowIfDisposed();
  AssertUiThread();
  if (drawEngine_) drawEngine_->Draw();
}

}  // namespace Lumiva::Services::Drawing
