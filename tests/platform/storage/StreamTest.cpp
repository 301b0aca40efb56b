/*
 * Drives the storage classes through their public calls and compares what comes back with exact
 * bytes, positions and exceptions. The first tests run twice, on a memory stream and on a file
 * stream made by one fixture, so both must behave alike. Later tests wrap a memory stream in a
 * buffered reader or a data writer, copy one into another, or read through a stream that gives
 * short reads and a false size. A stream keeps a single position shared by reads and writes, so
 * the tests seek before they read back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "platform/runtime/Exceptions.h"
#include "platform/storage/BufferedReader.h"
#include "platform/storage/DataWriter.h"
#include "platform/storage/FileStream.h"
#include "platform/storage/MemoryStream.h"
#include "tests/support/TempDirectory.h"

using namespace Platform::Storage;
using namespace Platform::Runtime;
using Platform::Threading::CancellationTokenSource;
using Platform::Threading::OperationCanceledException;

namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// The same checks run on a stream in memory and on a file opened for reading and writing.
class WritableStreamTest : public ::testing::TestWithParam<bool> {
 protected:
  std::shared_ptr<Stream> Make(std::string_view content) {
    // The test parameter picks the kind: false gives the memory stream, true the file stream.
    if (!GetParam()) return std::make_shared<MemoryStream>(Bytes(content));
    auto path = folder.Path() / "stream.bin";
    // The unnamed ofstream is destroyed at the end of this statement, which flushes and closes the
    // file before it is opened again below.
    std::ofstream(path, std::ios::binary) << content;
    return FileStream::Open(path, FileAccessMode::ReadWrite);
  }
  // A member of the fixture, so the folder outlives the stream that the test body holds in it.
  Lumiva::Testing::TempDirectory folder;
};

}  // namespace

TEST_P(WritableStreamTest, WritesOverwriteInPlaceAndTheSizeOnlyChangesWhenAsked) {
  // Longer than anything written below, so a write that truncated the stream would show in its
  // size.
  auto stream = Make(std::string(100, '.'));
  EXPECT_EQ(stream->Position(), 0u);
  stream->Write("0123456789");
  EXPECT_EQ(stream->Size(), 100u);
  EXPECT_EQ(stream->Position(), 10u);

  // Cuts the stream to the ten digits and two of the dots.
  stream->Size(12);
  stream->Seek(0);
  EXPECT_EQ(stream->ReadToEndAsText(), "0123456789..");
  // Growing from 12 to 14 adds two bytes, which must read as zeros.
  stream->Size(14);
  stream->Seek(12);
  EXPECT_EQ(stream->ReadToEnd(), (std::vector<std::uint8_t>{0, 0}));

  // A write past the end fills the gap with zeros.
  stream->Seek(16);
  // The stream ends at 14, so bytes 14 and 15 become the gap and "z" lands at 16, giving a size of
  // 17. Read from 13, that is one zero from the resize, two from the gap, then "z".
  stream->Write("z");
  EXPECT_EQ(stream->Size(), 17u);
  stream->Seek(13);
  EXPECT_EQ(stream->ReadToEnd(), (std::vector<std::uint8_t>{0, 0, 0, 'z'}));
  std::uint8_t buffer[4];
  // At the end a read gives zero bytes and no error; callers that loop rely on this to stop.
  EXPECT_EQ(stream->Read(buffer), 0u);
}

TEST_P(WritableStreamTest, AsynchronousFormsCompleteAtOnceAndHonourTheirToken) {
  auto stream = Make("abcdef");
  std::uint8_t buffer[4];
  auto read = stream->ReadAsync(buffer);
  ASSERT_TRUE(read.IsCompletedSuccessfully());
  EXPECT_EQ(read.Result(), 4u);

  CancellationTokenSource source;
  // Cancelled before the calls, so the outcome does not depend on timing.
  source.Cancel();
  EXPECT_TRUE(stream->ReadAsync(buffer, source.Token()).IsCanceled());
  auto bytes = Bytes("XY");
  EXPECT_TRUE(stream->WriteAsync(bytes, source.Token()).IsCanceled());
  // Still where the first read of four bytes left it: a cancelled read or write must not move the
  // position.
  EXPECT_EQ(stream->Position(), 4u);
  // Replaces "ef" at position 4. Result() also throws if the write failed, so a failure cannot
  // pass unnoticed.
  stream->WriteAsync(bytes).Result();
  stream->FlushAsync().Result();
  stream->Seek(0);
  EXPECT_EQ(stream->ReadToEndAsText(), "abcdXY");
}

TEST_P(WritableStreamTest, AClosedStreamRefusesEverything) {
  auto stream = Make("abc");
  stream->Close();
  // A second close must be harmless.
  stream->Close();
  EXPECT_TRUE(stream->IsClosed());
  std::uint8_t buffer[1];
  EXPECT_THROW(stream->Read(buffer), ObjectDisposedException);
  EXPECT_THROW(stream->Write("x"), ObjectDisposedException);
  EXPECT_THROW(stream->Size(), ObjectDisposedException);
  // The asynchronous form puts the error in its task instead of throwing from the call.
  EXPECT_TRUE(stream->ReadAsync(buffer).IsFaulted());
}

// The lambda ends the test names in "/Memory" or "/File" in place of an index.
INSTANTIATE_TEST_SUITE_P(MemoryAndFile, WritableStreamTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "File" : "Memory"; });

TEST(FileStreamTest, AReadOnlyStreamRefusesWritesAndAMissingFileIsNotCreated) {
  Lumiva::Testing::TempDirectory folder;
  std::ofstream(folder.Path() / "a", std::ios::binary) << "abc";
  auto stream = FileStream::Open(folder.Path() / "a", FileAccessMode::Read);
  EXPECT_FALSE(stream->CanWrite());
  EXPECT_THROW(stream->Write("x"), NotSupportedException);
  EXPECT_THROW(stream->Size(0), NotSupportedException);
  // Reading the whole text from the start also shows that the refused calls changed neither the
  // content nor the position.
  EXPECT_EQ(stream->ReadToEndAsText(), "abc");
  // ReadWrite opens what exists and does not create, which is why the fixture writes its file
  // first.
  EXPECT_THROW(FileStream::Open(folder.Path() / "none", FileAccessMode::ReadWrite), FileNotFoundException);
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "none"));
  EXPECT_THROW(FileStream::Open(folder.Path(), FileAccessMode::Read), UnauthorizedAccessException);
}

TEST(BufferedReaderTest, ReadsLinesAndBytesThroughItsBuffer) {
  auto source = std::make_shared<MemoryStream>(Bytes("first\r\nsecond\n\nlast"));
  // Four bytes are fewer than a line here, so each word and some line ends cross a refill of the
  // buffer.
  BufferedReader reader(source, 4);
  EXPECT_EQ(reader.ReadLine(), "first");
  // Five letters and "\r\n" make 7: the position counts what the reader has handed out, not how
  // far it has filled its buffer.
  EXPECT_EQ(reader.Position(), 7u);
  EXPECT_EQ(reader.ReadLine(), "second");
  // An empty line is an empty string, while the end of the stream is nullopt; a loop over lines
  // must tell them apart.
  EXPECT_EQ(reader.ReadLine(), "");
  EXPECT_EQ(reader.ReadLine(), "last");
  EXPECT_EQ(reader.ReadLine(), std::nullopt);

  reader.Seek(2);
  std::uint8_t small[3];
  EXPECT_EQ(reader.Read(small), 3u);
  EXPECT_EQ(std::string(small, small + 3), "rst");
  // A read as large as the buffer goes straight to the source.
  std::uint8_t large[8];
  // After the seek to 2 the buffer held "rst\r" and three bytes were taken, so this read returns
  // the one left over rather than topping it up from the source.
  EXPECT_EQ(reader.Read(large), 1u);
  EXPECT_EQ(reader.Read(large), 8u);
  EXPECT_EQ(std::string(large, large + 8), "\nsecond\n");
  EXPECT_THROW(reader.Write("x"), NotSupportedException);
  // Closing the reader closes the stream it wraps.
  reader.Close();
  EXPECT_TRUE(source->IsClosed());
}

TEST(DataWriterTest, StoresWhatItCollectedAtTheStreamsPosition) {
  auto stream = std::make_shared<MemoryStream>(Bytes("0123456789"));
  stream->Seek(2);
  DataWriter writer(stream);
  EXPECT_EQ(writer.WriteString("ab"), 2u);
  writer.WriteString("\n");
  // Two bytes and one byte wait in the writer until StoreAsync sends them.
  EXPECT_EQ(writer.UnstoredBufferLength(), 3u);
  EXPECT_EQ(stream->Size(), 10u);
  EXPECT_EQ(writer.StoreAsync().Result(), 3u);
  EXPECT_EQ(writer.UnstoredBufferLength(), 0u);
  EXPECT_TRUE(writer.FlushAsync().Result());
  // The three bytes replace "234", from the position the stream had been moved to.
  EXPECT_EQ(Text(stream->Bytes()), "01ab\n56789");
  EXPECT_EQ(writer.DetachStream(), stream);
  // Once the stream is detached the writer has nowhere to store.
  EXPECT_THROW(writer.StoreAsync().Result(), ObjectDisposedException);
}

TEST(StreamCopyTest, CopiesInChunksUntilTheEndOrTheToken) {
  // Not a multiple of the chunk: six chunks of 40960 make 245760, and a last short one carries
  // 4240.
  std::string content(250000, 'q');
  auto source = std::make_shared<MemoryStream>(Bytes(content));
  auto target = std::make_shared<MemoryStream>();
  Stream::CopyAsync(source, target, 40960).Result();
  EXPECT_EQ(Text(target->Bytes()), content);

  CancellationTokenSource cancelled;
  cancelled.Cancel();
  // The first copy left the source at its end, so without this there would be nothing to copy.
  source->Seek(0);
  auto copy = Stream::CopyAsync(source, std::make_shared<MemoryStream>(), 40960, cancelled.Token());
  EXPECT_TRUE(copy.IsCanceled());
  EXPECT_THROW(copy.Result(), OperationCanceledException);
  EXPECT_TRUE(Stream::CopyAsync(source, nullptr).IsFaulted());
}

namespace {

// A stream over bytes in memory that reads at most three bytes a call and states a size of its
// own: the text of a stream is what its reads give, whatever its size said.
class ShortReadStream final : public Stream {
 public:
  ShortReadStream(std::string_view content, std::uint64_t statedSize) : inner_(Bytes(content)), stated_(statedSize) {}
  bool CanRead() const override { return true; }
  bool CanWrite() const override { return false; }
  std::uint64_t Size() const override { return stated_; }
  void Size(std::uint64_t) override {}
  std::uint64_t Position() const override { return inner_.Position(); }
  void Seek(std::uint64_t position) override { inner_.Seek(position); }
  std::size_t Read(std::span<std::uint8_t> buffer) override {
    // Cuts the caller's buffer to three bytes at most, so a reader must loop until it gets zero.
    return inner_.Read(buffer.first(std::min<std::size_t>(buffer.size(), 3)));
  }
  void Write(std::span<const std::uint8_t>) override {}
  void Flush() override {}
  void Close() override {}
  bool IsClosed() const override { return false; }

 private:
  MemoryStream inner_;
  std::uint64_t stated_;
};

}  // namespace

TEST(StreamTextTest, TheTextIsWhatTheReadsGiveWhateverTheSizeSaid) {
  const std::string content = "0123456789abcdefghij";
  // Sizes of nothing, too little, exactly the 20 bytes and too much.
  for (const std::uint64_t stated : {std::uint64_t{0}, std::uint64_t{4}, std::uint64_t{20}, std::uint64_t{64}}) {
    ShortReadStream stream(content, stated);
    EXPECT_EQ(stream.ReadToEndAsText(), content) << "size " << stated;
    // With a stated size of 0 or 4 the position is now beyond it, where size minus position would
    // wrap around as an unsigned number.
    stream.Seek(15);
    EXPECT_EQ(stream.ReadToEndAsText(), "fghij") << "size " << stated;
    EXPECT_EQ(stream.ReadToEndAsText(), "") << "size " << stated;
  }
}
