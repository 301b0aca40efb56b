/*
 * Sets up device contexts and makes the bitmaps, effects and encoded images the engine draws with.
 * The public constructor runs the effect registrations waiting in a process-wide list; a clone
 * skips that step and shares the source's Devices record, with a device context of its own. The
 * drawing helpers reach the device context through Device, which turns a disposed or released
 * context into an exception. Output leaves through the presenter given to Bind, so Bind has to
 * come before Present.
 */
#include "engine/core/DrawingContext.h"

#include <mutex>
#include <vector>

#include "engine/core/ContextSourcePresenter.h"
#include "engine/core/CustomEffects.h"
#include "platform/graphics/CompositeEffect.h"
#include "platform/imaging/BitmapEncoder.h"
#include "platform/runtime/Exceptions.h"

namespace Inkora {

using namespace Platform::Graphics;

namespace {

struct Registrations {
  std::mutex mutex;
  std::vector<std::function<void()>> pending;
};

// A function-local static is built on first use, so static initialisers in other source files can
// add registrations whatever order they run in.
Registrations& EffectRegistrations() {
  static Registrations registrations;
  return registrations;
}

// The mutex stays locked while the registrations run, so a registration must not call
// AddEffectRegistration or construct a DrawingContext publicly: either would lock it again on the
// same thread.
void RegisterPendingEffects() {
  auto& r = EffectRegistrations();
  std::lock_guard lock(r.mutex);
  for (auto& registration : r.pending) registration();
  r.pending.clear();
}

}  // namespace

void DrawingContext::AddEffectRegistration(std::function<void()> registration) {
  auto& r = EffectRegistrations();
  std::lock_guard lock(r.mutex);
  r.pending.push_back(std::move(registration));
}

DrawingContext::DrawingContext()
    : devices_(std::make_shared<Devices>()), deviceContext_(Platform::Graphics::DeviceContext::Create()) {
  CustomEffects::Register();
  RegisterPendingEffects();
  deviceContext_->TextAntialiasMode(TextAntialiasMode::Grayscale);
}

// Leaves DPI and text antialiasing at the new device context's defaults; CloneContext copies both
// from the source.
DrawingContext::DrawingContext(Clone, std::shared_ptr<Devices> devices)
    : devices_(std::move(devices)), deviceContext_(Platform::Graphics::DeviceContext::Create()) {}

DrawingContext::~DrawingContext() = default;

std::int32_t DrawingContext::Tag() const {
  ThrowIfDisposed();
  return tag_;
}

void DrawingContext::Tag(std::int32_t value) {
  ThrowIfDisposed();
  tag_ = value;
}

void DrawingContext::Bind(std::shared_ptr<ContextSourcePresenter> presenter, Completed completed) {
  ThrowIfDisposed();
  if (presenter != presenter_) presenter_ = std::move(presenter);
  if (!presenter_) throw Platform::Runtime::ArgumentNullException("presenter");
  // Wraps an empty delegate in a callable that does nothing, so a presenter can invoke its
  // completion without testing it.
  auto completion = [completed = std::move(completed)] {
    if (completed) completed();
  };
  presenter_->Bind(*this, std::move(completion));
}

void DrawingContext::Present() {
  ThrowIfDisposed();
  if (!presenter_) throw Platform::Runtime::InvalidOperationException("No presenter is bound");
  presenter_->Present(*this);
}

void DrawingContext::DXDispose() {
  ThrowIfDisposed();
  // Clears the target first, so that a device context still held elsewhere does not keep the
  // target bitmap alive. The presenter stays bound, and clones keep the Devices record through
  // their own reference.
  if (deviceContext_) deviceContext_->Target(nullptr);
  deviceContext_.reset();
  devices_.reset();
}

void DrawingContext::Teardown() {
  deviceContext_.reset();
  devices_.reset();
  presenter_.reset();
}

Platform::Graphics::DeviceContext& DrawingContext::Device() const {
  ThrowIfDisposed();
  if (!deviceContext_) throw Platform::Runtime::InvalidOperationException("The drawing devices were released");
  return *deviceContext_;
}

float DrawingContext::Dpi() const { return Device().DpiX(); }

std::shared_ptr<Platform::Graphics::DeviceContext> DrawingContext::CreateDeviceContext(
    std::shared_ptr<Bitmap> target) const {
  // Called only for its checks: it throws before deviceContext_ is dereferenced below. The new
  // context takes over the DPI but not the text antialiasing mode.
  Device();
  auto context = Platform::Graphics::DeviceContext::Create();
  context->SetDpi(deviceContext_->DpiX(), deviceContext_->DpiY());
  if (target) context->Target(std::move(target));
  return context;
}

std::shared_ptr<Bitmap> DrawingContext::GetTargetBitmap() const { return Device().Target(); }

std::shared_ptr<DrawingContext> DrawingContext::CloneContext(const DrawingContext& source,
                                                             std::shared_ptr<Bitmap> target) {
  const auto& device = source.Device();
  auto clone = std::shared_ptr<DrawingContext>(new DrawingContext(Clone{}, source.devices_));
  clone->deviceContext_->SetDpi(device.DpiX(), device.DpiY());
  clone->deviceContext_->TextAntialiasMode(device.TextAntialiasMode());
  if (target) clone->deviceContext_->Target(std::move(target));
  return clone;
}

std::shared_ptr<Bitmap> DrawingContext::CreateBitmapOfSize(float width, float height) const {
  const auto& device = Device();
  return Bitmap::Create(Bitmap::WholePixels({width, height}),
                        {PixelFormat::Bgra8Premultiplied, device.DpiX(), device.DpiY(), BitmapOptions::Target});
}

std::shared_ptr<Bitmap> DrawingContext::CreateBitmapCopy(const Bitmap& source) const {
  const SizeF size = source.Size();
  const SizeU pixels = Bitmap::WholePixels(size);
  // A source whose Size is 100 × 50 but which holds 200 × 100 pixels takes this branch, and its
  // copy is 100 × 50 pixels. Only equal sizes reach the plain copy below.
  if (pixels != source.PixelSize()) {
    auto copy = CreateBitmapOfSize(size.width, size.height);
    copy->CopyFromBitmapClipped({0, 0}, source);
    return copy;
  }
  // The copy writes every pixel: no zero-fill first.
  const auto& device = Device();
  auto copy = Bitmap::CreateForOverwrite(
      pixels, {PixelFormat::Bgra8Premultiplied, device.DpiX(), device.DpiY(), BitmapOptions::Target});
  copy->CopyFromBitmap({0, 0}, source);
  return copy;
}

std::shared_ptr<Effect> DrawingContext::CreateColorSilhouette(std::shared_ptr<Bitmap> source,
                                                              const ColorF& color) const {
  const SizeF size = source->Size();
  auto colour = CreateBitmapOfSize(size.width, size.height);
  auto painter = CreateDeviceContext(colour);
  painter->BeginDraw();
  painter->Clear(color);
  painter->EndDraw();
  auto composite = CompositeEffect::Create();
  composite->Mode(CompositeMode::SourceIn);
  // Input order matters: source-in keeps input 1 scaled by the alpha of input 0. With opaque red
  // as the colour, a source pixel of alpha 0.5 gives premultiplied (0.5, 0, 0, 0.5); swapped
  // inputs would give back the source picture instead.
  composite->SetInput(0, std::move(source));
  composite->SetInput(1, std::move(colour));
  return composite;
}

std::shared_ptr<Bitmap> DrawingContext::CopyImageToNewBitmap(const Image& image, SizeU pixelSize) const {
  auto& device = Device();
  auto bitmap = Bitmap::Create(pixelSize);
  // Borrows this context's own device context, so the caller's target is remembered here and put
  // back after EndDraw.
  auto saved = device.Target();
  device.Target(bitmap);
  device.BeginDraw();
  device.DrawImage(image);
  device.EndDraw();
  device.Target(std::move(saved));
  return bitmap;
}

void DrawingContext::SaveBitmapToStream(Platform::Storage::Stream& stream, Platform::Imaging::ImageFormat format,
                                        const Bitmap& bitmap) const {
  using namespace Platform::Imaging;
  const SizeU size = bitmap.PixelSize();
  BitmapFrame frame;
  frame.Pixels = ConstPixelView(bitmap.Bits(), size.width, size.height, bitmap.Stride());
  frame.DpiX = bitmap.DpiX();
  frame.DpiY = bitmap.DpiY();
  // Encodes the whole image in memory before the first write, so an encoder failure leaves the
  // stream untouched.
  const auto bytes = BitmapEncoder::Encode(format, frame);
  stream.Write(std::span<const std::uint8_t>(bytes));
  stream.Flush();
}

void DrawingContext::TextFactory(std::shared_ptr<Platform::Runtime::Object> value) {
  // Throws once the devices are released, which guarantees that devices_ is not null below. The
  // value lands in the shared record, so clones see it too.
  Device();
  devices_->text = std::move(value);
}

}  // namespace Inkora
