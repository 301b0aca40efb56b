#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace Platform::Imaging {

// Replaces a file's content so that the file, read at any moment or after a crash, holds the old
// content or the new, never a mix and never the old tail behind shorter new content: the bytes go
// to a new file in the same folder, are flushed to disk, and that file is renamed over the target.
// A symbolic link is followed (the file it names is replaced, the link stays). An existing file
// keeps its permission bits; a new one gets 0666 less the umask. On failure the temporary file is
// removed and the target is untouched.
class AtomicFile {
 public:
  static void Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
};

}  // namespace Platform::Imaging
