#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/imaging/WriteableBitmap.h"
#include "platform/net/Uri.h"
#include "platform/threading/CancellationToken.h"
#include "platform/threading/Task.h"
#include "platform/ui/media/Image.h"
#include "platform/ui/media/ImageSource.h"

namespace Lumiva {

// Puts remote pictures into image elements: the placeholder at once, then the bitmap the image
// loader finds (memory, disk, download), fading in over 300 ms only when it was downloaded. Loads
// are queued per element, and a new load of an element cancels its waiting and running ones, so a
// recycled element ends with the picture it was asked for last. User-interface thread only.
//
// A queue key is the element's own number, given on first use and never given again, so a new
// element never inherits a freed one's loads.
class ImageSourceExt final {
 public:
  using ImagePtr = std::shared_ptr<Platform::UI::Image>;
  using Placeholder = std::shared_ptr<Platform::UI::ImageSource>;
  using Bitmap = std::shared_ptr<Platform::Imaging::WriteableBitmap>;
  using Token = Platform::Threading::CancellationToken;
  using Task = Platform::Threading::Task<void>;

  ImageSourceExt() = delete;

  // Ends when the source is set and the fade has finished. A null image gives a failed task with
  // the null-reference error "image is null" and queues nothing.
  static Task SetSourceAsync(const ImagePtr& image, const std::string& address, Placeholder placeholder, Token token,
                             bool animated);
  static Task SetSourceAsync(const ImagePtr& image, const std::string& address, Placeholder placeholder, bool animated);
  static void SetSource(const ImagePtr& image, const std::string& address, Placeholder placeholder, bool animated);
  static void SetSource(const ImagePtr& image, const Platform::Net::Uri& address, Placeholder placeholder, bool animated);
  static Task SetSourceAsync(const ImagePtr& image, const std::string& address);
  static void SetSource(const ImagePtr& image, const std::string& address);
  static Task SetSourceAsync(const ImagePtr& image, const Platform::Net::Uri& address);
  static void SetSource(const ImagePtr& image, const Platform::Net::Uri& address);

  // Sets a ready bitmap (null clears the source), then the opacity goes from 0 to 1.
  static Task SetSourceAsync(const ImagePtr& image, Bitmap bitmap, Token token, bool animated);
  static Task SetSourceAsync(const ImagePtr& image, Bitmap bitmap, bool animated);
  static void SetSource(const ImagePtr& image, Bitmap bitmap, bool animated);

  // The element's key in the load queue.
  static std::int64_t ImageKey(const ImagePtr& image);

 private:
  static Task FadeOutAsync(ImagePtr element, Token token, bool animated);
  static Task LoadAsync(ImagePtr image, std::string address, bool animated, Token token);
};

}  // namespace Lumiva
