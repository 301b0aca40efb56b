/*
 * Joins a panel's buffers to a render loop and passes the host's notifications on to them. Changes
 * of DPI, orientation, scale and size are made under the loop's critical section, since they may
 * replace the back buffer. The public calls other than Dispose check the closed flag first,
 * because Dispose leaves main_ and resources_ null.
 */
#include "engine/core/DirectXPage.h"

namespace Inkora {

namespace {
constexpr const char* kName = "DirectXPage";
}

DirectXPage::DirectXPage(const PanelInfo& panel) : resources_(std::make_shared<DeviceResources>()) {
  // Setting the panel creates the back buffer, so it comes before the loop that draws into it is
  // started.
  resources_->SetSwapChainPanel(panel);
  main_ = std::make_unique<InkoraMain>(resources_);
  main_->StartRenderLoop();
}

DirectXPage::~DirectXPage() { Dispose(); }

void DirectXPage::SaveInternalState(PropertySet&) {
  closed_.ThrowIfClosed(kName);
  std::lock_guard lock(main_->CriticalSection());
  resources_->Trim();
  main_->StopRenderLoop();
}

void DirectXPage::LoadInternalState(const PropertySet&) {
  closed_.ThrowIfClosed(kName);
  main_->StartRenderLoop();
}

void DirectXPage::OnVisibilityChanged(bool visible) {
  closed_.ThrowIfClosed(kName);
  windowVisible_ = visible;
  if (visible) {
    main_->StartRenderLoop();
  } else {
    main_->StopRenderLoop();
  }
}

void DirectXPage::OnDpiChanged(float dpi) {
  closed_.ThrowIfClosed(kName);
  std::lock_guard lock(main_->CriticalSection());
  resources_->SetDpi(dpi);
}

void DirectXPage::OnOrientationChanged(DisplayOrientations orientation) {
  closed_.ThrowIfClosed(kName);
  std::lock_guard lock(main_->CriticalSection());
  resources_->SetCurrentOrientation(orientation);
}

void DirectXPage::OnDisplayContentsInvalidated() {
  closed_.ThrowIfClosed(kName);
  std::lock_guard lock(main_->CriticalSection());
  resources_->ValidateDevice();
}

void DirectXPage::OnCompositionScaleChanged(float x, float y) {
  closed_.ThrowIfClosed(kName);
  std::lock_guard lock(main_->CriticalSection());
  resources_->SetCompositionScale(x, y);
}

void DirectXPage::OnSizeChanged(Platform::Graphics::SizeF size) {
  closed_.ThrowIfClosed(kName);
  std::lock_guard lock(main_->CriticalSection());
  resources_->SetLogicalSize(size);
}

std::shared_ptr<DeviceResources> DirectXPage::Resources() const {
  closed_.ThrowIfClosed(kName);
  return resources_;
}

bool DirectXPage::IsWindowVisible() const {
  closed_.ThrowIfClosed(kName);
  return windowVisible_;
}

void DirectXPage::Dispose() {
  // Close lets the first call through; the destructor's call after an explicit Dispose returns
  // here. main_ goes before resources_, on which it was built.
  if (!closed_.Close()) return;
  main_.reset();
  resources_.reset();
}

}  // namespace Inkora
