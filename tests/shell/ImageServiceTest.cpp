/*
 * Runs the image service on real encoded pictures in temporary application folders, then decodes
 * the files to compare size and container format. The fixture writes the sources, lists the
 * temporary folder and installs a fake log, whose records show which failures are logged. The
 * tests separate the operations that rewrite a file in place from those that leave the source
 * alone and return a new temporary file.
 */
#include "shell/services/ImageService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FakeLogService.h"
#include "foundation/io/VFile.h"
#include "shell/ServiceLocator.h"
#include "tests/support/AppFolders.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/Pictures.h"

using namespace Lumiva::Testing;
using Lumiva::IO::VFile;
using Lumiva::Services::ImageService;
using Platform::Imaging::ImageFormat;
using Platform::UI::Size;
namespace fs = std::filesystem;

namespace {

class ImageServiceTest : public DispatcherTest {
 protected:
  void SetUp() override {
    DispatcherTest::SetUp();
    log = FakeLogService::Install();
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp: the services go first, then the dispatcher underneath
    // them.
    LumivaPro::ServiceLocator::DisposeCurrent();
    DispatcherTest::TearDown();
  }

  // Writes the bytes below the local folder and returns a VFile naming the same place relative to
  // that folder, with a backslash as separator.
  std::shared_ptr<VFile> File(const std::string& name, std::span<const std::uint8_t> bytes) {
    WriteBytes(folders.Local() / "work" / name, bytes);
    return std::make_shared<VFile>("work\\" + name);
  }
  std::shared_ptr<VFile> Picture(const std::string& name, std::uint32_t width, std::uint32_t height,
                                 ImageFormat format = ImageFormat::Jpeg) {
    return File(name, EncodedGradient(width, height, format));
  }
  fs::path PathOf(const std::shared_ptr<VFile>& file) const { return file->FileFullPath(); }
  // Everything in the temporary folder, by name.
  std::vector<std::string> TemporaryFiles() const {
    std::vector<std::string> names;
    // With an error code the iterator of a folder that cannot be opened equals the end iterator,
    // so the list comes back empty and nothing is thrown.
    std::error_code none;
    for (const auto& entry : fs::recursive_directory_iterator(folders.Temporary(), none))
      names.push_back(entry.path().lexically_relative(folders.Temporary()).string());
    // The order of directory entries is unspecified; sorting makes two listings comparable.
    std::sort(names.begin(), names.end());
    return names;
  }
  // Pixel size and container of a file.
  std::tuple<std::uint32_t, std::uint32_t, ImageFormat> Shape(const std::shared_ptr<VFile>& file) const {
    Lumiva::Testing::Picture picture = DecodeFile(PathOf(file));
    return {picture.Width, picture.Height, picture.Format};
  }

  AppFolders folders;
  std::shared_ptr<FakeLogService> log;
};

const std::string NotAPicture = "this is not a picture";
// The span only views the text, so the string has to outlive it. NotAPicture does, being a
// constant at namespace scope.
std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

TEST_F(ImageServiceTest, ResizeImageIfLargeBringsThePictureToAboutOneMegapixelInPlace) {
  struct Case {
    const char* name;
    std::uint32_t width, height;
    bool asPng;
    std::tuple<std::uint32_t, std::uint32_t, ImageFormat> expected;
  };
  // 1182 × 886 is 1,047,252 pixels, just under 1024 × 1024 = 1,048,576, with the 4:3 shape kept
  // and both sides rounded down.
  const Case cases[] = {
      {"4000 × 3000", 4000, 3000, true, {1182, 886, ImageFormat::Png}},
      {"4000 × 3000 as JPEG", 4000, 3000, false, {1182, 886, ImageFormat::Jpeg}},
      {"1000 × 1000 keeps its size but is re-encoded", 1000, 1000, true, {1000, 1000, ImageFormat::Png}},
  };
  for (const Case& c : cases) {
    auto file = Picture("photo", c.width, c.height);
    // The same VFile comes back because the file is rewritten in place. Its name has no extension,
    // so the expected format follows asPng alone.
    EXPECT_EQ(Await(ImageService::ResizeImageIfLarge(file, c.asPng)), file) << c.name;
    EXPECT_EQ(Shape(file), c.expected) << c.name;
  }
  EXPECT_TRUE(log->records.empty());
}

TEST_F(ImageServiceTest, ResizeBigImageTo4kRewritesOnlyWhatIsAbove4k) {
  auto at = Picture("at.jpg", 3840, 2160);
  EXPECT_TRUE(Await(ImageService::ResizeBigImageTo4k(at)));
  // Exactly 3840 × 2160 is still within the limit, so the file must match byte for byte what was
  // written; a new encoding would show up here.
  EXPECT_EQ(ReadBytes(PathOf(at)), EncodedGradient(3840, 2160, ImageFormat::Jpeg));

  auto above = Picture("above.jpg", 3841, 2160);
  EXPECT_TRUE(Await(ImageService::ResizeBigImageTo4k(above)));
  // One pixel too wide is enough: 2160 × 3840 / 3841 is about 2159.4, cut to 2159. The content
  // becomes PNG although the name still ends in .jpg.
  EXPECT_EQ(Shape(above), std::make_tuple(3840u, 2159u, ImageFormat::Png));
  EXPECT_TRUE(EndsAsPicture(ReadBytes(PathOf(above))));
}

TEST_F(ImageServiceTest, ScaledCopiesAreNewTemporaryPngFiles) {
  struct Case {
    std::uint32_t width, height;
    std::int32_t scale;
    std::uint32_t expectedWidth, expectedHeight;
  };
  // The copy is sized from the budget alone: 2364 × 1773 for 4:3, 2048 × 2048 for a square.
  for (const Case& c : {Case{400, 300, 2, 1182, 886}, Case{40, 40, 2, 1024, 1024}, Case{400, 300, 3, 788, 591},
                        Case{4000, 3000, 4, 591, 443}}) {
    auto source = Picture("source.jpg", c.width, c.height);
    auto copy = Await(ImageService::GetResizedFileAsync(source, c.scale));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->FileDirectory(), "Temp");
    // The scale divides each side of the budget: 2364 / 3 = 788 and 1773 / 3 = 591, or 2048 / 2 =
    // 1024 for the square. Small sources are therefore enlarged, 400 × 300 to 1182 × 886 at scale
    // 2.
    EXPECT_EQ(Shape(copy), std::make_tuple(c.expectedWidth, c.expectedHeight, ImageFormat::Png));
    EXPECT_EQ(Shape(source), std::make_tuple(c.width, c.height, ImageFormat::Jpeg));
  }

  auto source = Picture("source.jpg", 64, 48);
  // The size is taken as given, without keeping the source's 4:3 shape, and fractions are cut:
  // 33.7 becomes 33 and 20.2 becomes 20.
  auto exact = Await(ImageService::ResizeImage(source, Size{33.7, 20.2}, false));
  EXPECT_EQ(exact->FileDirectory(), "Temp");
  EXPECT_EQ(Shape(exact), std::make_tuple(33u, 20u, ImageFormat::Png)) << "always PNG";
  EXPECT_TRUE(log->records.empty());
}

TEST_F(ImageServiceTest, EachOperationFailsInItsOwnWay) {
  auto text = File("notes.txt", Bytes(NotAPicture));

  EXPECT_EQ(Await(ImageService::GetResizedFileAsync(text)), nullptr);
  ASSERT_EQ(log->records.size(), 1u);
  EXPECT_EQ(log->records[0].rfind("crash:", 0), 0u);

  // This operation logs its failure as well but returns its input, so a caller can go on with the
  // picture as it was.
  EXPECT_EQ(Await(ImageService::ResizeImageIfLarge(text)), text);
  EXPECT_EQ(log->records.size(), 2u);

  // Taken after the earlier calls, so that a difference can only come from ResizeImage, which has
  // to throw without leaving a file behind.
  const auto temporary = TemporaryFiles();
  EXPECT_ANY_THROW(Await(ImageService::ResizeImage(text, Size{10, 10})));
  EXPECT_EQ(TemporaryFiles(), temporary) << "no path to a file that holds nothing";

  EXPECT_FALSE(Await(ImageService::ResizeBigImageTo4k(text)));
  EXPECT_EQ(log->records.size(), 2u) << "ResizeImage and ResizeBigImageTo4k do not log";
  EXPECT_EQ(ReadBytes(PathOf(text)), std::vector<std::uint8_t>(NotAPicture.begin(), NotAPicture.end()));

  // A scale of zero asks for an endless size.
  auto picture = Picture("photo.jpg", 40, 30);
  EXPECT_EQ(Await(ImageService::GetResizedFileAsync(picture, 0)), nullptr);
  EXPECT_EQ(log->records.size(), 3u);
  // A missing file ends like an unreadable one, with null or false, and does not throw.
  EXPECT_EQ(Await(ImageService::GetResizedFileAsync(nullptr)), nullptr);
  EXPECT_FALSE(Await(ImageService::ResizeBigImageTo4k(nullptr)));
}
