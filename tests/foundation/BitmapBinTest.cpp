/*
 * Checks scaling, copying, encoding, decoding and direct pixel access for bitmaps, with generated
 * pictures whose pixels are known. Most tests write a picture into the local or temporary folder,
 * run one operation through Await, and decode the result from disk or from a memory stream. Pixels
 * are premultiplied and ordered blue, green, red, alpha throughout. Failure tests also verify that
 * nothing was written, so an operation has to check its input before it touches its output.
 * Waiting for busy files runs on the fixture's clock, which the tests advance by hand.
 */
#include "foundation/bitmap/BitmapBin.h"

#include <gtest/gtest.h>

#include "foundation/io/VFile.h"
#include "platform/imaging/BitmapEncoder.h"
#include "platform/imaging/WriteableBitmap.h"
#include "platform/runtime/Exceptions.h"
#include "platform/storage/MemoryStream.h"
#include "platform/ui/media/BitmapImage.h"
#include "platform/ui/layout/Border.h"
#include "platform/ui/media/GeneralTransform.h"
#include "platform/ui/layout/Viewbox.h"
#include "tests/support/AppFolders.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/Pictures.h"

using namespace Lumiva::Testing;
using Lumiva::Bitmap::BitmapBin;
using Lumiva::IO::VFile;
using Platform::Imaging::ImageFormat;
using Platform::Imaging::PixelBuffer;
using Platform::Imaging::WriteableBitmap;
using Platform::Runtime::NotSupportedException;
using Platform::Storage::MemoryStream;
using Platform::UI::Size;
namespace fs = std::filesystem;

namespace {

// The 1 × 1 size is a placeholder: SetSource replaces the pixels and the bitmap takes its
// dimensions from the new buffer.
std::shared_ptr<WriteableBitmap> BitmapOf(PixelBuffer pixels) {
  auto bitmap = std::make_shared<WriteableBitmap>(1, 1);
  bitmap->SetSource(std::move(pixels));
  return bitmap;
}

// Something that is not a WriteableBitmap.
class OtherImageSource : public Platform::Runtime::Object {};

// Filler for old file content; being no picture, any of it left behind a new picture makes the
// end-of-picture check fail.
std::vector<std::uint8_t> Junk(std::size_t count) { return std::vector<std::uint8_t>(count, 0x5A); }

class BitmapBinTest : public DispatcherTest {
 protected:
  // A file in the local folder holding `bytes`.
  std::shared_ptr<VFile> LocalFile(const std::string& name, std::span<const std::uint8_t> bytes) {
    // The same file is named in two ways: a real path for direct access, and a backslash path
    // relative to the local folder for VFile.
    WriteBytes(folders.Local() / "pictures" / name, bytes);
    return std::make_shared<VFile>("pictures\\" + name);
  }
  fs::path LocalPath(const std::string& name) const { return folders.Local() / "pictures" / name; }

  // Runs the task to its end and hands back its exception instead of throwing it; null means that
  // the task succeeded. Being a template, it takes tasks of any result type and reduces them to
  // one type that a table can hold.
  template <class T>
  std::exception_ptr FailureOf(const Platform::Threading::Task<T>& task) {
    dispatcher->RunUntil(task);
    return task.IsFaulted() ? task.Exception() : nullptr;
  }

  AppFolders folders;
};

}  // namespace

TEST_F(BitmapBinTest, ScaleImageScalesOnlyAboveItsLimitAndWritesTheAskedContainer) {
  // Describes one run: source dimensions, requested size, the two flags passed to ScaleImage, and
  // the dimensions expected afterwards.
  struct Case {
    const char* name;
    std::uint32_t width, height;
    Size size;
    bool asPng, is4k;
    std::uint32_t expectedWidth, expectedHeight;
  };
  // The limit is a pixel count, not a side length. One megapixel is 1024 × 1024 = 1,048,576, so
  // 1025 × 1024 = 1,049,600 is scaled while the exact limit is not. With is4k the limit is 3840 ×
  // 2160 = 8,294,400. Fractions are cut off, so 1024.9 × 1023.2 becomes 1024 × 1023. The last row,
  // 1200 × 1000 to 300 × 900, shows that proportions are not preserved.
  const Case cases[] = {
      {"4000 × 3000 to one megapixel", 4000, 3000, {1182, 886}, false, false, 1182, 886},
      {"1000 × 1000 is within one megapixel", 1000, 1000, {1182, 886}, true, false, 1000, 1000},
      {"1024 × 1024 is exactly one megapixel", 1024, 1024, {500, 500}, false, false, 1024, 1024},
      {"1025 × 1024 is one row over", 1025, 1024, {1024.9, 1023.2}, true, false, 1024, 1023},
      {"3840 × 2160 is exactly 4K", 3840, 2160, {100, 100}, false, true, 3840, 2160},
      {"3841 × 2160 is over 4K", 3841, 2160, {3840, 2159}, false, true, 3840, 2159},
      {"the size is taken as given", 1200, 1000, {300, 900}, true, false, 300, 900},
  };
  for (const Case& c : cases) {
    // A cached download, as the image downloader keeps them.
    WriteBytes(folders.Temporary() / "Cache" / "photo.jpg", EncodedGradient(c.width, c.height, ImageFormat::Jpeg));
    auto file = std::make_shared<VFile>("Cache\\photo.jpg");
    Await(BitmapBin::ScaleImage(file, c.size, c.asPng, c.is4k));
    Picture result = DecodeFile(folders.Temporary() / "Cache" / "photo.jpg");
    // Every source is a JPEG, so the 1000 × 1000 case that comes out as PNG proves that a picture
    // within the limit is still re-encoded.
    EXPECT_EQ(result.Format, c.asPng ? ImageFormat::Png : ImageFormat::Jpeg) << c.name;
    EXPECT_EQ(result.Width, c.expectedWidth) << c.name;
    EXPECT_EQ(result.Height, c.expectedHeight) << c.name;
  }
}

TEST_F(BitmapBinTest, RewritingInPlaceLeavesNoStaleBytesBehindTheNewPicture) {
  // An old picture followed by a long tail: whatever follows the new picture would be old bytes.
  auto old = Encoded(Gradient(64, 48), ImageFormat::Png, 300);
  // The tail is twice the 100,000 bytes allowed below, so the size check can pass only if the file
  // was really shortened.
  auto tail = Junk(200'000);
  old.insert(old.end(), tail.begin(), tail.end());

  auto file = LocalFile("photo.png", old);
  Await(BitmapBin::ScaleImage(file, {10, 10}, true, false));
  auto rewritten = ReadBytes(LocalPath("photo.png"));
  EXPECT_LT(rewritten.size(), 100'000u);
  EXPECT_TRUE(EndsAsPicture(rewritten));
  // 64 × 48 is far below one megapixel, so the requested 10 × 10 is ignored and the width stays
  // 64.
  EXPECT_EQ(Decode(rewritten).Width, 64u);
  // PNG stores resolution as whole pixels per metre, so 96 DPI comes back as about 96.01 and needs
  // a tolerance.
  EXPECT_NEAR(Decode(rewritten).Dpi, 96, 0.1) << "written at 96 DPI whatever the source";

  auto stream = std::make_shared<MemoryStream>(old);
  // Starting in the middle shows that the operation reads from the beginning wherever the caller
  // left the position.
  stream->Seek(5000);
  Await(BitmapBin::ScaleImage(stream, {10, 10}, false, false));
  // Position and size agree only if the stream was cut right after the new picture.
  EXPECT_EQ(stream->Position(), stream->Size());
  EXPECT_TRUE(EndsAsPicture(stream->Bytes()));
  EXPECT_EQ(Decode(stream->Bytes()).Format, ImageFormat::Jpeg);

  // The destination starts out longer than the picture that replaces it, so copying over a file
  // must shorten it as well.
  auto destination = LocalFile("copy.png", Junk(300'000));
  Await(BitmapBin::CopyResizedImage(file, destination, {16, 12}, true));
  auto copy = ReadBytes(LocalPath("copy.png"));
  EXPECT_TRUE(EndsAsPicture(copy));
  EXPECT_EQ(Decode(copy).Width, 16u);
}

TEST_F(BitmapBinTest, PngKeepsPremultipliedAlphaExactly) {
  // Half-transparent pixels darken on every trip if premultiplied bytes are stored as straight.
  PixelBuffer translucent = Gradient(40, 30, 128);
  auto file = LocalFile("layer.png", Encoded(translucent, ImageFormat::Png));
  // Three rounds let a small rounding loss per round add up. The picture is within the limit, so
  // no scaling disturbs the comparison.
  for (int trip = 0; trip < 3; ++trip) Await(BitmapBin::ScaleImage(file, {10, 10}, true, false));
  Picture kept = DecodeFile(LocalPath("layer.png"));
  EXPECT_EQ(PixelAt(kept.Pixels, 39, 29), PixelAt(translucent, 39, 29));
  EXPECT_TRUE(std::equal(kept.Pixels.Bytes().begin(), kept.Pixels.Bytes().end(), translucent.Bytes().begin()));

  // A clone is handed over because BitmapOf moves its argument into the bitmap, and the original
  // is still needed for the comparison.
  auto bitmap = BitmapOf(translucent.Clone());
  auto stream = std::make_shared<MemoryStream>();
  Await(BitmapBin::WriteToStreamAsPngAsync(bitmap, stream));
  Picture written = Decode(stream->Bytes());
  EXPECT_TRUE(std::equal(written.Pixels.Bytes().begin(), written.Pixels.Bytes().end(), translucent.Bytes().begin()));
}

TEST_F(BitmapBinTest, JpegWritersKeepRedRed) {
  // Red is the third byte of a pixel. If a writer mixed up the channel order, this picture would
  // turn blue, which a grey or green one would not show.
  auto red = BitmapOf(Filled(32, 32, {0, 0, 255, 255}));
  auto stream = [&](auto write) {
    auto target = std::make_shared<MemoryStream>();
    Await(write(red, target));
    return target->Bytes();
  };
  // Counterpart of the stream helper for functions that choose their own file: it checks that the
  // file lies in the temporary folder and returns its bytes.
  auto file = [&](auto save) {
    std::shared_ptr<VFile> saved = Await(save(red));
    EXPECT_EQ(saved->FileDirectory(), "Temp");
    return ReadBytes(saved->FileFullPath());
  };
  const std::pair<const char*, std::vector<std::uint8_t>> outputs[] = {
      {"SaveAsJpegAsync", stream(BitmapBin::SaveAsJpegAsync)},
      {"WriteToStreamAsJpegAsync", stream(BitmapBin::WriteToStreamAsJpegAsync)},
      {"SaveToTempFileAsJpegAsync", file(BitmapBin::SaveToTempFileAsJpegAsync)},
  };
  for (const auto& [name, bytes] : outputs) {
    Picture decoded = Decode(bytes);
    EXPECT_EQ(decoded.Format, ImageFormat::Jpeg) << name;
    Pixel centre = PixelAt(decoded.Pixels, 16, 16);
    // JPEG is lossy, so the channels get a margin of 8 or 10 steps, still far too narrow for
    // swapped colours to pass.
    EXPECT_LE(centre[0], 8) << name << ": blue";
    EXPECT_LE(centre[1], 8) << name << ": green";
    EXPECT_GE(centre[2], 245) << name << ": red";
  }
}

TEST_F(BitmapBinTest, OnlyWriteableBitmapsCanBeEncodedAndNothingIsWrittenOtherwise) {
  auto other = std::make_shared<OtherImageSource>();
  auto stream = std::make_shared<MemoryStream>();
  auto target = std::make_shared<VFile>("pictures\\out.png");
  // One entry passes null instead of an object, which is refused with the same message as a wrong
  // type.
  const std::pair<const char*, Platform::Threading::Task<>> refused[] = {
      {"WriteToStreamAsPngAsync", BitmapBin::WriteToStreamAsPngAsync(other, stream)},
      {"WriteToStreamAsJpegAsync", BitmapBin::WriteToStreamAsJpegAsync(other, stream)},
      {"SaveAsJpegAsync", BitmapBin::SaveAsJpegAsync(nullptr, stream)},
      {"SaveToFileAsPngAsync", BitmapBin::SaveToFileAsPngAsync(other, target)},
  };
  for (const auto& [name, task] : refused) {
    auto failure = FailureOf(task);
    EXPECT_EQ(Platform::Runtime::MessageOf(failure), "in windows store btimap mast be WriteableBitmap") << name;
  }
  for (auto task : {BitmapBin::SaveToTempFileAsPngAsync(other), BitmapBin::SaveToTempFileAsJpegAsync(other)})
    EXPECT_THROW(Await(task), NotSupportedException);
  EXPECT_EQ(stream->Size(), 0u);
  EXPECT_FALSE(fs::exists(LocalPath("out.png")));
  // Still empty, so the type check comes before a temporary file is created.
  EXPECT_TRUE(fs::is_empty(folders.Temporary()));

  auto pixels = FailureOf(BitmapBin::GetPixelsAsync(other));
  EXPECT_EQ(Platform::Runtime::MessageOf(pixels), "ImageSource can be only RenderTargetBitmap or WriteableBitmap");
  EXPECT_THROW(std::rethrow_exception(pixels), NotSupportedException);
}

TEST_F(BitmapBinTest, CopyResizedImageAlwaysScalesAndCanEnlarge) {
  auto source = LocalFile("small.png", Encoded(Gradient(10, 10), ImageFormat::Png));
  struct Case {
    Size size;
    bool isPng;
    std::uint32_t width, height;
    ImageFormat format;
  };
  // Covers enlarging from 10 × 10 to 40 × 30 with the fractions cut off, shrinking with changed
  // proportions, and copying at the same size.
  for (const Case& c : {Case{{40.9, 30.2}, false, 40, 30, ImageFormat::Jpeg}, Case{{5, 7}, true, 5, 7, ImageFormat::Png},
                        Case{{10, 10}, true, 10, 10, ImageFormat::Png}}) {
    // The name has no extension, so the format can come only from the flag. Later rounds reuse the
    // path and must replace the previous copy, even with another format.
    auto destination = std::make_shared<VFile>("pictures\\copy");
    Await(BitmapBin::CopyResizedImage(source, destination, c.size, c.isPng));
    Picture copy = DecodeFile(LocalPath("copy"));
    EXPECT_EQ(copy.Width, c.width);
    EXPECT_EQ(copy.Height, c.height);
    EXPECT_EQ(copy.Format, c.format);
  }
}

TEST_F(BitmapBinTest, BadPicturesAndSizesFailClearlyAndChangeNothing) {
  auto png = Encoded(Gradient(30, 20), ImageFormat::Png);
  auto jpeg = Encoded(Gradient(30, 20), ImageFormat::Jpeg);
  const std::string gif = "GIF89a\x01\x00\x01\x00\x80\x00\x00";
  // The two cut pictures begin with genuine PNG and JPEG bytes, so a check of the opening bytes
  // alone would accept them; the damage shows only on decoding.
  const std::pair<const char*, std::vector<std::uint8_t>> bad[] = {
      {"empty", {}},
      {"text", {'h', 'e', 'l', 'l', 'o'}},
      {"GIF", {gif.begin(), gif.end()}},
      {"PNG cut short", {png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2)}},
      {"JPEG cut short", {jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 2)}},
  };
  for (const auto& [name, bytes] : bad) {
    auto file = LocalFile("bad", bytes);
    auto destination = std::make_shared<VFile>("pictures\\never");
    EXPECT_THROW(Await(BitmapBin::ScaleImage(file, {10, 10}, true, false)), Platform::Runtime::FormatException) << name;
    EXPECT_THROW(Await(BitmapBin::CopyResizedImage(file, destination, {10, 10}, true)),
                 Platform::Runtime::FormatException)
        << name;
    // Decoding for display reports a bad picture as null, while the scaling functions above throw
    // for the same file.
    EXPECT_EQ(Await(BitmapBin::OpenAsWriteableBitmapAndDecodeAsync(file)), nullptr) << name;
    // Unchanged bytes show that decoding is finished before the file is opened for writing; a file
    // emptied first would lose the user's data.
    EXPECT_EQ(ReadBytes(LocalPath("bad")), bytes) << name;
    auto stream = std::make_shared<MemoryStream>(bytes);
    EXPECT_THROW(Await(BitmapBin::ScaleImage(stream, {10, 10}, true, false)), Platform::Runtime::FormatException)
        << name;
    EXPECT_EQ(stream->Bytes(), bytes) << name;
    EXPECT_FALSE(fs::exists(LocalPath("never"))) << name;
  }

  auto file = LocalFile("good.png", png);
  auto destination = std::make_shared<VFile>("pictures\\never");
  // 0.5 is cut to a width of 0, so it fails like 0 itself. NaN needs its own case because every
  // ordered comparison with it is false. 70000 covers the upper bound.
  for (Size size : {Size{0.5, 10}, Size{10, 0}, Size{-4, 10}, Size{std::nan(""), 10}, Size{70000, 10}})
    EXPECT_THROW(Await(BitmapBin::CopyResizedImage(file, destination, size, true)),
                 Platform::Runtime::ArgumentOutOfRangeException)
        << size.Width << "×" << size.Height;
  EXPECT_FALSE(fs::exists(LocalPath("never")));
  // Below its limit ScaleImage does not use the size at all.
  Await(BitmapBin::ScaleImage(file, {0, 0}, true, false));
  EXPECT_EQ(DecodeFile(LocalPath("good.png")).Width, 30u);
}

TEST_F(BitmapBinTest, AFileAnotherStreamHoldsIsWaitedForThenLeftAlone) {
  auto source = LocalFile("source.png", Encoded(Gradient(30, 20), ImageFormat::Png));
  auto destination = LocalFile("held.png", Junk(10));
  // Keeping this stream open is what makes the file busy for the copy below.
  auto reader = Await(destination->OpenAsync());

  auto copy = BitmapBin::CopyResizedImage(source, destination, {15, 10}, true);
  // A pending timer means that the copy has met the busy file and is waiting to try again, so
  // closing the reader now tests the retry and not the first attempt.
  dispatcher->RunUntil([&] { return clock->PendingCount() > 0; });
  EXPECT_FALSE(copy.IsCompleted());
  reader->Close();
  // The clock does not move by itself here; one retry delay is enough for the next attempt to find
  // the file free.
  dispatcher->AdvanceTime(std::chrono::milliseconds(VFile::OpenRetryDelayMs));
  Await(copy);
  EXPECT_EQ(DecodeFile(LocalPath("held.png")).Width, 15u);

  // Held for good: after as many waits as an open makes, the write is refused.
  auto holder = Await(destination->OpenAsync());
  auto refused = BitmapBin::CopyResizedImage(source, destination, {6, 4}, true);
  dispatcher->RunUntil([&] { return clock->PendingCount() > 0; });
  // Moves the clock past every retry at once, so the copy runs out of attempts while the holder is
  // still open.
  dispatcher->AdvanceTime(std::chrono::milliseconds(VFile::OpenAttempts * VFile::OpenRetryDelayMs));
  EXPECT_THROW(Await(refused), Platform::Runtime::UnauthorizedAccessException);
  holder->Close();
  // The width is still 15 from the first copy and not 6, so the refused write did not touch the
  // file.
  EXPECT_EQ(DecodeFile(LocalPath("held.png")).Width, 15u);
}

TEST_F(BitmapBinTest, TemporaryFilesGetFastCompressionAndTheUsersFilesTheDefault) {
  PixelBuffer pixels = Gradient(200, 150);
  auto bitmap = BitmapOf(pixels.Clone());
  auto temporary = Await(BitmapBin::SaveToTempFileAsPngAsync(bitmap));
  auto local = std::make_shared<VFile>("pictures\\saved.png");
  // LocalFile would have written a file here, so the folder is made directly; an empty name gives
  // the folder itself.
  fs::create_directories(LocalPath(""));
  Await(BitmapBin::SaveToFileAsPngAsync(bitmap, local));

  using namespace Platform::Imaging;
  // Must repeat the pixel format, alpha mode and resolution that the savers use, because the files
  // are compared byte for byte with what the encoder gives for this frame.
  BitmapFrame frame{pixels.View(), BitmapPixelFormat::Bgra8, BitmapAlphaMode::Premultiplied, 96, 96};
  // Level 1 trades size for speed in temporary files; the next check expects the encoder's default
  // for a file the user asked for.
  EXPECT_EQ(ReadBytes(temporary->FileFullPath()), BitmapEncoder::Encode(ImageFormat::Png, frame, {.PngCompressionLevel = 1}));
  EXPECT_EQ(ReadBytes(LocalPath("saved.png")), BitmapEncoder::Encode(ImageFormat::Png, frame));
}

TEST_F(BitmapBinTest, DecodingGivesABitmapOfThePicturesSizeOrNull) {
  PixelBuffer pixels = Gradient(21, 13, 200);
  auto bitmap = Await(BitmapBin::OpenAsWriteableBitmapAndDecodeAsync(LocalFile("a.png", Encoded(pixels, ImageFormat::Png))));
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->PixelWidth(), 21u);
  EXPECT_EQ(bitmap->PixelHeight(), 13u);
  // The last pixel of 21 × 13 is at (20, 12); a wrong row length or a flipped picture would most
  // likely show there.
  EXPECT_EQ(PixelAt(bitmap->PixelBuffer(), 20, 12), PixelAt(pixels, 20, 12));
  EXPECT_EQ(Await(BitmapBin::OpenAsWriteableBitmapAndDecodeAsync(nullptr)), nullptr);
}

TEST_F(BitmapBinTest, OpeningAsAnImageGivesADecodedImageOrNull) {
  auto png = LocalFile("b.png", Encoded(Gradient(21, 13), ImageFormat::Png));
  const std::string note = "not a picture";
  auto text = LocalFile("note.txt", std::span(reinterpret_cast<const std::uint8_t*>(note.data()), note.size()));
  auto missing = std::make_shared<VFile>("pictures\\missing.png");
  using Open = Platform::Threading::Task<BitmapBin::BitmapImage> (*)(BitmapBin::File);
  // The two functions share one signature, and naming the pair type lets their addresses convert
  // to it. Text, a missing file and null all have to end as null.
  for (auto [name, open] : {std::pair<const char*, Open>{"OpenAsImageAsync", &BitmapBin::OpenAsImageAsync},
                            std::pair<const char*, Open>{"OpenAsImageAndDecodeAsync", &BitmapBin::OpenAsImageAndDecodeAsync}}) {
    SCOPED_TRACE(name);
    auto image = Await(open(png));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->PixelWidth(), 21u);
    EXPECT_EQ(image->PixelHeight(), 13u);
    ASSERT_NE(image->Pixels(), nullptr);
    EXPECT_EQ(Await(open(text)), nullptr);
    EXPECT_EQ(Await(open(missing)), nullptr);
    EXPECT_EQ(Await(open(nullptr)), nullptr);
  }
}

TEST_F(BitmapBinTest, OpenAsImageReturnsAnEmptyImageThatFillsLaterAndFailsSilently) {
  int unobserved = 0;
  // Counts task exceptions that nobody looked at. Loading goes on after OpenAsImage returns, so a
  // failure in it has no caller to catch it.
  auto token = Platform::Threading::TaskScheduler::UnobservedTaskException().add([&](auto&) { ++unobserved; });
  EXPECT_EQ(BitmapBin::OpenAsImage(nullptr), nullptr);

  // Settles when the image has opened (true) or failed (false).
  auto outcome = [](const BitmapBin::BitmapImage& image) {
    // Shared with both handlers, so the source stays alive until one of them settles it after this
    // function has returned.
    auto settled = std::make_shared<Platform::Threading::TaskCompletionSource<bool>>();
    image->ImageOpened.add([settled](const auto&, const auto&) { settled->SetResult(true); });
    image->ImageFailed.add([settled](const auto&, const std::string&) { settled->SetResult(false); });
    return settled->GetTask();
  };
  auto image = BitmapBin::OpenAsImage(LocalFile("c.png", Encoded(Gradient(9, 7), ImageFormat::Png)));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->PixelWidth(), 0u) << "returned before the picture is there";
  EXPECT_EQ(image->Pixels(), nullptr);
  // The handlers are attached before Await starts running the dispatcher; attached later, they
  // could miss the event and the wait would not end.
  EXPECT_TRUE(Await(outcome(image)));
  EXPECT_EQ(image->PixelWidth(), 9u);
  EXPECT_EQ(image->PixelHeight(), 7u);

  const std::string note = "not a picture";
  auto broken = BitmapBin::OpenAsImage(
      LocalFile("note.txt", std::span(reinterpret_cast<const std::uint8_t*>(note.data()), note.size())));
  ASSERT_NE(broken, nullptr);
  EXPECT_FALSE(Await(outcome(broken)));
  EXPECT_EQ(broken->Pixels(), nullptr);
  // Lets leftover work finish before the count is read. The handler is then removed because the
  // event is shared by the whole process and the lambda refers to a local variable.
  dispatcher->RunUntilIdle();
  Platform::Threading::TaskScheduler::UnobservedTaskException().remove(token);
  EXPECT_EQ(unobserved, 0);
}

TEST_F(BitmapBinTest, ADecodedImageIsNeitherEncodedNorReadAndNothingIsWritten) {
  auto image = Await(BitmapBin::OpenAsImageAsync(LocalFile("d.png", Encoded(Gradient(4, 4), ImageFormat::Png))));
  ASSERT_NE(image, nullptr);
  auto stream = std::make_shared<MemoryStream>();
  auto target = std::make_shared<VFile>("pictures\\out.png");
  // FailureOf runs each call to its end while the table is being built, so the savers with and
  // without a result fit into one list.
  const std::pair<const char*, std::exception_ptr> refused[] = {
      {"WriteToStreamAsPngAsync", FailureOf(BitmapBin::WriteToStreamAsPngAsync(image, stream))},
      {"WriteToStreamAsJpegAsync", FailureOf(BitmapBin::WriteToStreamAsJpegAsync(image, stream))},
      {"SaveAsJpegAsync", FailureOf(BitmapBin::SaveAsJpegAsync(image, stream))},
      {"SaveToFileAsPngAsync", FailureOf(BitmapBin::SaveToFileAsPngAsync(image, target))},
      {"SaveToTempFileAsPngAsync", FailureOf(BitmapBin::SaveToTempFileAsPngAsync(image))},
      {"SaveToTempFileAsJpegAsync", FailureOf(BitmapBin::SaveToTempFileAsJpegAsync(image))},
  };
  for (const auto& [name, failure] : refused) {
    EXPECT_EQ(Platform::Runtime::MessageOf(failure), "in windows store btimap mast be WriteableBitmap") << name;
    EXPECT_THROW(std::rethrow_exception(failure), NotSupportedException) << name;
  }
  EXPECT_EQ(stream->Size(), 0u);
  EXPECT_FALSE(fs::exists(LocalPath("out.png")));
  EXPECT_TRUE(fs::is_empty(folders.Temporary()));

  auto pixels = FailureOf(BitmapBin::GetPixelsAsync(image));
  EXPECT_EQ(Platform::Runtime::MessageOf(pixels), "ImageSource can be only RenderTargetBitmap or WriteableBitmap");
}

TEST_F(BitmapBinTest, RenderElementLaysTheElementOutInAViewBoxOfTheAskedSize) {
  struct Case {
    std::int32_t width, height;
    double scale;
    Platform::UI::Rect placed;
  };
  // A 50 × 20 element scaled uniformly and centred.
  const Case cases[] = {{200, 100, 4, {0, 10, 200, 80}}, {100, 100, 2, {0, 30, 100, 40}}, {25, 40, 0.5, {0, 15, 25, 10}}};
  // The scale is the smaller of the two ratios. For 200 × 100 they are 200 / 50 = 4 and 100 / 20 =
  // 5, so 4 wins: the element covers 200 × 80 and starts (100 - 80) / 2 = 10 down. For 25 × 40 the
  // scale is 0.5, which gives 25 × 10 at 15 down.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    auto element = std::make_shared<Platform::UI::Border>();
    element->Width(50);
    element->Height(20);
    auto box = BitmapBin::RenderElement(element, c.width, c.height);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Child(), element);
    // The box has no parent to lay it out, so RenderElement has to measure and arrange it before
    // returning.
    EXPECT_TRUE(box->IsMeasureValid());
    EXPECT_TRUE(box->IsArrangeValid());
    EXPECT_EQ(box->RenderSize(), (Size{static_cast<double>(c.width), static_cast<double>(c.height)}));
    EXPECT_EQ(box->VisualOffset(), (Platform::UI::Point{0, 0}));
    EXPECT_EQ(box->ScaleX(), c.scale);
    EXPECT_EQ(box->ScaleY(), c.scale);
    // Maps the element's own 50 × 20 area into the box, which checks scale and centring together.
    EXPECT_EQ(element->TransformToVisual(box)->TransformBounds({0, 0, 50, 20}), c.placed);
  }
}

TEST_F(BitmapBinTest, PixelHelpersWorkOnTheLiveBuffer) {
  auto bitmap = BitmapOf(Filled(2, 2, {1, 2, 3, 4}));
  int invalidated = 0;
  // Attached after BitmapOf has set its source, so that first change is not part of the count.
  bitmap->Invalidated.add([&] { ++invalidated; });

  auto buffer = Await(BitmapBin::GetPixelsAsync(bitmap));
  ASSERT_EQ(buffer.Length(), 16u);
  // The buffer is a view of the bitmap's memory, so this write shows up in the bitmap; the byte
  // array taken below is a copy, and changing it does not.
  buffer.Bytes()[0] = 99;
  EXPECT_EQ(PixelAt(bitmap->PixelBuffer(), 0, 0)[0], 99);
  auto copy = BitmapBin::ConvertBitmapToByteArray(buffer);
  copy[1] = 77;
  EXPECT_EQ(PixelAt(bitmap->PixelBuffer(), 0, 0)[1], 2);
  EXPECT_EQ(BitmapBin::ConvertBitmapToByteArray(bitmap), BitmapBin::ConvertBitmapToByteArray(buffer));

  // Eight bytes cover two of the four pixels. The top row is replaced, and the second row keeps
  // its old values.
  const std::uint8_t fresh[8] = {10, 20, 30, 40, 50, 60, 70, 80};
  EXPECT_EQ(BitmapBin::UpdateWriteableBitmapPixels(bitmap, fresh), bitmap);
  EXPECT_EQ(PixelAt(bitmap->PixelBuffer(), 1, 0), (Pixel{50, 60, 70, 80}));
  EXPECT_EQ(PixelAt(bitmap->PixelBuffer(), 0, 1), (Pixel{1, 2, 3, 4}));
  EXPECT_EQ(invalidated, 1);

  // One byte more than the 2 × 2 × 4 = 16 that fit. The call is refused as a whole, so the pixels
  // written before are still there.
  std::vector<std::uint8_t> tooMany(17, 0);
  EXPECT_THROW(BitmapBin::UpdateWriteableBitmapPixels(bitmap, tooMany), Platform::Runtime::ArgumentException);
  EXPECT_EQ(PixelAt(bitmap->PixelBuffer(), 1, 0), (Pixel{50, 60, 70, 80}));
  try {
    BitmapBin::UpdateWriteableBitmapPixels(nullptr, fresh);
    ADD_FAILURE() << "a null bitmap was accepted";
  } catch (const NotSupportedException& error) {
    EXPECT_STREQ(error.what(), "in windows store btimap mast be WriteableBitmap");
  }

  // The buffer follows the bitmap to a new source.
  bitmap->SetSource(Filled(3, 1, {9, 9, 9, 9}));
  // The new source is 3 × 1, so the buffer fetched earlier now reports 3 × 4 = 12 bytes instead of
  // 16.
  EXPECT_EQ(buffer.Length(), 12u);

  BitmapBin::Clear(bitmap, Platform::UI::Color::FromArgb(255, 200, 100, 50));
  EXPECT_EQ(PixelAt(bitmap->PixelBuffer(), 2, 0), (Pixel{50, 100, 200, 255}));
  BitmapBin::Clear(bitmap, Platform::UI::Color::FromArgb(128, 255, 0, 128));
  // Clear stores the colour premultiplied: with alpha 128, red 255 becomes 128 and blue 128
  // becomes 128 × 128 / 255, about 64. The order is blue, green, red, alpha.
  EXPECT_EQ(PixelAt(bitmap->PixelBuffer(), 0, 0), (Pixel{64, 0, 128, 128}));
  // One comes from the successful pixel update and one from SetSource; the refused updates and
  // both Clear calls add none.
  EXPECT_EQ(invalidated, 2) << "only the new source invalidates; Clear leaves that to the caller";
}
