#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "foundation/io/FileMode.h"
#include "platform/imaging/EncoderOptions.h"
#include "platform/threading/Task.h"
#include "platform/ui/core/Size.h"

namespace Lumiva::IO {
class VFile;
}

namespace Lumiva::Bitmap {

// Whole encoded pictures going into and out of files. Shared because a picture is tens of
// megabytes and passes through several steps.
using EncodedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

// Reads and writes encoded pictures whole. A write never leaves a mix of old and new bytes: the
// picture goes to a new file beside the target that then replaces it, so a shorter picture leaves
// no stale tail and a failure leaves the old file as it was.
class EncodedFile {
 public:
  // The whole content, through a stream opened with `access` (the share rules and the retry of
  // VFile apply). No stream is an IOException naming the file.
  static Platform::Threading::Task<EncodedBytes> ReadAsync(std::shared_ptr<IO::VFile> file,
                                                           IO::FileAccess access = IO::FileAccess::Read);
  // The picture's pixel size from its header. Fails as ReadAsync does, and with FormatException
  // or NotSupportedException when the content is not a picture that can be read.
  static Platform::Threading::Task<Platform::UI::Size> PixelSizeAsync(std::shared_ptr<IO::VFile> file);
  // Replaces the file's content; a missing file is created (its folder must exist). A file that a
  // stream of this process holds is waited for like an open is, then the write fails.
  static Platform::Threading::Task<> WriteAsync(std::shared_ptr<IO::VFile> file, EncodedBytes bytes);
  static Platform::Threading::Task<> WriteAsync(std::filesystem::path path, EncodedBytes bytes);

  // Files in the temporary folder are caches and working copies, written often and read soon:
  // they get the fastest PNG compression. Everything else gets the codec libraries' defaults.
  static Platform::Imaging::EncoderOptions OptionsFor(const IO::VFile& file);
  static Platform::Imaging::EncoderOptions FastOptions() { return {.PngCompressionLevel = 1}; }
};

}  // namespace Lumiva::Bitmap
