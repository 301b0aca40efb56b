/*
 * Holds the state of the share screen and uploads the picture. Share encodes the picture at the
 * output size into a temporary file, posts it with its visibility, type, title and keywords, and
 * reports whether the backend accepted it; isSharing_ admits one run at a time. The free-to-edit
 * state is derived from three flags, and setting it also adds or removes the tag in the title. The
 * registered user's page is opened through the system launcher.
 */
#include "start/share/ShareScreenViewModel.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <utility>

#include "foundation/LumivaConst.h"
#include "foundation/bitmap/BitmapBin.h"
#include "foundation/io/TempStream.h"
#include "network/accounts/IAccountState.h"
#include "network/records/PhotoUploadResponse.h"
#include "network/replies/ReplyReading.h"
#include "network/replies/ResponseHandler.h"
#include "network/requests/LumivaRequestUrlConstructor.h"
#include "network/requests/RequestController.h"
#include "network/requests/RequestPropertyMap.h"
#include "platform/runtime/CheckedTruncate.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/threading/UnhandledErrors.h"
#include "platform/ui/window/Launcher.h"

namespace Lumiva::ViewModels {

using LumivaPro::Network::LumivaRequestUrlConstructor;
using LumivaPro::Network::RequestController;
using LumivaPro::Network::RequestPropertyMap;
using Platform::Threading::Task;

namespace {

// One side of the upload: whole pixels, at least one.
float UploadSide(float side) { return static_cast<float>(std::max<std::int64_t>(1, Platform::Runtime::CheckedTruncate<std::int64_t>(side, 1))); }

// After an erase the search resumes at the same index, where the text behind the tag has moved, so
// two tags in a row both go.
std::string WithoutFreeToEditTags(std::string title) {
  const std::string tag = ShareScreenViewModel::FreeToEditTag;
  for (auto at = title.find(tag); at != std::string::npos; at = title.find(tag, at)) title.erase(at, tag.size());
  return title;
}

// Deletes the encoded copy on every way out of an upload.
struct SharedImageRemoval {
  std::shared_ptr<IO::VFile> file;
  ~SharedImageRemoval() {
    if (!file) return;
    // The error_code overload keeps a failed removal, such as of a file still in use, from
    // throwing out of the destructor.
    std::error_code error;
    std::filesystem::remove(file->FileFullPath(), error);
  }
};

}  // namespace

ShareScreenViewModel::ShareScreenViewModel() = default;
ShareScreenViewModel::~ShareScreenViewModel() = default;

std::shared_ptr<ShareScreenViewModel> ShareScreenViewModel::Self() {
  return std::static_pointer_cast<ShareScreenViewModel>(shared_from_this());
}

void ShareScreenViewModel::IsPublic(bool value) {
  SetProperty(isPublic_, value, "IsPublic");
  // The IsFTE getter reads isPublic_, so its value can change along with it.
  NotifyPropertyChanged("IsFTE");
  NotifyPropertyChanged("IsPublic");
}

void ShareScreenViewModel::IsSticker(bool value) {
  SetProperty(isSticker_, value, "IsSticker");
  NotifyPropertyChanged("IsFTE");
}

// A private picture is not free to edit whatever the other flags say; a public sticker is, even
// with isFte_ false, and a public photo follows isFte_.
bool ShareScreenViewModel::IsFTE() const {
  if (!isPublic_) return false;
  return isSticker_ || isFte_;
}

void ShareScreenViewModel::IsFTE(bool value) {
  SetProperty(isFte_, value, "IsFTE");
  // The title is changed only when it disagrees with the new value, so a title that already has
  // the tag gets no second one.
  const bool tagged = title_.find(FreeToEditTag) != std::string::npos;
  if (value && !tagged) Title(FreeToEditTag + title_);
  if (!value && tagged) Title(WithoutFreeToEditTags(title_));
}

// Empty when nobody is registered, the user has no name, or SiteUrl gives no address.
std::optional<Platform::Net::Uri> ShareScreenViewModel::UserUri() const {
  auto user = LumivaPro::Network::IAccountState::RegisteredUser();
  if (!user || !user->username()) return std::nullopt;
  const std::string address = LumivaConst::SiteUrl("", *user->username());
  if (address.empty()) return std::nullopt;
  return Platform::Net::Uri::TryCreate(address);
}

void ShareScreenViewModel::OpenUserWebPage() {
  auto uri = UserUri();
  if (!uri) return;
  // The address is a parameter, not a capture: the coroutine frame keeps parameters, while
  // captures would go with the temporary lambda at the end of this statement.
  [](std::string address) -> Platform::Threading::FireAndForget {
    auto launch = Platform::UI::Launcher::LaunchUriAsync(address);
    co_await launch;
  }(uri->ToString());
}

std::string ShareScreenViewModel::UploadName() const {
  // A TimeStamp of 1700 with Png gives "1700_uploadimage.png"; every other type gets "jpg".
  return std::to_string(LumivaRequestUrlConstructor::TimeStamp()) + "_uploadimage." +
         (imageType_ == Inkor::ImageType::Png ? "png" : "jpg");
}

Task<bool> ShareScreenViewModel::Share() {
  auto self = Self();
  // The checks come before isSharing_ is set, so a refused call leaves a running share's flag
  // alone.
  if (self->isSharing_) throw Platform::Runtime::InvalidOperationException("A share is already running.");
  if (!self->sourceImage_) throw Platform::Runtime::InvalidOperationException("There is no picture to share.");
  if (!self->imageQuality_) throw Platform::Runtime::InvalidOperationException("The output size is not set.");
  self->isSharing_ = true;
  // Clears the flag on return and on exceptions alike; declared after `self`, so the model still
  // exists when it runs.
  struct SharingEnd {
    ShareScreenViewModel* model;
    ~SharingEnd() { model->isSharing_ = false; }
  } sharingEnd{self.get()};

  const std::string uploadName = self->UploadName();
  const Lumiva::Bitmap::BitmapBin::Size size(UploadSide(self->imageQuality_->CurrentSize.Width),
                                                 UploadSide(self->imageQuality_->CurrentSize.Height));
  // Destroyed before sharingEnd, so the temporary file is dealt with before another share can
  // start.
  SharedImageRemoval removal{IO::TempStream::GenerateTempFile()};
  // imageType_ is read before the first suspension, as in UploadName, so the name's extension and
  // the encoding agree.
  auto encode = Lumiva::Bitmap::BitmapBin::CopyResizedImage(self->sourceImage_, removal.file, size,
                                                                self->imageType_ == Inkor::ImageType::Png);
  co_await encode;

  // Read after the encoding, so a title changed meanwhile is the one sent. No suspension separates
  // this from the choice of address below, so type and endpoint match.
  auto fields = std::make_shared<RequestPropertyMap>(RequestPropertyMap{{"is_public", self->isPublic_ ? "1" : "0"},
                                                                        {"type", self->isSticker_ ? "sticker" : "photo"},
                                                                        {"title", self->title_},
                                                                        {"keywords", self->hiddenTags_}});
  auto controller = std::make_shared<RequestController>(
      self->isSticker_ ? &LumivaRequestUrlConstructor::GetUploadStickerToLumivaUrl
                       : &LumivaRequestUrlConstructor::GetUploadImageToLumivaUrl,
      LumivaPro::Network::RequestType::Post);
  controller->PostParam(fields);
  controller->FileProperty(RequestController::FileList{{removal.file, uploadName}});
  auto send = controller->DoRequestAsync();
  auto response = co_await send;
  // No reply counts as a failed share, like an unreadable or unsuccessful one below.
  if (!response) co_return false;
  auto read = LumivaPro::Network::ReplyReading::BodyAsync(response);
  auto body = co_await read;
  LumivaPro::Network::ResponseHandler<LumivaPro::Network::PhotoUploadResponse> handler(*response, body);
  co_return !handler.Error() && handler.Result() && handler.Result()->IsSucsses();
}

}  // namespace Lumiva::ViewModels

PLATFORM_TYPE(Lumiva::ViewModels::ShareScreenViewModel) {
  using M = Lumiva::ViewModels::ShareScreenViewModel;
  type.Base<Lumiva::BindableBase>();
  type.Property("SourceImage", &M::SourceImage, &M::SourceImage);
  type.Property("Title", &M::Title, &M::Title);
  type.Property("IsPublic", static_cast<bool (M::*)() const>(&M::IsPublic), static_cast<void (M::*)(bool)>(&M::IsPublic));
  type.Property("IsSticker", static_cast<bool (M::*)() const>(&M::IsSticker),
                static_cast<void (M::*)(bool)>(&M::IsSticker));
  type.Property("IsFTE", static_cast<bool (M::*)() const>(&M::IsFTE), static_cast<void (M::*)(bool)>(&M::IsFTE));
}
