#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace Platform::Storage {

// Replaces a file's content so that the file, read at any moment or after a crash, holds the old
// content or the new, never a mix and never the old tail behind shorter new content: the bytes go
// to a new file in the same folder, are flushed to disk, and that file is renamed over the target.
// A symbolic link is followed (the file it names is replaced, the link stays). With no `mode`, an
// existing file keeps its permission bits and a new one gets 0666 less the umask; a `mode` is set
// exactly, before any byte is written (0600 for a file that holds a user's data). On failure the
// temporary file is removed and the target is untouched.
class AtomicFile {
 public:
  static void Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                    std::optional<mode_t> mode = std::nullopt);
  static void Write(const std::filesystem::path& path, std::string_view text,
                    std::optional<mode_t> mode = std::nullopt);
};

}  // namespace Platform::Storage
