/*
 * Checks what VFile does with pictures: making thumbnails and icons, shrinking large pictures in
 * place, saving into a chosen container and opening the save picker. The tests write generated
 * pictures, run an operation through the dispatcher and decode the outcome to compare its size,
 * format or pixels. A text file takes the place of a picture that cannot be decoded and shows how
 * each operation fails. The picker service is set through a static call, so the fixture takes it
 * out again after each test.
 */
#include <gtest/gtest.h>

#include "foundation/io/VFile.h"
#include "platform/imaging/BitmapDecoder.h"
#include "platform/imaging/WriteableBitmap.h"
#include "platform/runtime/Exceptions.h"
#include "platform/storage/ScriptedFilePicker.h"
#include "platform/ui/window/DisplayInformation.h"
#include "platform/ui/window/Window.h"
#include "tests/support/AppFolders.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/ExifSegment.h"
#include "tests/support/Pictures.h"

using namespace Lumiva::Testing;
using Lumiva::IO::VFile;
using Platform::Imaging::ImageFormat;
using Platform::Storage::StorageFile;
using Platform::UI::Size;
namespace fs = std::filesystem;

namespace {

class VFileImagingTest : public DispatcherTest {
 protected:
  void TearDown() override {
    Platform::Storage::FilePickers::SetService(nullptr);
    DispatcherTest::TearDown();
  }

  // The bytes are written by real path while the VFile gets a relative one with a backslash. Both
  // meet in the local folder because the relative path begins with neither Cache nor Temp.
  std::shared_ptr<VFile> Picture(const std::string& name, std::uint32_t width, std::uint32_t height,
                                 ImageFormat format = ImageFormat::Png) {
    WriteBytes(folders.Local() / "pictures" / name, EncodedGradient(width, height, format));
    return std::make_shared<VFile>("pictures\\" + name);
  }
  std::shared_ptr<VFile> TextFile(const std::string& name) {
    const std::string text = "not a picture";
    WriteBytes(folders.Local() / "pictures" / name, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    return std::make_shared<VFile>("pictures\\" + name);
  }
  fs::path LocalPath(const std::string& name) const { return folders.Local() / "pictures" / name; }

  // The size of a thumbnail file, which must be a PNG in the temporary folder.
  Size ThumbnailSize(const std::shared_ptr<VFile>& thumbnail) {
    EXPECT_EQ(thumbnail->BaseFolder()->FullPath(), folders.Temporary());
    Lumiva::Testing::Picture picture = DecodeFile(thumbnail->FileFullPath());
    EXPECT_EQ(picture.Format, ImageFormat::Png);
    return {double(picture.Width), double(picture.Height)};
  }

  AppFolders folders;
};

}  // namespace

TEST_F(VFileImagingTest, ThumbnailsAreFractionsOfTheFullSizeFrame) {
  // 400 × 300 has the frame of 4000 × 3000: 2364 × 1773.
  EXPECT_EQ(VFile::FullSizeFrame(4000, 3000), (Size{2364, 1773}));
  // Only the shape counts, not the number of pixels, so a small picture gets thumbnails as large
  // as a big one with the same proportions.
  EXPECT_EQ(VFile::FullSizeFrame(400, 300), (Size{2364, 1773}));
  auto landscape = Picture("landscape.png", 400, 300);
  auto portrait = Picture("portrait.jpg", 300, 400, ImageFormat::Jpeg);

  // A tenth of the frame is 236.4 × 177.3, which gives 236 × 177; the portrait swaps the two
  // sides.
  EXPECT_EQ(ThumbnailSize(Await(landscape->GenerateIcon())), (Size{236, 177}));
  EXPECT_EQ(ThumbnailSize(Await(portrait->GenerateIcon())), (Size{177, 236}));
  // This one is a third of the frame: 2364 / 3 = 788 and 1773 / 3 = 591.
  EXPECT_EQ(ThumbnailSize(Await(landscape->GetIconAsyncAsVFile())), (Size{788, 591}));
  auto icon = Await(landscape->GetIconAsync());
  ASSERT_NE(icon, nullptr);
  // The bitmap is 250 wide by default, and its height follows from the proportions: 250 × 300 /
  // 400 = 187.5, cut to 187.
  EXPECT_EQ(icon->PixelWidth(), 250u);
  EXPECT_EQ(icon->PixelHeight(), 187u);
  auto narrow = Await(portrait->GetIconAsync(100));
  ASSERT_NE(narrow, nullptr);
  // The argument sets the width even for a portrait, so the height is the longer side: 100 × 400 /
  // 300 = 133.3.
  EXPECT_EQ(narrow->PixelHeight(), 133u);
}

// A camera's landscape file marked "turn a quarter" makes the thumbnails and icons of a portrait.
TEST_F(VFileImagingTest, ThumbnailsAndIconsFollowTheRecordedOrientation) {
  // In Exif, 6 and 8 are the quarter turns without mirroring, one in each direction, so both make
  // 400 × 300 stored pixels a 300 × 400 picture.
  for (std::uint16_t orientation : {6, 8}) {
    SCOPED_TRACE(orientation);
    WriteBytes(LocalPath("turned.jpg"), WithExif(EncodedGradient(400, 300, ImageFormat::Jpeg),
                                                 ExifOrientationTiff(orientation)));
    auto turned = std::make_shared<VFile>("pictures\\turned.jpg");
    EXPECT_EQ(Await(turned->GetSize()), (Size{300, 400}));
    EXPECT_EQ(ThumbnailSize(Await(turned->GenerateIcon())), (Size{177, 236}));
    // The limit applies to the longer side after turning: 400 becomes 120 and 300 becomes 90.
    EXPECT_EQ(ThumbnailSize(Await(turned->GetIcon(120))), (Size{90, 120}));
    auto icon = Await(turned->GetIconAsync(100));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->PixelHeight(), 133u);
  }
}

TEST_F(VFileImagingTest, GetIconMeasuresTheLongerSideInSinglePrecision) {
  struct Case {
    std::uint32_t width, height;
    double maxSize;
    Size expected;
  };
  const Case cases[] = {
      {4000, 3000, 120, {120, 90}},
      {3000, 4000, 120, {90, 120}},
      // Where single and double precision part: double would give 120 × 41 and 119 × 109.
      {29, 10, 120, {119, 41}},
      {11, 10, 120, {120, 109}},
      {50, 40, 25, {25, 20}},
  };
  for (const Case& c : cases) {
    auto source = Picture("source.jpg", c.width, c.height, ImageFormat::Jpeg);
    auto icon = Await(source->GetIcon(c.maxSize));
    ASSERT_NE(icon, nullptr) << c.width << "×" << c.height;
    EXPECT_EQ(ThumbnailSize(icon), c.expected) << c.width << "×" << c.height;
  }
  // A maximum of 0 leaves no pixels to draw, and the answer is null rather than an exception.
  EXPECT_EQ(Await(Picture("source.png", 40, 30)->GetIcon(0)), nullptr);
}

TEST_F(VFileImagingTest, EachOperationHasItsOwnFailureResult) {
  auto text = TextFile("notes.txt");
  // The fallback is the very file the call was made on, so a caller cannot take a non-null result
  // as proof that a thumbnail was made.
  EXPECT_EQ(Await(text->GenerateIcon()), text);
  EXPECT_EQ(Await(text->GetIconAsyncAsVFile()), nullptr);
  EXPECT_EQ(Await(text->GetIconAsync()), nullptr);
  EXPECT_EQ(Await(text->GetIcon()), nullptr);
  Await(text->SetIconAsync());
  EXPECT_FALSE(Await(text->ResizeImageIfLarge()));
  // The flag has to be cleared on the failing path too, or the file would look as if it were being
  // resized for ever.
  EXPECT_FALSE(text->IsResize());
  EXPECT_THROW(Await(text->GetSize()), Platform::Runtime::FormatException);
  // Resizing works on the file in place; the 13 bytes of text show that a failed attempt leaves
  // them alone.
  EXPECT_EQ(Lumiva::Testing::ReadBytes(LocalPath("notes.txt")).size(), 13u);

  // A file not owned by a shared pointer gives an equal file back.
  VFile unowned("pictures\\notes.txt");
  // Files compare equal by their path, so this may well be a different object.
  auto same = Await(unowned.GenerateIcon());
  EXPECT_EQ(*same, unowned);
}

TEST_F(VFileImagingTest, ThumbnailsAreKeptOnlyAfterTheyWereMade) {
  auto file = TextFile("later.png");
  EXPECT_EQ(Await(file->GetIconAsyncAsVFile()), nullptr);
  EXPECT_EQ(Await(file->GetIconAsync()), nullptr);

  // The picture arrives: the failures above left nothing behind that would be returned now.
  WriteBytes(LocalPath("later.png"), EncodedGradient(400, 300, ImageFormat::Png));
  auto iconFile = Await(file->GetIconAsyncAsVFile());
  ASSERT_NE(iconFile, nullptr);
  EXPECT_EQ(ThumbnailSize(iconFile), (Size{788, 591}));
  auto icon = Await(file->GetIconAsync());
  ASSERT_NE(icon, nullptr);

  // Kept: the picture is not read again.
  fs::remove(LocalPath("later.png"));
  // Pointers are compared here and below, so a freshly made thumbnail of the same size would not
  // pass.
  EXPECT_EQ(Await(file->GetIconAsyncAsVFile()), iconFile);
  EXPECT_EQ(Await(file->GetIconAsync()), icon);
  // Making it anew with the picture gone keeps nothing.
  Await(file->SetIconAsync());
  // The earlier bitmap is dropped although no new one could be made, so the caller gets null and
  // not an outdated picture.
  EXPECT_EQ(Await(file->GetIconAsync()), nullptr);
}

TEST_F(VFileImagingTest, SetIconAsyncMakesTheThirdSizeBitmapWithoutLeavingFiles) {
  auto file = Picture("photo.png", 400, 300);
  Await(file->SetIconAsync());
  auto icon = Await(file->GetIconAsync());
  ASSERT_NE(icon, nullptr);
  // The kept bitmap is a third of the frame, and GetIconAsync hands it out instead of making its
  // own with a width of 250.
  EXPECT_EQ(icon->PixelWidth(), 788u);
  EXPECT_EQ(icon->PixelHeight(), 591u);
  dispatcher->RunUntilIdle();
  // is_empty throws on a missing path, so existence has to be tested first.
  EXPECT_TRUE(!fs::exists(folders.Temporary() / "Temp") || fs::is_empty(folders.Temporary() / "Temp"));
}

TEST_F(VFileImagingTest, ResizeImageIfLargeShrinksOnlyAboveTheBudget) {
  auto within = Picture("within.jpg", 2048, 2048, ImageFormat::Jpeg);
  EXPECT_TRUE(Await(within->ResizeImageIfLarge()));
  // The bytes are identical, so a picture within the budget is not even encoded again.
  EXPECT_EQ(ReadBytes(LocalPath("within.jpg")), EncodedGradient(2048, 2048, ImageFormat::Jpeg));

  // A prefetched download in the image cache.
  WriteBytes(folders.Temporary() / "Cache" / "large", EncodedGradient(2100, 2000, ImageFormat::Jpeg));
  auto large = std::make_shared<VFile>("Cache\\large");
  auto resized = large->ResizeImageIfLarge();
  // The flag is up as soon as the call returns, before the dispatcher has run anything.
  EXPECT_TRUE(large->IsResize());
  EXPECT_TRUE(Await(resized));
  EXPECT_FALSE(large->IsResize());
  Lumiva::Testing::Picture result = DecodeFile(folders.Temporary() / "Cache" / "large");
  // A shrunk picture is always stored as PNG under its old name, whatever it was before.
  EXPECT_EQ(result.Format, ImageFormat::Png);
  // 2100 × 2000 is 4200000 pixels, just above 2048 × 2048 = 4194304. Scaling both sides by the
  // square root of the ratio, about 0.99932, gives 2098.6 × 1998.6, cut to whole pixels.
  EXPECT_EQ(result.Width, 2098u);
  EXPECT_EQ(result.Height, 1998u);
  EXPECT_EQ(Await(large->GetSize()), (Size{2098, 1998}));
}

TEST_F(VFileImagingTest, SaveOnDeviceWritesTheContainerTheNameAsksForInAnyCase) {
  auto source = Picture("photo.png", 60, 40);
  const Lumiva::Testing::Picture original = DecodeFile(LocalPath("photo.png"));
  struct Case {
    const char* name;
    ImageFormat format;
  };
  // Only the last extension counts, so out.jpg.png is a PNG, and a name without an extension falls
  // back to PNG.
  for (const Case& c : {Case{"out.JPG", ImageFormat::Jpeg}, Case{"out.jpeg", ImageFormat::Jpeg},
                        Case{"out.JpEg", ImageFormat::Jpeg}, Case{"out.png", ImageFormat::Png},
                        Case{"out.jpg.png", ImageFormat::Png}, Case{"out", ImageFormat::Png}}) {
    // A longer file was there before.
    const fs::path target = folders.Local() / "saved" / c.name;
    // This is longer than the saved pictures. If the target were not cut, old bytes would remain
    // behind the new end, which EndsAsPicture would notice.
    WriteBytes(target, std::vector<std::uint8_t>(500'000, 7));
    EXPECT_TRUE(Await(source->SaveOnDevice(StorageFile::FromPath(target)))) << c.name;
    auto written = ReadBytes(target);
    EXPECT_TRUE(EndsAsPicture(written)) << c.name;
    Lumiva::Testing::Picture saved = Decode(written);
    EXPECT_EQ(saved.Format, c.format) << c.name;
    EXPECT_EQ(saved.Width, 60u) << c.name;
    if (c.format == ImageFormat::Png) {
      // JPEG loses detail, so pixels are compared for PNG only; 59, 39 is the last pixel of a 60 ×
      // 40 picture.
      EXPECT_EQ(PixelAt(saved.Pixels, 59, 39), PixelAt(original.Pixels, 59, 39)) << c.name;
    }
  }

  // No target, as after a cancelled picker, counts as success for a readable picture. The text
  // file still gives false, so the source is examined even when there is nowhere to save.
  EXPECT_TRUE(Await(source->SaveOnDevice(nullptr)));
  auto text = TextFile("notes.txt");
  EXPECT_FALSE(Await(text->SaveOnDevice(nullptr)));
  const fs::path untouched = folders.Local() / "saved" / "keep.png";
  WriteBytes(untouched, std::vector<std::uint8_t>{1, 2, 3});
  EXPECT_FALSE(Await(text->SaveOnDevice(StorageFile::FromPath(untouched))));
  // The target keeps its bytes, so it must not be cut before the source has been decoded.
  EXPECT_EQ(ReadBytes(untouched), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST_F(VFileImagingTest, SaveOnDeviceRecordsTheViewsLogicalDpi) {
  auto source = Picture("photo.png", 6, 4);
  auto dpiOf = [&](const char* name) {
    const fs::path target = folders.Local() / "saved" / name;
    WriteBytes(target, {});  // the picker made it
    EXPECT_TRUE(Await(source->SaveOnDevice(StorageFile::FromPath(target)))) << name;
    auto written = ReadBytes(target);
    auto decoder = Platform::Imaging::BitmapDecoder::Create(std::span<const std::uint8_t>(written));
    EXPECT_EQ(decoder.DpiY(), decoder.DpiX()) << name;
    return decoder.DpiX();
  };
  // PNG keeps whole pixels per metre: 96 DPI is 3780 of them, which read back as 96.012.
  EXPECT_NEAR(dpiOf("plain.png"), 96, 0.02) << "no window: the default display";

  auto window = Platform::UI::Window::Create({100, 100});
  window->Display()->Update(192, 2);
  EXPECT_NEAR(dpiOf("scaled.png"), 192, 0.02);
  // JPEG can hold whole dots per inch, so no rounding through metres takes place and the value is
  // exact.
  EXPECT_EQ(dpiOf("scaled.jpg"), 192);
  // The same window changes its DPI between two saves, which shows that the value is read anew for
  // each one.
  window->Display()->Update(144, 1.5);
  EXPECT_NEAR(dpiOf("again.png"), 144, 0.02);
}

TEST_F(VFileImagingTest, TheSavePickerOffersTheChoicesInOrderFromThePicturesFolder) {
  auto picker = std::make_shared<Platform::Storage::ScriptedFilePicker>();
  Platform::Storage::FilePickers::SetService(picker);
  // The scripted answers are used up in order: the first request gets the file, the second is
  // cancelled.
  picker->AnswerSave(folders.Local() / "chosen.jpg");
  picker->CancelSave();

  auto chosen = Await(VFile::OpenFileExplorerForSaving(std::nullopt));
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->FullPath(), folders.Local() / "chosen.jpg");
  VFile::FileTypeChoices choices{{"JPEG", {".jpg", ".jpeg"}}, {"PNG", {".png"}}};
  EXPECT_EQ(Await(VFile::OpenFileExplorerForSaving(choices)), nullptr);

  auto requests = picker->SaveRequests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].FileTypeChoices, (VFile::FileTypeChoices{{"Unknown", {"."}}}));
  EXPECT_EQ(requests[1].FileTypeChoices, choices);
  for (const auto& request : requests) {
    EXPECT_EQ(request.SuggestedStartLocation, Platform::Storage::PickerLocationId::PicturesLibrary);
    EXPECT_FALSE(request.SuggestedFileName.empty());
    // The name itself is left open; it only has to be usable, so it is neither empty nor split by
    // a slash.
    EXPECT_EQ(request.SuggestedFileName.find('/'), std::string::npos) << request.SuggestedFileName;
  }

  Platform::Storage::FilePickers::SetService(nullptr);
  EXPECT_THROW(Await(VFile::OpenFileExplorerForSaving(std::nullopt)), Platform::Runtime::InvalidOperationException);
}
