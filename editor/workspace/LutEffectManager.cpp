#include "editor/workspace/LutEffectManager.h"

#include <exception>
#include <string>
#include <string_view>

#include "engine/corvane/ImageWrappers.h"
#include "network/accounts/TandemSettings.h"
#include "network/records/EffectSettingsCategory.h"
#include "network/requests/IServerSettings.h"
#include "platform/imaging/BitmapDecoder.h"
#include "platform/json/ObservableCollectionCodec.h"
#include "platform/runtime/Exceptions.h"
#include "shell/JsonResourcesReader.h"
#include "shell/LogManager.h"
#include "shell/extensions/Ext.h"

namespace LumivaPro::Editor {

using Network::EffectSettingsCategory;
using Network::EffectSettingsItem;
using Network::LocalEffectSettingsCategory;
using Platform::Threading::AsyncSemaphore;
using Platform::Threading::TaskCompletionSource;

namespace {

constexpr const char* kPackagedEffectCatalogue = "ms-appx:///Assets/jsons/Categories/Effect.json";

bool LutEffectHasTextures(const EffectSettingsItem& effect) {
  return effect.textures && effect.textures->Count() > 0;
}

bool IsWebAddress(std::string_view address) {
  return address.starts_with("http://") || address.starts_with("https://");
}

void LogLutEffectFailure(std::exception_ptr failure) { Managers::LogManager::LogError(std::move(failure)); }

// Completes when `task` has ended, whatever its outcome, without raising it: failures are read
// from the task afterwards, never thrown through a suspension point.
template <class T>
Platform::Threading::Task<Platform::Threading::Task<T>> LutTaskSettled(Platform::Threading::Task<T> task) {
  return Platform::Threading::TaskFactory::WhenAny(std::vector<Platform::Threading::Task<T>>{std::move(task)});
}

// The whole table file, refused unread when it is larger than the component takes. Runs on a pool
// thread: the file's streams complete at once there.
std::vector<std::uint8_t> ReadLutTextureFile(const std::shared_ptr<Lumiva::IO::VFile>& file) {
  auto stream = file->OpenExistingForReadAsync().Result();
  const std::uint64_t size = stream->Size();
  if (size > LutEffectManager::MaxTextureFileSize) {
    stream->Close();
    throw Platform::Runtime::FormatException("The effect table " + file->FilePath() + " is larger than 16 MiB.");
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  std::size_t done = 0;
  try {
    while (done < bytes.size()) {
      const std::size_t count = stream->Read(std::span(bytes).subspan(done));
      if (count == 0) break;
      done += count;
    }
  } catch (...) {
    stream->Close();
    throw;
  }
  stream->Close();
  bytes.resize(done);
  return bytes;
}

std::vector<std::uint8_t> DecodeLutTable(const std::vector<std::uint8_t>& bytes) {
  using namespace Platform::Imaging;
  const auto png = Corvane::ImageWrapperRGB().MakePng(bytes);
  const auto decoder = BitmapDecoder::Create(std::span<const std::uint8_t>(png));
  if (decoder.PixelWidth() != Corvane::ImageWrapperRGB::TableWidth ||
      decoder.PixelHeight() != Corvane::ImageWrapperRGB::TableHeight) {
    throw Platform::Runtime::FormatException("An effect table is 64 × 4096 pixels.");
  }
  auto pixels = decoder.GetPixels(BitmapAlphaMode::Ignore);
  const auto span = pixels.Bytes();
  return std::vector<std::uint8_t>(span.begin(), span.end());
}

// Reads and decodes one effect's table into it; a failure is logged for that effect alone.
void PrepareLutTable(const std::shared_ptr<EffectSettingsItem>& effect) {
  try {
    effect->DecodedBuffer = DecodeLutTable(ReadLutTextureFile(effect->VFile));
  } catch (...) {
    LogLutEffectFailure(std::current_exception());
  }
}

}  // namespace

std::shared_ptr<LutEffectManager> LutEffectManager::Create(PermitObserver observer) {
  return std::shared_ptr<LutEffectManager>(new LutEffectManager(std::move(observer)));
}

std::shared_ptr<LutEffectManager> LutEffectManager::Istance() {
  static const std::shared_ptr<LutEffectManager> instance = Create();
  return instance;
}

LutEffectManager::Task<void> LutEffectManager::Start() { return Load(); }

LutEffectManager::Task<void> LutEffectManager::Load() {
  TaskCompletionSource<bool> completion;
  {
    std::lock_guard lock(mutex_);
    if (_taskComplition) co_return;
    _taskComplition = completion;
  }
  auto self = shared_from_this();
  auto loading = LutTaskSettled(LoadPackages());
  auto packages = co_await loading;
  bool loaded = !packages.IsFaulted();
  if (loaded) {
    // The tables are read and decoded on the pool; the caller's thread is not come back to.
    auto preparing = LutTaskSettled(Task<>::Run([self] { return self->PrepearFiles(); }));
    auto prepared = co_await preparing.ConfigureAwait(false);
    loaded = !prepared.IsFaulted() && !prepared.IsCanceled();
    if (prepared.IsFaulted()) LogLutEffectFailure(prepared.Exception());
  } else {
    LogLutEffectFailure(packages.Exception());
  }
  completion.TrySetResult(loaded);
}

LutEffectManager::Task<LutEffectManager::CategoryList> LutEffectManager::GetData() {
  std::optional<TaskCompletionSource<bool>> completion;
  {
    std::lock_guard lock(mutex_);
    completion = _taskComplition;
  }
  if (!completion) {
    throw Platform::Runtime::InvalidOperationException("didn't start Lading task\n for first call Start() method ");
  }
  auto self = shared_from_this();
  auto done = completion->GetTask();
  const bool loaded = co_await done;
  co_return loaded ? self->_data : nullptr;
}

LutEffectManager::Task<void> LutEffectManager::LoadPackages() {
  auto data = std::make_shared<CategoryList::element_type>();
  auto settings = Network::IServerSettings::CurrentOrNone();
  if (settings && settings->effects_configuration_test && settings->effects_configuration_test->data) {
    // A copy: the preparation writes into the records, and the settings stay the server's.
    auto copy = Lumiva::Extensions::Ext::Clone(settings->effects_configuration_test->data);
    if (copy) {
      for (const auto& category : *copy) data->Add(category);
    }
  }
  auto reading = Common::JsonResourcesReader::ReadFromFileAsync<std::shared_ptr<LocalEffectSettingsCategory>>(
      kPackagedEffectCatalogue);
  auto local = co_await reading;
  if (local) data->Add(local);
  _data = data;
}

LutEffectManager::Task<void> LutEffectManager::PrepearFiles() {
  auto gate = std::make_shared<AsyncSemaphore>(MaxDecodesAtOnce, MaxDecodesAtOnce);
  for (const auto& category : *_data) {
    if (!category || !category->effects) continue;
    const bool packaged = dynamic_cast<LocalEffectSettingsCategory*>(category.get()) != nullptr;
    for (const auto& effect : *category->effects) {
      if (!effect || !LutEffectHasTextures(*effect)) continue;
      const auto& texture = (*effect->textures)[0];
      std::string address = texture ? texture->resource_url.value_or("") : std::string();
      // Server tables are outside input: fetched only over the web, through the shared downloader.
      if (!packaged && !IsWebAddress(address)) {
        LogLutEffectFailure(std::make_exception_ptr(
            Platform::Runtime::ArgumentException("An effect table of the server is fetched over http or https only.")));
        continue;
      }
      auto fetching = LutTaskSettled(category->CreateVFileFromEffect(std::move(address), {}));
      auto fetched = co_await fetching;
      if (fetched.IsCompletedSuccessfully()) {
        effect->VFile = fetched.Result();
      } else if (fetched.IsFaulted()) {
        LogLutEffectFailure(fetched.Exception());
      }
    }
    std::vector<Task<void>> decodes;
    for (const auto& effect : *category->effects) decodes.push_back(DecodeEffect(effect, gate));
    auto decoded = Task<>::WhenAll(std::move(decodes));
    co_await decoded;
  }
}

LutEffectManager::Task<void> LutEffectManager::DecodeEffect(std::shared_ptr<EffectSettingsItem> effect,
                                                            std::shared_ptr<AsyncSemaphore> gate) {
  // An effect whose file could not be had was logged when it failed.
  if (!effect || !LutEffectHasTextures(*effect) || !effect->VFile) co_return;
  co_await gate->WaitAsync();
  if (permitObserver_) {
    auto observed = permitObserver_();
    co_await observed.ConfigureAwait(false);
  }
  // On the pool whichever thread let this effect go on; the permit is released in every outcome.
  // Awaited tasks are named first throughout: GCC 12 mishandles some temporaries of a co_await.
  auto prepared = Task<>::Run([effect] { PrepareLutTable(effect); });
  co_await prepared.ConfigureAwait(false);
  gate->Release();
}

LutEffectManager::Task<std::vector<std::uint8_t>> LutEffectManager::DecodeBuffer(std::vector<std::uint8_t> bytes) {
  return Task<>::Run([bytes = std::move(bytes)] { return DecodeLutTable(bytes); });
}

}  // namespace LumivaPro::Editor
