#include "editor/document/UImage.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "editor/document/UiThread.h"
#include "engine/core/BitmapInfo.h"
#include "engine/core/DrawingContext.h"
#include "engine/core/XUImage.h"
#include "foundation/bitmap/BitmapBin.h"
#include "foundation/io/FileMode.h"
#include "foundation/io/TempStream.h"
#include "foundation/io/VFile.h"
#include "platform/imaging/BitmapDecoder.h"
#include "platform/imaging/WriteableBitmap.h"
#include "platform/runtime/Exceptions.h"
#include "platform/storage/Stream.h"
#include "platform/storage/PathResolver.h"
#include "platform/storage/StorageFolder.h"
#include "shell/LogManager.h"

namespace Inkor {

using LumivaPro::Editor::AssertUiThread;
using Platform::Runtime::ArgumentNullException;
using Platform::Runtime::NullReferenceException;

namespace {

// The real path of a file: a package address, an absolute path (a file the user picked), or a
// path under its folder that may not leave it. Reading it never creates a missing file.
std::filesystem::path RealPath(const Lumiva::IO::VFile& file) {
  const std::string& path = file.FilePath();
  if (Platform::Storage::PathResolver::IsApplicationUri(path))
    return Platform::Storage::PathResolver::FromApplicationUri(path);
  const std::string os = Platform::Storage::PathResolver::ToOsSeparators(path);
  if (os.starts_with("/")) return os;
  return Platform::Storage::PathResolver::Combine(file.BaseFolder()->FullPath(), path);
}

// What tells one content of a file from another: its size and a hash of its bytes.
struct FileIdentity {
  std::uintmax_t size = 0;
  std::size_t hash = 0;
  bool known = false;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

FileIdentity IdentityOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return {};
  return {bytes.size(), std::hash<std::string_view>{}(bytes), true};
}

// A file's picture in the engine's format, and what the file held when it was read.
struct DecodedFile {
  std::shared_ptr<Platform::Graphics::Bitmap> bitmap;
  FileIdentity identity;
};

using Decoding = Platform::Threading::Task<DecodedFile>;

// Reads and decodes on the thread pool, into a bitmap of the engine's format at `dpi`, so that
// neither the decode nor the copy into engine memory runs on the user-interface thread. Kept out
// of the coroutines: a capturing lambda inside a co_await expression is a known source of
// miscompiled destruction.
Decoding DecodeOnPool(std::filesystem::path path, float dpi) {
  return Platform::Threading::TaskFactory::Run([path = std::move(path), dpi] {
    const FileIdentity identity = IdentityOf(path);
    const auto pixels = Platform::Imaging::BitmapDecoder::CreateFromFile(path).GetPixels();
    const Platform::Graphics::BitmapProperties properties{Platform::Graphics::PixelFormat::Bgra8Premultiplied, dpi,
                                                          dpi, Platform::Graphics::BitmapOptions::Target};
    const Platform::Graphics::SizeU size{pixels.Width(), pixels.Height()};
    if (size.width == 0 || size.height == 0)
      return DecodedFile{Platform::Graphics::Bitmap::Create(size, properties), identity};
    const auto stride = static_cast<std::uint32_t>(pixels.Stride());
    return DecodedFile{Platform::Graphics::Bitmap::Create(size, pixels.Bytes(), stride, properties), identity};
  });
}

Platform::Threading::Task<FileIdentity> IdentifyOnPool(std::filesystem::path path) {
  return Platform::Threading::TaskFactory::Run([path = std::move(path)] { return IdentityOf(path); });
}

// Decodes started ahead of their loads, by the DecodeAhead that started them.
struct Ahead {
  const DecodeAhead* owner;
  std::filesystem::path path;
  float dpi;
  Decoding decoding;
};

std::vector<Ahead>& DecodesAhead() {
  static std::vector<Ahead> started;
  return started;
}

// A decode that an engine image took as its bitmap, remembered only weakly and only while the
// bitmap is as decoded: a later load of the same file, with the same bytes, copies those pixels
// instead of decoding again (the cells of a collage show one photo). Each image keeps a bitmap
// of its own, since a layer may draw into its texture.
struct Decoded {
  std::filesystem::path path;
  float dpi;
  FileIdentity identity;
  std::weak_ptr<Platform::Graphics::Bitmap> bitmap;
  std::uint64_t version;
};

std::vector<Decoded>& DecodedFiles() {
  static std::vector<Decoded> decoded;
  std::erase_if(decoded, [](const Decoded& d) { return d.bitmap.expired(); });
  return decoded;
}

void RememberDecoded(const std::filesystem::path& path, float dpi, const DecodedFile& file, std::uint64_t version) {
  if (!file.identity.known || !file.bitmap) return;
  auto& decoded = DecodedFiles();
  std::erase_if(decoded, [&](const Decoded& d) { return d.dpi == dpi && d.path == path; });
  decoded.push_back({path, dpi, file.identity, file.bitmap, version});
}

// The remembered decode of the file, while its bitmap is as decoded.
const Decoded* FindDecoded(const std::filesystem::path& path, float dpi) {
  for (const auto& d : DecodedFiles()) {
    if (d.dpi != dpi || d.path != path) continue;
    const auto bitmap = d.bitmap.lock();
    return bitmap && bitmap->ContentVersion() == d.version ? &d : nullptr;
  }
  return nullptr;
}

// The decode started ahead for the file when there is one, a new one otherwise.
Decoding Decode(std::filesystem::path path, float dpi) {
  auto& started = DecodesAhead();
  const auto found =
      std::find_if(started.begin(), started.end(), [&](const Ahead& a) { return a.dpi == dpi && a.path == path; });
  if (found == started.end()) return DecodeOnPool(std::move(path), dpi);
  Decoding decoding = std::move(found->decoding);
  started.erase(found);
  return decoding;
}

void CloseQuietly(const std::shared_ptr<Platform::Storage::Stream>& stream) {
  try {
    stream->Close();
  } catch (...) {
  }
}

// A copy of an earlier decode of the file, when an image still holds it as decoded and the file
// still holds the same bytes (read on the pool); otherwise a decode.
Decoding DecodeOrCopy(std::filesystem::path path, float dpi) {
  if (!FindDecoded(path, dpi)) co_return co_await Decode(std::move(path), dpi);
  const FileIdentity identity = co_await IdentifyOnPool(path);
  AssertUiThread();
  const Decoded* earlier = FindDecoded(path, dpi);
  const auto bitmap = earlier ? earlier->bitmap.lock() : nullptr;
  if (!bitmap || !identity.known || earlier->identity != identity) co_return co_await Decode(std::move(path), dpi);
  auto copy = Platform::Graphics::Bitmap::CreateForOverwrite(
      bitmap->PixelSize(), {bitmap->Format(), bitmap->DpiX(), bitmap->DpiY(), bitmap->Options()});
  copy->CopyFromBitmap({0, 0}, *bitmap);
  co_return DecodedFile{std::move(copy), identity};
}

}  // namespace

DecodeAhead::DecodeAhead() { AssertUiThread(); }

DecodeAhead::~DecodeAhead() {
  auto& started = DecodesAhead();
  for (auto it = started.begin(); it != started.end();) {
    if (it->owner != this) {
      ++it;
      continue;
    }
    // A decode nobody took still ends observed, whatever its outcome.
    it->decoding.OnCompleted([decoding = it->decoding] { (void)decoding.Exception(); });
    it = started.erase(it);
  }
}

void DecodeAhead::Start(const std::shared_ptr<Lumiva::IO::VFile>& file, const std::shared_ptr<Inkora::DrawingContext>& context) {
  AssertUiThread();
  if (!file || !context) return;
  std::filesystem::path path;
  try {
    path = RealPath(*file);
  } catch (...) {
    return;  // the load itself reports what is wrong with the file
  }
  const float dpi = context->Dpi();
  DecodesAhead().push_back({this, path, dpi, DecodeOnPool(path, dpi)});
}

UImage::UImage(Token, std::shared_ptr<Inkora::XUImage> image) : inner_(std::move(image)) {}

std::shared_ptr<UImage> UImage::Wrap(std::shared_ptr<Inkora::XUImage> image) {
  auto wrapper = std::make_shared<UImage>(Token(), std::move(image));
  // The engine image keeps only this weak proxy: it never keeps its wrapper alive, and a request
  // after the wrapper has gone calls nothing.
  std::weak_ptr<UImage> weak = wrapper;
  wrapper->inner_->LoadRequestHandler(
      [weak](std::shared_ptr<Inkora::DrawingContext> context, Inkora::UImageLoadedHandler loadHandler) {
        if (auto self = weak.lock()) self->ImageLoadRequest(std::move(context), std::move(loadHandler));
      });
  return wrapper;
}

std::shared_ptr<UImage> UImage::CreateUImage() { return Wrap(std::make_shared<Inkora::XUImage>()); }

std::shared_ptr<UImage> UImage::CreateUImage(std::shared_ptr<Inkora::XUImage> image) {
  if (!image) throw ArgumentNullException("image");
  return Wrap(std::move(image));
}

std::shared_ptr<UImage> UImage::CreateUImage(const std::shared_ptr<Inkora::BitmapInfo>& info, const Context& context) {
  auto image = CreateUImage();
  image->Load(info, context);
  return image;
}

UImage::TaskOf<std::shared_ptr<UImage>> UImage::CreateUImage(
    std::shared_ptr<Platform::Imaging::WriteableBitmap> source, Context context) {
  auto image = CreateUImage();
  co_await image->LoadAsync(std::move(source), std::move(context));
  co_return image;
}

UImage::TaskOf<std::shared_ptr<UImage>> UImage::CreateUImage(File file, Context context) {
  auto image = CreateUImage();
  co_await image->LoadAsync(std::move(file), std::move(context));
  co_return image;
}

bool UImage::IsLoaded() const { return inner_->IsLoaded(); }

std::shared_ptr<UImage> UImage::CreateCopy(const Context& context) const {
  AssertUiThread();
  auto copy = Wrap(inner_->GetCopy(context));
  copy->imageVFile_ = imageVFile_;
  copy->pixelWidth_ = pixelWidth_;
  copy->pixelHeight_ = pixelHeight_;
  return copy;
}

void UImage::RecordSizes() {
  pixelWidth_ = static_cast<std::int32_t>(inner_->PixelWidth());
  pixelHeight_ = std::trunc(inner_->PixelHeight());
}

UImage::Task UImage::LoadAsync(File file, Context context) {
  AssertUiThread();
  if (!file) throw ArgumentNullException({}, "VFile is null");
  if (!context) throw ArgumentNullException({}, "Context is null");
  imageVFile_ = file;
  const auto path = RealPath(*file);
  const float dpi = context->Dpi();
  auto decoded = co_await DecodeOrCopy(path, dpi);
  AssertUiThread();
  const auto version = decoded.bitmap->ContentVersion();
  inner_->SetSource(context, decoded.bitmap);
  if (inner_->GetBitmap() == decoded.bitmap) RememberDecoded(path, dpi, decoded, version);
  RecordSizes();
}

void UImage::Load(const std::shared_ptr<Inkora::BitmapInfo>& info, const Context& context) {
  AssertUiThread();
  if (!context) throw ArgumentNullException({}, "Context is null");
  if (!info) throw ArgumentNullException({}, "BitmapInfo is null");
  pixelWidth_ = static_cast<std::int32_t>(info->Width());
  pixelHeight_ = std::trunc(info->Height());
  inner_->SetSource(context, info);
}

UImage::Task UImage::LoadAsync(std::shared_ptr<Platform::Imaging::WriteableBitmap> source, Context context) {
  AssertUiThread();
  if (!source) throw ArgumentNullException({}, "BitmapSource is null");
  const auto buffer = co_await Lumiva::Bitmap::BitmapBin::GetPixelsAsync(source);
  if (!buffer) throw NullReferenceException("Buffer is null");
  const auto width = static_cast<std::int32_t>(source->PixelWidth());
  const auto height = static_cast<std::int32_t>(source->PixelHeight());
  inner_->SetSource(context, buffer.Bytes(), width, height);
  pixelWidth_ = width;
  pixelHeight_ = static_cast<float>(height);
}

void UImage::ImageLoadRequest(Context context, Inkora::UImageLoadedHandler loadHandler) {
  AssertUiThread();
  if (imageVFile_) {
    Reload(std::static_pointer_cast<UImage>(shared_from_this()), std::move(context), std::move(loadHandler));
    return;
  }
  // A picture made in memory cannot be brought back ("only VFile and BitampSource can be used"):
  // the engine hears of it as a load without a picture.
  if (!loadHandler) return;
  try {
    loadHandler(std::move(context), nullptr);
  } catch (...) {
    LumivaPro::Managers::LogManager::LogError(std::current_exception());
  }
}

UImage::Task UImage::Reload(std::shared_ptr<UImage> self, Context context, Inkora::UImageLoadedHandler loadHandler) {
  bool loaded = false;
  try {
    co_await self->LoadAsync(self->imageVFile_, context);
    loaded = true;
  } catch (...) {
  }
  if (!loadHandler) co_return;
  // The engine's own handlers raise "Bitmap was null" when they get none; that must end here,
  // logged, and not as an unobserved failure of this fire-and-forget task.
  try {
    loadHandler(context, loaded ? self->inner_ : nullptr);
  } catch (...) {
    LumivaPro::Managers::LogManager::LogError(std::current_exception());
  }
}

void UImage::Dispose() {
  if (inner_->IsLoaded()) inner_->Unload();
}

UImage::TaskOf<UImage::File> UImage::SaveAsFileAsync(Context context, ImageType type, bool resizeNeeded, double srcX,
                                                     double srcY, double width, double height) {
  auto file = Lumiva::IO::TempStream::GenerateTempFile();
  std::exception_ptr failure;
  try {
    co_await SaveToFileAsync(file, type, std::move(context), resizeNeeded, srcX, srcY, width, height);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    try {
      co_await file->DeleteFileAsync();
    } catch (...) {
    }
    std::rethrow_exception(failure);
  }
  co_return file;
}

UImage::Task UImage::SaveToFileAsync(File file, ImageType type, Context context, bool resizeNeeded, double srcX,
                                     double srcY, double width, double height) {
  AssertUiThread();
  if (!context) throw ArgumentNullException({}, "Context is null");
  if (!file) throw ArgumentNullException({}, "VFile is null");
  auto stream = co_await file->OpenAsRandomStreamAsync(Lumiva::IO::FileMode::Create, Lumiva::IO::FileAccess::Write);
  if (!stream) throw NullReferenceException("Stream is null");
  std::exception_ptr failure;
  try {
    if (resizeNeeded) SaveToStream(stream, context, srcX, srcY, width, height);
    else inner_->SaveImage(stream, context, static_cast<std::int32_t>(type));
    co_await stream->FlushAsync();
  } catch (...) {
    failure = std::current_exception();
  }
  CloseQuietly(stream);
  if (failure) std::rethrow_exception(failure);
}

void UImage::SaveToStream(const std::shared_ptr<Platform::Storage::Stream>& stream, const Context& context,
                          double sourceX, double sourceY, double width, double height) {
  AssertUiThread();
  inner_->SaveAfterResize(stream, context, static_cast<float>(sourceX), static_cast<float>(sourceY),
                          static_cast<float>(width), static_cast<float>(height));
}

void UImage::SaveToStream(const std::shared_ptr<Platform::Storage::Stream>& stream, const Context& context,
                          ImageType type) {
  AssertUiThread();
  inner_->SaveImage(stream, context, static_cast<std::int32_t>(type));
}

void UImage::SaveToWriteableBitmap(const std::shared_ptr<Platform::Imaging::WriteableBitmap>& bitmap,
                                   const Context& context) {
  AssertUiThread();
  if (!context) throw ArgumentNullException({}, "context is null");
  if (!bitmap) throw ArgumentNullException({}, "BitmapSource is null");
  auto& pixels = bitmap->PixelBuffer();
  inner_->SaveImage(context, pixels.Bytes(), static_cast<std::int32_t>(pixels.Width()),
                    static_cast<std::int32_t>(pixels.Height()));
  bitmap->Invalidate();
}

void UImage::SaveToBuffer(std::span<std::uint8_t> buffer, std::int32_t width, std::int32_t height,
                          const Context& context) {
  AssertUiThread();
  if (!context) throw ArgumentNullException({}, "context is null");
  inner_->SaveImage(context, buffer, width, height);
}

}  // namespace Inkor
