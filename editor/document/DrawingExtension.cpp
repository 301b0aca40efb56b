#include "editor/document/DrawingExtension.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "editor/document/UImage.h"
#include "editor/document/UiThread.h"
#include "engine/brushes/ConvertSvgBrush.h"
#include "engine/core/BitmapInfo.h"
#include "engine/core/DrawEngine.h"
#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"
#include "foundation/LumivaConst.h"
#include "foundation/io/VFile.h"
#include "platform/imaging/WriteableBitmap.h"
#include "platform/runtime/Exceptions.h"

namespace LumivaPro::Editor {

namespace {

// Multiplying first, in double precision, keeps the longer side at exactly 120: 120 ÷ m first
// loses it for many sizes (7000 wide gives 119).
std::uint32_t IconSide(double side, double longest) {
  const auto scaled = static_cast<std::uint32_t>(std::floor(side * DrawingExtension::IconSize / longest));
  return std::max<std::uint32_t>(scaled, 1);
}

// The tenfold size the brush asks for, brought within the working image limits: a file of a few
// bytes may declare a picture of gigabytes. The document is drawn at the size it gets.
void FitOutput(Inkora::ConvertSvgBrushInfo& info, const Inkora::ConvertSvgBrush& brush) {
  const float width = info.img_Width(), height = info.img_Height();
  if (!(width > 0) || !(height > 0)) return;
  const auto fitted = Lumiva::LumivaConst::FitWithinWorkingLimits(width, height);
  if (fitted.Width == width && fitted.Height == height) return;
  info.img_Width(static_cast<float>(fitted.Width));
  info.img_Height(static_cast<float>(fitted.Height));
  const auto& root = brush.Document()->Root();
  root->SetFloat("width", info.img_Width());
  root->SetFloat("height", info.img_Height());
}

}  // namespace

std::pair<std::uint32_t, std::uint32_t> DrawingExtension::IconSides(double width, double height) {
  const double longest = std::max(width, height);
  return {IconSide(width, longest), IconSide(height, longest)};
}

std::shared_ptr<Platform::Imaging::WriteableBitmap> DrawingExtension::CreateIcon(
    const std::shared_ptr<Inkor::UImage>& image, const std::shared_ptr<Inkora::DrawingContext>& context) {
  try {
    const auto& inner = image->InnerUImage();
    if (!inner->IsLoaded()) throw std::runtime_error("no picture");
    const auto [width, height] = IconSides(inner->PixelWidth(), inner->PixelHeight());
    auto icon = std::make_shared<Platform::Imaging::WriteableBitmap>(width, height);
    image->SaveToWriteableBitmap(icon, context);
    return icon;
  } catch (...) {
    return std::make_shared<Platform::Imaging::WriteableBitmap>(1, 1);
  }
}

Platform::Threading::Task<std::shared_ptr<Lumiva::IO::VFile>> DrawingExtension::ConvertSvgToPng(
    std::shared_ptr<Lumiva::IO::VFile> svgFile, std::shared_ptr<Inkora::DrawEngine> engine) {
  AssertUiThread();
  if (!svgFile) throw Platform::Runtime::ArgumentNullException("svgFile");
  if (!engine) throw Platform::Runtime::ArgumentNullException("engine");
  // Packaged stickers are read-only, and a missing file must not be created.
  const auto stream = co_await svgFile->OpenExistingForReadAsync();
  std::shared_ptr<Inkora::ConvertSvgBrush> brush;
  std::shared_ptr<Inkora::Layer> layer;
  std::shared_ptr<Inkor::UImage> image;
  bool added = false;
  std::shared_ptr<Lumiva::IO::VFile> png;
  std::exception_ptr failure;
  try {
    const auto context = engine->DrawContext();
    auto info = std::make_shared<Inkora::ConvertSvgBrushInfo>();
    info->stream(stream);
    brush = std::make_shared<Inkora::ConvertSvgBrush>(info);
    layer = std::make_shared<Inkora::Layer>();
    brush->SetUpBrush(context);
    FitOutput(*info, *brush);
    image = Inkor::UImage::CreateUImage(std::make_shared<Inkora::BitmapInfo>(info->img_Width(), info->img_Height()),
                                        context);
    layer->SetTexture(image->InnerUImage());
    layer->AddBrush(brush);
    layer->Alpha(0);
    engine->AddLayer(layer);
    added = true;
    engine->Draw();
    png = co_await image->SaveAsFileAsync(context, Inkor::ImageType::Png);
  } catch (...) {
    failure = std::current_exception();
  }
  // A layer left behind would stay in the editor's picture for good.
  if (added) {
    try {
      engine->RemoveLayer(layer);
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  stream->Close();
  if (layer) {
    if (const auto texture = layer->GetTexture()) texture->Unload();
  }
  if (brush) brush->Dispose();
  if (image) image->Dispose();
  if (failure) std::rethrow_exception(failure);
  co_return png;
}

}  // namespace LumivaPro::Editor
