/*
 * Checks the settings manager that keeps values by key in one container of the application's local
 * settings. Values go in through SetValue, plain or as JSON text, and come back through GetValue
 * and TryGetValue; some checks read the container directly to see what was really stored. The
 * tests also fix how failures differ: writes swallow them, while reads report a wrong kind, bad
 * JSON or an unreachable store by throwing.
 */
#include "shell/LocalStorageManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/JsonException.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Hex.h"
#include "platform/storage/ApplicationData.h"
#include "platform/storage/ApplicationDataContainer.h"
#include "shell/LocalStorageKey.h"
#include "tests/support/AppFolders.h"

using AppModel::LocalStorageKey;
using AppModel::LocalStorageManager;
using Platform::Storage::ApplicationData;

namespace {

class LocalStorageManagerTest : public ::testing::Test {
 protected:
  // Looks at the list of containers and does not ask the manager, whose operations would create
  // the container themselves.
  static bool ContainerExists() {
    return ApplicationData::LocalSettings()->Containers().count(std::string(LocalStorageKey::LumivaContainerKey)) != 0;
  }
  // What the container holds, read past the manager.
  static Platform::Runtime::Value Stored(const std::string& key) {
    // The Existing disposition asks for a container that is already there, so this look from
    // outside does not create one.
    return ApplicationData::LocalSettings()
        ->CreateContainer(std::string(LocalStorageKey::LumivaContainerKey),
                          Platform::Storage::ApplicationDataCreateDisposition::Existing)
        ->Values()
        .Lookup(key);
  }
  // googletest builds a new fixture object for each test, so every test gets its own folders and
  // no settings carry over.
  Lumiva::Testing::AppFolders folders;
};

// The palette's 40 cells as colour texts "#AARRGGBB".
std::vector<std::string> PaletteColors() {
  auto hex = [](int byte) {
    return Platform::Runtime::Hex::Encode(std::vector{static_cast<std::uint8_t>(byte)}, Platform::Runtime::HexCase::Upper);
  };
  std::vector<std::string> colors;
  // i * 6 reaches 234 at i = 39 and so fits a byte, but i * 37 reaches 1443 and needs the modulo.
  // For i = 1 the text is #FF06F925.
  for (int i = 0; i < 40; ++i) colors.push_back("#FF" + hex(i * 6) + hex(255 - i * 6) + hex(i * 37 % 256));
  return colors;
}

}  // namespace

TEST_F(LocalStorageManagerTest, EveryOperationCreatesTheContainerOnFirstUse) {
  const std::vector<std::pair<const char*, std::function<void()>>> operations = {
      {"GetValue", [] { LocalStorageManager::GetValue<std::optional<std::string>>("rememberMe"); }},
      {"GetValue json", [] { LocalStorageManager::GetValue<std::vector<std::string>>("PicColors2", true); }},
      {"TryGetValue", [] {
         bool flag = false;
         LocalStorageManager::TryGetValue("NewUserInfo", flag);
       }},
      {"ContainsKey", [] { LocalStorageManager::ContainsKey("CultureString"); }},
      {"RemoveValue", [] { LocalStorageManager::RemoveValue("CultureString"); }},
      {"SetValue", [] { LocalStorageManager::SetValue("rememberMe", "ana"); }},
  };
  for (const auto& [name, operation] : operations) {
    // Fresh folders in each round hide the container that the previous operation created; without
    // them the ASSERT_FALSE would fail from the second round on.
    Lumiva::Testing::AppFolders fresh;
    ASSERT_FALSE(ContainerExists()) << name;
    operation();
    EXPECT_TRUE(ContainerExists()) << name;
  }
}

TEST_F(LocalStorageManagerTest, AbsentKeysGiveTheDefaultAndPresentOnesTheirValue) {
  // What an absent key gives depends on the type asked for: nullopt for an optional, empty text
  // for a string, an empty list for a JSON vector. Only the optional can tell absent from empty.
  EXPECT_EQ(LocalStorageManager::GetValue<std::optional<std::string>>("rememberMe"), std::nullopt);
  EXPECT_EQ(LocalStorageManager::GetValue<std::string>("rememberMe"), "");
  EXPECT_EQ(LocalStorageManager::GetValue<std::optional<bool>>("NewUserInfo"), std::nullopt);
  EXPECT_EQ(LocalStorageManager::GetValue<std::vector<std::string>>("PicColors2", true), std::vector<std::string>{});
  // Starts with a value to show that an absent key overwrites the out parameter with the default.
  // A read that throws leaves it alone, as the cast test checks.
  std::optional<std::string> text = "left over";
  EXPECT_FALSE(LocalStorageManager::TryGetValue("rememberMe", text));
  EXPECT_EQ(text, std::nullopt);
  EXPECT_FALSE(LocalStorageManager::ContainsKey("rememberMe"));

  LocalStorageManager::SetValue("rememberMe", "ana");
  LocalStorageManager::SetValue("rememberMe", std::string("bea"));
  LocalStorageManager::SetValue("AppVersionKey", std::string_view("1.2.3.4"));
  LocalStorageManager::SetValue("NewUserInfo", true);
  EXPECT_EQ(LocalStorageManager::GetValue<std::string>("rememberMe"), "bea");
  // Read past the manager to show that a string_view is stored as an ordinary string value.
  EXPECT_EQ(Stored("AppVersionKey"), Platform::Runtime::Value(std::string("1.2.3.4")));
  bool flag = false;
  EXPECT_TRUE(LocalStorageManager::TryGetValue("NewUserInfo", flag));
  EXPECT_TRUE(flag);

  EXPECT_TRUE(LocalStorageManager::RemoveValue("rememberMe"));
  // The result says whether there was something to remove, so the second call gives false. Other
  // keys are not touched.
  EXPECT_FALSE(LocalStorageManager::RemoveValue("rememberMe"));
  EXPECT_FALSE(LocalStorageManager::ContainsKey("rememberMe"));
  EXPECT_TRUE(LocalStorageManager::ContainsKey("NewUserInfo"));

  // An empty optional removes the key, as storing null does.
  LocalStorageManager::SetValue("NewUserInfo", std::optional<bool>());
  EXPECT_FALSE(LocalStorageManager::ContainsKey("NewUserInfo"));
}

TEST_F(LocalStorageManagerTest, ReadsOfAnotherKindFailWithACastError) {
  LocalStorageManager::SetValue("rememberMe", "ana");
  // The literal is stored as an int, and reads do not convert between kinds: neither bool nor a
  // 64-bit integer matches it.
  LocalStorageManager::SetValue("NewUserInfo", 1);
  using Platform::Runtime::InvalidCastException;
  EXPECT_THROW(LocalStorageManager::GetValue<bool>("rememberMe"), InvalidCastException);
  EXPECT_THROW(LocalStorageManager::GetValue<std::optional<bool>>("NewUserInfo"), InvalidCastException);
  EXPECT_THROW(LocalStorageManager::GetValue<std::int64_t>("NewUserInfo"), InvalidCastException);
  bool flag = true;
  EXPECT_THROW(LocalStorageManager::TryGetValue("NewUserInfo", flag), InvalidCastException);
  EXPECT_TRUE(flag) << "a failed read leaves the out value alone";
  // A JSON read takes a stored text only.
  EXPECT_THROW(LocalStorageManager::GetValue<std::vector<std::string>>("NewUserInfo", true), InvalidCastException);

  // Two kinds of bad JSON follow: a text that breaks off after a comma, and a well-formed list
  // whose numbers stand where strings are expected. Both must throw and not pass as an absent key.
  LocalStorageManager::SetValue("PicColors2", "[\"#FF000000\",");
  EXPECT_THROW(LocalStorageManager::GetValue<std::vector<std::string>>("PicColors2", true),
               Platform::Json::JsonException);
  LocalStorageManager::SetValue("PicColors2", "[1, 2]");
  EXPECT_THROW(LocalStorageManager::GetValue<std::vector<std::string>>("PicColors2", true),
               Platform::Json::JsonException);
}

TEST_F(LocalStorageManagerTest, APaletteRoundTripsThroughItsJsonText) {
  const auto colors = PaletteColors();
  LocalStorageManager::SetValue("PicColors2", colors, true);
  std::string expected = "[";
  // The size is 1 while only the opening bracket is there, so a comma goes before every colour
  // except the first. The stored text has no spaces.
  for (const auto& color : colors) expected += (expected.size() > 1 ? ",\"" : "\"") + color + "\"";
  EXPECT_EQ(Stored("PicColors2").As<std::string>(), expected + "]");
  EXPECT_EQ(LocalStorageManager::GetValue<std::vector<std::string>>("PicColors2", true), colors);
  std::vector<std::string> back;
  EXPECT_TRUE(LocalStorageManager::TryGetValue("PicColors2", back, true));
  EXPECT_EQ(back, colors);

  // Declared-member JSON escapes slashes; the reader takes both forms.
  LocalStorageManager::SetValue("PicColors2", std::vector<std::string>{"a/b"}, true);
  EXPECT_EQ(Stored("PicColors2").As<std::string>(), R"(["a\/b"])");
  EXPECT_EQ(LocalStorageManager::GetValue<std::vector<std::string>>("PicColors2", true),
            std::vector<std::string>{"a/b"});
  // Without the JSON option the text is an ordinary text.
  EXPECT_EQ(LocalStorageManager::GetValue<std::string>("PicColors2", false), R"(["a\/b"])");
}

TEST_F(LocalStorageManagerTest, AFailedWriteKeepsThePreviousValueAndRaisesNothing) {
  LocalStorageManager::SetValue("PicColors2", "kept");
  // A kind the store cannot hold, and a value without a JSON form.
  LocalStorageManager::SetValue("PicColors2", PaletteColors());
  LocalStorageManager::SetValue("PicColors2", std::vector<double>{std::numeric_limits<double>::quiet_NaN()}, true);
  // SetValue swallows both failures, so the surviving old text is the only sign that nothing was
  // written.
  EXPECT_EQ(LocalStorageManager::GetValue<std::string>("PicColors2"), "kept");

  // The settings file cannot be replaced: a folder stands in its place.
  // The handle keeps the store open: a store opened anew would read nothing there.
  auto open = ApplicationData::LocalSettings();
  // The file has to go first, since a folder cannot be created where a file stands.
  std::filesystem::remove(ApplicationData::LocalSettingsPath());
  std::filesystem::create_directory(ApplicationData::LocalSettingsPath());
  LocalStorageManager::SetValue("PicColors2", "lost");
  LocalStorageManager::SetValue("rememberMe", "lost");
  // A write that cannot be saved must not show in the open store either: the old text is still
  // read, and the new key does not appear.
  EXPECT_EQ(LocalStorageManager::GetValue<std::string>("PicColors2"), "kept");
  EXPECT_FALSE(LocalStorageManager::ContainsKey("rememberMe"));
}

TEST_F(LocalStorageManagerTest, WhenTheSettingsCannotBeOpenedWritesAreDroppedAndReadsFail) {
  // Here the store itself cannot be reached. Writes stay silent for plain and JSON values alike,
  // but reading, asking for a key and removing one throw, so a caller cannot mistake this for an
  // absent key.
  folders.BlockLocalFolder();
  EXPECT_NO_THROW(LocalStorageManager::SetValue("rememberMe", "ana"));
  EXPECT_NO_THROW(LocalStorageManager::SetValue("PicColors2", PaletteColors(), true));
  EXPECT_THROW(LocalStorageManager::GetValue<std::string>("rememberMe"), Platform::Runtime::IOException);
  EXPECT_THROW(LocalStorageManager::ContainsKey("rememberMe"), Platform::Runtime::IOException);
  EXPECT_THROW(LocalStorageManager::RemoveValue("rememberMe"), Platform::Runtime::IOException);
}
