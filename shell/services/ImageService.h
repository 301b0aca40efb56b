#pragma once

#include <cstdint>
#include <memory>

#include "platform/threading/Task.h"
#include "platform/ui/core/Size.h"

namespace Lumiva::IO {
class VFile;
}

namespace Lumiva::Services {

// Brings picture files to a working size before the editor or a server-side tool uses them. Each
// operation has its own failure result (below). In-place rewrites replace the file
// whole, so a failure leaves the picture as it was.
class ImageService {
 public:
  template <class T = void>
  using Task = Platform::Threading::Task<T>;
  using File = std::shared_ptr<IO::VFile>;

  // A new temporary PNG of the picture at the general pixel budget's size divided by `scale`;
  // null (and the failure logged) when it cannot be made.
  static Task<File> GetResizedFileAsync(File file, std::int32_t scale = 2);
  // Re-encodes the picture in place (PNG or JPEG), scaled to about 1,048,576 pixels when it has
  // more. Always gives `file` back; a failure is logged.
  static Task<File> ResizeImageIfLarge(File file, bool asPng = true);
  // A new temporary file holding the picture at `size`, always PNG whatever `asPng` says. Fails
  // with the error (not logged) when `file` is no picture or the copy cannot be written; no
  // temporary file is left then.
  static Task<File> ResizeImage(File file, Platform::UI::Size size, bool asPng = true);
  // Shrinks a picture above 8,294,400 pixels in place to that many as PNG. True when done or not
  // needed, false on failure (not logged).
  static Task<bool> ResizeBigImageTo4k(File file);
};

}  // namespace Lumiva::Services
