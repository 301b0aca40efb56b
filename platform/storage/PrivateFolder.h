#pragma once

#include <filesystem>
#include <string_view>

namespace Platform::Storage {

// A folder only this user can enter, for files other processes of the same user meet at
// (sockets, hand-over records): `name` under $XDG_RUNTIME_DIR, else `name`-<uid> in the temporary
// folder. Made 0700 when missing; fails with an unauthorized-access error when it is a link, not a
// folder, or belongs to someone else.
std::filesystem::path PrivateRuntimeFolder(std::string_view name);

}  // namespace Platform::Storage
