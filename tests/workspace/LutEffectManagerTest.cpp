/*
 * Tests how LutEffectManager builds its list of effect categories and decodes the colour table of
 * each effect. A test lays out a package folder, and where needed server settings and a fake
 * downloader, then calls Start and awaits GetData. The manager merges the server's categories with
 * the packaged one, which comes last, and hands out the list once the tables are dealt with.
 * HeldDecodes hooks into the manager to stop decodes halfway, which makes overlap and limits
 * visible without timing. Failures are read from the log, where each bad table leaves one crash
 * entry.
 */
#include "editor/workspace/LutEffectManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "network/accounts/TandemSettings.h"
#include "network/records/EffectSettingsCategory.h"
#include "network/requests/IGeneralDownloader.h"
#include "network/requests/IServerSettings.h"
#include "platform/json/Json.h"
#include "platform/runtime/Exceptions.h"
#include "tests/network/NetworkTesting.h"
#include "tests/support/AppFolders.h"
#include "tests/support/FileText.h"
#include "tests/support/SourceTree.h"
#include "tests/support/TempDirectory.h"
#include "tools/effect-tables/EffectTables.h"

using LumivaPro::Editor::LutEffectManager;
using LumivaPro::Network::EffectSettingsCategory;
using LumivaPro::Network::EffectSettingsData;
using LumivaPro::Network::EffectSettingsItem;
using LumivaPro::Network::IGeneralDownloader;
using LumivaPro::Network::IServerSettings;
using LumivaPro::Network::TandemSettings;
using Platform::Threading::Task;
using Platform::Threading::TaskCompletionSource;

namespace {

// A table image is 64 pixels wide and 64 x 64 = 4096 high with 4 bytes per pixel, which makes
// 1,048,576 bytes.
constexpr std::size_t kLutTableBytes = 64 * 4096 * 4;

// Server settings that hold whatever effect catalogue the test gives them.
class LutSettingsSource : public IServerSettings {
 public:
  explicit LutSettingsSource(std::shared_ptr<TandemSettings> settings) : settings_(std::move(settings)) {}
  std::shared_ptr<TandemSettings> CurrentSettings() const override { return settings_; }

 private:
  std::shared_ptr<TandemSettings> settings_;
};

// The shared downloader as the manager sees it: each address maps to a file the test wrote.
class LutTableDownloader : public IGeneralDownloader {
 public:
  Task<std::shared_ptr<Lumiva::IO::VFile>> GetObjectAsync(std::string key,
                                                          Platform::Threading::CancellationToken) override {
    // The lock covers both the record of the request and the lookup, so overlapping downloads
    // cannot disturb the list.
    std::lock_guard lock(mutex);
    asked.push_back(key);
    auto found = files.find(key);
    if (found == files.end()) {
      // An unknown address gives a failed task instead of throwing from the call itself, so the
      // error reaches the manager where it awaits the download.
      return Task<>::FromException<std::shared_ptr<Lumiva::IO::VFile>>(
          std::make_exception_ptr(Platform::Runtime::IOException("404 " + key)));
    }
    return Task<>::FromResult(std::make_shared<Lumiva::IO::VFile>(found->second, ""));
  }

  std::mutex mutex;
  std::map<std::string, std::string> files;
  std::vector<std::string> asked;
};

// Holds every decode between its permit and its read until the test lets it go, and keeps the
// largest number held at once.
class HeldDecodes {
 public:
  // The returned function keeps a pointer to this object and is called by decodes in progress, so
  // a HeldDecodes has to outlive the load of the manager it was given to. A decode goes on only
  // when the task it got here is completed.
  LutEffectManager::PermitObserver Observer() {
    return [this] {
      std::lock_guard lock(mutex_);
      held_.emplace_back();
      ++calls_;
      // The new entry is already counted at this point. The peak is never lowered, so it still
      // tells the largest overlap after the decodes have been released.
      peak_ = std::max(peak_, held_.size());
      changed_.notify_all();
      // The task is taken while the lock is still held; afterwards another decode could add its
      // own entry and back() would be a different one.
      return held_.back().GetTask();
    };
  }
  // Waits (on the decodes, never on a clock) until `count` are held.
  void WaitFor(std::size_t count) {
    std::unique_lock lock(mutex_);
    // The condition is checked before waiting and after each wake-up, so decodes that arrived
    // earlier are not missed and a spurious wake-up does no harm.
    changed_.wait(lock, [&] { return held_.size() >= count; });
  }
  // Lets the oldest held decode go on; false when none is held.
  bool ReleaseOne() {
    TaskCompletionSource<void> next;
    {
      std::lock_guard lock(mutex_);
      if (held_.empty()) return false;
      next = held_.front();
      held_.erase(held_.begin());
    }
    // Completed outside the lock: should the decode go on in this thread and lead to another call
    // of the observer, that call needs the same mutex, which cannot be locked twice.
    next.SetResult();
    return true;
  }
  // Lets `count` decodes go on one at a time, each once it arrived.
  void ReleaseAsTheyCome(std::size_t count) {
    // The count must not exceed the number of decodes still to come, because WaitFor(1) would then
    // block for good. Waiting before each release matters, as ReleaseOne does nothing when none is
    // held.
    for (std::size_t i = 0; i < count; ++i) {
      WaitFor(1);
      ReleaseOne();
    }
  }
  std::size_t Peak() {
    std::lock_guard lock(mutex_);
    return peak_;
  }
  std::size_t Calls() {
    std::lock_guard lock(mutex_);
    return calls_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<TaskCompletionSource<void>> held_;
  std::size_t peak_ = 0;
  std::size_t calls_ = 0;
};

// Builds an effect with a single texture. Both values are inserted without escaping, so they must
// not contain quotes or backslashes.
std::string LutEffectJson(const std::string& name, const std::string& address) {
  return R"({"effect_name":")" + name + R"(","textures":[{"resource_url":")" + address + R"("}]})";
}

class LutEffectManagerTest : public Lumiva::Testing::NetworkTest {
 protected:
  void SetUp() override {
    NetworkTest::SetUp();
    // Clears the settings that an earlier test may have installed, since Current is shared by the
    // whole process. Tests that want a server catalogue install it afterwards.
    IServerSettings::Current(nullptr);
    IGeneralDownloader::Shared(downloader);
  }

  // A package folder of its own whose "Effect.json" lists `effects` (JSON objects).
  void UsePackage(const std::vector<std::string>& effects) {
    auto categories = package.Path() / "Assets/jsons/Categories";
    std::filesystem::create_directories(categories);
    std::string list;
    // Puts a comma before each entry but the first; without effects the list becomes a valid empty
    // array.
    for (const auto& effect : effects) list += (list.empty() ? "" : ",") + effect;
    Lumiva::Testing::WriteText(categories / "Effect.json",
                               R"({"category_id":"packaged","effects":[)" + list + "]}");
    folders.SetEnvironment("LUMIVA_PACKAGE_DIR", package.Path().string());
  }
  // Writes `bytes` as the package file `relative` and gives its package address.
  std::string PackageFile(const std::string& relative, const std::vector<std::uint8_t>& bytes) {
    auto path = package.Path() / relative;
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary that closes at the end of the statement, so the file is completely
    // written before its address is returned.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return "ms-appx:///" + relative;
  }
  // Encodes the table with the project's own table tool. A name that is not among its tables gives
  // no bytes at all.
  static std::vector<std::uint8_t> Table(std::string_view name) {
    for (const auto& table : LumivaTools::Tables())
      if (table.name == name) return LumivaTools::EncodeTable(LumivaTools::MakeTable(table.function));
    return {};
  }
  // Server settings whose effect catalogue is `json` (the "data" list), or without one.
  static void UseServerCatalogue(std::optional<std::string> json) {
    // Without a catalogue the settings exist but get no effect configuration. With the text "null"
    // the configuration exists and its data is null. The manager has to cope with both.
    auto settings = std::make_shared<TandemSettings>();
    if (json) {
      settings->effects_configuration_test =
          Platform::Json::Deserialize<std::shared_ptr<EffectSettingsData>>(R"({"version":1,"data":)" + *json + "}")
              .value_or(nullptr);
      // A failed ASSERT leaves only this helper, not the test that called it, and the new settings
      // are then not installed.
      ASSERT_NE(settings->effects_configuration_test, nullptr);
    }
    IServerSettings::Current(std::make_shared<LutSettingsSource>(settings));
  }
  static std::vector<std::string> Names(const LutEffectManager::CategoryList& list) {
    std::vector<std::string> names;
    // A category without an id shows up as "?" instead of ending the test with an exception.
    for (const auto& category : *list) names.push_back(category->category_id.value_or("?"));
    return names;
  }
  static std::shared_ptr<EffectSettingsItem> Effect(const LutEffectManager::CategoryList& list, std::size_t category,
                                                    std::size_t effect) {
    return (*(*list)[category]->effects)[effect];
  }
  // Counts the failures the manager reported, which are recognized by the start of the log line.
  std::size_t CrashEntries() const {
    return static_cast<std::size_t>(std::count_if(log->records.begin(), log->records.end(),
                                                  [](const std::string& line) { return line.starts_with("crash:"); }));
  }

  Lumiva::Testing::AppFolders folders;
  Lumiva::Testing::TempDirectory package;
  std::shared_ptr<LutTableDownloader> downloader = std::make_shared<LutTableDownloader>();
};

TEST_F(LutEffectManagerTest, DataBeforeStartFailsWithTheExactText) {
  auto manager = LutEffectManager::Create();
  try {
    Await(manager->GetData());
    FAIL() << "data of a manager never started";
  } catch (const Platform::Runtime::InvalidOperationException& error) {
    // The text is compared in full, including the line break, the spelling "Lading" and the blank
    // at the end.
    EXPECT_EQ(error.Message(), "didn't start Lading task\n for first call Start() method ");
  }
}

// The real packaged catalogue behind a server category: two Starts load once, a reader during
// the load waits for all of it, and the tables are the opaque pixels of the packaged files.
TEST_F(LutEffectManagerTest, TwoStartsLoadOnceAndAReaderWaitsForTheWholeCatalogue) {
  {
    std::filesystem::create_directories(folders.Temporary() / "Cache");
    // The server's table is placed in the temporary folder under the relative path that the
    // downloader will answer with.
    auto bytes = Table("sepia");
    std::ofstream(folders.Temporary() / "Cache/server-sepia.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  // Where the shared downloader keeps its files.
  downloader->files["https://cdn.example/sepia.png"] = "Cache/server-sepia.png";
  UseServerCatalogue(R"([{"category_id":"server","effects":[)" +
                     LutEffectJson("sepia", "https://cdn.example/sepia.png") + "]}]");

  folders.SetEnvironment("LUMIVA_PACKAGE_DIR", Lumiva::Testing::SourcePath("assets").string());
  HeldDecodes held;
  auto manager = LutEffectManager::Create(held.Observer());
  auto first = manager->Start();
  auto second = manager->Start();
  EXPECT_TRUE(second.IsCompletedSuccessfully()) << "a second start returns at once";
  auto data = manager->GetData();

  // Makes sure that the load has really reached a decode and is stuck there. Running the
  // dispatcher until idle then gives GetData every chance to complete too early.
  held.WaitFor(1);
  dispatcher->RunUntilIdle();
  EXPECT_FALSE(data.IsCompleted()) << "the list is handed out only when everything was prepared";
  // Five tables are expected: the server's one and four from the packaged category. Had the second
  // Start loaded again, the call count below would be higher.
  held.ReleaseAsTheyCome(5);
  auto list = Await(data);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"server", "basic_filters"})) << "the packaged category comes last";
  EXPECT_EQ(held.Calls(), 5u) << "one load: each of the five tables was read once";
  EXPECT_EQ(downloader->asked, (std::vector<std::string>{"https://cdn.example/sepia.png"}));
  Await(first);

  // A deep copy: the settings' own records are untouched.
  auto settings = IServerSettings::CurrentOrNone();
  // The first server effect in the settings still has no buffer, although its counterpart in the
  // list was decoded. The manager may therefore change its records freely without altering the
  // settings.
  EXPECT_TRUE((*(*settings->effects_configuration_test->data)[0]->effects)[0]->DecodedBuffer.empty());

  const auto& identity = Effect(list, 1, 0);
  ASSERT_EQ(identity->effect_name, "identity");
  ASSERT_NE(identity->VFile, nullptr);
  EXPECT_EQ(identity->VFile->FilePath(), "ms-appx:///Assets/Luts/identity.png");
  ASSERT_EQ(identity->DecodedBuffer.size(), kLutTableBytes);
  // Takes the identity table, the server's table and the fourth packaged one. Every fourth byte
  // from index 3 is the alpha value, which has to be 255 throughout.
  for (const auto& effect : {identity, Effect(list, 0, 0), Effect(list, 1, 3)}) {
    ASSERT_EQ(effect->DecodedBuffer.size(), kLutTableBytes) << *effect->effect_name;
    for (std::size_t i = 3; i < kLutTableBytes; i += 4) ASSERT_EQ(effect->DecodedBuffer[i], 255) << i;
  }
  // Grid colour (r, g, b) = (10, 20, 30) sits at x = 10, y = 64 × 30 + 20, stored blue first.
  const std::size_t at = (std::size_t{64} * 30 + 20) * 64 * 4 + 10 * 4;
  EXPECT_EQ(identity->DecodedBuffer[at + 0], std::lround(30 * 255.0 / 63));
  EXPECT_EQ(identity->DecodedBuffer[at + 1], std::lround(20 * 255.0 / 63));
  EXPECT_EQ(identity->DecodedBuffer[at + 2], std::lround(10 * 255.0 / 63));
  EXPECT_EQ(Effect(list, 0, 0)->DecodedBuffer, [&] {
    auto decoded = Await(LutEffectManager::DecodeBuffer(Table("sepia")));
    return decoded;
  }()) << "the server table went through the same decoder";
  EXPECT_EQ(CrashEntries(), 0u);
}

TEST_F(LutEffectManagerTest, FortyEffectsNeverHaveMoreThanFifteenTablesBetweenPermitAndRelease) {
  // The forty effects share one file, yet each is decoded by itself, as the forty observer calls
  // show.
  const std::string address = PackageFile("Assets/Luts/t.png", Table("identity"));
  std::vector<std::string> effects;
  for (int i = 0; i < 40; ++i) effects.push_back(LutEffectJson("e" + std::to_string(i), address));
  UsePackage(effects);

  HeldDecodes held;
  auto manager = LutEffectManager::Create(held.Observer());
  manager->Start();
  auto data = manager->GetData();
  // Nothing is released until the limit is reached, so the peak is certain to get that high. The
  // comparison of the peak below then shows that it went no higher, also while permits were passed
  // on during the releases.
  held.WaitFor(LutEffectManager::MaxDecodesAtOnce);
  held.ReleaseAsTheyCome(40);
  auto list = Await(data);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(held.Peak(), LutEffectManager::MaxDecodesAtOnce);
  EXPECT_EQ(held.Calls(), 40u);
  for (const auto& effect : *(*list)[0]->effects) EXPECT_EQ(effect->DecodedBuffer.size(), kLutTableBytes);
}

// Each bad table fails its own effect, once in the log; the others are prepared.
TEST_F(LutEffectManagerTest, BadTablesFailOnlyTheirOwnEffect) {
  const std::string good = PackageFile("Assets/Luts/good.png", Table("warm"));
  auto broken = Table("warm");
  // Half of a valid file: the beginning looks right, but the image data ends too soon.
  broken.resize(broken.size() / 2);
  // One byte over the size limit. The first 64 bytes are copied from a real table, so the file
  // starts like a proper image.
  std::vector<std::uint8_t> oversized(LutEffectManager::MaxTextureFileSize + 1, 0);
  std::copy_n(Table("warm").begin(), 64, oversized.begin());
  // A valid PNG that is 64 x 64 instead of 64 x 4096, so it can be read as an image but is no
  // colour table.
  const auto foreign = Platform::Imaging::BitmapEncoder::Encode(
      Platform::Imaging::ImageFormat::Png,
      LumivaTools::TableFrame(Platform::Imaging::PixelBuffer(64, 64)));
  UsePackage({LutEffectJson("good", good), LutEffectJson("broken", PackageFile("Assets/Luts/broken.png", broken)),
              LutEffectJson("oversized", PackageFile("Assets/Luts/big.png", oversized)),
              LutEffectJson("foreign", PackageFile("Assets/Luts/foreign.png", foreign)),
              LutEffectJson("missing", "ms-appx:///Assets/Luts/none.png"), R"({"effect_name":"plain","textures":[]})",
              R"({"effect_name":"bare"})"});

  auto manager = LutEffectManager::Create();
  manager->Start();
  auto list = Await(manager->GetData());
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Count(), 1u);
  std::map<std::string, std::shared_ptr<EffectSettingsItem>> byName;
  for (const auto& effect : *(*list)[0]->effects) byName[*effect->effect_name] = effect;
  EXPECT_EQ(byName["good"]->DecodedBuffer.size(), kLutTableBytes);
  for (const char* failed : {"broken", "oversized", "foreign", "missing"}) {
    // The file reference is set even when reading or decoding fails, also for the missing file;
    // the empty buffer is what marks a packaged effect as unusable. Effects without textures have
    // neither and are not reported as failures.
    EXPECT_NE(byName[failed]->VFile, nullptr) << failed;
    EXPECT_TRUE(byName[failed]->DecodedBuffer.empty()) << failed;
  }
  for (const char* empty : {"plain", "bare"}) {
    EXPECT_EQ(byName[empty]->VFile, nullptr) << empty;
    EXPECT_TRUE(byName[empty]->DecodedBuffer.empty()) << empty;
  }
  // The log entries may arrive after the list, so the dispatcher runs until they are there, for at
  // most a minute. The exact comparison then rules out a second entry for the same table.
  dispatcher->RunUntil([&] { return CrashEntries() >= 4; }, std::chrono::seconds(60));
  EXPECT_EQ(CrashEntries(), 4u);
}

TEST_F(LutEffectManagerTest, ServerTablesComeOnlyOverTheWebThroughTheSharedDownloader) {
  UsePackage({});
  const std::string local = (folders.Temporary() / "local.png").string();
  // Three addresses that must fail: a plain path, a package address and a web address unknown to
  // the downloader. The package address names a file that UsePackage has just written, so it is
  // turned down for its kind and not because the file is absent.
  UseServerCatalogue(R"([{"category_id":"server","effects":[)" + LutEffectJson("path", local) + "," +
                     LutEffectJson("package", "ms-appx:///Assets/jsons/Categories/Effect.json") + "," +
                     LutEffectJson("gone", "http://cdn.example/gone.png") + "]}]");
  auto manager = LutEffectManager::Create();
  manager->Start();
  auto list = Await(manager->GetData());
  ASSERT_NE(list, nullptr);
  // Only the web address got as far as the downloader; the other two were refused before that.
  EXPECT_EQ(downloader->asked, (std::vector<std::string>{"http://cdn.example/gone.png"}));
  for (const auto& effect : *(*list)[0]->effects) {
    // Unlike a packaged effect, a failed server effect has no file reference either.
    EXPECT_EQ(effect->VFile, nullptr) << *effect->effect_name;
    EXPECT_TRUE(effect->DecodedBuffer.empty());
  }
  dispatcher->RunUntil([&] { return CrashEntries() >= 3; }, std::chrono::seconds(60));
  EXPECT_EQ(CrashEntries(), 3u);
}

TEST_F(LutEffectManagerTest, WithoutServerEffectsOnlyThePackagedCategoryIsListed) {
  UsePackage({LutEffectJson("one", PackageFile("Assets/Luts/one.png", Table("cool")))});
  // Round 0 has no server settings, round 1 has settings without a configuration, and round 2 a
  // configuration whose data is null. Round 0 must come first, because UseServerCatalogue leaves
  // its settings installed. Each round needs a new manager, as one manager loads only once.
  for (int variant = 0; variant < 3; ++variant) {
    if (variant == 1) UseServerCatalogue(std::nullopt);
    if (variant == 2) UseServerCatalogue("null");
    auto manager = LutEffectManager::Create();
    manager->Start();
    auto list = Await(manager->GetData());
    ASSERT_NE(list, nullptr) << variant;
    EXPECT_EQ(Names(list), (std::vector<std::string>{"packaged"})) << variant;
    EXPECT_EQ(Effect(list, 0, 0)->DecodedBuffer.size(), kLutTableBytes);
  }
}

// Istance hands out the same object on each call. The other tests use Create instead, so that a
// catalogue loaded in one does not show up in the next.
TEST_F(LutEffectManagerTest, TheProcessHasOneManager) {
  EXPECT_EQ(LutEffectManager::Istance(), LutEffectManager::Istance());
  EXPECT_NE(LutEffectManager::Istance(), nullptr);
}

}  // namespace
