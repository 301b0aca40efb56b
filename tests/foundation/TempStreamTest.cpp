/*
 * Checks copying between streams in chunks, into memory and into temporary files, and the naming
 * of those files. A source that records each request and can act during a chosen read lets the
 * tests see the chunk sizes and cancel at an exact point. The plain copy and the one that reports
 * progress treat a limit and a cancellation differently, and the tests hold both to their own
 * behaviour. Files are counted on disk to show that a cancelled copy leaves none.
 */
#include "foundation/io/TempStream.h"

#include <gtest/gtest.h>

#include <regex>

#include "platform/runtime/Exceptions.h"
#include "platform/storage/FileStream.h"
#include "tests/foundation/ReadOnlyMemoryStream.h"
#include "tests/support/AppFolders.h"
#include "tests/support/DispatcherTest.h"

using namespace Lumiva::IO;
using Platform::Storage::FileStream;
using Platform::Storage::MemoryStream;
using Platform::Threading::CancellationTokenSource;
using Platform::Threading::OperationCanceledException;
namespace fs = std::filesystem;

namespace {

// A source over bytes in memory that records the sizes it was asked for and gave, and can run
// something during a chosen read (to cancel a copy half-way).
class RecordingSource final : public Lumiva::Testing::ReadOnlyMemoryStream {
 public:
  explicit RecordingSource(std::size_t size) : ReadOnlyMemoryStream(std::vector<std::uint8_t>(size, 'r')) {}

  std::vector<std::size_t> Asked;
  std::vector<std::size_t> Given;
  std::function<void(std::size_t readIndex)> DuringRead;

  std::size_t Read(std::span<std::uint8_t> buffer) override {
    // The number of requests recorded so far is the zero-based index of this read, so the callback
    // has to run before the push.
    if (DuringRead) DuringRead(Asked.size());
    Asked.push_back(buffer.size());
    Given.push_back(inner_.Read(buffer));
    return Given.back();
  }
};

class TempStreamTest : public Lumiva::Testing::DispatcherTest {
 protected:
  std::size_t TempFileCount() {
    std::size_t count = 0;
    // The folder may not exist yet, and directory_iterator throws on a missing directory.
    if (fs::exists(folders.Temporary() / "Temp"))
      for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folders.Temporary() / "Temp")) ++count;
    return count;
  }

  Lumiva::Testing::AppFolders folders;
};

}  // namespace

TEST_F(TempStreamTest, TemporaryNamesAreTmpAndAFreshGuidInTheTempFolder) {
  auto first = TempStream::GenerateTempFile();
  auto second = TempStream::GenerateTempFile();
  // In the raw string the doubled backslash is a regex escape for a single one, so a name looks
  // like Temp, a backslash, tmp and a lower-case GUID.
  const std::regex form(R"(Temp\\tmp[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12})");
  EXPECT_TRUE(std::regex_match(first->FilePath(), form)) << first->FilePath();
  EXPECT_NE(first->FilePath(), second->FilePath());
  EXPECT_EQ(first->OriginSources(), "");
  // Generating gives a name only; nothing is created on disk.
  EXPECT_FALSE(Await(first->FileExistsAsync()));
  EXPECT_EQ(TempFileCount(), 0u);
  EXPECT_EQ(TempStream::GenerateTempFilePath("given"), "Temp\\given");

  TempStream::TempFileNameGenerator = [] { return std::string("fixed"); };
  EXPECT_EQ(TempStream::GenerateTempFile()->FilePath(), "Temp\\fixed");
  // The generator is static, so leaving it set would give later tests the same name each time.
  TempStream::TempFileNameGenerator = nullptr;
}

TEST_F(TempStreamTest, CopiesReadInChunksOfTheBufferAndStopAtTheLength) {
  auto source = std::make_shared<RecordingSource>(250000);
  auto target = std::make_shared<MemoryStream>();
  EXPECT_EQ(Await(TempStream::CopyToAsync(source, target, CancellationTokenSource().Token())), 250000);
  // 250000 bytes are two full chunks of 102400 and a rest of 45200; the read that gives 0 ends the
  // loop.
  EXPECT_EQ(source->Given, (std::vector<std::size_t>{102400, 102400, 45200, 0}));
  EXPECT_EQ(target->Size(), 250000u);

  auto limited = std::make_shared<RecordingSource>(250000);
  auto small = std::make_shared<MemoryStream>();
  EXPECT_EQ(Await(TempStream::CopyToAsync(limited, small, 1000)), 1000);
  // The limit is below the chunk size, so the only request is cut to 1000 bytes and no second read
  // looks for the end.
  EXPECT_EQ(limited->Asked, std::vector<std::size_t>{1000});
  EXPECT_EQ(small->Size(), 1000u);

  // The refusal comes back in the task; the call itself does not throw.
  EXPECT_TRUE(TempStream::CopyToAsync(limited, small, 10, 0).IsFaulted());
}

TEST_F(TempStreamTest, TheProgressVariantReadsWholeBuffersAndReportsBeforeEachPass) {
  auto source = std::make_shared<RecordingSource>(250000);
  auto target = std::make_shared<MemoryStream>();
  std::vector<std::int64_t> reports;
  auto copied = Await(TempStream::CopyToAsync(source, target, CancellationTokenSource().Token(),
                                              [&](std::int64_t total) { reports.push_back(total); }, 1000));
  // The limit of 1000 does not shorten a read here. A whole chunk of 102400 bytes is copied before
  // the total is compared with the limit, so the result may exceed what was asked for.
  EXPECT_EQ(copied, 102400);
  EXPECT_EQ(target->Size(), 102400u);
  EXPECT_EQ(reports, (std::vector<std::int64_t>{0, 102400}));

  // The passes take 102400 and then 47600 bytes, which brings the total to 150000.
  auto whole = std::make_shared<RecordingSource>(150000);
  reports.clear();
  Await(TempStream::CopyToAsync(whole, std::make_shared<MemoryStream>(), CancellationTokenSource().Token(),
                                [&](std::int64_t total) { reports.push_back(total); }));
  // The read that gives nothing ends the loop without a report of its own.
  EXPECT_EQ(reports, (std::vector<std::int64_t>{0, 102400, 150000}));

  auto noCallback = TempStream::CopyToAsync(whole, target, CancellationTokenSource().Token(), nullptr);
  // The source is already read to its end, yet the copy still fails, because a report is due
  // before the first read.
  EXPECT_THROW(Await(noCallback), Platform::Runtime::NullReferenceException);
}

TEST_F(TempStreamTest, CancellationReturnsZeroWhileTheProgressVariantThrows) {
  for (std::size_t cancelAt : {0u, 1u}) {
    SCOPED_TRACE(cancelAt);
    CancellationTokenSource plain;
    auto source = std::make_shared<RecordingSource>(250000);
    source->DuringRead = [&, cancelAt](std::size_t index) {
      if (index == cancelAt) plain.Cancel();
    };
    auto target = std::make_shared<MemoryStream>();
    // The result is 0 even when a chunk has already reached the target, so it does not tell how
    // much was written.
    EXPECT_EQ(Await(TempStream::CopyToAsync(source, target, plain.Token())), 0);
    // The chunk being read at the moment of cancelling is dropped: cancelling in read 0 leaves
    // nothing, cancelling in read 1 leaves the first 102400 bytes.
    EXPECT_EQ(target->Size(), cancelAt * 102400u);

    CancellationTokenSource progress;
    auto again = std::make_shared<RecordingSource>(250000);
    again->DuringRead = [&, cancelAt](std::size_t index) {
      if (index == cancelAt) progress.Cancel();
    };
    auto task = TempStream::CopyToAsync(again, std::make_shared<MemoryStream>(), progress.Token(), [](std::int64_t) {});
    EXPECT_THROW(Await(task), OperationCanceledException);
  }
  CancellationTokenSource before;
  before.Cancel();
  auto source = std::make_shared<RecordingSource>(10);
  EXPECT_EQ(Await(TempStream::CopyToAsync(source, std::make_shared<MemoryStream>(), before.Token())), 0);
  // The token is looked at before the first read, so the source is not touched at all.
  EXPECT_TRUE(source->Asked.empty());
  EXPECT_TRUE(TempStream::CopyToAsync(source, std::make_shared<MemoryStream>(), before.Token(), [](std::int64_t) {})
                  .IsCanceled());
}

TEST_F(TempStreamTest, ACopyIntoATemporaryFileIsNullAndGoneWhenCancelled) {
  CancellationTokenSource before;
  before.Cancel();
  EXPECT_EQ(Await(TempStream::CopyToTempFileAsync(std::make_shared<RecordingSource>(10), before.Token())), nullptr);
  EXPECT_EQ(TempFileCount(), 0u);

  CancellationTokenSource during;
  auto source = std::make_shared<RecordingSource>(250000);
  source->DuringRead = [&](std::size_t index) {
    // By the second read the first chunk has been taken, so it is a copy already under way that
    // has to be undone.
    if (index == 1) during.Cancel();
  };
  EXPECT_EQ(Await(TempStream::CopyToTempFileAsync(source, during.Token())), nullptr);
  // Removal of the partial file may still be queued when the copy gives its null.
  dispatcher->RunUntilIdle();
  EXPECT_EQ(TempFileCount(), 0u);

  auto file = Await(TempStream::CopyToTempFileAsync(std::make_shared<RecordingSource>(5000), CancellationTokenSource().Token()));
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(fs::file_size(file->FileFullPath()), 5000u);
}

TEST_F(TempStreamTest, SmallKnownLengthsStayInMemoryAndTheRestGoToAFile) {
  struct Case {
    std::int32_t length;
    bool inMemory;
  };
  // One byte below 102400 stays in memory and 102400 itself goes to a file. A length of -1 means
  // unknown, which also goes to a file and copies the source to its end.
  for (const auto& c : {Case{102399, true}, Case{102400, false}, Case{-1, false}}) {
    SCOPED_TRACE(c.length);
    // The source holds more than either known length, so the size checked below shows that the
    // copy stops at that length.
    auto stream = Await(TempStream::CopyToTempStreamAsync(std::make_shared<RecordingSource>(200000),
                                                          CancellationTokenSource().Token(), -1, c.length));
    EXPECT_EQ(std::dynamic_pointer_cast<MemoryStream>(stream) != nullptr, c.inMemory);
    EXPECT_EQ(std::dynamic_pointer_cast<FileStream>(stream) != nullptr, !c.inMemory);
    EXPECT_EQ(stream->Position(), 0u);
    EXPECT_EQ(stream->Size(), c.length == -1 ? 200000u : static_cast<std::uint64_t>(c.length));
  }
  CancellationTokenSource cancelled;
  cancelled.Cancel();
  // Cancellation throws here, whereas CopyToTempFileAsync answers it with null.
  EXPECT_THROW(Await(TempStream::CopyToTempStreamAsync(std::make_shared<RecordingSource>(10), cancelled.Token())),
               OperationCanceledException);

  auto memory = Await(TempStream::CopyToMemoryStreamAsync(std::make_shared<RecordingSource>(300),
                                                          CancellationTokenSource().Token()));
  // Unlike CopyToTempStreamAsync, this leaves the position behind the last byte, so a reader has
  // to seek back first.
  EXPECT_EQ(memory->Position(), 300u);

  RecordingSource positioned(50);
  positioned.Seek(20);
  // Both start at -1 to show that the call sets them.
  std::int32_t position = -1, length = -1;
  TempStream::CalculateStreamSize(positioned, position, length);
  EXPECT_EQ(position, 20);
  // The length is the largest signed 32-bit value, not the 30 bytes that remain after position 20.
  EXPECT_EQ(length, 2147483647);
}
