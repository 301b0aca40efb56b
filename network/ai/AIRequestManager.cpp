/*
 * Runs the AI image operations on controllers that callers have prepared. Uploads and landmark
 * requests check the reply's status and ignore its body. The operations that yield an image share
 * one path, which sends, parses the reply, checks the result address and downloads the file.
 * MagicCache comes before AIGetPhoto in the magic-effect flow: it returns a kept result or readies
 * the controller, and AIGetPhoto then stores what it downloads under the effect's name.
 */
#include "network/ai/AIRequestManager.h"

#include <filesystem>

#include "foundation/imagecache/ImageDownloader.h"
#include "network/ai/AIData.h"
#include "network/requests/LumivaRequestUrlConstructor.h"
#include "network/replies/ReplyReading.h"
#include "network/replies/ResponseHandler.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/GlobalSlot.h"

namespace LumivaPro::Network {

namespace {
// The instance and with it its results: a test that puts the slots back starts with none.
Platform::Runtime::GlobalSlot<std::shared_ptr<AIRequestManager>> g_instance;
}  // namespace

std::shared_ptr<AIRequestManager> AIRequestManager::Instance() {
  // The first call makes the manager; later calls share it and so its magic cache.
  return g_instance.GetOrMake([] { return std::make_shared<AIRequestManager>(); });
}

void AIRequestManager::GetRequestProperties(AIRequestController& controller, const std::string& photoId) {
  // Puts a new map in place of the old one, so an effect name left by MagicCache does not go along
  // with this request.
  controller.RequestProperties(std::make_shared<RequestPropertyMap>(RequestPropertyMap{{"sid", photoId}}));
}

// Takes the controller by reference across an await, so the caller must hold it until the task
// ends; the callers here do so through their own shared_ptr parameter.
AIRequestManager::Task<void> AIRequestManager::AttachAsync(AIRequestController& controller, File image) {
  if (!image) throw Platform::Runtime::ArgumentNullException("image");
  // Read only, never created: a missing photo must not go out as an empty upload.
  auto stream = co_await image->OpenExistingForReadAsync();
  controller.PostImage({"image", std::move(stream)});
}

AIRequestManager::Task<void> AIRequestManager::SendUnreadAsync(Controller controller, CancellationToken token) {
  auto response = co_await controller->DoRequestAsync(token);
  // No reply means the controller's request type sent nothing, which is not treated as a failure.
  if (!response) co_return;
  // The body is never read, but a refusal must not pass for a photo the service has.
  if (auto failure = ReplyReading::StatusFailure(*response)) {
    ReplyReading::Log(failure);
    std::rethrow_exception(failure);
  }
}

AIRequestManager::Task<void> AIRequestManager::UploadPhoto(Controller controller, std::string photoId, File image,
                                                          CancellationToken token) {
  if (!controller) throw Platform::Runtime::ArgumentNullException("controller");
  // Has to precede the send: the signature without a sid and the image part's file name both read
  // this property.
  GetRequestProperties(*controller, photoId);
  co_await AttachAsync(*controller, std::move(image));
  co_await SendUnreadAsync(controller, token);
}

AIRequestManager::Task<std::optional<AIRequestManager::Result>> AIRequestManager::DownloadResultAsync(
    Controller controller, CancellationToken token) {
  auto response = co_await controller->DoRequestAsync(token);
  if (!response) co_return std::nullopt;
  auto stream = co_await ReplyReading::BodyAsync(response, token);
  ResponseHandler<AIData> handler(*response, stream);
  // Gives up this reference before the image download, so the reply is not held here while that
  // runs.
  response.reset();
  // A refusal by the service gives no result, while an accepted reply that lacks its data or
  // address throws below. Callers can thus tell a refusal from a malformed answer.
  if (handler.Error()) co_return std::nullopt;
  const auto& reply = handler.Result();
  if (!reply || !reply->data) {
    throw Platform::Runtime::InvalidOperationException("The AI service's reply holds no data.");
  }
  if (!reply->data->url || reply->data->url->empty()) {
    throw Platform::Runtime::InvalidOperationException("The AI service's reply holds no result address.");
  }
  auto address = Platform::Net::Uri::TryCreate(*reply->data->url);
  // Text that does not parse and text that parses as relative, such as "out/1.png", fail alike,
  // before any download.
  if (!address || !address->IsAbsoluteUri()) {
    throw Platform::Runtime::FormatException("The AI service's result address is not an absolute address.");
  }
  auto file = co_await Lumiva::ImageCache::ImageDownloader::PrefetchImageAsync(*address, token);
  // Checked before the null test, so a download cut short by cancellation is reported as cancelled
  // and not as a failed download.
  token.ThrowIfCancellationRequested();
  if (!file) throw Platform::Runtime::HttpRequestException("The AI service's result image could not be downloaded.");
  file->SystemId(address->ToString());
  // The result shares ownership of the parsed reply, which lets GetFaceCollage read its Metadata
  // after the handler is gone.
  co_return Result{std::move(file), reply};
}

AIRequestManager::Task<AIRequestManager::File> AIRequestManager::AIGetPhoto(Controller controller, File image,
                                                                            CancellationToken token,
                                                                            std::optional<std::string> effectName) {
  if (!controller) throw Platform::Runtime::ArgumentNullException("controller");
  // With a stream already attached, `image` is ignored and may be null. The photo id is not set
  // here: MagicCache or GetRequestProperties must have put it on the controller.
  if (!controller->PostImage().Stream) co_await AttachAsync(*controller, std::move(image));
  auto result = co_await DownloadResultAsync(controller, token);
  if (!result) co_return nullptr;
  // A second result under a name replaces the first rather than failing after a good download.
  if (effectName) magicImageCache_.second[*effectName] = result->file;
  co_return result->file;
}

AIRequestManager::Task<AIRequestManager::File> AIRequestManager::GetStyleTransferPhoto(Controller controller,
                                                                                       CancellationToken token) {
  if (!controller) throw Platform::Runtime::ArgumentNullException("controller");
  // Attaches nothing itself: without an image set by the caller, the body goes out with one empty
  // part. The result is not added to the magic cache.
  auto result = co_await DownloadResultAsync(controller, token);
  co_return result ? result->file : nullptr;
}

AIRequestManager::Task<void> AIRequestManager::GetFaceLandmarks(Controller controller, CancellationToken token) {
  if (!controller) throw Platform::Runtime::ArgumentNullException("controller");
  // This is no coroutine but passes on the inner task, so a null controller throws at the call
  // itself and not when the task is awaited.
  return SendUnreadAsync(std::move(controller), std::move(token));
}

AIRequestManager::Task<std::optional<AIRequestManager::FaceCollage>> AIRequestManager::GetFaceCollage(
    Controller controller, CancellationToken token) {
  if (!controller) throw Platform::Runtime::ArgumentNullException("controller");
  auto result = co_await DownloadResultAsync(controller, token);
  if (!result) co_return std::nullopt;
  co_return FaceCollage{result->file, result->reply->data->Metadata};
}

AIRequestManager::File AIRequestManager::MagicCache(AIRequestController& controller, const std::string& effectName,
                                                    const std::string& photoId) {
  // Say the cache holds "oil" for photo "42". Asking for "oil" on "42" returns the file and leaves
  // the controller alone; "ink" on "42" keeps the map and prepares the controller; any effect on
  // "43" empties the map first.
  if (magicImageCache_.first == photoId) {
    auto found = magicImageCache_.second.find(effectName);
    // The image cache may have trimmed the file since: then the effect is asked for again.
    std::error_code ignored;
    // The error_code form of exists does not throw; a path that cannot be examined counts as
    // missing, and the effect is requested again.
    if (found != magicImageCache_.second.end() && found->second &&
        std::filesystem::exists(found->second->FileFullPath(), ignored)) {
      return found->second;
    }
  } else {
    ResetMagicCache(photoId);
  }
  controller.RequestProperties(
      std::make_shared<RequestPropertyMap>(RequestPropertyMap{{"name", effectName}, {"sid", photoId}}));
  return nullptr;
}

void AIRequestManager::ResetMagicCache(const std::string& photoId) {
  // Sets the photo id together with an empty map, so results of one photo are not offered for
  // another.
  magicImageCache_ = {photoId, {}};
}

AIRequestManager::Controller AIRequestManager::CreateAIController(const std::string&, GetUrlDelegate urlDelegate,
                                                                  std::string tokenKey, std::string keyWord) {
  // The sid keeps its empty default, which selects the MD5 signature: tokenKey becomes the
  // header's name and keyWord the signing word.
  return std::make_shared<AIRequestController>(LumivaRequestUrlConstructor::GetAIBaseUrl, std::move(urlDelegate),
                                               std::move(tokenKey), std::move(keyWord));
}

}  // namespace LumivaPro::Network
