/*
 * Checks an image wrapper that loads, reloads, copies and saves pictures held by an inner engine
 * image. Pictures are written to a test folder or built in memory, loaded through the wrapper, and
 * compared byte by byte with a second way of getting the same pixels. The wrapper remembers its
 * file so that the engine image can ask for its pixels again after an unload, while the engine
 * image does not keep the wrapper alive. Later tests start decodes before the loads that take them
 * and check that neither stale pixels nor unobserved failures come out.
 */
#include "editor/document/UImage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DocumentTestSupport.h"
#include "engine/core/BitmapInfo.h"
#include "engine/core/XUImage.h"
#include "foundation/io/TempStream.h"
#include "platform/graphics/Color.h"
#include "platform/imaging/WriteableBitmap.h"
#include "platform/storage/MemoryStream.h"

using namespace LumivaPro::Editor::Testing;
using Inkor::ImageType;
using Inkor::UImage;
using Lumiva::Testing::Gradient;
using Platform::Imaging::ImageFormat;

namespace {

class UImageTest : public DocumentTest {
 protected:
  std::shared_ptr<UImage> LoadedFrom(const std::shared_ptr<Lumiva::IO::VFile>& file) {
    return Await(UImage::CreateUImage(file, Context()));
  }
};

// Copies row by row, because the stride may be longer than the pixels of a row. A picture 30 wide
// gives 120 bytes for each row, and padding, whose content means nothing, cannot make two equal
// pictures differ.
std::vector<std::uint8_t> BytesOf(const Inkora::XUImage& image) {
  const auto bitmap = image.GetBitmap();
  const auto size = bitmap->PixelSize();
  std::vector<std::uint8_t> bytes;
  for (std::uint32_t y = 0; y < size.height; ++y) {
    const auto* row = bitmap->Bits() + static_cast<std::size_t>(y) * bitmap->Stride();
    bytes.insert(bytes.end(), row, row + size.width * 4);
  }
  return bytes;
}

}  // namespace

TEST_F(UImageTest, LoadingAFileGivesTheStreamFormsPictureAndItsWholeSizes) {
  auto file = WritePicture("Photos/wide.png", Gradient(1920, 1080));
  auto image = UImage::CreateUImage();
  int loadedEvents = 0;
  // Added before the load starts, since an event raised earlier would not be counted.
  image->InnerUImage()->LoadComplatedEvent().add([&] { ++loadedEvents; });

  Await(image->LoadAsync(file, Context()));

  EXPECT_EQ(image->PixelWidth(), 1920);
  EXPECT_EQ(image->PixelHeight(), 1080.0F);
  EXPECT_EQ(image->ImageVFile(), file);
  EXPECT_EQ(loadedEvents, 1);
  // Decoding the same file through the engine's own stream form gives the bytes to compare with,
  // independent of the wrapper's way of loading.
  auto streamed = std::make_shared<Inkora::XUImage>();
  auto stream = Await(file->OpenAsync());
  streamed->SetSource(Context(), stream);
  stream->Close();
  EXPECT_EQ(BytesOf(*image->InnerUImage()), BytesOf(*streamed));
}

TEST_F(UImageTest, AFailedLoadKeepsThePictureAndSizesAndAMissingFileIsNotCreated) {
  auto image = LoadedFrom(WritePicture("Photos/first.png", Gradient(30, 20)));
  const auto before = BytesOf(*image->InnerUImage());

  // Begins like a PNG and then breaks off, so the file opens and the failure comes only from
  // decoding.
  Lumiva::Testing::WriteBytes(folders.Local() / "Photos/damaged.png", std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 1, 2});
  auto damaged = std::make_shared<Lumiva::IO::VFile>("Photos/damaged.png");
  EXPECT_ANY_THROW(Await(image->LoadAsync(damaged, Context())));
  // The wrapper already names the new file although its load failed, whereas pixels and sizes
  // still belong to the first picture. After a failure the file and the picture can thus differ.
  EXPECT_EQ(image->ImageVFile(), damaged);
  EXPECT_EQ(image->PixelWidth(), 30);
  EXPECT_EQ(image->PixelHeight(), 20.0F);
  EXPECT_EQ(BytesOf(*image->InnerUImage()), before);

  auto missing = std::make_shared<Lumiva::IO::VFile>("Photos/missing.png");
  EXPECT_THROW(Await(image->LoadAsync(missing, Context())), Platform::Runtime::FileNotFoundException);
  EXPECT_FALSE(std::filesystem::exists(folders.Local() / "Photos/missing.png"));
  EXPECT_EQ(BytesOf(*image->InnerUImage()), before);
}

TEST_F(UImageTest, EachGuardFailsWithItsMessageAndChangesNothing) {
  auto file = WritePicture("Photos/a.png", Gradient(4, 4));
  auto image = UImage::CreateUImage();
  auto stream = std::make_shared<Platform::Storage::MemoryStream>();
  struct Case {
    std::string message;
    std::function<void()> action;
  };
  // The null pointers carry their type because LoadAsync is overloaded for a file and for a
  // bitmap; a bare nullptr would not say which is meant. The messages are compared letter by
  // letter, so "Context" and "context" are different results.
  const std::vector<Case> cases = {
      {"VFile is null", [&] { Await(image->LoadAsync(std::shared_ptr<Lumiva::IO::VFile>(), Context())); }},
      {"Context is null", [&] { Await(image->LoadAsync(file, nullptr)); }},
      {"Context is null", [&] { image->Load(std::make_shared<Inkora::BitmapInfo>(2.0F, 2.0F), nullptr); }},
      {"BitmapInfo is null", [&] { image->Load(nullptr, Context()); }},
      {"BitmapSource is null",
       [&] { Await(image->LoadAsync(std::shared_ptr<Platform::Imaging::WriteableBitmap>(), Context())); }},
      {"context is null",
       [&] { image->SaveToWriteableBitmap(std::make_shared<Platform::Imaging::WriteableBitmap>(2, 2), nullptr); }},
      {"context is null", [&] {
         // 2 by 2 pixels of 4 bytes need exactly these 16, so the null context is the one thing
         // wrong with the call.
         std::vector<std::uint8_t> buffer(16);
         image->SaveToBuffer(buffer, 2, 2, nullptr);
       }},
      {"Context is null", [&] { Await(image->SaveToFileAsync(file, ImageType::Png, nullptr)); }},
  };
  for (const auto& c : cases) EXPECT_EQ(MessageOf(c.action), c.message);
  // One case passes a good file with a null context. The file is still not stored, so that guard
  // comes before the first change, unlike a load that fails in decoding.
  EXPECT_EQ(image->ImageVFile(), nullptr);
  EXPECT_EQ(image->PixelWidth(), 0);
  EXPECT_FALSE(image->IsLoaded());
}

TEST_F(UImageTest, ATextureTheEngineUnloadedComesBackWithTheSamePixels) {
  auto image = LoadedFrom(WritePicture("Photos/b.png", Gradient(40, 30)));
  const auto before = BytesOf(*image->InnerUImage());
  image->InnerUImage()->Unload();

  std::shared_ptr<Inkora::XUImage> delivered;
  int calls = 0;
  // The wrapper answers the engine's request by reading its file again, which takes turns of the
  // dispatcher. The callback must come once and bring the same engine image, filled anew, not a
  // replacement.
  image->InnerUImage()->Load(Context(), [&](auto, std::shared_ptr<Inkora::XUImage> loaded) {
    ++calls;
    delivered = std::move(loaded);
  });
  dispatcher->RunUntil([&] { return calls > 0; });
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(delivered, image->InnerUImage());
  EXPECT_EQ(BytesOf(*delivered), before);
}

TEST_F(UImageTest, ARequestForAPictureWithoutAFileEndsWithNoneAndNothingUnobserved) {
  int unobserved = 0;
  auto token = Platform::Threading::TaskScheduler::UnobservedTaskException().add([&](auto&) { ++unobserved; });
  auto image = UImage::CreateUImage(std::make_shared<Inkora::BitmapInfo>(8.0F, 8.0F), Context());
  // This picture was made from a size alone, so after the unload there is no file to read it from
  // again. The request has to be answered with a null image instead of being left open.
  image->InnerUImage()->Unload();

  int nones = 0;
  image->InnerUImage()->Load(Context(), [&](auto, std::shared_ptr<Inkora::XUImage> loaded) {
    if (!loaded) ++nones;
  });
  EXPECT_EQ(nones, 1);  // before the request returned

  // The engine's own handler raises "Bitmap was null" on none; it ends logged, not unobserved.
  Inkora::XUImage::LoadWithCallback(image->InnerUImage(), Context(), [](auto) {});
  dispatcher->RunUntilIdle();
  // The handler refers to a local counter, so it has to be removed before this function returns.
  Platform::Threading::TaskScheduler::UnobservedTaskException().remove(token);
  EXPECT_EQ(unobserved, 0);
}

TEST_F(UImageTest, TheEngineImageNeverKeepsItsWrapperAlive) {
  auto image = LoadedFrom(WritePicture("Photos/c.png", Gradient(10, 10)));
  auto inner = image->InnerUImage();
  std::weak_ptr<UImage> weak = image;
  // Drops the last strong reference while the engine image is still held. If the engine image's
  // handler owned the wrapper, the weak pointer would not expire.
  image.reset();
  EXPECT_TRUE(weak.expired());

  inner->Unload();
  int calls = 0;
  inner->Load(Context(), [&](auto, auto) { ++calls; });
  dispatcher->RunUntilIdle();
  // With the wrapper gone the request gets no answer at all, not even the null image that a
  // wrapper without a file delivers.
  EXPECT_EQ(calls, 0);
}

TEST_F(UImageTest, SavingWritesACutOutAsPngAndAWholePictureByType) {
  auto image = LoadedFrom(WritePicture("Photos/d.png", Gradient(64, 48)));
  struct Case {
    ImageType type;
    bool cutOut;
    ImageFormat format;
    std::uint32_t width, height;
  };
  // The requested type decides the format only for a whole picture: a cut-out asked for as Jpg is
  // still written as PNG. Being lossless, PNG also allows the exact comparison of pixels below.
  const std::vector<Case> cases = {
      {ImageType::Jpg, true, ImageFormat::Png, 20, 10},
      {ImageType::Png, true, ImageFormat::Png, 20, 10},
      {ImageType::Png, false, ImageFormat::Png, 64, 48},
      {ImageType::Jpg, false, ImageFormat::Jpeg, 64, 48},
  };
  for (const auto& c : cases) {
    auto file = Await(image->SaveAsFileAsync(Context(), c.type, c.cutOut, 8, 6, 20, 10));
    const auto saved = Lumiva::Testing::DecodeFile(file->FileFullPath());
    EXPECT_EQ(saved.Format, c.format);
    EXPECT_EQ(saved.Width, c.width);
    EXPECT_EQ(saved.Height, c.height);
    if (c.cutOut) {
      // The rectangle itself, not a scaled copy.
      const auto original = Lumiva::Testing::Gradient(64, 48);
      EXPECT_EQ(PixelOf(saved.Pixels, 0, 0), PixelOf(original, 8, 6));
      // The cut-out starts at 8, 6 and is 20 by 10, so its last pixel 19, 9 lies at 8 + 19 = 27
      // and 6 + 9 = 15 in the original. A scaled copy would match the whole picture's last pixel
      // instead.
      EXPECT_EQ(PixelOf(saved.Pixels, 19, 9), PixelOf(original, 27, 15));
    }
  }
}

TEST_F(UImageTest, AFailedSaveLeavesNoTemporaryFile) {
  // Nothing was loaded into this image, so the save must fail, and whatever temporary file it made
  // has to be gone by the time the failure arrives.
  auto image = UImage::CreateUImage();
  const auto before = TemporaryFileCount();
  EXPECT_ANY_THROW(Await(image->SaveAsFileAsync(Context(), ImageType::Png)));
  EXPECT_EQ(TemporaryFileCount(), before);
}

TEST_F(UImageTest, DisposeUnloadsOnceAndTheWrapperStaysUsable) {
  auto image = UImage::CreateUImage(std::make_shared<Inkora::BitmapInfo>(4.0F, 4.0F), Context());
  image->Dispose();
  EXPECT_FALSE(image->IsLoaded());
  // A second disposal has to pass without effect, and the load after it has to bring the same
  // wrapper back into use.
  image->Dispose();
  image->Load(std::make_shared<Inkora::BitmapInfo>(4.0F, 4.0F), Context());
  EXPECT_TRUE(image->IsLoaded());
}

TEST_F(UImageTest, ABitmapInfoDropsFractionsAndIsTransparent) {
  auto image = UImage::CreateUImage(std::make_shared<Inkora::BitmapInfo>(640.9F, 480.9F), Context());
  // The fraction is cut off: 640.9 gives 640 and not 641, for the reported size and for the bitmap
  // alike.
  EXPECT_EQ(image->PixelWidth(), 640);
  EXPECT_EQ(image->PixelHeight(), 480.0F);
  EXPECT_EQ(image->InnerUImage()->GetBitmap()->PixelSize().width, 640U);
  EXPECT_TRUE(image->InnerUImage()->IsBitmapEmpty(Context()));
}

TEST_F(UImageTest, AWriteableBitmapLoadsItsExactPixels) {
  auto source = std::make_shared<Platform::Imaging::WriteableBitmap>(3, 2);
  auto bytes = source->PixelBuffer().Bytes();
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 10 % 256);
  // Each fourth byte is the alpha. At 255 a colour is the same with and without premultiplied
  // alpha, so the pixels have to come through unchanged. The 24 bytes of this 3 by 2 bitmap
  // otherwise run from 0 to 230.
  for (std::size_t i = 3; i < bytes.size(); i += 4) bytes[i] = 255;

  auto image = Await(UImage::CreateUImage(source, Context()));
  EXPECT_EQ(image->PixelWidth(), 3);
  EXPECT_EQ(image->PixelHeight(), 2.0F);
  EXPECT_EQ(BytesOf(*image->InnerUImage()), std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

TEST_F(UImageTest, CopyingIntoASmallerBitmapFillsItWithTheResampledPicture) {
  auto image = LoadedFrom(WritePicture("Photos/e.png", Gradient(1000, 500)));
  auto icon = std::make_shared<Platform::Imaging::WriteableBitmap>(120, 60);
  image->SaveToWriteableBitmap(icon, Context());

  std::vector<std::uint8_t> expected(120 * 60 * 4);
  image->InnerUImage()->SaveImage(Context(), expected, 120, 60);
  const auto actual = icon->PixelBuffer().Bytes();
  EXPECT_EQ(std::vector<std::uint8_t>(actual.begin(), actual.end()), expected);
  // An alpha of 0 would mark a pixel the copy did not reach. All 7200 are checked, so a picture
  // placed unscaled or only in part would be noticed.
  for (std::size_t i = 3; i < expected.size(); i += 4) ASSERT_GT(actual[i], 0) << "pixel " << i / 4;
}

// Loads of files decoded ahead, in any order, give what loads without it give; one file's decode
// never serves another, and a load after the decodes were dropped decodes afresh.
TEST_F(UImageTest, FilesDecodedAheadLoadAsWithoutIt) {
  const std::vector<std::shared_ptr<Lumiva::IO::VFile>> files = {WritePicture("Photos/a.png", Gradient(30, 20)),
                                                                 WritePicture("Photos/b.png", Gradient(12, 40)),
                                                                 WritePicture("Photos/c.png", Gradient(7, 7))};
  std::vector<std::vector<std::uint8_t>> plain;
  // Loaded before any decode ahead exists, which makes these the bytes that the later loads must
  // reproduce.
  for (const auto& file : files) plain.push_back(BytesOf(*LoadedFrom(file)->InnerUImage()));
  {
    Inkor::DecodeAhead ahead;
    for (const auto& file : files) ahead.Start(file, Context());
    // Taken in another order than they were started, so a decode has to be found by its file and
    // not by its place in the queue. The three sizes differ, which would expose a mix-up.
    for (const std::size_t i : {2U, 0U, 1U}) {
      auto image = UImage::CreateUImage();
      int loadedEvents = 0;
      image->InnerUImage()->LoadComplatedEvent().add([&] { ++loadedEvents; });
      Await(image->LoadAsync(files[i], Context()));
      EXPECT_EQ(BytesOf(*image->InnerUImage()), plain[i]) << i;
      EXPECT_EQ(image->PixelWidth(), std::vector<int>({30, 12, 7})[i]);
      EXPECT_EQ(image->ImageVFile(), files[i]);
      EXPECT_EQ(loadedEvents, 1);
    }
    // Started but not taken, so it is dropped when the scope ends. The file is then overwritten
    // with a picture 5 wide, and a width of 30 below would betray the old decode.
    ahead.Start(files[0], Context());
  }
  WritePicture("Photos/a.png", Gradient(5, 3));
  EXPECT_EQ(LoadedFrom(files[0])->PixelWidth(), 5);
}

// The cells of a collage load one photo: while an image holds the pixels of an earlier decode
// as decoded, a load of the same bytes copies them. Each image has pixels of its own, and a
// change to either, or to the file, is never handed on.
TEST_F(UImageTest, AFileLoadedAgainGetsPixelsOfItsOwnAsTheFileHoldsThem) {
  auto file = WritePicture("Photos/same.png", Gradient(40, 30));
  auto first = LoadedFrom(file);
  const auto decoded = BytesOf(*first->InnerUImage());
  auto second = LoadedFrom(file);
  EXPECT_EQ(BytesOf(*second->InnerUImage()), decoded);
  EXPECT_EQ(second->PixelWidth(), 40);
  EXPECT_NE(second->InnerUImage()->GetBitmap(), first->InnerUImage()->GetBitmap());

  // Painting the first image changes pixels that later loads might otherwise copy. Both the second
  // image and a fresh load must still show what the file holds.
  first->InnerUImage()->Clear(Context(), Platform::Graphics::Color::FromArgb(255, 255, 0, 0));
  EXPECT_EQ(BytesOf(*second->InnerUImage()), decoded);
  EXPECT_EQ(BytesOf(*LoadedFrom(file)->InnerUImage()), decoded);

  // Other bytes of the same length, written at once: neither size nor time tells them apart.
  auto picture = Gradient(8, 8);
  const auto before = Lumiva::Testing::Encoded(picture, ImageFormat::Png);
  const std::uint8_t original = picture.Bytes()[0];
  std::vector<std::uint8_t> after;
  // Changes one byte of the picture until the encoded file has exactly the old length. The loop
  // leaves the changed byte in the picture, and the ASSERT below stops the test if none of the 255
  // changes fits.
  for (int change = 1; change < 256 && after.size() != before.size(); ++change) {
    picture.Bytes()[0] = static_cast<std::uint8_t>(original ^ change);
    after = Lumiva::Testing::Encoded(picture, ImageFormat::Png);
  }
  ASSERT_EQ(before.size(), after.size());
  const auto path = folders.Local() / "Photos/swapped.png";
  Lumiva::Testing::WriteBytes(path, before);
  auto swapped = std::make_shared<Lumiva::IO::VFile>("Photos/swapped.png");
  // Kept alive on purpose: its pixels are there to be copied when the file is loaded again, so
  // only a comparison of the file's content can show that they no longer fit.
  auto held = LoadedFrom(swapped);
  Lumiva::Testing::WriteBytes(path, after);
  EXPECT_EQ(BytesOf(*LoadedFrom(swapped)->InnerUImage()).front(), picture.Bytes()[0]);
  EXPECT_NE(BytesOf(*held->InnerUImage()).front(), picture.Bytes()[0]);
}

// A file that cannot be decoded fails its load as it would without the decode ahead, and the
// failure never goes unobserved.
TEST_F(UImageTest, AFailureDecodedAheadIsTheLoadsOwn) {
  int unobserved = 0;
  auto token = Platform::Threading::TaskScheduler::UnobservedTaskException().add([&](auto&) { ++unobserved; });
  Lumiva::Testing::WriteBytes(folders.Local() / "Photos/damaged.png", std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 1, 2});
  auto damaged = std::make_shared<Lumiva::IO::VFile>("Photos/damaged.png");
  auto missing = std::make_shared<Lumiva::IO::VFile>("Photos/missing.png");
  {
    Inkor::DecodeAhead ahead;
    ahead.Start(damaged, Context());
    ahead.Start(missing, Context());
    ahead.Start(missing, Context());  // one not taken, dropped with the others
    // A null file has to be passed over without an exception, just as the two files that cannot be
    // decoded must not fail at Start but at the load that takes them.
    ahead.Start(nullptr, Context());
    auto image = UImage::CreateUImage();
    EXPECT_ANY_THROW(Await(image->LoadAsync(damaged, Context())));
    EXPECT_THROW(Await(image->LoadAsync(missing, Context())), Platform::Runtime::FileNotFoundException);
    EXPECT_FALSE(image->IsLoaded());
  }
  EXPECT_FALSE(std::filesystem::exists(folders.Local() / "Photos/missing.png"));
  // Runs only after the scope has dropped the decode that was not taken. A failure left in it
  // would have been reported as unobserved by now, while the handler is still attached.
  dispatcher->RunUntilIdle();
  Platform::Threading::TaskScheduler::UnobservedTaskException().remove(token);
  EXPECT_EQ(unobserved, 0);
}
