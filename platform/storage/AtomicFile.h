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
  // `Durable` waits until the new content and the rename are on disk, so the rule also holds after
  // a power cut. `Unflushed` skips both waits: readers and a crashed process still see the old
  // content or the new, but a power cut soon after may leave the file empty or gone. Only for files
  // that can be rebuilt or dropped, such as a cache's own bookkeeping, never for a user's data.
  enum class Durability { Durable, Unflushed };

  static void Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                    std::optional<mode_t> mode = std::nullopt, Durability durability = Durability::Durable);
  static void Write(const std::filesystem::path& path, std::string_view text,
                    std::optional<mode_t> mode = std::nullopt, Durability durability = Durability::Durable);
};

}  // namespace Platform::Storage
