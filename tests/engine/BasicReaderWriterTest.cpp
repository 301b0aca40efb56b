/*
 * Checks a reader that loads files from one folder as byte arrays, each through its own task. The
 * fixture creates that folder inside a temporary directory, the tests fill it with Write, and a
 * reader built on the folder is then asked for files by relative name.
 */
#include "engine/core/BasicReaderWriter.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/EngineException.h"
#include "platform/runtime/Exceptions.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/Pictures.h"
#include "tests/support/TempDirectory.h"

using namespace Inkora;
using Platform::Storage::StorageFolder;

namespace {

class BasicReaderWriterTest : public Lumiva::Testing::DispatcherTest {
 protected:
  void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    Lumiva::Testing::WriteBytes(folder / name, bytes);
  }

  Lumiva::Testing::TempDirectory temp;
  // Built from temp, so it must be declared after it. Being one level down leaves room for a file
  // outside the reader's reach.
  std::filesystem::path folder = temp.Path() / "Inkora";
};

}  // namespace

// Whole files, zero bytes and all, several reads at once.
TEST_F(BasicReaderWriterTest, ReadsWholeFilesIntoByteArrays) {
  std::vector<std::uint8_t> large(200'000);
  // The cast keeps the low eight bits, so i = 37 gives 259 - 256 = 3. The varied bytes reveal a
  // shifted or truncated read.
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<std::uint8_t>(i * 7);
  Write("SobelPixelShader.cso", large);
  Write("empty.cso", {});
  Write("sub/LutPixelShader.cso", {0, 1, 0, 2});
  const BasicReaderWriter reader(StorageFolder::FromPath(folder));
  EXPECT_EQ(reader.FolderPath(), folder.string());
  auto first = reader.ReadDataAsync("SobelPixelShader.cso");
  // A backslash in the name finds the file that was written with a forward slash.
  auto second = reader.ReadDataAsync("sub\\LutPixelShader.cso");
  auto third = reader.ReadDataAsync("empty.cso");
  EXPECT_EQ(Await(first), large);
  EXPECT_EQ(Await(second), (std::vector<std::uint8_t>{0, 1, 0, 2}));
  EXPECT_TRUE(Await(third).empty());
}

// A failed read faults its own task only; names never reach outside the folder.
TEST_F(BasicReaderWriterTest, FailuresTravelAsTheTasksException) {
  Write("a.cso", {5});
  // The temporary stream closes at the end of this statement, so the file is complete before any
  // read. It really exists, which means the later exception is about the path and not a missing
  // file.
  std::ofstream(temp.Path() / "secret.txt") << "not for the reader";
  const BasicReaderWriter reader(StorageFolder::FromPath(folder));
  EXPECT_THROW(Await(reader.ReadDataAsync("missing.cso")), Platform::Runtime::FileNotFoundException);
  EXPECT_THROW(Await(reader.ReadDataAsync("../secret.txt")), Platform::Runtime::ArgumentException);
  EXPECT_EQ(Await(reader.ReadDataAsync("a.cso")), std::vector<std::uint8_t>{5});
}

// An empty path and a null folder are told apart by exception type, both already in the
// constructor.
TEST_F(BasicReaderWriterTest, AFolderWithoutAPathIsRefused) {
  EXPECT_THROW(BasicReaderWriter(StorageFolder::FromPath("")), EngineException);
  EXPECT_THROW(BasicReaderWriter(nullptr), Platform::Runtime::ArgumentNullException);
}
