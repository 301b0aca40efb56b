#pragma once

#include <memory>
#include <string>

#include "editor/document/IMyStickers.h"
#include "foundation/io/VFile.h"
#include "platform/runtime/Object.h"
#include "platform/threading/Task.h"

namespace Lumiva::AppManager {

// Adds pictures to the signed-in user's own stickers on the backend. It keeps no copy and no list.
class StickersResourceManager : public Platform::Runtime::Object, public LumivaPro::Editor::IMyStickers {
 public:
  static constexpr const char* UploadNameSuffix = "_uploadsticker.png";

  static std::shared_ptr<StickersResourceManager> Instance();

  // True exactly when the backend took the picture. Nobody signed in, no file or a file that is
  // not there: false with nothing sent. Every failure is logged and gives false.
  Platform::Threading::Task<bool> AddToMyStickers(std::shared_ptr<IO::VFile> file) override;

 private:
  static Platform::Threading::Task<bool> UploadAsync(std::shared_ptr<IO::VFile> file);
};

}  // namespace Lumiva::AppManager
