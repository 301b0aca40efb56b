/*
 * Checks that AtomicFile::Write replaces a file as a whole, keeps its permissions and symbolic
 * links, and leaves nothing behind when it fails. The tests write through it, then look at the
 * folder with plain file system calls: contents, mode bits and the list of names, where a
 * forgotten temporary file would show up. The last test repeats the main expectations with the
 * unflushed durability setting.
 */
#include "platform/storage/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/runtime/Exceptions.h"
#include "tests/support/TempDirectory.h"

using namespace Platform::Storage;
using namespace Lumiva::Testing;
namespace fs = std::filesystem;

namespace {
std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Stream buffer iterators copy the raw bytes without skipping white space. A file that cannot be
// opened reads as empty.
std::vector<std::uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

mode_t ModeOf(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0);
  // The mask drops the file type and keeps the permission bits along with set-user-ID,
  // set-group-ID and sticky.
  return status.st_mode & 07777;
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  // A directory iterator gives names in no specified order, so they are sorted to be comparable.
  std::ranges::sort(names);
  return names;
}
}  // namespace

TEST(AtomicFileTest, ShorterContentLeavesNoOldTailAndNoTemporaryFile) {
  TempDirectory temp;
  const fs::path path = temp.Path() / "picture.png";
  // The longer text goes first, because writing "short" over it in place without truncating would
  // leave its tail behind.
  AtomicFile::Write(path, Bytes("a long first version of the file"));
  AtomicFile::Write(path, Bytes("short"));
  EXPECT_EQ(ReadFile(path), Bytes("short"));
  AtomicFile::Write(path, Bytes(""));
  EXPECT_TRUE(ReadFile(path).empty());
  EXPECT_EQ(Names(temp.Path()), std::vector<std::string>{"picture.png"});
}

TEST(AtomicFileTest, PermissionsAndLinksAreKept) {
  TempDirectory temp;
  const fs::path real = temp.Path() / "real.jpg";
  const fs::path link = temp.Path() / "link.jpg";
  AtomicFile::Write(real, Bytes("old"));
  ::chmod(real.c_str(), 0640);
  // The link holds just the file name, which resolves against the link's own folder.
  fs::create_symlink(real.filename(), link);

  // A replacement renamed onto the link itself would turn it into a regular file and leave
  // real.jpg with the old text. The write has to reach the link's target, and the new file has to
  // take over mode 0640.
  AtomicFile::Write(link, Bytes("new"));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadFile(real), Bytes("new"));
  struct stat status {};
  ASSERT_EQ(::stat(real.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST(AtomicFileTest, FailuresSayWhyAndLeaveEverythingAsItWas) {
  TempDirectory temp;
  fs::create_directory(temp.Path() / "folder");
  AtomicFile::Write(temp.Path() / "folder" / "inside", Bytes("kept"));
  EXPECT_THROW(AtomicFile::Write(temp.Path() / "missing" / "picture.png", Bytes("x")),
               Platform::Runtime::DirectoryNotFoundException);
  // The target is a directory here, so it cannot be replaced by a file. The listing below also
  // shows that the failed attempt left no temporary file beside it.
  EXPECT_THROW(AtomicFile::Write(temp.Path() / "folder", Bytes("x")), Platform::Runtime::IOException);
  EXPECT_EQ(Names(temp.Path()), std::vector<std::string>{"folder"});
  EXPECT_EQ(ReadFile(temp.Path() / "folder" / "inside"), Bytes("kept"));
}

TEST(AtomicFileTest, AGivenModeIsSetExactlyWhateverTheFileHadAndTheUmask) {
  struct Case {
    std::optional<mode_t> existing;
    std::optional<mode_t> given;
    mode_t expected;
  };
  // The umask belongs to the whole process and would otherwise depend on who runs the tests, so it
  // is fixed here and put back at the end.
  const mode_t savedMask = ::umask(022);
  // A given mode wins over both the umask and the existing mode. Without one, an existing file
  // keeps its mode (0604 stays 0604) and a new file gets 0666 less the umask 022, which is 0644.
  for (const Case& c : {Case{std::nullopt, std::nullopt, 0644}, Case{std::nullopt, 0600, 0600},
                        Case{0644, 0600, 0600}, Case{0604, std::nullopt, 0604}, Case{0600, 0640, 0640}}) {
    SCOPED_TRACE(testing::Message() << "existing " << c.existing.value_or(0) << ", given " << c.given.value_or(0));
    TempDirectory temp;
    const fs::path path = temp.Path() / "user.json";
    if (c.existing) {
      AtomicFile::Write(path, std::string_view("old"));
      ::chmod(path.c_str(), *c.existing);
    }
    AtomicFile::Write(path, std::string_view("{\"secret\": 1}"), c.given);
    EXPECT_EQ(ModeOf(path), c.expected);
    EXPECT_EQ(ReadFile(path), Bytes("{\"secret\": 1}"));
  }
  ::umask(savedMask);
}

// Without the waits for the disk, readers still see a whole old or new file, the file keeps its
// mode, and a failure leaves the target as it was.
TEST(AtomicFileTest, AnUnflushedWriteStillReplacesTheFileWhole) {
  constexpr auto unflushed = AtomicFile::Durability::Unflushed;
  TempDirectory temp;
  const fs::path path = temp.Path() / "entry.meta";
  AtomicFile::Write(path, std::string_view("a long first version of the file"), std::nullopt, unflushed);
  ::chmod(path.c_str(), 0640);
  // No mode is given, so 0640 has to be carried over from the file being replaced.
  AtomicFile::Write(path, std::string_view("short"), std::nullopt, unflushed);
  EXPECT_EQ(ReadFile(path), Bytes("short"));
  EXPECT_EQ(ModeOf(path), 0640u);
  EXPECT_THROW(AtomicFile::Write(temp.Path() / "missing" / "entry.meta", std::string_view("x"), std::nullopt, unflushed),
               Platform::Runtime::DirectoryNotFoundException);
  EXPECT_EQ(Names(temp.Path()), std::vector<std::string>{"entry.meta"});
}
