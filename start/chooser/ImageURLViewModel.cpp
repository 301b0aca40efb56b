#include "start/chooser/ImageURLViewModel.h"

#include <array>
#include <string_view>
#include <utility>

#include "platform/globalization/Regex.h"
#include "platform/net/Uri.h"
#include "platform/runtime/Ascii.h"
#include "platform/runtime/TypeBuilder.h"

namespace Lumiva::ViewModels {

namespace {

constexpr std::string_view kImageAddressPattern =
    R"(https://([\w-]+\.)+[\w-]+(/[\w- ./]*)+\.(?:gif|jpg|jpeg|png|bmp|GIF|JPEG|JPG|PNG|BMP|GIF|Jpg|Jpeg|Png|Bmp))";

// A named content type that none of the picture readers opens makes the address useless even
// when its name looks like a picture (a "gif" address answers, but could never be opened).
bool IsReadablePictureType(const std::optional<std::string>& contentType) {
  if (!contentType) return true;
  std::string_view media(*contentType);
  media = media.substr(0, media.find(';'));
  while (!media.empty() && (media.back() == ' ' || media.back() == '\t')) media.remove_suffix(1);
  while (!media.empty() && (media.front() == ' ' || media.front() == '\t')) media.remove_prefix(1);
  const std::string lower = Platform::Runtime::Ascii::ToLower(std::string(media));
  static constexpr std::array<std::string_view, 7> kReadable = {
      "image/png", "image/jpeg", "image/jpg", "image/pjpeg", "image/bmp", "image/x-bmp", "image/x-ms-bmp"};
  for (auto readable : kReadable)
    if (lower == readable) return true;
  return false;
}

}  // namespace

ImageURLViewModel::ImageURLViewModel(std::shared_ptr<Services::ICommonServices> commonServices)
    : ChooserItemViewModel(std::move(commonServices)) {
  // Not the backend's pipeline: the address is the user's, and no identifying header goes there.
  head_ = [client = std::make_shared<Platform::Net::HttpClient>()](const Platform::Net::Uri& uri,
                                                                   Platform::Threading::CancellationToken token) {
    return client->HeadAsync(uri, token);
  };
}

ImageURLViewModel::~ImageURLViewModel() { check_.Cancel(); }

bool ImageURLViewModel::MatchesImageAddress(std::string_view text) {
  static const Platform::Globalization::Regex pattern(kImageAddressPattern);
  return pattern.IsMatch(text);
}

Platform::Threading::Task<bool> ImageURLViewModel::IsCorrectUrl(std::string text) {
  // Whatever this call finds, an older check still on its way has nothing more to say.
  check_.Cancel();
  const std::uint64_t generation = ++checkGeneration_;
  if (!MatchesImageAddress(text)) co_return false;
  auto self = std::static_pointer_cast<ImageURLViewModel>(shared_from_this());
  Platform::Threading::CancellationTokenSource check;
  check.CancelAfter(std::chrono::duration_cast<std::chrono::milliseconds>(CheckTimeout));
  check_ = check;
  bool answered = false;
  try {
    const auto uri = Platform::Net::Uri::TryCreate(text);
    if (uri) {
      auto asking = self->head_(*uri, check.Token());
      auto response = co_await asking;
      answered = response->IsSuccessStatusCode() && IsReadablePictureType(response->Headers().TryGetValue("Content-Type"));
    }
  } catch (...) {
    answered = false;
  }
  if (self->checkGeneration_ != generation || check.IsCancellationRequested() || !answered) co_return false;
  const std::string address = text.substr(0, text.find('?'));
  if (address.empty()) co_return true;
  // Each keystroke of a query part repeats the same address: it is listed once at the top.
  if (self->images_->Empty() || (*self->images_)[0] != address) self->images_->Insert(0, address);
  co_return true;
}

void ImageURLViewModel::Reset() { images_->Clear(); }

}  // namespace Lumiva::ViewModels

PLATFORM_TYPE(Lumiva::ViewModels::ImageURLViewModel) {
  using M = Lumiva::ViewModels::ImageURLViewModel;
  type.Base<Lumiva::ViewModels::ChooserItemViewModel>();
  type.Property("Images", &M::ImagesList);
}
