/*
 * Checks the tokens through which one file is handed over: AddFile records a file and returns a
 * token, RedeemTokenForFileAsync turns the token back into the file, and RemoveFile ends its use.
 * The fixture points XDG_RUNTIME_DIR at a temporary directory, so the records stay out of the
 * user's own. Malformed tokens give ArgumentException, while well-formed ones without a record or
 * a file give FileNotFoundException.
 */
#include "platform/storage/SharedStorageAccessManager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <vector>
#include <string>

#include "platform/runtime/Exceptions.h"
#include "platform/storage/StorageFile.h"
#include "tests/support/TempDirectory.h"

using namespace Platform::Storage;
using Platform::Runtime::ArgumentException;
using Platform::Runtime::FileNotFoundException;
using Platform::Runtime::UnauthorizedAccessException;
namespace fs = std::filesystem;

namespace {

class SharedStorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An empty optional means that the variable was not set, so that TearDown can unset it again
    // and not leave it as an empty string.
    if (const char* value = std::getenv("XDG_RUNTIME_DIR")) saved = value;
    ::setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    picture = files.Path() / "picture.png";
    std::ofstream(picture) << "png bytes";
  }
  void TearDown() override {
    if (saved) ::setenv("XDG_RUNTIME_DIR", saved->c_str(), 1);
    else ::unsetenv("XDG_RUNTIME_DIR");
  }

  Lumiva::Testing::TempDirectory runtime;
  Lumiva::Testing::TempDirectory files;
  fs::path picture;
  std::optional<std::string> saved;
};

TEST_F(SharedStorageTest, ATokenGivesBackTheFileItWasMadeFor) {
  auto token = SharedStorageAccessManager::AddFile(StorageFile::FromPath(picture));
  auto file = SharedStorageAccessManager::RedeemTokenForFileAsync(token).Result();
  EXPECT_EQ(file->FullPath(), picture);
  struct stat info {};
  ASSERT_EQ(::stat(SharedStorageAccessManager::RecordFolder().c_str(), &info), 0);
  // The mask leaves the permission bits alone: the owner has full access, group and others have
  // none.
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  SharedStorageAccessManager::RemoveFile(token);
  EXPECT_THROW(SharedStorageAccessManager::RedeemTokenForFileAsync(token).Result(), FileNotFoundException);
}

TEST_F(SharedStorageTest, OnlyAWellFormedRecordedTokenIsRedeemed) {
  auto token = SharedStorageAccessManager::AddFile(StorageFile::FromPath(picture));
  // A file named like a token beside the records, and paths, are never read as records.
  std::ofstream(SharedStorageAccessManager::RecordFolder() / "x") << picture.string();
  // The last two contain a real token, with a path appended or the first character missing, so the
  // whole text has to match the token form.
  for (const std::string& bad : std::vector<std::string>{"", "x", "../x", "/etc/passwd", "00000000-0000-0000-0000-000000000000",
                          token + "/../" + token, token.substr(1)}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(SharedStorageAccessManager::RedeemTokenForFileAsync(bad).Result(), ArgumentException);
  }
  // This token has the right form but no record, hence the other exception type.
  EXPECT_THROW(SharedStorageAccessManager::RedeemTokenForFileAsync("6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b").Result(),
               FileNotFoundException);
  // The shared file replaced by a folder is no longer a file to hand over.
  fs::remove(picture);
  fs::create_directory(picture);
  // The record still exists at this point; redeeming also looks at what is now at the recorded
  // path.
  EXPECT_THROW(SharedStorageAccessManager::RedeemTokenForFileAsync(token).Result(), FileNotFoundException);
}

TEST_F(SharedStorageTest, ARecordFolderThatIsALinkIsRefused) {
  // The link takes the name of the record folder before AddFile runs. Its target is an ordinary,
  // existing directory, so the link itself is the reason for the refusal.
  fs::create_directory_symlink(files.Path(), runtime.Path() / "lumivapro-shared");
  EXPECT_THROW(SharedStorageAccessManager::AddFile(StorageFile::FromPath(picture)), UnauthorizedAccessException);
}

}  // namespace
