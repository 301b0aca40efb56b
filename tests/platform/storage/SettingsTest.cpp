/*
 * Exercises the local settings store from the typed values in memory down to the JSON file that
 * holds them. Tests write through the Values() of a container, let go of the handle, open the
 * settings again and compare what comes back. Others damage or block the file first, to see what
 * is recovered and what is rolled back. The last ones write from several threads and from a second
 * process, which have to share the same stored state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

#include "platform/runtime/Exceptions.h"
#include "platform/security/Guid.h"
#include "platform/storage/ApplicationData.h"
#include "platform/storage/ApplicationDataContainer.h"
#include "tests/support/AppFolders.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileText.h"
#include "tests/support/TraceCapture.h"

using namespace Platform::Storage;
using namespace Platform::Runtime;
using Platform::Security::Guid;
using TimePoint = std::chrono::system_clock::time_point;
namespace fs = std::filesystem;
using Lumiva::Testing::ReadText;
using Lumiva::Testing::WriteText;

namespace {

// The count goes down to single nanoseconds, so a store that rounded to microseconds or
// milliseconds would fail the equality checks.
const TimePoint SomeTime = TimePoint(std::chrono::nanoseconds(1767225600123456789));
const Guid SomeGuid = Guid::Parse("01234567-89ab-cdef-fedc-ba9876543210");

// One value of every kind, at the edges of its range where it has them.
std::vector<std::pair<std::string, Value>> EveryKind() {
  // Each key doubles as the label in failure messages. NaN is not in the list because it compares
  // unequal to itself, which would break the equality checks made on every entry; the reopening
  // test handles it apart.
  return {
      {"string", std::string("text \"quoted\" \xc3\xa9")},
      {"bool", true},
      {"int8", std::numeric_limits<std::int8_t>::min()},
      {"uint8", std::numeric_limits<std::uint8_t>::max()},
      {"int16", std::numeric_limits<std::int16_t>::min()},
      {"uint16", std::numeric_limits<std::uint16_t>::max()},
      {"int32", std::numeric_limits<std::int32_t>::min()},
      {"uint32", std::numeric_limits<std::uint32_t>::max()},
      {"int64", std::numeric_limits<std::int64_t>::min()},
      {"uint64", std::numeric_limits<std::uint64_t>::max()},
      {"float", 0.1f},
      {"double", 0.1},
      {"infinity", -std::numeric_limits<double>::infinity()},
      {"datetime", SomeTime},
      {"guid", SomeGuid},
  };
}

class SettingsTest : public ::testing::Test {
 protected:
  Lumiva::Testing::AppFolders folders;
  // Initialised from folders, so it has to stay declared after it.
  fs::path file = folders.Local() / ".settings.json";
};

}  // namespace

TEST_F(SettingsTest, EveryKindComesBackAsItsOwnTypeAfterReopening) {
  {
    // The block ends the life of this handle before the settings are opened a second time below.
    auto values = ApplicationData::LocalSettings()->Values();
    for (const auto& [key, value] : EveryKind()) values.Insert(key, value);
    values.Insert("nan", std::numeric_limits<float>::quiet_NaN());
    values.Insert("long long", 5LL);
  }
  auto values = ApplicationData::LocalSettings()->Values();
  for (const auto& [key, value] : EveryKind()) {
    EXPECT_EQ(values.Lookup(key), value) << key;
    // The type is compared on its own so that a number that came back in another width would be
    // noticed.
    EXPECT_EQ(values.Lookup(key).Type(), value.Type()) << key;
  }
  EXPECT_TRUE(std::isnan(values.Get<float>("nan")));
  // On 64-bit Linux long long and std::int64_t are different C++ types of equal size. The value
  // stored as long long has to be readable as the 64-bit kind all the same.
  EXPECT_EQ(values.Get<std::int64_t>("long long"), 5);
  // The two extra entries are "nan" and "long long".
  EXPECT_EQ(values.Size(), EveryKind().size() + 2);
}

TEST_F(SettingsTest, ReadsAreStrictAndUnsupportedKindsAreRefused) {
  auto values = ApplicationData::LocalSettings()->Values();
  values.Insert("count", 3);
  values.Insert("name", "x");
  // 3 was stored as an int. Reading it as a wider integer is refused even though the value would
  // fit, so callers must ask for the type they stored.
  EXPECT_THROW(values.Get<std::int64_t>("count"), InvalidCastException);
  EXPECT_THROW(values.Get<bool>("name"), InvalidCastException);
  // An absent key is not an error in these three forms: the optional read and TryGetValue give
  // nullopt, and Lookup gives an empty Value.
  EXPECT_EQ(values.Get<std::optional<std::string>>("absent"), std::nullopt);
  EXPECT_TRUE(values.Lookup("absent").IsEmpty());
  EXPECT_EQ(values.TryGetValue("absent"), std::nullopt);

  // The file text is kept to show that a refused insert over an existing key changes neither the
  // value in memory nor the file.
  std::string before = ReadText(file);
  for (const Value& unsupported : {Value(std::vector<int>{1}), Value('c'), Value(std::make_shared<Object>())}) {
    EXPECT_THROW(values.Insert("count", unsupported), NotSupportedException) << unsupported.TypeName();
  }
  EXPECT_EQ(values.Get<int>("count"), 3);
  EXPECT_EQ(ReadText(file), before);

  // Add refuses a key that is present, while Insert further down replaces the value and returns
  // true.
  EXPECT_THROW(values.Add("count", 4), ArgumentException);
  EXPECT_THROW(values.Insert("", 1), ArgumentException);
  EXPECT_THROW(values.Insert(std::string(256, 'k'), 1), ArgumentException);
  EXPECT_TRUE(values.Insert("count", 4));
  // Inserting null removes the key, so the Remove that follows finds nothing and returns false.
  values.Insert("count", nullptr);
  EXPECT_FALSE(values.HasKey("count"));
  EXPECT_FALSE(values.Remove("count"));
  values.Clear();
  EXPECT_EQ(values.Size(), 0u);
}

TEST_F(SettingsTest, ContainersNestAndADeletedContainerTakesItsValuesWithIt) {
  auto root = ApplicationData::LocalSettings();
  // Existing opens a container but does not make one, so it throws until Always has created it.
  EXPECT_THROW(root->CreateContainer("LumivaContainer", ApplicationDataCreateDisposition::Existing),
               KeyNotFoundException);
  auto container = root->CreateContainer("LumivaContainer", ApplicationDataCreateDisposition::Always);
  auto inner = container->CreateContainer("inner", ApplicationDataCreateDisposition::Always);
  // The same key goes into both levels with different values, 1 in the inner container and 2 in
  // the outer. Reading 1 back, and finding no "k" at the root, shows that each container has keys
  // of its own.
  inner->Values().Insert("k", 1);
  container->Values().Insert("k", 2);
  EXPECT_EQ(root->CreateContainer("LumivaContainer", ApplicationDataCreateDisposition::Existing)
                ->Containers()
                .at("inner")
                ->Values()
                .Get<int>("k"),
            1);
  EXPECT_EQ(inner->Name(), "inner");
  EXPECT_FALSE(root->Values().HasKey("k"));

  root->DeleteContainer("LumivaContainer");
  // Deleting a container that is already gone has no effect and does not throw.
  root->DeleteContainer("LumivaContainer");
  EXPECT_TRUE(root->Containers().empty());
  // The handle to the nested container outlives the deletion of its parent. Using it has to fail,
  // not read old values.
  EXPECT_THROW(inner->Values().Lookup("k"), InvalidOperationException);
  // Creating the same name again gives a new, empty container; the deleted values do not return.
  auto again = root->CreateContainer("LumivaContainer", ApplicationDataCreateDisposition::Always);
  EXPECT_EQ(again->Values().Size(), 0u);
}

TEST_F(SettingsTest, AChangeThatCannotBeWrittenIsUndone) {
  auto values = ApplicationData::LocalSettings()->Values();
  values.Insert("kept", "old");
  // A folder in the file's place makes every write fail (whoever runs the test, root included).
  fs::remove(file);
  // The child keeps the folder from being empty, so a plain remove cannot clear it out of the way.
  fs::create_directories(file / "blocker");
  EXPECT_THROW(values.Insert("kept", "new"), IOException);
  EXPECT_THROW(values.Insert("added", 1), IOException);
  EXPECT_THROW(values.Remove("kept"), IOException);
  // All three failed changes are rolled back in memory: the replaced value is "old" again, the new
  // key is absent and the removed key is still there.
  EXPECT_EQ(values.Get<std::string>("kept"), "old");
  EXPECT_FALSE(values.HasKey("added"));
  fs::remove_all(file);
  // Once the folder is gone the same object can write again; the earlier failures do not leave it
  // unusable.
  values.Insert("added", 1);
  EXPECT_NE(ReadText(file).find("added"), std::string::npos);
}

TEST_F(SettingsTest, DamagedFilesAreSurvivedAndWhatReadsIsKept) {
  // An empty optional means that the file does not exist in that case. corruptKept tells whether
  // the main file is expected to be set aside under the name ending in ".corrupt.1".
  struct Case {
    const char* name;
    std::optional<std::string> main;
    std::optional<std::string> temporary;
    std::vector<std::string> expectedKeys;
    bool corruptKept;
  };
  // Only "a" can be read among the root values: "b" has an unknown type, 300 is above the UInt8
  // limit of 255, "d" has no value and "x" is no Guid. Container "C" reads, while "bad" is a
  // number where an object is needed. Such entries are skipped one by one, and the file as a whole
  // does not count as damaged.
  const std::string good =
      R"({"format":1,"root":{"values":{"a":{"type":"Int32","value":1},"b":{"type":"Nope","value":2},)"
      R"("c":{"type":"UInt8","value":300},"d":{"type":"String"},"e":{"type":"Guid","value":"x"}},)"
      R"("containers":{"C":{"values":{"f":{"type":"Boolean","value":true}}},"bad":7}}})";
  const std::string pending = R"({"format":1,"root":{"values":{"p":{"type":"String","value":"pending"}}}})";
  // A temporary file counts only when the main file is missing or unreadable and the temporary
  // file itself is whole. The length 10 keeps the leading zero byte of the garbage text.
  const Case cases[] = {
      {"bad entries are skipped", good, std::nullopt, {"a"}, false},
      {"a stale temporary file is ignored", good, "{\"format\":1,\"ro", {"a"}, false},
      {"a torn main file gives way to a whole temporary file", "{\"format\":1,\"root\":{\"val", pending, {"p"}, true},
      {"garbage starts empty", std::string("\x00\xff garbage", 10), std::nullopt, {}, true},
      {"a main file that is not an object", "[1,2]", "also garbage", {}, true},
      {"only a temporary file", std::nullopt, pending, {"p"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(file);
    // A copy left by an earlier case would otherwise be taken for one made by this case.
    fs::remove(folders.Local() / ".settings.json.corrupt.1");
    if (c.main) WriteText(file, *c.main);
    if (c.temporary) WriteText(folders.Local() / ".settings.json.tmp", *c.temporary);
    auto root = ApplicationData::LocalSettings();
    EXPECT_EQ(root->Values().Keys(), c.expectedKeys);
    EXPECT_EQ(fs::exists(folders.Local() / ".settings.json.corrupt.1"), c.corruptKept);
    // Opening the settings clears the temporary file away, whether it was used or ignored.
    EXPECT_FALSE(fs::exists(folders.Local() / ".settings.json.tmp"));
    if (c.main == good) {
      EXPECT_TRUE(root->CreateContainer("C", ApplicationDataCreateDisposition::Existing)->Values().Get<bool>("f"));
    }
    // After any kind of recovery the store must accept a change and still have it when opened
    // again.
    root->Values().Insert("after", 1);
    root.reset();
    EXPECT_TRUE(ApplicationData::LocalSettings()->Values().HasKey("after"));
  }
}

TEST_F(SettingsTest, EachDamagedFileIsKeptUnderItsOwnNameAndTheFiveNewestStay) {
  Lumiva::Testing::TraceCapture trace;
  // A copy from before numbering, and a name that only looks like a copy, are left alone.
  WriteText(folders.Local() / ".settings.json.corrupt", "older");
  WriteText(folders.Local() / ".settings.json.corrupt.x", "not ours");
  // Each pass damages the file, opens it, which sets the damaged text aside, and then inserts a
  // value. Seven passes make copies 1 to 7, and the five newest, 3 to 7, remain.
  for (int damage = 1; damage <= 7; ++damage) {
    WriteText(file, "damage " + std::to_string(damage));
    auto root = ApplicationData::LocalSettings();
    EXPECT_TRUE(root->Values().Keys().empty());
    root->Values().Insert("after", damage);
  }
  std::vector<std::string> kept;
  for (const auto& entry : fs::directory_iterator(folders.Local())) {
    std::string name = entry.path().filename().string();
    // rfind with position 0 can match only at the start, so this is a prefix test.
    if (name.rfind(".settings.json.corrupt", 0) == 0) kept.push_back(name + "=" + ReadText(entry.path()));
  }
  // Directory order is unspecified. In the sorted list "." comes before "=", which puts the copy
  // without a number last.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{".settings.json.corrupt.3=damage 3", ".settings.json.corrupt.4=damage 4",
                                            ".settings.json.corrupt.5=damage 5", ".settings.json.corrupt.6=damage 6",
                                            ".settings.json.corrupt.7=damage 7", ".settings.json.corrupt.x=not ours",
                                            ".settings.json.corrupt=older"}));
  auto lines = trace.Lines();
  // One message for each of the seven resets, and none for the copies that were dropped.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines.back(), "Settings were reset: the damaged file " + file.string() + " was kept as " +
                              (folders.Local() / ".settings.json.corrupt.7").string());
}

TEST_F(SettingsTest, ThreadsWritingAtOnceLoseNothing) {
  constexpr int Threads = 4;
  constexpr int PerThread = 15;
  {
    auto root = ApplicationData::LocalSettings();
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
      threads.emplace_back([t] {
        // t % 2 makes threads 0 and 2 share "T0" and threads 1 and 3 share "T1", so creation and
        // inserts compete inside one container. The thread number in the key keeps the entries
        // apart.
        auto container = ApplicationData::LocalSettings()->CreateContainer(
            "T" + std::to_string(t % 2), ApplicationDataCreateDisposition::Always);
        for (int i = 0; i < PerThread; ++i) {
          std::string key = std::to_string(t) + "-" + std::to_string(i);
          container->Values().Insert(key, i);
          EXPECT_EQ(container->Values().Get<int>(key), i);
          ApplicationData::LocalSettings()->Values().Insert("last" + std::to_string(t), i);
        }
      });
    }
    for (auto& thread : threads) thread.join();
  }
  auto root = ApplicationData::LocalSettings();
  std::size_t total = 0;
  for (const auto& [name, container] : root->Containers()) total += container->Values().Size();
  // 4 threads with 15 keys each make 60 entries, 30 in each container; a smaller total means that
  // a write was lost.
  EXPECT_EQ(total, std::size_t{Threads * PerThread});
  // Each "last" key is overwritten by one thread in order, so it must end at 14.
  for (int t = 0; t < Threads; ++t) EXPECT_EQ(root->Values().Get<int>("last" + std::to_string(t)), PerThread - 1);
}

// Run by the test below in a process of its own; skipped when run directly.
TEST(SettingsChildProcess, WritesOrChecksWhenAsked) {
  // The variable picks the half to run: "write" stores the values, and any other text checks them.
  const char* role = std::getenv("LUMIVA_SETTINGS_CHILD");
  if (!role) GTEST_SKIP() << "only as a child process";
  auto values = ApplicationData::LocalSettings()->CreateContainer("Shared", ApplicationDataCreateDisposition::Always)->Values();
  if (std::string(role) == "write") {
    for (const auto& [key, value] : EveryKind()) values.Insert(key, value);
  } else {
    for (const auto& [key, value] : EveryKind()) EXPECT_EQ(values.Lookup(key), value) << key;
    EXPECT_EQ(values.Get<std::string>("from parent"), "hello");
  }
}

TEST_F(SettingsTest, AnotherProcessReadsWhatThisOneWroteAndTheOtherWayRound) {
  auto runChild = [](const char* role) {
    return Lumiva::Testing::RunThisTestProgram("SettingsChildProcess.*", {{"LUMIVA_SETTINGS_CHILD", role}});
  };
  // The child has to succeed first, because the container opened with Existing below is the one it
  // created.
  ASSERT_EQ(runChild("write"), 0);
  {
    // The handle is released at the end of this block, before the second child reads "from
    // parent".
    auto values = ApplicationData::LocalSettings()->CreateContainer("Shared", ApplicationDataCreateDisposition::Existing)->Values();
    for (const auto& [key, value] : EveryKind()) EXPECT_EQ(values.Lookup(key), value) << key;
    values.Insert("from parent", "hello");
  }
  EXPECT_EQ(runChild("check"), 0);
}
