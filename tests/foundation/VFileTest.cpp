/*
 * Checks how VFile maps an application path to a real file and what its operations do there:
 * opening, copying, moving, deleting, listing and comparing. The first characters of a path choose
 * the temporary or the local folder unless a folder is bound to the file, and package addresses
 * are treated apart. The tests arrange files on disk, act through VFile and look at the disk
 * again, moving the clock by hand where an operation retries. Failures differ by operation: some
 * give null, false or an empty list and others fail the task, so a caller has to know which to
 * expect.
 */
#include "foundation/io/VFile.h"

#include <gtest/gtest.h>

#include "platform/runtime/Exceptions.h"
#include "platform/storage/ApplicationData.h"
#include "tests/support/AppFolders.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/FileText.h"

using namespace Lumiva::IO;
using namespace Platform::Runtime;
using Platform::Storage::FileAccessMode;
using Platform::Storage::StorageFile;
using Platform::Storage::StorageFolder;
using Platform::Threading::CancellationTokenSource;
namespace fs = std::filesystem;
using Lumiva::Testing::ReadText;
using Lumiva::Testing::WriteText;

namespace {

class VFileTest : public Lumiva::Testing::DispatcherTest {
 protected:
  template <class T>
  bool Throws(const Platform::Threading::Task<T>& task) {
    // RunUntil waits for the end without rethrowing, so a fault or a cancellation can be told as a
    // bool where Await would throw.
    dispatcher->RunUntil(task);
    return task.IsFaulted() || task.IsCanceled();
  }

  Lumiva::Testing::AppFolders folders;
};

}  // namespace

TEST_F(VFileTest, APathThatBeginsWithCacheOrTempLivesInTheTemporaryFolder) {
  struct Case {
    const char* path;
    bool temporary;
  };
  // The match is a bare prefix with exact case. Cachefile.txt and Temporary\y count although no
  // folder of that name is meant, while cache\x and a Cache further along the path do not.
  for (const auto& c : {Case{"Cache\\ImageLM\\a.chxx", true}, Case{"Temp\\tmp1", true}, Case{"Cachefile.txt", true},
                        Case{"Temporary\\y", true}, Case{"cache\\x", false}, Case{"Images\\Cache\\x", false},
                        Case{"fonts\\a.ttf", false}, Case{"ms-appx:///Assets/x.json", false}}) {
    VFile file(c.path);
    auto expected = c.temporary ? folders.Temporary() : folders.Local();
    EXPECT_EQ(VFile::GetBaseFolder(c.path)->FullPath(), expected) << c.path;
    EXPECT_EQ(file.BaseFolder()->FullPath(), expected) << c.path;
  }
  VFile nested("Cache\\ImageLM\\a.chxx");
  EXPECT_EQ(nested.FileFullPath(), (folders.Temporary() / "Cache/ImageLM/a.chxx").string());
  EXPECT_EQ(nested.ToString(), "file://" + (folders.Temporary() / "Cache/ImageLM/a.chxx").string());
}

TEST_F(VFileTest, ABoundFolderWinsOverThePath) {
  auto bound = StorageFolder::FromPath(folders.Local() / "bound");
  WriteText(folders.Local() / "bound/Cache/x", "x");
  // By its path alone this file would live in the temporary folder. The bound folder replaces that
  // root, and Cache remains as an ordinary subfolder below it.
  VFile file("Cache\\x", bound, "photo");
  EXPECT_EQ(file.BaseFolder(), bound);
  EXPECT_EQ(file.FileFullPath(), (folders.Local() / "bound/Cache/x").string());
  EXPECT_TRUE(Await(file.FileExistsAsync()));
  EXPECT_EQ(file.PhotoId(), "photo");
  // Left unset, this is an empty string, whereas an unset photo id is nullopt.
  EXPECT_EQ(file.AbsolutePathFromComp(), "");
  EXPECT_EQ(VFile("Cache\\x").PhotoId(), std::nullopt);
}

TEST_F(VFileTest, NameExtensionAndDirectoryComeFromThePath) {
  struct Case {
    const char* path;
    const char* name;
    const char* extension;
    const char* directory;
  };
  // The last dot starts the extension, so a.tar.gz gives .gz, and a dot at the very end gives none
  // but stays in the name. A name with forbidden characters makes all three parts empty. A
  // trailing separator leaves an empty name and the rest as the directory.
  for (const auto& c : {Case{"Cache\\ImageLM\\a.chxx", "a.chxx", ".chxx", "Cache\\ImageLM"},
                        Case{"a.tar.gz", "a.tar.gz", ".gz", ""}, Case{"dir\\noext", "noext", "", "dir"},
                        Case{"dir\\trailing.", "trailing.", "", "dir"}, Case{"ms-appx:///Assets/x.json", "x.json", ".json", "ms-appx:///Assets"},
                        Case{"bad<name>.png", "", "", ""}, Case{"Cache\\ImageLM\\", "", "", "Cache\\ImageLM"}}) {
    VFile file(c.path);
    EXPECT_EQ(file.FileName(), c.name) << c.path;
    EXPECT_EQ(file.FileExtension(), c.extension) << c.path;
    EXPECT_EQ(file.FileDirectory(), c.directory) << c.path;
  }
}

TEST_F(VFileTest, OpenModesAndAccessKindsDoWhatTheySay) {
  // Ten digits written over 100 dots leave 90 dots behind unless the file was truncated, so the
  // two behaviours give different text.
  const std::string old(100, '.');
  struct Case {
    const char* name;
    bool exists;
    FileMode mode;
    FileAccess access;
    bool opens;
    std::string after;  // the file after writing "0123456789" through a writable stream
  };
  const Case cases[] = {
      {"open for reading creates a missing file", false, FileMode::Open, FileAccess::Read, true, ""},
      {"open or create keeps the content", true, FileMode::OpenOrCreate, FileAccess::Read, true, old},
      {"write does not truncate", true, FileMode::Open, FileAccess::Write, true, "0123456789" + old.substr(10)},
      {"read-write does not truncate", true, FileMode::OpenOrCreate, FileAccess::ReadWrite, true,
       "0123456789" + old.substr(10)},
      {"create truncates", true, FileMode::Create, FileAccess::Write, true, "0123456789"},
      {"create new on a missing file", false, FileMode::CreateNew, FileAccess::Write, true, "0123456789"},
      {"create new on an existing file", true, FileMode::CreateNew, FileAccess::Write, false, old},
      {"truncate is not supported", true, FileMode::Truncate, FileAccess::Read, false, old},
      {"append is not supported", true, FileMode::Append, FileAccess::Write, false, old},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The file is opened twice in each case, and the first opening may already have created or
    // truncated it, so both start from a fresh state.
    auto prepare = [&] {
      fs::remove(folders.Local() / "f.bin");
      if (c.exists) WriteText(folders.Local() / "f.bin", old);
    };
    prepare();
    // OpenAsync fails its task on an unsupported mode, where OpenAsRandomStreamAsync below gives
    // null for the same input.
    EXPECT_EQ(Throws(VFile("f.bin").OpenAsync(c.mode, c.access)), !c.opens);
    prepare();
    VFile file("f.bin");
    auto stream = Await(file.OpenAsRandomStreamAsync(c.mode, c.access));
    ASSERT_EQ(stream != nullptr, c.opens);
    if (stream) {
      EXPECT_EQ(stream->Position(), 0u);
      if (c.access != FileAccess::Read) stream->Write("0123456789");
      stream->Close();
    }
    EXPECT_EQ(ReadText(folders.Local() / "f.bin"), c.after);
  }
  try {
    Await(VFile("f.bin").OpenAsStorageFileAsync(FileMode::Append));
    FAIL();
  } catch (const NotSupportedException& error) {
    // The leading space belongs to the message, which is compared character by character.
    EXPECT_STREQ(error.what(), " In Windows Store only OpenOrCreate FileMode is supported");
  }
  auto badAccess = VFile("f.bin").OpenAsRandomStreamAsync(FileMode::Open, static_cast<FileAccess>(7));
  // An access value outside the enumeration throws and is not turned into null as an unsupported
  // mode is.
  EXPECT_THROW(Await(badAccess), ArgumentOutOfRangeException);
  // A missing folder on the way is not created.
  EXPECT_EQ(Await(VFile("missing\\f.bin").OpenAsRandomStreamAsync(FileMode::Create, FileAccess::Write)), nullptr);
  EXPECT_FALSE(fs::exists(folders.Local() / "missing"));
}

TEST_F(VFileTest, APackageAddressOpensThePackageFileWithAnyMode) {
  // The package root is taken from the environment, so the variable has to be set before the
  // address is opened.
  folders.SetEnvironment("LUMIVA_PACKAGE_DIR", (folders.Temporary() / "package").string());
  WriteText(folders.Temporary() / "package/Assets/x.json", "{}");
  VFile file("ms-appx:///Assets/x.json");
  for (auto mode : {FileMode::Open, FileMode::Create, FileMode::CreateNew, FileMode::Truncate}) {
    auto stream = Await(file.OpenAsRandomStreamAsync(mode, FileAccess::Read));
    ASSERT_NE(stream, nullptr);
    // The text is still there after Create and Truncate, so the mode has no effect on a package
    // file.
    EXPECT_EQ(stream->ReadToEndAsText(), "{}");
  }
  // The existence check does not cover package addresses: it gives false for a file that has just
  // been opened.
  EXPECT_FALSE(Await(file.FileExistsAsync()));
  EXPECT_EQ(Await(VFile("ms-appx:///Assets/none.json").OpenAsRandomStreamAsync()), nullptr);
}

TEST_F(VFileTest, AFileHeldByAnotherStreamIsTriedAgainUntilItIsFree) {
  WriteText(folders.Local() / "held.txt", "content");
  // While this stream is open, other attempts to open the file fail, which is what sets off the
  // retries.
  auto holder = Await(StorageFile::FromPath(folders.Local() / "held.txt")->OpenAsync(FileAccessMode::ReadWrite));
  VFile file("held.txt");
  auto open = file.OpenAsRandomStreamAsync();
  dispatcher->RunUntilIdle();
  for (int i = 0; i < 3; ++i) {
    // Each step is one retry period. The clock belongs to the test, so nothing really sleeps.
    dispatcher->AdvanceTime(std::chrono::milliseconds(30));
    EXPECT_FALSE(open.IsCompleted());
  }
  holder->Close();
  dispatcher->AdvanceTime(std::chrono::milliseconds(30));
  ASSERT_TRUE(open.IsCompleted());
  EXPECT_EQ(open.Result()->ReadToEndAsText(), "content");
}

TEST_F(VFileTest, AFileHeldForGoodGivesNullAfter1024Attempts) {
  WriteText(folders.Local() / "held.txt", "content");
  auto holder = Await(StorageFile::FromPath(folders.Local() / "held.txt")->OpenAsync(FileAccessMode::ReadWrite));
  // The VFile is a temporary that is gone after this statement, so the pending operation has to
  // get along without it.
  auto open = VFile("held.txt").OpenAsRandomStreamAsync(FileMode::Open, FileAccess::Write);
  // Each of the 1024 attempts takes up 30 ms, the last one included, which makes 30720 ms. One
  // millisecond earlier the task must still be open.
  dispatcher->AdvanceTime(std::chrono::milliseconds(1024 * 30 - 1));
  EXPECT_FALSE(open.IsCompleted());
  dispatcher->AdvanceTime(std::chrono::milliseconds(1));
  ASSERT_TRUE(open.IsCompleted());
  EXPECT_EQ(open.Result(), nullptr);
  EXPECT_EQ(ReadText(folders.Local() / "held.txt"), "content");
}

TEST_F(VFileTest, ExistenceAndDeletion) {
  WriteText(folders.Temporary() / "Temp/a", "a");
  VFile file("Temp\\a");
  EXPECT_TRUE(Await(file.FileExistsAsync()));
  Await(file.DeleteFileAsync());
  EXPECT_FALSE(Await(file.FileExistsAsync()));
  EXPECT_THROW(Await(file.DeleteFileAsync()), FileNotFoundException);
  // The file is already gone, and this variant has to keep quiet about it where DeleteFileAsync
  // throws.
  file.TryDeleteFileAsync();
  WriteText(folders.Temporary() / "Temp/a", "a");
  file.TryDeleteFileAsync();
  // The deletion above was not awaited, so queued work has to finish before the disk is checked.
  dispatcher->RunUntilIdle();
  EXPECT_FALSE(fs::exists(folders.Temporary() / "Temp/a"));
  // A missing file reads as no bytes at all, so the result cannot tell it from an empty file.
  EXPECT_EQ(Await(VFile("Temp\\a").ReadFileByBites()), std::vector<std::uint8_t>{});
  WriteText(folders.Temporary() / "Temp/b", "bytes");
  EXPECT_EQ(Await(VFile("Temp\\b").ReadFileByBites()), (std::vector<std::uint8_t>{'b', 'y', 't', 'e', 's'}));
}

TEST_F(VFileTest, CopyWithATokenCopiesAcrossRootsAndKeepsTheOrigin) {
  std::string content(250000, 'c');
  WriteText(folders.Temporary() / "Cache/source.bin", content);
  // The old destination is longer than the source, 300000 against 250000 bytes, so a leftover tail
  // would show up in the comparison.
  WriteText(folders.Local() / "copy.bin", std::string(300000, 'o'));
  VFile source("Cache\\source.bin", "origin-a,origin-b");
  CancellationTokenSource never;
  auto copy = Await(source.CopyFileAsync("copy.bin", never.Token()));
  EXPECT_EQ(copy->FilePath(), "copy.bin");
  // The copy takes over the origins of its source, although only the destination path was passed.
  EXPECT_EQ(copy->OriginSources(), "origin-a,origin-b");
  EXPECT_EQ(ReadText(folders.Local() / "copy.bin"), content);
}

TEST_F(VFileTest, ACancelledCopyLeavesNoDestination) {
  WriteText(folders.Local() / "source.bin", std::string(100000, 's'));
  VFile source("source.bin");
  CancellationTokenSource cancelled;
  cancelled.Cancel();
  auto before = source.CopyFileAsync("Temp\\early.bin", cancelled.Token());
  // The task is cancelled as soon as the call returns, before the dispatcher runs, and no
  // destination has been made.
  EXPECT_TRUE(before.IsCanceled());
  EXPECT_FALSE(fs::exists(folders.Temporary() / "Temp/early.bin"));

  // The source is held while the copy starts: the destination already exists when the token is
  // cancelled, and goes once the copy gets going and notices.
  fs::create_directories(folders.Temporary() / "Temp");
  auto holder = Await(StorageFile::FromPath(folders.Local() / "source.bin")->OpenAsync(FileAccessMode::ReadWrite));
  CancellationTokenSource midway;
  auto copy = source.CopyFileAsync("Temp\\late.bin", midway.Token());
  // Two retry periods pass with the source still held.
  dispatcher->AdvanceTime(std::chrono::milliseconds(60));
  EXPECT_TRUE(fs::exists(folders.Temporary() / "Temp/late.bin"));
  midway.Cancel();
  holder->Close();
  // One more period lets the next attempt open the source; only then does the copy see the token.
  dispatcher->AdvanceTime(std::chrono::milliseconds(30));
  ASSERT_TRUE(copy.IsCompleted());
  EXPECT_TRUE(copy.IsCanceled());
  // Removing the destination may still be queued after the task has ended.
  dispatcher->RunUntilIdle();
  EXPECT_FALSE(fs::exists(folders.Temporary() / "Temp/late.bin"));
}

TEST_F(VFileTest, CopyIntoAFolderPrefixReplaces) {
  WriteText(folders.Local() / "a.png", "new");
  WriteText(folders.Local() / "copies/a.png", "old");
  VFile source("a.png", "origin");
  auto copy = Await(source.CopyFileAsync("copies\\", "photo", "/home/x/a.png"));
  EXPECT_EQ(copy->FilePath(), "copies\\a.png");
  EXPECT_EQ(copy->PhotoId(), "photo");
  EXPECT_EQ(copy->AbsolutePathFromComp(), "/home/x/a.png");
  EXPECT_EQ(copy->OriginSources(), "origin");
  EXPECT_EQ(ReadText(folders.Local() / "copies/a.png"), "new");
}

TEST_F(VFileTest, MoveMakesTheFoldersItNeedsAndNeverOverwrites) {
  WriteText(folders.Temporary() / "Temp/x", "x");
  WriteText(folders.Local() / "taken", "taken");
  VFile file("Temp\\x");
  EXPECT_THROW(Await(file.MoveFileAsync("taken")), IOException);
  // The path changes only once the move has succeeded, so after a failure the object still points
  // to the real file.
  EXPECT_EQ(file.FilePath(), "Temp\\x");
  EXPECT_EQ(ReadText(folders.Local() / "taken"), "taken");

  // Neither folder on this path exists yet; a move creates them, unlike an opening.
  Await(file.MoveFileAsync("Cache\\a\\x"));
  EXPECT_EQ(file.FilePath(), "Cache\\a\\x");
  EXPECT_EQ(ReadText(folders.Temporary() / "Cache/a/x"), "x");
  // The new path begins with neither Cache nor Temp, so this move leaves the temporary folder for
  // the local one.
  Await(file.MoveFileAsync("kept\\x"));
  EXPECT_EQ(ReadText(folders.Local() / "kept/x"), "x");
  Await(file.RenameAsync("y.txt"));
  // Renaming replaces the last part only and keeps the directory.
  EXPECT_EQ(file.FilePath(), "kept\\y.txt");
  EXPECT_TRUE(fs::exists(folders.Local() / "kept/y.txt"));
}

TEST_F(VFileTest, ListingsGiveRelativePathsExceptGetFileNames) {
  // The names are written in reverse to show that the listing is sorted by name and not by
  // creation.
  for (const char* name : {"b.chxx", "a.chxx"}) WriteText(folders.Temporary() / "Cache/ImageLM" / name, "");
  // A subfolder must not turn up among the files.
  fs::create_directories(folders.Temporary() / "Cache/ImageLM/sub");
  for (const char* directory : {"Cache\\ImageLM\\", "Cache\\ImageLM", "Cache/ImageLM"}) {
    auto files = Await(VFile::GetFilesAsync(directory));
    ASSERT_EQ(files.size(), 2u) << directory;
    // The three spellings of the directory lead to the same paths, joined with single backslashes.
    EXPECT_EQ(files[0]->FilePath(), "Cache\\ImageLM\\a.chxx");
    EXPECT_EQ(files[1]->FilePath(), "Cache\\ImageLM\\b.chxx");
    EXPECT_EQ(files[0]->OriginSources(), "");
  }
  // A missing folder, a file in place of a folder, a way out of the root and an absolute path are
  // all answered with an empty list.
  for (const char* directory : {"Cache\\None", "Cache\\ImageLM\\a.chxx", "..\\..", "/etc"})
    EXPECT_TRUE(Await(VFile::GetFilesAsync(directory)).empty()) << directory;

  auto names = Await(VFile::GetFileNamesAsync("Cache\\ImageLM", "*.png"));
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0]->FilePath(), (folders.Temporary() / "Cache/ImageLM/a.chxx").string());
  // These entries carry the absolute path as their own path, which is why both accessors agree.
  EXPECT_EQ(names[0]->FileFullPath(), names[0]->FilePath());
  EXPECT_TRUE(Await(VFile::GetFileNamesAsync("Cache\\None")).empty());

  EXPECT_EQ(Await(VFile::GetFile("Cache\\ImageLM\\a.chxx"))->FilePath(), "Cache\\ImageLM\\a.chxx");
  // Like a missing file, a folder or a path outside the root gives null, so the caller cannot tell
  // the reasons apart.
  for (const char* path : {"Cache\\ImageLM\\none", "Cache\\ImageLM\\sub", "..\\outside", "/etc/passwd"})
    EXPECT_EQ(Await(VFile::GetFile(path)), nullptr) << path;
}

TEST_F(VFileTest, FoldersAreListedCreatedAndDeleted) {
  fs::create_directories(folders.Local() / "shopresourcesLM/b");
  fs::create_directories(folders.Local() / "shopresourcesLM/a");
  WriteText(folders.Local() / "shopresourcesLM/file", "");
  // The leading backslash is required, and without it the call throws. Only folders are listed, in
  // name order, so the plain file is left out.
  EXPECT_EQ(Await(VFile::GetFolderByPath("\\shopresourcesLM")), (std::vector<std::string>{"a", "b"}));
  EXPECT_THROW(Await(VFile::GetFolderByPath("shopresourcesLM")), ArgumentException);
  EXPECT_THROW(Await(VFile::GetFolderByPath("\\..\\..")), ArgumentException);
  EXPECT_THROW(Await(VFile::GetFolderByPath("\\none")), FileNotFoundException);

  Await(VFile::CreateDirectoryAsync("Cache\\new"));
  EXPECT_TRUE(fs::is_directory(folders.Temporary() / "Cache/new"));
  // Creating is not idempotent: an existing folder is an error, just as deleting a missing one is
  // below. Callers should ask DirectoryExcists first or handle the exception.
  EXPECT_THROW(Await(VFile::CreateDirectoryAsync("Cache\\new")), IOException);
  EXPECT_TRUE(Await(VFile::DirectoryExcists("Cache\\new")));
  Await(VFile::DeleteDirectoryAsync("Cache\\new"));
  EXPECT_FALSE(Await(VFile::DirectoryExcists("Cache\\new")));
  EXPECT_THROW(Await(VFile::DeleteDirectoryAsync("Cache\\new")), FileNotFoundException);
  // An empty path would be the whole folder.
  EXPECT_THROW(Await(VFile::DeleteDirectoryAsync("")), ArgumentException);
  EXPECT_TRUE(fs::is_directory(folders.Local() / "shopresourcesLM"));
}

TEST_F(VFileTest, APathFromOutsideThatLeavesItsRootGetsEachOperationsFailure) {
  // The file really exists, one level above the local folder, so the failures below come from the
  // path leaving its root and not from a missing file.
  WriteText(folders.Local().parent_path() / "outside.txt", "secret");
  VFile file("..\\outside.txt");
  EXPECT_EQ(Await(file.OpenAsRandomStreamAsync()), nullptr);
  EXPECT_EQ(Await(file.OpenAsRandomStreamAsync(FileMode::Create, FileAccess::Write)), nullptr);
  EXPECT_FALSE(Await(file.FileExistsAsync()));
  EXPECT_TRUE(Throws(file.DeleteFileAsync()));
  CancellationTokenSource never;
  EXPECT_TRUE(Throws(VFile("inside.txt").CopyFileAsync("..\\copied.txt", never.Token())));
  WriteText(folders.Local() / "inside.txt", "in");
  VFile inside("inside.txt");
  EXPECT_TRUE(Throws(inside.MoveFileAsync("..\\moved.txt")));
  // The refused move must leave the object on its old path.
  EXPECT_EQ(inside.FilePath(), "inside.txt");
  EXPECT_EQ(ReadText(folders.Local().parent_path() / "outside.txt"), "secret");
  EXPECT_FALSE(fs::exists(folders.Local().parent_path() / "copied.txt"));
  EXPECT_FALSE(fs::exists(folders.Local().parent_path() / "moved.txt"));
  // The file lies outside the local folder, so the test removes it by hand.
  fs::remove(folders.Local().parent_path() / "outside.txt");
}

TEST_F(VFileTest, AccessTimesComeFromTheFileAndWriteTimesAreNotAvailable) {
  WriteText(folders.Temporary() / "Cache/a", "");
  Await(StorageFile::FromPath(folders.Temporary() / "Cache/a")->RecordAccessAsync());
  VFile file("Cache\\a");
  // The access was recorded under the test's clock, which has not been moved since, so both times
  // are equal.
  EXPECT_EQ(Await(file.GetLastAccessTimeAsync()), clock->UtcNow());
  EXPECT_THROW(Await(VFile("Cache\\none").GetLastAccessTimeAsync()), FileNotFoundException);
  try {
    file.GetLastWriteTimeAsync();
    FAIL();
  } catch (const NotImplementedException& error) {
    EXPECT_STREQ(error.what(), "TODO Windows Store Code");
  }
}

// A plain TEST is enough, as comparing paths needs neither folders nor a dispatcher.
TEST(VFileIdentityTest, FilesAreEqualByTheirExactPath) {
  auto upper = std::make_shared<VFile>("A\\b.png");
  auto lower = std::make_shared<VFile>("a\\b.png");
  // A different origin does not matter, since only the path takes part in equality, with its exact
  // case.
  auto same = std::make_shared<VFile>("A\\b.png", "other origin");
  EXPECT_FALSE(*upper == *lower);
  EXPECT_TRUE(*upper == *same);
  EXPECT_TRUE(VFile::Equals(nullptr, nullptr));
  EXPECT_FALSE(VFile::Equals(upper, nullptr));
  EXPECT_TRUE(VFile::Equals(upper, same));
  EXPECT_TRUE(upper->Equals(same.get()));
  // An object of another type is simply unequal; the comparison must not assume that it was given
  // a VFile.
  Platform::Runtime::Object other;
  EXPECT_FALSE(upper->Equals(&other));
  // Equal files must have equal hashes, or unordered containers would not find them.
  EXPECT_EQ(std::hash<VFile>()(*upper), std::hash<VFile>()(*same));
  // These are the standard SHA-256 digests of the empty input and of abc, in lower-case
  // hexadecimal.
  EXPECT_EQ(VFile::ComputeSha256Hash(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(VFile::ComputeSha256Hash("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}
