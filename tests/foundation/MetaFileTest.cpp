/*
 * Checks the small JSON files that each describe one cached content file, and the table that
 * gathers them by key. Entries name their files by backslash paths relative to the local
 * application folder, which the fixture provides. An entry gets its own file path at the first
 * save, and the table is later filled by reading such files back from the folder.
 */
#include "foundation/io/MetaFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "foundation/io/MetaFileTable.h"
#include "platform/storage/StorageFile.h"
#include "tests/support/AppFolders.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/FileText.h"

using namespace Lumiva::IO;
using Lumiva::Testing::ReadText;
using Lumiva::Testing::WriteText;
using Quillon::IO::MetaFileTable;
namespace fs = std::filesystem;

namespace {

class MetaFileTest : public Lumiva::Testing::DispatcherTest {
 protected:
  Lumiva::Testing::AppFolders folders;

  // Only names the folder and does not create it, so a test can check that nothing was written.
  fs::path Folder() const { return folders.Local() / "settingsLM"; }
  std::shared_ptr<MetaFile> Entry(std::optional<std::string> key, std::optional<std::string> content) {
    auto entry = std::make_shared<MetaFile>();
    entry->Key = std::move(key);
    entry->CachedFilePath = std::move(content);
    return entry;
  }
};

}  // namespace

TEST_F(MetaFileTest, AnEntryNeedsAKeyAndAContentPathAndKeepsItsNameAcrossSaves) {
  // Null and empty are both tried for the key and for the content path; each must be refused.
  for (auto& entry : {Entry(std::nullopt, "settingsLM\\a.chxx"), Entry("", "settingsLM\\a.chxx"),
                      Entry("k", std::nullopt), Entry("k", "")}) {
    auto save = entry->SaveAsync("settingsLM");
    dispatcher->RunUntil(save);
    ASSERT_TRUE(save.IsFaulted());
    EXPECT_EQ(Platform::Runtime::MessageOf(save.Exception()), "Invalid MetaFile");
    EXPECT_FALSE(entry->FilePath);
  }
  // The refusal comes before the folder is made, so a bad entry leaves no trace on disk.
  EXPECT_FALSE(fs::exists(Folder()));

  auto entry = Entry("k", "settingsLM\\a.chxx");
  // The folder is given with a trailing backslash here and without one below; both must lead to
  // the same file.
  Await(entry->SaveAsync("settingsLM\\"));
  ASSERT_TRUE(entry->FilePath);
  const std::string first = *entry->FilePath;
  EXPECT_TRUE(first.starts_with("settingsLM\\") && first.ends_with(".c76xt")) << first;
  entry->Type = "text";
  Await(entry->SaveAsync("settingsLM"));
  EXPECT_EQ(*entry->FilePath, first);
  // One file after two saves shows that the second overwrote the first.
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder()), fs::directory_iterator()), 1);
  EXPECT_NE(ReadText(folders.Local() / "settingsLM" / VFile::FileNameOf(first)).find(R"("Type":"text")"),
            std::string::npos);
}

TEST_F(MetaFileTest, TheLastAccessTimeIsAvailableOnlyOnceLoaded) {
  auto entry = Entry("k", "settingsLM\\a.chxx");
  auto unavailable = [&] {
    try {
      entry->CachedFileLastAccsesTime();
    } catch (const Platform::Runtime::Exception& error) {
      return error.Message() == "Info not available, call LoadLastAccessTime";
    }
    return false;
  };
  EXPECT_TRUE(unavailable());
  // The content file does not exist yet, so the load faults and must leave the time unavailable.
  auto missing = entry->LoadLastAccessTimeAsync();
  dispatcher->RunUntil(missing);
  EXPECT_TRUE(missing.IsFaulted());
  EXPECT_TRUE(unavailable());

  WriteText(Folder() / "a.chxx", "content");
  // Stamps the file with the time of the test clock, which the load then has to bring back.
  Await(Platform::Storage::StorageFile::FromPath(Folder() / "a.chxx")->RecordAccessAsync());
  Await(entry->LoadLastAccessTimeAsync());
  EXPECT_EQ(entry->CachedFileLastAccsesTime(), clock->UtcNow());
}

TEST_F(MetaFileTest, TheTableKeepsTheEntryListedLastForAKey) {
  MetaFileTable table;
  Await(table.CreateMetaTable("settingsLM"));  // no folder yet
  EXPECT_EQ(table.Count(), 0);

  WriteText(Folder() / "content.chxx", "x");
  // The text stops inside the value of Type, so each file below can finish it differently for the
  // same key.
  const std::string entry = R"({"CachedFilePath":"settingsLM\/content.chxx","Key":"k","Type":")";
  WriteText(Folder() / "1.c76xt", entry + R"(first"})");
  // A byte order mark and an unknown field must not keep an entry from being read.
  WriteText(Folder() / "2.c76xt", "\xEF\xBB\xBF" + entry + R"(second","Unknown":1})");
  Await(table.CreateMetaTable("settingsLM"));
  ASSERT_EQ(table.GetTableKeys(), std::vector<std::string>{"k"});
  EXPECT_EQ(table.GetMetaFile("k")->Type, "second");
  EXPECT_EQ(table.GetMetaFile("k")->FilePath, "settingsLM\\2.c76xt");

  // False means that the key was already there, yet the new entry still takes its place.
  EXPECT_FALSE(table.TryAddMetaFile("k", Entry("k", "settingsLM\\other.chxx")));
  EXPECT_EQ(table.GetMetaFile("k")->CachedFilePath, "settingsLM\\other.chxx");
  EXPECT_THROW(table.TryAddMetaFile(std::nullopt, Entry("k", "x")), Platform::Runtime::ArgumentNullException);
  EXPECT_EQ(table.GetMetaFile(""), nullptr);
  EXPECT_FALSE(table.Remove(std::nullopt));
  EXPECT_TRUE(table.Remove("k"));
  EXPECT_EQ(table.Count(), 0);
}

