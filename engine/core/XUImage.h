#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "engine/core/Closable.h"
#include "engine/core/EngineTypes.h"
#include "platform/graphics/Bitmap.h"
#include "platform/runtime/Event.h"
#include "platform/storage/Stream.h"
#include "platform/graphics/Color.h"

namespace Inkora {

class BitmapInfo;
class DrawingContext;

// The engine's image: at most one premultiplied BGRA bitmap, made at the drawing context's DPI.
// An image without a bitmap can be loaded on demand: Load asks its request handler, which
// loads it and then calls the handler it was given.
class XUImage final : public Closable {
 public:
  using Context = std::shared_ptr<DrawingContext>;

  std::shared_ptr<XUImage> GetCopy(const Context& cotnext);
  // Fails with ArgumentOutOfRange for a pixel outside the bitmap.
  bool IsTransparentPixel(const Context& context, std::int32_t x, std::int32_t y);
  // True when no pixel has any alpha.
  bool IsBitmapEmpty(const Context& context);
  // PNG for type 0, JPEG for any other.
  void SaveImage(const std::shared_ptr<Platform::Storage::Stream>& randomAccessStream, const Context& context,
                 std::int32_t type);
  // The picture resampled bilinearly into width × height BGRA pixels, rows back to back.
  // Fails with ArgumentException when the buffer is shorter than that.
  void SaveImage(const Context& context, std::span<std::uint8_t> pixelBuffer, std::int32_t width,
                 std::int32_t height);
  // The rectangle (negative numbers taken as 0) as a PNG of width × height pixels.
  void SaveAfterResize(const std::shared_ptr<Platform::Storage::Stream>& randomAccessStream, const Context& context,
                       float sourceX, float sourceY, float width, float height);

  UImageLoadRequestHandler LoadRequestHandler() const;
  void LoadRequestHandler(UImageLoadRequestHandler value);
  // Raised after every SetSource and CreateBitmapFor, never by Unload.
  Platform::Runtime::Event<>& LoadComplatedEvent();

  // A missing stream fails with "Dx  Streem is null"; a failed decode keeps the old bitmap.
  void SetSource(const Context& context, const std::shared_ptr<Platform::Storage::Stream>& randomAccessStream);
  // height rows of width BGRA pixels, 4 × width bytes apart; a shorter buffer is refused.
  void SetSource(const Context& context, std::span<const std::uint8_t> pixelBuffer, std::int32_t width,
                 std::int32_t height);
  // A transparent bitmap of the info's size, fractions dropped.
  void SetSource(const Context& context, const std::shared_ptr<BitmapInfo>& info);
  void SetSource(const Context& context, const std::string& filePath);
  // Takes `bitmap` as its own, without a copy, when it is a premultiplied BGRA target at the
  // context's DPI (a picture decoded off this thread); any other bitmap is copied.
  void SetSource(const Context& context, std::shared_ptr<Platform::Graphics::Bitmap> bitmap);
  void Unload();
  void Clear(const Context& context, Platform::Graphics::Color color);
  bool IsLoaded() const;
  // 1024 when no bitmap is held.
  float PixelWidth() const;
  float PixelHeight() const;
  float DpiX() const;
  float DpiY() const;
  void Load(const Context& context);
  // Calls `uimageLoaded` at once when a bitmap is held; otherwise hands it to the request handler.
  void Load(const Context& context, UImageLoadedHandler uimageLoaded);

  // The bitmap; fails with "Bitmap was null" when none is held.
  std::shared_ptr<Platform::Graphics::Bitmap> GetBitmap() const;
  // Replaces the bitmap by a copy of `source` at the context's DPI and raises the event.
  void CreateBitmapFor(const Context& context, const Platform::Graphics::Bitmap& source);
  // Copies `source` into the held bitmap at the origin; no event.
  void CreateBitmapFromSize(const Platform::Graphics::Bitmap& source);
  // Calls `callback` with the image's bitmap once it is loaded. A load reported without a
  // bitmap calls `failed` when given and otherwise fails with "Bitmap was null".
  static void LoadWithCallback(const std::shared_ptr<XUImage>& image, const Context& context,
                               std::function<void(std::shared_ptr<Platform::Graphics::Bitmap>)> callback,
                               std::function<void()> failed = {});

  // Bumped by every change of the held bitmap's pixels or identity.
  std::uint64_t Version() const;

 protected:
  void Teardown() override;

 private:
  void Replace(const Context& context, Platform::Graphics::SizeU size, std::span<const std::uint8_t> data,
               std::uint32_t pitch);
  std::shared_ptr<Platform::Graphics::Bitmap> Held(const char* operation = nullptr) const;

  std::shared_ptr<Platform::Graphics::Bitmap> bitmap_;
  UImageLoadRequestHandler requestHandler_;
  Platform::Runtime::Event<> loaded_;
};

}  // namespace Inkora
