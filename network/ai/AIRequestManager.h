#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/io/VFile.h"
#include "network/ai/AIRequestController.h"

namespace LumivaPro::Network {

class AIData;

// The client of the AI image service: each operation sends one request through a controller the
// caller built for the feature, and where the feature answers with an image, downloads it into the
// image cache. It also keeps the magic-effect results of one photo, so that trying an effect again
// costs nothing. The magic cache belongs to the user-interface thread; awaits resume on the
// caller's context.
class AIRequestManager {
 public:
  using File = std::shared_ptr<Lumiva::IO::VFile>;
  using Controller = std::shared_ptr<AIRequestController>;
  using CancellationToken = Platform::Threading::CancellationToken;
  template <class T>
  using Task = Platform::Threading::Task<T>;
  using FaceCollage = std::pair<File, std::vector<std::int32_t>>;

  // The application uses Instance(); tests make their own.
  AIRequestManager() = default;
  static std::shared_ptr<AIRequestManager> Instance();

  // Sends `image` under `photoId`; the reply's body is not read, a status outside 2xx fails with
  // an HttpRequestException. A missing image fails before sending.
  Task<void> UploadPhoto(Controller controller, std::string photoId, File image, CancellationToken token);
  // RequestProperties becomes "sid" = photo id alone.
  static void GetRequestProperties(AIRequestController& controller, const std::string& photoId);
  // Attaches `image` unless a stream is attached already, sends, downloads the result; with an
  // effect name the result replaces that effect's entry in the magic cache. None when the service
  // refused.
  Task<File> AIGetPhoto(Controller controller, File image, CancellationToken token,
                        std::optional<std::string> effectName = std::nullopt);
  Task<File> GetStyleTransferPhoto(Controller controller, CancellationToken token);
  // The reply's body is not read; a status outside 2xx fails as in UploadPhoto.
  Task<void> GetFaceLandmarks(Controller controller, CancellationToken token);
  // The result file and the reply's Metadata; none when the service refused.
  Task<std::optional<FaceCollage>> GetFaceCollage(Controller controller, CancellationToken token);

  // The cached result of `effectName` for `photoId`, or none after preparing the controller for
  // the request ("name", then "sid"). Another photo id drops the results kept so far; a cached
  // file the image cache has since removed counts as none.
  File MagicCache(AIRequestController& controller, const std::string& effectName, const std::string& photoId);
  void ResetMagicCache(const std::string& photoId);

  // A controller on the AI service's base address signed with the photo id; `address` is unused.
  static Controller CreateAIController(const std::string& address, GetUrlDelegate urlDelegate, std::string tokenKey,
                                       std::string keyWord);

 private:
  struct Result {
    File file;
    std::shared_ptr<AIData> reply;
  };
  static Task<std::optional<Result>> DownloadResultAsync(Controller controller, CancellationToken token);
  static Task<void> SendUnreadAsync(Controller controller, CancellationToken token);
  static Task<void> AttachAsync(AIRequestController& controller, File image);

  std::pair<std::string, std::map<std::string, File>> magicImageCache_;
};

}  // namespace LumivaPro::Network
