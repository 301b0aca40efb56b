#pragma once

#include <cstdint>

namespace Lumiva::IO {

// Open and Truncate/Append: see VFile::OpenAsStorageFileAsync.
enum class FileMode : std::int32_t { OpenOrCreate = 1, CreateNew = 2, Create = 3, Open = 4, Truncate = 5, Append = 6 };

// Write gives the same read-write stream as ReadWrite; neither shortens the file.
enum class FileAccess : std::int32_t { Read = 1, Write = 2, ReadWrite = 3 };

}  // namespace Lumiva::IO
