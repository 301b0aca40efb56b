#include "editor/document/DxHelper.h"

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
#include "platform/runtime/Exceptions.h"
#include "shell/LogManager.h"

namespace Lumiva::Services::Drawing {

using LumivaPro::Editor::AssertUiThread;
using LumivaPro::Editor::DrawingExtension;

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
  if (presenter_) presenter_->DXDispose();
  presenter_ = std::make_shared<Inkora::SwapChainPresenter>(panel_, size_);
  drawEngine_->SetUpEngine(presenter_);
}

void DxHelper::Dispose() {
  if (disposed_) return;
  AssertUiThread();
  disposed_ = true;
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
    LumivaPro::Managers::LogManager::LogError(std::current_exception());
  }
  // The conversion resumes on the user-interface thread, where the renderer was made and must go.
  helper->Dispose();
  co_return png;
}

Platform::Threading::Task<DxHelper::Image> DxHelper::CreateUImage(File file) {
  ThrowIfDisposed();
  return Inkor::UImage::CreateUImage(std::move(file), drawEngine_->DrawContext());
}

DxHelper::Bitmap DxHelper::CreateImage(const std::shared_ptr<Inkora::Brush>& brush, const Image& image) {
  ThrowIfDisposed();
  AssertUiThread();
  if (!brush) throw Platform::Runtime::ArgumentNullException("brush");
  if (!image) throw Platform::Runtime::ArgumentNullException("image");
  const auto context = drawEngine_->DrawContext();
  // A copy: drawing into the caller's picture and unloading it would leave the next preview
  // without its photo.
  auto layer = std::make_shared<Inkora::Layer>();
  layer->SetTexture(image->InnerUImage()->GetCopy(context));
  layer->AddBrush(brush);
  drawEngine_->AddLayer(layer);
  Bitmap icon;
  try {
    drawEngine_->Draw();
    icon = DrawingExtension::CreateIcon(Inkor::UImage::CreateUImage(layer->GetTexture()), context);
  } catch (...) {
    drawEngine_->RemoveLayer(layer);
    throw;
  }
  drawEngine_->RemoveLayer(layer);
  return icon;
}

std::vector<DxHelper::Bitmap> DxHelper::CreateImages(const std::vector<std::shared_ptr<Inkora::Brush>>& brushes,
                                                     const Image& image) {
  ThrowIfDisposed();
  std::vector<Bitmap> icons;
  icons.reserve(brushes.size());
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
  if (dispose) Dispose();
  return icon;
}

void DxHelper::Draw() {
  ThrowIfDisposed();
  AssertUiThread();
  if (drawEngine_) drawEngine_->Draw();
}

}  // namespace Lumiva::Services::Drawing
