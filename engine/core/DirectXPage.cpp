#include "engine/core/DirectXPage.h"

namespace Inkora {

DirectXPage::DirectXPage(const PanelInfo& panel) : resources_(std::make_shared<DeviceResources>()) {
  resources_->SetSwapChainPanel(panel);
  main_ = std::make_unique<InkoraMain>(resources_);
  main_->StartRenderLoop();
}

DirectXPage::~DirectXPage() { Dispose(); }

void DirectXPage::SaveInternalState(PropertySet&) {
  ThrowIfDisposed();
  std::lock_guard lock(main_->CriticalSection());
  resources_->Trim();
  main_->StopRenderLoop();
}

void DirectXPage::LoadInternalState(const PropertySet&) {
  ThrowIfDisposed();
  main_->StartRenderLoop();
}

void DirectXPage::OnVisibilityChanged(bool visible) {
  ThrowIfDisposed();
  windowVisible_ = visible;
  if (visible) {
    main_->StartRenderLoop();
  } else {
    main_->StopRenderLoop();
  }
}

void DirectXPage::OnDpiChanged(float dpi) {
  ThrowIfDisposed();
  std::lock_guard lock(main_->CriticalSection());
  resources_->SetDpi(dpi);
}

void DirectXPage::OnOrientationChanged(DisplayOrientations orientation) {
  ThrowIfDisposed();
  std::lock_guard lock(main_->CriticalSection());
  resources_->SetCurrentOrientation(orientation);
}

void DirectXPage::OnDisplayContentsInvalidated() {
  ThrowIfDisposed();
  std::lock_guard lock(main_->CriticalSection());
  resources_->ValidateDevice();
}

void DirectXPage::OnCompositionScaleChanged(float x, float y) {
  ThrowIfDisposed();
  std::lock_guard lock(main_->CriticalSection());
  resources_->SetCompositionScale(x, y);
}

void DirectXPage::OnSizeChanged(Platform::Graphics::SizeF size) {
  ThrowIfDisposed();
  std::lock_guard lock(main_->CriticalSection());
  resources_->SetLogicalSize(size);
}

std::shared_ptr<DeviceResources> DirectXPage::Resources() const {
  ThrowIfDisposed();
  return resources_;
}

bool DirectXPage::IsWindowVisible() const {
  ThrowIfDisposed();
  return windowVisible_;
}

void DirectXPage::Teardown() {
  main_.reset();
  resources_.reset();
}

}  // namespace Inkora
