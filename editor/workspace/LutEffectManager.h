#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "network/records/EffectSettingsData.h"
#include "platform/threading/AsyncSemaphore.h"
#include "platform/threading/Task.h"

namespace LumivaPro::Editor {

// Prepares the colour-filter catalogue once per process: every effect's table file and its
// decoded pixels, so the filter list opens at once. The catalogue is the server settings'
// categories (a deep copy) followed by the packaged one. Preparation runs on the thread pool with
// at most MaxDecodesAtOnce tables read and decoded at a time; readers get the list only through
// GetData, after everything was written.
class LutEffectManager : public std::enable_shared_from_this<LutEffectManager> {
 public:
  using CategoryList = Network::EffectSettingsData::CategoryList;
  template <class T = void>
  using Task = Platform::Threading::Task<T>;
  // Awaited by each decode between taking its permit and reading its table; tests hold decodes
  // with it.
  using PermitObserver = std::function<Task<void>()>;

  static constexpr std::size_t MaxDecodesAtOnce = 15;
  // A table file larger than this is refused before it is read.
  static constexpr std::uint64_t MaxTextureFileSize = std::uint64_t{16} << 20;

  // The application uses Istance(); tests make their own.
  static std::shared_ptr<LutEffectManager> Create(PermitObserver observer = {});
  // The process's manager, made once, safely from any thread.
  static std::shared_ptr<LutEffectManager> Istance();

  // Runs Load and returns its task.
  Task<void> Start();
  // Loads once: a second call, during or after loading, returns at once. A failed load stays
  // failed for the process.
  Task<void> Load();
  // The catalogue once loading ended, or none when it failed. Before Start, fails at once.
  Task<CategoryList> GetData();

  // The opaque BGRA pixels (64 × 4096) of a table file's bytes; a format error for anything the
  // image-processing component does not take.
  static Task<std::vector<std::uint8_t>> DecodeBuffer(std::vector<std::uint8_t> bytes);

 private:
  explicit LutEffectManager(PermitObserver observer) : permitObserver_(std::move(observer)) {}

  Task<void> LoadPackages();
  Task<void> PrepearFiles();
  Task<void> DecodeEffect(std::shared_ptr<Network::EffectSettingsItem> effect,
                          std::shared_ptr<Platform::Threading::AsyncSemaphore> gate);

  PermitObserver permitObserver_;
  CategoryList _data;
  std::mutex mutex_;
  std::optional<Platform::Threading::TaskCompletionSource<bool>> _taskComplition;
};

}  // namespace LumivaPro::Editor
