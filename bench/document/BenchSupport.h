#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "editor/document/DXDrawingService.h"
#include "editor/document/TransformSpriteBase.h"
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

// A photo-like sprite whose texture, w × h pixels, is made in memory.
class PhotoSprite : public TransformSpriteBase {
 public:
  PhotoSprite(std::shared_ptr<Lumiva::Services::ICommonServices> common, std::shared_ptr<DXDrawingService> service,
              int seed, std::uint32_t w, std::uint32_t h);

  Task CreateLayerItemModelAsync(Resource) override { co_return; }
  Task ApplyInitialSettings(Resource) override { co_return; }
  Platform::Threading::Task<Image> GenerateTexture(Resource) override;
  Task AdjustAndAddDxLayer() override;
  // A copy of its picture: it has no file to read again.
  Platform::Threading::Task<std::shared_ptr<Inkora::XUImage>> GetDrawableImage() override;

 private:
  std::shared_ptr<DXDrawingService> service_;
  int seed_;
  std::uint32_t w_, h_;
};

// A photo-like JPEG of w × h written under the local folder at `relativePath`.
std::shared_ptr<Lumiva::IO::VFile> WritePhotoJpeg(const std::string& relativePath, std::uint32_t w, std::uint32_t h,
                                                  int seed);
// The 12-megapixel (4000 × 3000) JPEG that the set-up rows read, written once.
std::shared_ptr<Lumiva::IO::VFile> LargePhoto();

}  // namespace LumivaPro::Editor::Bench
