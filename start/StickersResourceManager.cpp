/*
 * Posts one picture with a set of form fields to the sticker upload address and reduces the
 * outcome to true or false. AddToMyStickers hands the file to a static coroutine that uses no
 * member state, so uploads share nothing through the instance. The file check comes first, then
 * the fields, then the request and the reading of its reply; an exception from any of these is
 * logged and becomes false.
 */
#include "start/StickersResourceManager.h"

#include <exception>
#include <filesystem>

#include "network/accounts/IAccountState.h"
#include "network/replies/ReplyReading.h"
#include "network/replies/Response.h"
#include "network/replies/ResponseHandler.h"
#include "network/requests/LumivaRequestUrlConstructor.h"
#include "network/requests/RequestController.h"
#include "platform/runtime/Exceptions.h"
#include "shell/LogManager.h"

namespace Lumiva::AppManager {

using LumivaPro::Network::RequestController;
using LumivaPro::Network::RequestPropertyMap;
using Platform::Threading::Task;

std::shared_ptr<StickersResourceManager> StickersResourceManager::Instance() {
  static const auto instance = std::make_shared<StickersResourceManager>();
  return instance;
}

Task<bool> StickersResourceManager::AddToMyStickers(std::shared_ptr<IO::VFile> file) {
  return UploadAsync(std::move(file));
}

Task<bool> StickersResourceManager::UploadAsync(std::shared_ptr<IO::VFile> file) {
  if (!file || !LumivaPro::Network::IAccountState::RegisteredUser()) co_return false;
  try {
    // Uploads never create files: a picture that is gone fails here, before anything is sent.
    std::error_code error;
    // With the error code argument, a path that cannot be queried gives false instead of a
    // filesystem exception, so it takes the same route as a missing file: thrown here, logged
    // below, answered with false.
    if (!std::filesystem::is_regular_file(file->FileFullPath(), error)) {
      throw Platform::Runtime::FileNotFoundException("The sticker's picture is missing.");
    }
    // One reading serves the field and the upload name.
    const std::string timestamp = std::to_string(LumivaPro::Network::LumivaRequestUrlConstructor::TimeStamp());
    auto fields = std::make_shared<RequestPropertyMap>(RequestPropertyMap{{"has-watermar", "0"},
                                                                          {"is_mature", "0"},
                                                                          {"type", "sticker"},
                                                                          {"is_public", "0"},
                                                                          {"is_original", "1"},
                                                                          {"timestamp", timestamp}});
    // One trailing comma is dropped: "a,b," is sent as "a,b", and a lone "," leaves nothing, so
    // the field is omitted.
    std::string sources = file->OriginSources().value_or("");
    if (sources.ends_with(',')) sources.pop_back();
    if (!sources.empty()) fields->Add("sources", sources);
    auto controller = std::make_shared<RequestController>(
        LumivaPro::Network::LumivaRequestUrlConstructor::GetUploadStickerToLumivaUrl,
        LumivaPro::Network::RequestType::Post);
    controller->PostParam(fields);
    // With a timestamp of 1700 the upload is named 1700_uploadsticker.png, matching the timestamp
    // field.
    controller->FileProperty(RequestController::FileList{{file, timestamp + UploadNameSuffix}});
    auto response = co_await controller->DoRequestAsync();
    if (!response) co_return false;
    auto body = co_await LumivaPro::Network::ReplyReading::BodyAsync(response);
    LumivaPro::Network::ResponseHandler<LumivaPro::Network::Response> handler(*response, body);
    co_return !handler.Error();
  } catch (...) {
    LumivaPro::Managers::LogManager::LogError(std::current_exception());
  }
  // Reached only from the handler, since every path through the try block returns or throws.
  co_return false;
}

}  // namespace Lumiva::AppManager
