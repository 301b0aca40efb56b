/*
 * Checks that JSON files from the app package are read into structs by their declared member
 * names, and that a failed read gives a default value and one log entry instead of an exception.
 * SetUp points the package folder at the fixtures and installs a fake log service, whose records
 * the tests count. The readers return tasks, and Result() is taken at once, so the log is looked
 * at after the read has ended.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/Json.h"
#include "shell/JsonResourcesReader.h"
#include "shell/ServiceLocator.h"
#include "tests/shell/FakeLogService.h"
#include "tests/support/AppFolders.h"
#include "tests/support/SourceTree.h"

using LumivaPro::Common::JsonResourcesReader;

namespace {

struct Shade {
  std::string Name;
  int Size = 0;
  // Built on the first call and shared afterwards, as the reader asks for it by reference.
  static const Platform::Json::Members<Shade>& JsonMembers() {
    static const auto members =
        Platform::Json::Members<Shade>(Platform::Json::Policy::DataMembers).Field("Name", &Shade::Name).Field("Size", &Shade::Size);
    return members;
  }
};

struct Shades {
  std::string Title;
  int Count = 0;
  std::vector<Shade> Items;
  // The strings are the names in the file and need not equal the C++ names: the member Items is
  // filled from "items".
  static const Platform::Json::Members<Shades>& JsonMembers() {
    static const auto members = Platform::Json::Members<Shades>(Platform::Json::Policy::DataMembers)
                                    .Field("Title", &Shades::Title)
                                    .Field("Count", &Shades::Count)
                                    .Field("items", &Shades::Items);
    return members;
  }
};

class PackageCatalogueReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // fixtures/x.json lies just outside this root: reading it would be a path leaving the package.
    folders.SetEnvironment("LUMIVA_PACKAGE_DIR", Lumiva::Testing::SourcePath("tests/shell/fixtures/package").string());
    log = Lumiva::Testing::FakeLogService::Install();
  }
  // Ends the current service locator after each test, since SetUp installs a new fake log for the
  // next one.
  void TearDown() override { LumivaPro::ServiceLocator::DisposeCurrent(); }

  Lumiva::Testing::AppFolders folders;
  std::shared_ptr<Lumiva::Testing::FakeLogService> log;
};

}  // namespace

TEST_F(PackageCatalogueReaderTest, ACatalogueIsReadByItsDeclaredNames) {
  auto shades = JsonResourcesReader::ReadFromFileAsync<Shades>("ms-appx:///Assets/jsons/Categories/Shades.json").Result();
  // "title" is another name than "Title": it is not read over it.
  EXPECT_EQ(shades.Title, "Shades");
  EXPECT_EQ(shades.Count, 2);
  // Stops the test on a wrong size, because the lines below index into the list.
  ASSERT_EQ(shades.Items.size(), 2u);
  EXPECT_EQ(shades.Items[1].Name, "blue");
  EXPECT_EQ(shades.Items[1].Size, 4);
  EXPECT_TRUE(log->records.empty());
}

TEST_F(PackageCatalogueReaderTest, AnUnreadableCatalogueGivesTheDefaultAndOneLogEntry) {
  // Covers missing files, a misspelt folder, content that does not fit, relative paths that climb
  // out of the package and an absolute path outside it. The outcome has to be the same for each.
  for (const std::string path : {"ms-appx:///Assets/jsons/Categories/Missing.json",
                                 "ms-appx:///Assets/jsons/Categoires/Shades.json",
                                 "ms-appx:///Assets/jsons/Categories/Broken.json",
                                 "ms-appx:///Assets/jsons/Categories/OtherShape.json", "ms-appx:///../x.json",
                                 "ms-appx:///Assets/../../x.json", "/etc/passwd"}) {
    log->records.clear();
    auto shades = JsonResourcesReader::ReadFromFileAsync<Shades>(path).Result();
    EXPECT_EQ(shades.Title, "") << path;
    EXPECT_EQ(shades.Count, 0) << path;
    EXPECT_TRUE(shades.Items.empty()) << path;
    ASSERT_EQ(log->records.size(), 1u) << path;
    // With a start position of 0, rfind can match only at the beginning, so this tests for a
    // prefix.
    EXPECT_EQ(log->records[0].rfind("crash:", 0), 0u) << path;
  }
}

// The default of an optional is no value, which tells a failed read apart from an empty text.
TEST_F(PackageCatalogueReaderTest, AReferenceRecordIsNoneWhenUnreadable) {
  auto read = JsonResourcesReader::ReadFromFileAsync<std::optional<std::string>>("ms-appx:///Assets/nothing.json").Result();
  EXPECT_FALSE(read.has_value());
  EXPECT_EQ(log->records.size(), 1u);
}

TEST_F(PackageCatalogueReaderTest, AnEffectFileIsReadAsText) {
  // Takes a bare file name instead of an ms-appx address and returns the text unparsed, down to
  // the final line break.
  auto text = JsonResourcesReader::LoadEffectFromJsonAsync("GraphPolygon.json").Result();
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(*text, "{\"points\":[[0,0],[1,0],[0.5,0.87]]}\n");
  EXPECT_TRUE(log->records.empty());

  for (const std::string name : {"Missing.json", "../../x.json"}) {
    log->records.clear();
    EXPECT_FALSE(JsonResourcesReader::LoadEffectFromJsonAsync(name).Result().has_value()) << name;
    EXPECT_EQ(log->records.size(), 1u) << name;
  }
}

// The result is not looked at; success and failure differ here in the log alone.
TEST_F(PackageCatalogueReaderTest, TheFileStringReaderOnlyOpensAndLogsFailures) {
  JsonResourcesReader::ReadFromFileStringAsync("ms-appx:///Assets/jsons/Categories/Shades.json").Result();
  EXPECT_TRUE(log->records.empty());
  JsonResourcesReader::ReadFromFileStringAsync("ms-appx:///Assets/jsons/Categories/Missing.json").Result();
  EXPECT_EQ(log->records.size(), 1u);
}
