/*
 * Loads a picture from an address or from encoded bytes and publishes its pixels and size. Setting
 * UriSource or calling SetSourceAsync raises generation_ and starts Load, which finds the file or
 * fetches remote bytes through the registered loader, then has them decoded on the thread pool.
 * Load publishes its result and raises ImageOpened or ImageFailed only when its generation is
 * still the current one. A converter registered at startup lets plain address text serve as an
 * ImageSource.
 */
#include "platform/ui/media/BitmapImage.h"

#include <filesystem>

#include "platform/imaging/BitmapDecoder.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/net/Uri.h"
#include "platform/runtime/Ascii.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/GlobalSlot.h"
#include "platform/storage/PathResolver.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/markup/XamlValueConverters.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

namespace {
Runtime::GlobalSlot<BitmapImage::ImageLoader> g_loader;

// An address where a picture is expected (markup's Source="...", or a bound address text) reads as
// a bitmap image of that address.
const bool g_imageSourceText = [] {
  XamlValueConverters::Register(typeid(std::shared_ptr<ImageSource>), [](std::string_view text, const auto&) {
    auto image = std::make_shared<BitmapImage>();
    // Setting the address starts the load, so the converter returns an image whose picture may
    // arrive later. Load calls shared_from_this, which needs the image to be owned by a
    // shared_ptr, as it is here.
    image->UriSource(std::string(Runtime::Ascii::Trim(text)));
    return Runtime::Value(std::static_pointer_cast<ImageSource>(image));
  });
  return true;
}();

// A local address's file; empty for a remote one, which `remote` receives.
std::filesystem::path Resolve(const std::string& address, std::string& remote) {
  if (Runtime::Ascii::StartsWithIgnoreCase(address, "http://") || Runtime::Ascii::StartsWithIgnoreCase(address, "https://")) {
    remote = address;
    return {};
  }
  if (Runtime::Ascii::StartsWithIgnoreCase(address, "file://")) {
    std::filesystem::path path(Net::Uri::UnescapeDataString(address.substr(7)));
    if (!path.is_absolute()) throw Runtime::ArgumentException("Not an absolute file address: " + address);
    return path;
  }
  return Storage::PathResolver::Resolve(address);
}

// Reading and decoding run on the thread pool, away from the user-interface thread.
Threading::Task<std::shared_ptr<Imaging::PixelBuffer>> DecodeOffThread(std::vector<std::uint8_t> bytes,
                                                                       std::filesystem::path file) {
  return Threading::TaskFactory::Run([bytes = std::move(bytes), file = std::move(file)] {
    // An empty path means the picture is in bytes.
    auto decoder = file.empty() ? Imaging::BitmapDecoder::Create(bytes) : Imaging::BitmapDecoder::CreateFromFile(file);
    return std::make_shared<Imaging::PixelBuffer>(decoder.GetPixels());
  });
}
}  // namespace

PLATFORM_UI_PROPERTY(BitmapImage, std::string, UriSource, PropertyMetadata(std::string()))

BitmapImage::ImageLoader BitmapImage::RegisterImageLoader(ImageLoader loader) {
  return g_loader.Exchange(std::move(loader));
}

BitmapImage::~BitmapImage() = default;

void BitmapImage::OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) {
  ImageSource::OnPropertyChanged(args);
  if (&args.Property() != &UriSourceProperty()) return;
  auto address = UriSource();
  if (address.empty()) {
    // Clearing counts as a new source too; otherwise a load still running would bring its picture
    // back.
    ++generation_;
    pixels_.reset();
    width_ = height_ = 0;
    load_ = Threading::TaskFactory::CompletedTask();
    InvalidateDrawing();
    return;
  }
  // The previous picture stays in place until this load ends.
  load_ = Load(address, {}, ++generation_);
}

// The empty address makes Load use the bytes. A fetch or decode error does not come out of the
// returned task; it is reported through ImageFailed.
Threading::Task<void> BitmapImage::SetSourceAsync(std::vector<std::uint8_t> bytes) {
  load_ = Load({}, std::move(bytes), ++generation_);
  return load_;
}

// Takes its arguments by value, because the coroutine goes on after the caller's own are gone, and
// self keeps the image alive meanwhile. If address A starts as generation 1 and B as 2, A
// finishing last finds 1 unequal to 2 and leaves without touching the picture or raising an event.
Threading::Task<void> BitmapImage::Load(std::string address, std::vector<std::uint8_t> bytes,
                                        std::uint64_t generation) {
  auto self = std::static_pointer_cast<BitmapImage>(shared_from_this());
  std::shared_ptr<Imaging::PixelBuffer> pixels;
  std::string failure;
  try {
    std::string remote;
    std::filesystem::path file;
    if (!address.empty()) file = Resolve(address, remote);
    if (!remote.empty()) {
      auto loader = g_loader.Get();
      if (!loader) throw Runtime::InvalidOperationException("No image loader for " + remote);
      bytes = co_await loader(remote);
    }
    pixels = co_await DecodeOffThread(std::move(bytes), std::move(file));
  } catch (const std::exception& error) {
    // Kept as text and raised later, so that a failed load which has been replaced stays silent.
    failure = error.what();
  }
  // A newer source replaced this one while it loaded.
  if (generation != generation_) co_return;
  // After a failure pixels is null, so the old picture goes and the size becomes 0. The fields are
  // set before the events, whose handlers then see the new state.
  pixels_ = pixels;
  width_ = pixels ? pixels->Width() : 0;
  height_ = pixels ? pixels->Height() : 0;
  InvalidateDrawing();
  if (pixels) ImageOpened(self, Runtime::EventArgs{});
  else ImageFailed(self, failure);
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::BitmapImage) {
  using namespace Platform::UI;
  type.Base<ImageSource>();
  RegisterProperty(type, BitmapImage::UriSourceProperty(), &BitmapImage::UriSource, &BitmapImage::UriSource);
}
