#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Closable.h"
#include "engine/core/EngineTypes.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Effect.h"
#include "platform/imaging/ImageFormat.h"
#include "platform/storage/Stream.h"

namespace Inkora {

class ContextSourcePresenter;

// Owns the drawing devices every engine operation draws through, and binds itself to the
// presenter that decides where its output goes. Clones share the devices and have a device
// context of their own. DXDispose releases the devices and keeps the object; drawing through
// it afterwards fails until the draw engine gives it a new one.
class DrawingContext final : public Closable {
 public:
  // Registers the engine's own effect kinds (they live beside the engine's kernels); each runs
  // once per process, in the order added, before the next context is made.
  static void AddEffectRegistration(std::function<void()> registration);

  DrawingContext();
  ~DrawingContext() override;

  std::int32_t Tag() const;
  void Tag(std::int32_t value);
  // Keeps the presenter (the one held already is kept as it is) and lets it take this context.
  void Bind(std::shared_ptr<ContextSourcePresenter> presenter, Completed completed);
  // Fails with InvalidOperation before a presenter is bound.
  void Present();
  void DXDispose();
  static void method() {}

  // What the engine draws through; fails with InvalidOperation once the devices are released.
  Platform::Graphics::DeviceContext& Device() const;
  bool HasDevices() const { return devices_ != nullptr; }
  const std::shared_ptr<ContextSourcePresenter>& Presenter() const { return presenter_; }
  float Dpi() const;

  std::shared_ptr<Platform::Graphics::DeviceContext> CreateDeviceContext(
      std::shared_ptr<Platform::Graphics::Bitmap> target = {}) const;
  std::shared_ptr<Platform::Graphics::Bitmap> GetTargetBitmap() const;
  // A new context on the source's devices, drawing into `target`, with no presenter.
  static std::shared_ptr<DrawingContext> CloneContext(const DrawingContext& source,
                                                      std::shared_ptr<Platform::Graphics::Bitmap> target);
  // Sizes are truncated to whole pixels; bitmaps are at this context's DPI and may be targets.
  std::shared_ptr<Platform::Graphics::Bitmap> CreateBitmapOfSize(float width, float height) const;
  std::shared_ptr<Platform::Graphics::Bitmap> CreateBitmapCopy(const Platform::Graphics::Bitmap& source) const;
  // The colour wherever `source` is opaque (source-in over a bitmap of that colour).
  std::shared_ptr<Platform::Graphics::Effect> CreateColorSilhouette(
      std::shared_ptr<Platform::Graphics::Bitmap> source, const Platform::Graphics::ColorF& color) const;
  // The image drawn at the origin into a new 96-DPI bitmap of `pixelSize`.
  std::shared_ptr<Platform::Graphics::Bitmap> CopyImageToNewBitmap(const Platform::Graphics::Image& image,
                                                                  Platform::Graphics::SizeU pixelSize) const;
  void SaveBitmapToStream(Platform::Storage::Stream& stream, Platform::Imaging::ImageFormat format,
                          const Platform::Graphics::Bitmap& bitmap) const;

  // What the text brush will lay text out with; none until the text module provides one.
  const std::shared_ptr<Platform::Runtime::Object>& TextFactory() const { return devices_ ? devices_->text : none_; }
  void TextFactory(std::shared_ptr<Platform::Runtime::Object> value);

 protected:
  void Teardown() override;

 private:
  // What clones share.
  struct Devices {
    std::shared_ptr<Platform::Runtime::Object> text;
  };
  struct Clone {};
  DrawingContext(Clone, std::shared_ptr<Devices> devices);

  std::shared_ptr<Devices> devices_;
  std::shared_ptr<Platform::Graphics::DeviceContext> deviceContext_;
  std::shared_ptr<ContextSourcePresenter> presenter_;
  std::int32_t tag_ = 0;
  static inline const std::shared_ptr<Platform::Runtime::Object> none_{};
};

}  // namespace Inkora
