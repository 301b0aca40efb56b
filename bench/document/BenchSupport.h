#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/threading/Dispatcher.h"

namespace Lumiva::IO {
class VFile;
}

namespace LumivaPro::Editor::Bench {

// Points the application's folders at a fresh temporary place for the program's run (removed at
// exit) and makes this thread the user-interface thread; returns its dispatcher.
std::shared_ptr<Platform::Threading::Dispatcher> PrepareProcess();

// Work the engine and the codecs split over threads uses `threads` of them, the calling thread
// included; every benchmark sets it and names it.
void UseThreads(std::int64_t threads);

// Photo-like opaque BGRA pixels, w × h, rows back to back.
void FillPhoto(std::span<std::uint8_t> pixels, std::uint32_t w, std::uint32_t h, int seed);

// A photo-like JPEG of w × h written under the local folder at `relativePath`.
std::shared_ptr<Lumiva::IO::VFile> WritePhotoJpeg(const std::string& relativePath, std::uint32_t w, std::uint32_t h,
                                                  int seed);

}  // namespace LumivaPro::Editor::Bench
