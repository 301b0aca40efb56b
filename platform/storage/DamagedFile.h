#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace Platform::Storage {

// Moves a file that no longer reads out of the way, keeping it for a person to look at: it becomes
// "<file>.corrupt.<n>", n one above any earlier copy, so no earlier copy is ever overwritten.
// Files that belong with it ("-wal" and "-shm" beside a database) are named by their suffixes and
// follow it to the new name with the same suffix; one that cannot follow is deleted, so it never
// attaches to a fresh file. Only the newest `keep` copies stay. Gives the new path, or nullopt when
// the file could not be moved (it stays where it was).
std::optional<std::filesystem::path> SetAsideDamagedFile(const std::filesystem::path& file,
                                                         std::span<const std::string_view> companions = {},
                                                         std::size_t keep = 5);

}  // namespace Platform::Storage
