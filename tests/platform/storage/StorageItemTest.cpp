/*
 * Exercises files and folders through StorageFile and StorageFolder on a real directory tree. Each
 * test prepares the tree with plain filesystem calls, acts through the asynchronous methods, and
 * then looks at the disk again, so that what a call reports is compared with what it did. Failures
 * are expected from Result(), which also waits for the work. Open streams register their file with
 * OpenFileRegistry, and opening, deleting, replacing, moving and copying respect such claims until
 * the stream is closed or released.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "platform/runtime/Exceptions.h"
#include "platform/storage/ApplicationData.h"
#include "platform/storage/OpenFileRegistry.h"
#include "platform/storage/StorageFolder.h"
#include "platform/threading/Clock.h"
#include "tests/support/AppFolders.h"
#include "tests/support/FileText.h"

using namespace Platform::Storage;
using namespace Platform::Runtime;
namespace fs = std::filesystem;
using Lumiva::Testing::ReadText;
using Lumiva::Testing::WriteText;

namespace {

// Sorted because directory_iterator gives no fixed order. Comparing the full list also reveals
// leftover files that a check for single names would miss.
std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class StorageItemTest : public ::testing::Test {
 protected:
  Lumiva::Testing::AppFolders folders;
  // Has to follow folders, which is constructed first and provides the place that LocalFolder()
  // refers to.
  std::shared_ptr<StorageFolder> local = ApplicationData::LocalFolder();
};

}  // namespace

TEST_F(StorageItemTest, CreateFileFollowsItsCollisionOption) {
  struct Case {
    CreationCollisionOption option;
    bool exists;
    const char* expectedName;
    const char* expectedContent;  // of the file named `expectedName`; null: the call fails
  };
  // With "a.txt" already holding "old", the outcomes differ: failing and opening keep the content,
  // replacing empties it, and a unique name puts an empty "a (2).txt" beside it.
  const Case cases[] = {
      {CreationCollisionOption::FailIfExists, false, "a.txt", ""},
      {CreationCollisionOption::FailIfExists, true, "a.txt", nullptr},
      {CreationCollisionOption::OpenIfExists, false, "a.txt", ""},
      {CreationCollisionOption::OpenIfExists, true, "a.txt", "old"},
      {CreationCollisionOption::ReplaceExisting, true, "a.txt", ""},
      {CreationCollisionOption::GenerateUniqueName, false, "a.txt", ""},
      {CreationCollisionOption::GenerateUniqueName, true, "a (2).txt", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.option));
    // Each case starts from a new folder, so a name generated earlier cannot influence the next
    // one.
    fs::remove_all(folders.Local() / "f");
    fs::create_directory(folders.Local() / "f");
    if (c.exists) WriteText(folders.Local() / "f/a.txt", "old");
    // The call stands outside EXPECT_THROW, so a collision must surface from Result() and not from
    // CreateFileAsync itself.
    auto task = local->CreateFileAsync("f\\a.txt", c.option);
    if (!c.expectedContent) {
      EXPECT_THROW(task.Result(), IOException);
      EXPECT_EQ(ReadText(folders.Local() / "f/a.txt"), "old");
      continue;
    }
    auto file = task.Result();
    EXPECT_EQ(file->Name(), c.expectedName);
    EXPECT_EQ(ReadText(file->FullPath()), c.expectedContent);
    // With a generated name the file that was in the way must keep its content.
    if (c.exists && std::string(c.expectedName) != "a.txt") {
      EXPECT_EQ(ReadText(folders.Local() / "f/a.txt"), "old");
    }
  }
  // Both "a.txt" and "a (2).txt" are now taken, so the number has to go on to 3.
  WriteText(folders.Local() / "f/a (2).txt", "");
  EXPECT_EQ(local->CreateFileAsync("f/a.txt", CreationCollisionOption::GenerateUniqueName).Result()->Name(),
            "a (3).txt");
}

TEST_F(StorageItemTest, CreateFileNeedsItsFoldersAndStaysInsideItsFolder) {
  // A missing parent folder is an error for CreateFileAsync and is not made on the way, unlike in
  // CreateFolderAsync.
  EXPECT_THROW(local->CreateFileAsync("missing\\a.txt").Result(), FileNotFoundException);
  EXPECT_FALSE(fs::exists(folders.Local() / "missing"));
  EXPECT_THROW(local->CreateFileAsync("..\\escape.txt").Result(), ArgumentException);
  EXPECT_THROW(local->CreateFileAsync("/tmp/escape.txt").Result(), ArgumentException);
  EXPECT_FALSE(fs::exists(folders.Local().parent_path() / "escape.txt"));
  // An empty name would be the folder itself.
  EXPECT_THROW(local->GetFolderAsync("").Result(), ArgumentException);
  EXPECT_THROW(local->TryGetItemAsync("\\").Result(), ArgumentException);
  // "." names the folder itself. If it were accepted, ReplaceExisting would wipe the whole local
  // folder, so the last line checks that it is still there.
  EXPECT_THROW(local->CreateFolderAsync(".", CreationCollisionOption::ReplaceExisting).Result(), ArgumentException);
  EXPECT_TRUE(fs::is_directory(folders.Local()));
}

TEST_F(StorageItemTest, CreateFolderMakesTheWholePathAndHonoursCollisions) {
  // The missing parent "Cache" is made too, and the object returned stands for the last segment.
  auto created = local->CreateFolderAsync("Cache\\ImageLM", CreationCollisionOption::OpenIfExists).Result();
  EXPECT_TRUE(fs::is_directory(folders.Local() / "Cache/ImageLM"));
  EXPECT_EQ(created->Name(), "ImageLM");
  WriteText(folders.Local() / "Cache/ImageLM/kept", "x");
  local->CreateFolderAsync("Cache\\ImageLM", CreationCollisionOption::OpenIfExists).Result();
  EXPECT_TRUE(fs::exists(folders.Local() / "Cache/ImageLM/kept"));
  // Without an option an existing folder counts as a collision.
  EXPECT_THROW(local->CreateFolderAsync("Cache\\ImageLM").Result(), IOException);
  EXPECT_EQ(local->CreateFolderAsync("Cache", CreationCollisionOption::GenerateUniqueName).Result()->Name(),
            "Cache (2)");
  // Replacing a folder discards its content, so "kept", which survived OpenIfExists, is gone.
  local->CreateFolderAsync("Cache\\ImageLM", CreationCollisionOption::ReplaceExisting).Result();
  EXPECT_FALSE(fs::exists(folders.Local() / "Cache/ImageLM/kept"));
}

TEST_F(StorageItemTest, LookupsTellFilesFromFoldersAndListDirectChildrenByName) {
  fs::create_directories(folders.Local() / "d/sub");
  for (const char* name : {"b.png", "a.JPG", "c"}) WriteText(folders.Local() / "d" / name, name);
  WriteText(folders.Local() / "d/sub/deep.txt", "");

  auto folder = local->GetFolderAsync("d").Result();
  std::vector<std::string> names;
  auto files = folder->GetFilesAsync().Result();
  for (const auto& file : files) names.push_back(file->Name());
  // The files were written in another order, so this shows that the listing is sorted by name.
  EXPECT_EQ(names, (std::vector<std::string>{"a.JPG", "b.png", "c"}));
  ASSERT_EQ(folder->GetFoldersAsync().Result().size(), 1u);
  // Three files and "sub" make 4; "deep.txt" lies one level further down and is not counted.
  EXPECT_EQ(folder->GetItemsAsync().Result().size(), 4u);

  auto file = folder->GetFileAsync("a.JPG").Result();
  // The extension keeps its dot and its upper case, and DisplayName is the name without it.
  EXPECT_EQ(file->FileType(), ".JPG");
  EXPECT_EQ(file->DisplayName(), "a");
  // The id has to be the same whether the file was reached through its folder or from its path.
  EXPECT_EQ(file->FolderRelativeId(), StorageFile::FromPath(file->FullPath())->FolderRelativeId());
  // The entry exists but is of the other kind, which is reported just like a missing one.
  EXPECT_THROW(folder->GetFileAsync("sub").Result(), FileNotFoundException);
  EXPECT_THROW(folder->GetFolderAsync("c").Result(), FileNotFoundException);
  EXPECT_THROW(folder->GetItemAsync("none").Result(), FileNotFoundException);
  // TryGetItemAsync turns a missing entry into null, but a path with ".." still throws, as the
  // line with "..\\d" shows.
  EXPECT_EQ(folder->TryGetItemAsync("none").Result(), nullptr);
  EXPECT_TRUE(folder->TryGetItemAsync("sub\\deep.txt").Result()->IsOfType(StorageItemTypes::File));
  EXPECT_THROW(folder->TryGetItemAsync("..\\d").Result(), ArgumentException);
  EXPECT_THROW(StorageFolder::GetFolderFromPathAsync((folders.Local() / "none").string()).Result(),
               FileNotFoundException);
}

// The share rules of OpenFileRegistry, first holder against second request.
TEST_F(StorageItemTest, AnOpenStreamKeepsOthersFromTheFileAsTheShareRulesSay) {
  WriteText(folders.Local() / "held.txt", "content");
  auto file = local->GetFileAsync("held.txt").Result();
  struct Case {
    FileAccessMode held;
    FileAccessMode wanted;
    bool allowed;
  };
  for (const auto& c : {Case{FileAccessMode::Read, FileAccessMode::Read, true},
                        Case{FileAccessMode::Read, FileAccessMode::ReadWrite, false},
                        Case{FileAccessMode::ReadWrite, FileAccessMode::Read, false},
                        Case{FileAccessMode::ReadWrite, FileAccessMode::ReadWrite, false}}) {
    // Puts both modes into one number, the held one in the tens and the wanted one in the units.
    SCOPED_TRACE(static_cast<int>(c.held) * 10 + static_cast<int>(c.wanted));
    auto holder = file->OpenAsync(c.held).Result();
    // Another spelling of the same path is the same file.
    auto other = StorageFile::FromPath(folders.Local() / "." / "held.txt");
    if (c.allowed)
      EXPECT_NO_THROW(other->OpenAsync(c.wanted).Result());
    else
      EXPECT_THROW(other->OpenAsync(c.wanted).Result(), UnauthorizedAccessException);
    // These refusals hold in all four cases: even a stream opened for reading blocks deleting,
    // replacing and renaming. The content check afterwards shows that no refused call had touched
    // the file.
    EXPECT_THROW(file->DeleteAsync().Result(), UnauthorizedAccessException);
    EXPECT_THROW(local->CreateFileAsync("held.txt", CreationCollisionOption::ReplaceExisting).Result(),
                 UnauthorizedAccessException);
    EXPECT_THROW(file->RenameAsync("moved.txt").Result(), UnauthorizedAccessException);
    EXPECT_EQ(ReadText(folders.Local() / "held.txt"), "content");
    // Close() gives up the claim while the holder object is still alive.
    holder->Close();
    // The stream opened here is a temporary that goes at the end of the statement, so it does not
    // block the next round.
    EXPECT_NO_THROW(other->OpenAsync(FileAccessMode::ReadWrite).Result());
  }
  // No claim may be left after the loop, or the deletion below would be refused.
  EXPECT_FALSE(OpenFileRegistry::IsHeld(folders.Local() / "held.txt"));
  file->DeleteAsync().Result();
  EXPECT_FALSE(fs::exists(folders.Local() / "held.txt"));
}

TEST_F(StorageItemTest, AFolderWithAHeldFileInsideIsNotDeleted) {
  fs::create_directories(folders.Local() / "tree/inner");
  WriteText(folders.Local() / "tree/inner/f", "x");
  auto folder = local->GetFolderAsync("tree").Result();
  // The StorageFile is a temporary; the claim belongs to the stream and lasts as long as that
  // does.
  auto stream = StorageFile::FromPath(folders.Local() / "tree/inner/f")->OpenReadAsync().Result();
  EXPECT_THROW(folder->DeleteAsync().Result(), UnauthorizedAccessException);
  EXPECT_TRUE(fs::exists(folders.Local() / "tree/inner/f"));
  // Dropping the last reference to the stream releases the file just as Close() would.
  stream.reset();
  folder->DeleteAsync(StorageDeleteOption::PermanentDelete).Result();
  EXPECT_FALSE(fs::exists(folders.Local() / "tree"));
  // The object outlives its folder, and a second deletion reports that there is nothing to delete.
  EXPECT_THROW(folder->DeleteAsync().Result(), FileNotFoundException);
}

TEST_F(StorageItemTest, CopyHonoursCollisionsAndLeavesNoPartialFile) {
  fs::create_directory(folders.Local() / "to");
  // The size makes a shortened copy show up in both the content and the file size checks.
  WriteText(folders.Local() / "from.bin", std::string(300000, 'x'));
  WriteText(folders.Local() / "to/taken.bin", "old");
  auto source = local->GetFileAsync("from.bin").Result();
  auto target = local->GetFolderAsync("to").Result();

  auto copy = source->CopyAsync(target, "copy.bin").Result();
  EXPECT_EQ(ReadText(copy->FullPath()), std::string(300000, 'x'));
  // Without an option a taken name is an error, and the file already there stays as it was.
  EXPECT_THROW(source->CopyAsync(target, "taken.bin").Result(), IOException);
  EXPECT_EQ(ReadText(folders.Local() / "to/taken.bin"), "old");
  EXPECT_EQ(source->CopyAsync(target, "taken.bin", NameCollisionOption::GenerateUniqueName).Result()->Name(),
            "taken (2).bin");
  source->CopyAsync(target, "taken.bin", NameCollisionOption::ReplaceExisting).Result();
  EXPECT_EQ(fs::file_size(folders.Local() / "to/taken.bin"), 300000u);

  // A file being written is not copied, and a held target is not replaced.
  auto writer = source->OpenAsync(FileAccessMode::ReadWrite).Result();
  // Copying has to read the source, and a ReadWrite stream shares its file with no reader.
  EXPECT_THROW(source->CopyAsync(target, "other.bin").Result(), UnauthorizedAccessException);
  writer->Close();
  auto reader = copy->OpenReadAsync().Result();
  // A reader on the target is enough to refuse the replacement, although the source is free again.
  EXPECT_THROW(source->CopyAsync(target, "copy.bin", NameCollisionOption::ReplaceExisting).Result(),
               UnauthorizedAccessException);
  reader->Close();
  // The refused copy to "other.bin" must leave neither that file nor a temporary one behind.
  EXPECT_EQ(NamesIn(folders.Local() / "to"),
            (std::vector<std::string>{"copy.bin", "taken (2).bin", "taken.bin"}));
}

TEST_F(StorageItemTest, MoveRenamesTheFileAndThisObjectFollowsIt) {
  fs::create_directory(folders.Local() / "to");
  WriteText(folders.Local() / "a.txt", "a");
  WriteText(folders.Local() / "to/taken.txt", "taken");
  auto file = local->GetFileAsync("a.txt").Result();
  auto target = local->GetFolderAsync("to").Result();

  EXPECT_THROW(file->MoveAsync(target, "taken.txt").Result(), IOException);
  // After a failed move the object must still point at the old place, where the file still is.
  EXPECT_EQ(file->FullPath(), folders.Local() / "a.txt");
  EXPECT_EQ(ReadText(folders.Local() / "to/taken.txt"), "taken");

  file->MoveAsync(target, "b.txt").Result();
  EXPECT_EQ(file->FullPath(), folders.Local() / "to/b.txt");
  EXPECT_FALSE(fs::exists(folders.Local() / "a.txt"));
  // RenameAsync works in the folder the file is in now, which is "to" after the move. It could not
  // find the file if the object had kept its first path.
  file->RenameAsync("taken.txt", NameCollisionOption::ReplaceExisting).Result();
  EXPECT_EQ(ReadText(folders.Local() / "to/taken.txt"), "a");
  EXPECT_THROW(StorageFile::FromPath(folders.Local() / "none")->MoveAsync(target, "x").Result(),
               FileNotFoundException);
}

TEST_F(StorageItemTest, AMoveToAnotherFileSystemCopiesAndDeletes) {
  // mkdtemp writes the generated name over the six X characters, so it needs a writable buffer,
  // and pattern holds the real path afterwards.
  std::string pattern = "/dev/shm/lumiva-move-XXXXXX";
  if (!fs::is_directory("/dev/shm") || !::mkdtemp(pattern.data())) GTEST_SKIP() << "no /dev/shm";
  fs::path other(pattern);
  struct stat here {}, there {};
  ::stat(folders.Local().c_str(), &here);
  ::stat(other.c_str(), &there);
  // Equal device numbers mean that a plain rename would work, so the copy and delete route would
  // go untested. The folder just made is removed before skipping.
  if (here.st_dev == there.st_dev) {
    fs::remove_all(other);
    GTEST_SKIP() << "/dev/shm is on the same file system";
  }
  WriteText(folders.Local() / "big.bin", std::string(1 << 20, 'b'));
  WriteText(other / "taken.bin", "taken");
  auto file = local->GetFileAsync("big.bin").Result();
  auto target = StorageFolder::FromPath(other);

  EXPECT_THROW(file->MoveAsync(target, "taken.bin").Result(), IOException);
  // Across file systems the source may go only after the copy has succeeded; a refused move must
  // leave it in place.
  EXPECT_TRUE(fs::exists(folders.Local() / "big.bin"));
  file->MoveAsync(target, "big.bin").Result();
  EXPECT_EQ(file->FullPath(), other / "big.bin");
  EXPECT_EQ(ReadText(other / "big.bin"), std::string(1 << 20, 'b'));
  EXPECT_FALSE(fs::exists(folders.Local() / "big.bin"));
  // The exact list also shows that copying left no temporary file in the target.
  EXPECT_EQ(NamesIn(other), (std::vector<std::string>{"big.bin", "taken.bin"}));
  // This folder lies outside the fixture's folders, so the test removes it itself.
  fs::remove_all(other);
}

TEST_F(StorageItemTest, AccessTimesAreRecordedOnTheProcessClock) {
  auto clock = std::make_shared<Platform::Threading::ManualClock>(
      std::chrono::system_clock::time_point(std::chrono::seconds(1700000000)));
  // The clock is shared by the whole process, so the previous one is kept and put back at the end
  // for the tests that follow.
  auto previous = Platform::Threading::Clock::Current();
  Platform::Threading::Clock::SetCurrent(clock);
  WriteText(folders.Local() / "a", "");
  auto file = local->GetFileAsync("a").Result();

  file->RecordAccessAsync().Result();
  // Exact equality is possible because the manual clock moves only when Advance is called.
  EXPECT_EQ(file->GetDateAccessedAsync().Result(), clock->UtcNow());
  clock->Advance(std::chrono::milliseconds(1500));
  file->RecordAccessAsync().Result();
  // An unknown property name is left out of the result and does not make the call fail, so one
  // entry comes back for two names.
  auto properties = file->RetrievePropertiesAsync({StorageFile::DateAccessedProperty, "System.Unknown"}).Result();
  ASSERT_EQ(properties.size(), 1u);
  // 1700000000 s plus the 1500 ms advance is 1700000001500 ms, so the second record replaced the
  // first and kept its fraction of a second.
  EXPECT_EQ(properties.at(StorageFile::DateAccessedProperty).As<std::chrono::system_clock::time_point>(),
            std::chrono::system_clock::time_point(std::chrono::milliseconds(1700000001500)));
  EXPECT_THROW(StorageFile::FromPath(folders.Local() / "none")->GetDateAccessedAsync().Result(),
               FileNotFoundException);
  Platform::Threading::Clock::SetCurrent(previous);
}

TEST_F(StorageItemTest, PackageFilesAreFoundByTheirApplicationUri) {
  folders.SetEnvironment("LUMIVA_PACKAGE_DIR", (folders.Temporary() / "package").string());
  fs::create_directories(folders.Temporary() / "package/Assets");
  WriteText(folders.Temporary() / "package/Assets/x.json", "{}");
  auto file = StorageFile::GetFileFromApplicationUriAsync("ms-appx:///Assets/x.json").Result();
  EXPECT_EQ(file->FullPath(), folders.Temporary() / "package/Assets/x.json");
  EXPECT_THROW(StorageFile::GetFileFromApplicationUriAsync("ms-appx:///Assets/none.json").Result(),
               FileNotFoundException);
  // A path that climbs out of the package is an invalid argument, which callers can tell from a
  // file that is merely absent.
  EXPECT_THROW(StorageFile::GetFileFromApplicationUriAsync("ms-appx:///../outside").Result(), ArgumentException);
  // The text from Path() has to be accepted by GetFileFromPathAsync and lead back to the same
  // file.
  EXPECT_EQ(StorageFile::GetFileFromPathAsync(file->Path()).Result()->FullPath(), file->FullPath());
}
