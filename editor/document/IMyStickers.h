#pragma once

#include <memory>

#include "foundation/io/VFile.h"
#include "platform/threading/Task.h"

namespace LumivaPro::Editor {

// The signed-in user's own stickers as the person cut-out reaches them. The stickers manager of
// the start screen registers itself; with none registered the cut-out skips the upload.
class IMyStickers {
 public:
  virtual ~IMyStickers() = default;

  // Uploads the picture as one of the user's stickers; whether the backend took it.
  virtual Platform::Threading::Task<bool> AddToMyStickers(std::shared_ptr<Lumiva::IO::VFile> file) = 0;

  // The registered stickers; null before one registered.
  static std::shared_ptr<IMyStickers> Current();
  static void Current(std::shared_ptr<IMyStickers> stickers);
};

}  // namespace LumivaPro::Editor
