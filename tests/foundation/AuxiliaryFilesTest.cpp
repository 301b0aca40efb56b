/*
 * Exercises small file helpers against real folders on disk, plus a collection helper that needs
 * no files. Tests prepare files with plain file calls under the local folder, then reach them
 * through the library with backslash paths relative to it. Asynchronous calls are finished by
 * Await, while the logger's writes are finished by running the dispatcher until it is idle.
 * Several tests pin down how a missing item is reported: as null, an empty list or an exception,
 * depending on the helper.
 */
#include <gtest/gtest.h>

#include "foundation/extension/CollectionExt.h"
#include "foundation/io/FileLogger.h"
#include "foundation/io/FileManager.h"
#include "foundation/io/StorageExt.h"
#include "foundation/io/VFileJson.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/ObservableCollection.h"
#include "platform/storage/ApplicationData.h"
#include "tests/support/AppFolders.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/FileText.h"

using namespace Lumiva::IO;
using Platform::Storage::ApplicationData;
namespace fs = std::filesystem;
using Lumiva::Testing::ReadText;
using Lumiva::Testing::WriteText;

namespace {

class AuxiliaryFilesTest : public Lumiva::Testing::DispatcherTest {
 protected:
  Lumiva::Testing::AppFolders folders;
};

}  // namespace

TEST_F(AuxiliaryFilesTest, TryGetItemGivesNullForAMissingItem) {
  WriteText(folders.Local() / "a.txt", "a");
  auto local = ApplicationData::LocalFolder();
  // Both functions have the same signature, which lets one loop hold them to the same results.
  for (auto lookup : {&StorageExt::TryGetItemAsync, &StorageExt::TryCatchAsNullGetItemAsync}) {
    EXPECT_EQ(Await(lookup(local, "missing")), nullptr);
    EXPECT_EQ(Await(lookup(local, "a.txt"))->Name(), "a.txt");
  }
  // A path that leads out of the folder also ends as null here, not as an exception.
  EXPECT_EQ(Await(StorageExt::TryCatchAsNullGetItemAsync(local, "..\\outside")), nullptr);
}

TEST_F(AuxiliaryFilesTest, JsonFilesReadAsTheirType) {
  // JSON allows the slash to be escaped, so the backslash in the file must be gone from the value
  // read.
  WriteText(folders.Local() / "list.json", R"(["a","b\/c"])");
  auto list = Await(VFileJson::ReadAsJsonAsync<std::vector<std::string>>(std::make_shared<VFile>("list.json")));
  EXPECT_EQ(list, (std::vector<std::string>{"a", "b/c"}));
  WriteText(folders.Local() / "bad.json", "[1,");
  EXPECT_ANY_THROW(Await(VFileJson::ReadAsJsonAsync<std::vector<int>>(std::make_shared<VFile>("bad.json"))));
  // A missing file is reported as a format error, not as a file error.
  EXPECT_THROW(Await(VFileJson::ReadAsJsonAsync<std::vector<int>>(std::make_shared<VFile>("missing.json"))),
               Platform::Runtime::FormatException);
}

TEST_F(AuxiliaryFilesTest, AFileManagerAlwaysUsesTheLocalFolder) {
  Quillon::IO::FileManager manager("Temp\\x.txt");
  EXPECT_EQ(manager.FileName(), "x.txt");
  EXPECT_EQ(Quillon::IO::FileManager::GetBaseFolder()->FullPath(), folders.Local());
  fs::create_directories(folders.Local() / "Temp");
  auto file = Await(manager.OpenAsStorageFileAsync(Quillon::IO::FileMode::OpenOrCreate));
  EXPECT_EQ(file->FullPath(), folders.Local() / "Temp/x.txt");
  // The open above has already created x.txt, so CreateNew finds the name taken.
  EXPECT_THROW(Await(manager.OpenAsStorageFileAsync(Quillon::IO::FileMode::CreateNew)), Platform::Runtime::IOException);
  // The cast makes a mode that the manager does not support; it is refused rather than treated as
  // another mode.
  EXPECT_THROW(Await(manager.OpenAsStorageFileAsync(static_cast<Quillon::IO::FileMode>(5))),
               Platform::Runtime::NotSupportedException);

  auto files = Await(Quillon::IO::FileManager::GetFilesAsync("Temp\\"));
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0]->FilePath(), (folders.Local() / "Temp/x.txt").string());
  EXPECT_TRUE(Await(Quillon::IO::FileManager::GetFilesAsync("none")).empty());
}

TEST_F(AuxiliaryFilesTest, TheLoggerStartsTheFileAfreshAndWritesLinesInOrder) {
  // Old content that must be gone at the end, which shows that the logger replaces the file
  // instead of appending.
  WriteText(folders.Local() / "logs/app.log", "from an earlier run\n");
  auto file = std::make_shared<VFile>("logs\\app.log");
  FileLogger logger(file);
  logger.Write("first");
  logger.Write("second");
  logger.Flush();
  // The lines are read back only after the dispatcher has gone idle, since writing may still be
  // pending when Write returns. The second logger below skips Flush and its line still arrives.
  dispatcher->RunUntilIdle();
  EXPECT_EQ(ReadText(folders.Local() / "logs/app.log"), "first\nsecond\n");
  EXPECT_EQ(logger.File(), file);
  ASSERT_NE(logger.LogWriter(), nullptr);

  // A log file that did not exist yet is made.
  FileLogger fresh(std::make_shared<VFile>("logs\\new.log"));
  fresh.Write("line");
  dispatcher->RunUntilIdle();
  EXPECT_EQ(ReadText(folders.Local() / "logs/new.log"), "line\n");

  // Without a folder for the file there is no writer, and writing does nothing.
  FileLogger broken(std::make_shared<VFile>("missing\\x.log"));
  broken.Write("lost");
  broken.Flush();
  dispatcher->RunUntilIdle();
  EXPECT_EQ(broken.LogWriter(), nullptr);
}

TEST(CollectionExtTest, AddRangeAppendsOneByOne) {
  auto collection = std::make_shared<Platform::Runtime::ObservableCollection<int>>(std::vector<int>{1});
  int changes = 0;
  collection->CollectionChanged().add([&](auto&&...) { ++changes; });
  Quillon::Extension::CollectionExt::AddRange(collection, std::vector<int>{2, 3});
  EXPECT_EQ(collection->Items(), (std::vector<int>{1, 2, 3}));
  // Two items give two notifications, so listeners see each addition; the item passed to the
  // constructor came before the handler and is not counted.
  EXPECT_EQ(changes, 2);
  std::shared_ptr<Platform::Runtime::ObservableCollection<int>> none;
  EXPECT_THROW(Quillon::Extension::CollectionExt::AddRange(none, std::vector<int>{1}),
               Platform::Runtime::NullReferenceException);
}
