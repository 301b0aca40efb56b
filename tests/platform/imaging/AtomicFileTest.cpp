/*
 * Checks that AtomicFile::Write replaces a file's content as a whole, keeps its mode and any link
 * to it, and leaves the folder unchanged when it fails. Each test works in its own TempDirectory,
 * writes through AtomicFile, then inspects the outcome with ReadFile, Names or stat, so that stray
 * files count as well as wrong bytes.
 */
#include "platform/imaging/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/runtime/Exceptions.h"
#include "tests/platform/imaging/ImageSamples.h"
#include "tests/support/TempDirectory.h"

using namespace Platform::Imaging;
using namespace Lumiva::Testing;
namespace fs = std::filesystem;

namespace {
std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Sorted, because directory_iterator yields entries in no fixed order.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::ranges::sort(names);
  return names;
}
}  // namespace

TEST(AtomicFileTest, ShorterContentLeavesNoOldTailAndNoTemporaryFile) {
  TempDirectory temp;
  const fs::path path = temp.Path() / "picture.png";
  AtomicFile::Write(path, Bytes("a long first version of the file"));
  AtomicFile::Write(path, Bytes("short"));
  EXPECT_EQ(ReadFile(path), Bytes("short"));
  AtomicFile::Write(path, {});
  EXPECT_TRUE(ReadFile(path).empty());
  EXPECT_EQ(Names(temp.Path()), std::vector<std::string>{"picture.png"});
}

TEST(AtomicFileTest, PermissionsAndLinksAreKept) {
  TempDirectory temp;
  const fs::path real = temp.Path() / "real.jpg";
  const fs::path link = temp.Path() / "link.jpg";
  AtomicFile::Write(real, Bytes("old"));
  ::chmod(real.c_str(), 0640);
  // The target is the bare name real.jpg, which resolves against the link's own folder.
  fs::create_symlink(real.filename(), link);

  AtomicFile::Write(link, Bytes("new"));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadFile(real), Bytes("new"));
  struct stat status {};
  ASSERT_EQ(::stat(real.c_str(), &status), 0);
  // The mask drops the file-type bits that st_mode also carries.
  EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST(AtomicFileTest, FailuresSayWhyAndLeaveEverythingAsItWas) {
  TempDirectory temp;
  fs::create_directory(temp.Path() / "folder");
  AtomicFile::Write(temp.Path() / "folder" / "inside", Bytes("kept"));
  EXPECT_THROW(AtomicFile::Write(temp.Path() / "missing" / "picture.png", Bytes("x")),
               Platform::Runtime::DirectoryNotFoundException);
  EXPECT_THROW(AtomicFile::Write(temp.Path() / "folder", Bytes("x")), Platform::Runtime::IOException);
  // A temporary file left by either failed write would show up here as a second name.
  EXPECT_EQ(Names(temp.Path()), std::vector<std::string>{"folder"});
  EXPECT_EQ(ReadFile(temp.Path() / "folder" / "inside"), Bytes("kept"));
}
