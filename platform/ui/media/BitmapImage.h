#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/threading/Task.h"
#include "platform/ui/media/ImageSource.h"

namespace Platform::Imaging {
class PixelBuffer;
}

namespace Platform::UI {


// A picture read from an address or a stream. Reading and decoding run on the thread pool; the
// pixel sizes, the pixels and the events arrive on the user-interface thread. Addresses are
// package ("ms-appx:///"), data-folder ("ms-appdata:///local|temp/"), "file:///" and absolute
// paths; http and https go through the image loader the application registers, and fail without
// one. A missing, damaged or too large picture raises ImageFailed and shows nothing.
class BitmapImage : public ImageSource {
 public:
  // Fetches a remote picture's bytes.
  using ImageLoader = std::function<Threading::Task<std::vector<std::uint8_t>>(const std::string& uri)>;
  // Returns the loader it replaced.
  static ImageLoader RegisterImageLoader(ImageLoader loader);

  BitmapImage() = default;
  ~BitmapImage() override;

  std::string UriSource() const;
  void UriSource(std::string value);
  static const DependencyProperty& UriSourceProperty();

  // Decodes the encoded picture in `bytes` (read from a stream by the caller).
  Threading::Task<void> SetSourceAsync(std::vector<std::uint8_t> bytes);

  std::uint32_t PixelWidth() const noexcept { return width_; }
  std::uint32_t PixelHeight() const noexcept { return height_; }
  // The decoded pixels; null before they arrive or after a failure.
  std::shared_ptr<const Imaging::PixelBuffer> Pixels() const noexcept { return pixels_; }
  // The present load; completes after ImageOpened or ImageFailed was raised (never faults).
  Threading::Task<void> LoadTask() const { return load_; }

  Runtime::Event<const std::shared_ptr<Runtime::Object>&, const Runtime::EventArgs&> ImageOpened;
  Runtime::Event<const std::shared_ptr<Runtime::Object>&, const std::string&> ImageFailed;

 protected:
  void OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) override;

 private:
  Threading::Task<void> Load(std::string address, std::vector<std::uint8_t> bytes, std::uint64_t generation);

  std::shared_ptr<const Imaging::PixelBuffer> pixels_;
  std::uint32_t width_ = 0;
  std::uint32_t height_ = 0;
  std::uint64_t generation_ = 0;
  Threading::Task<void> load_ = Threading::TaskFactory::CompletedTask();
};

}  // namespace Platform::UI
