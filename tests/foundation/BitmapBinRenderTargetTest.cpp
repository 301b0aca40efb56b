// Views drawn into render-target bitmaps, written as PNG and read as pixels; pictures decoded for
// the element tree refused as before.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/bitmap/BitmapBin.h"
#include "foundation/io/VFile.h"
#include "platform/runtime/Exceptions.h"
#include "platform/storage/MemoryStream.h"
#include "platform/ui/media/BitmapImage.h"
#include "platform/ui/layout/Border.h"
#include "platform/ui/media/RenderTargetBitmap.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "platform/ui/layout/StackPanel.h"
#include "tests/support/AppFolders.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/Pictures.h"

using namespace Lumiva::Testing;
using Lumiva::Bitmap::BitmapBin;
using Lumiva::IO::VFile;
using namespace Platform::UI;
namespace fs = std::filesystem;

namespace {

// A plain coloured box with a fixed size, so the rendered pixels can be predicted from its
// arguments.
std::shared_ptr<Border> Swatch(Color color, double width, double height) {
  auto swatch = std::make_shared<Border>();
  swatch->Background(std::make_shared<SolidColorBrush>(color));
  swatch->Width(width);
  swatch->Height(height);
  return swatch;
}

// Adds a small rendered view and the application folders to the dispatcher fixture; rendering is
// asynchronous and is finished by Await.
class BitmapBinRenderTargetTest : public DispatcherTest {
 protected:
  // A view of three opaque stripes (PNG keeps opaque pixels exactly), drawn at 30 × 12.
  std::shared_ptr<RenderTargetBitmap> Rendered() {
    // The panel stacks its children downwards, so three swatches of 30 × 4 fill rows 0 to 3, 4 to
    // 7 and 8 to 11.
    auto view = std::make_shared<StackPanel>();
    view->Children().Append(Swatch(Color::FromArgb(255, 200, 30, 40), 30, 4));
    view->Children().Append(Swatch(Color::FromArgb(255, 20, 160, 90), 30, 4));
    view->Children().Append(Swatch(Color::FromArgb(255, 10, 20, 230), 30, 4));
    auto bitmap = std::make_shared<RenderTargetBitmap>();
    Await(bitmap->RenderAsync(view));
    return bitmap;
  }

  AppFolders folders;
};

}  // namespace

TEST_F(BitmapBinRenderTargetTest, EachPngOverloadWritesThePixelsItRendered) {
  auto bitmap = Rendered();
  ASSERT_EQ(bitmap->PixelWidth(), 30);
  ASSERT_EQ(bitmap->PixelHeight(), 12);
  const auto pixels = Await(bitmap->GetPixelsAsync());
  // Four bytes per pixel: 30 × 12 × 4 = 1440. These bytes are the reference that the outputs below
  // are compared with.
  ASSERT_EQ(pixels.size(), 30u * 12 * 4);

  auto stream = std::make_shared<Platform::Storage::MemoryStream>();
  Await(BitmapBin::WriteToStreamAsPngAsync(bitmap, stream));
  // Writing leaves the position behind the picture, so the stream is rewound before it is read to
  // the end.
  stream->Seek(0);
  const auto written = Decode(stream->ReadToEnd());

  // The folder is made beforehand, so the save has only the file itself to create.
  fs::create_directories(folders.Local() / "pictures");
  auto file = std::make_shared<VFile>("pictures\\view.png");
  Await(BitmapBin::SaveToFileAsPngAsync(bitmap, file));
  const auto saved = DecodeFile(folders.Local() / "pictures" / "view.png");

  auto temporary = Await(BitmapBin::SaveToTempFileAsPngAsync(bitmap));
  ASSERT_TRUE(temporary);
  const auto kept = DecodeFile(temporary->FileFullPath());

  // The three routes, stream, named file and temporary file, must agree byte for byte with the
  // rendered pixels, which works because PNG is lossless.
  for (const Picture* picture : {&written, &saved, &kept}) {
    EXPECT_EQ(picture->Format, Platform::Imaging::ImageFormat::Png);
    EXPECT_EQ(picture->Width, 30u);
    EXPECT_EQ(picture->Height, 12u);
    auto bytes = picture->Pixels.Bytes();
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), pixels);
  }
  // The middle stripe, in blue, green, red, alpha.
  EXPECT_EQ(PixelAt(written.Pixels, 15, 6), (Pixel{90, 160, 20, 255}));

  // Reading the bitmap through BitmapBin must give the same bytes as asking the bitmap itself.
  const auto buffer = Await(BitmapBin::GetPixelsAsync(bitmap));
  EXPECT_EQ(std::vector<std::uint8_t>(buffer.Bytes().begin(), buffer.Bytes().end()), pixels);
}

TEST_F(BitmapBinRenderTargetTest, ADecodedImageSourceIsStillRefusedAndNothingIsWritten) {
  auto image = std::make_shared<BitmapImage>();
  Await(image->SetSourceAsync(Encoded(Gradient(4, 4), Platform::Imaging::ImageFormat::Png)));
  // Held as a plain Object, so the refusal has to come from a check of the actual type at run
  // time, not from the compiler.
  const std::shared_ptr<Platform::Runtime::Object> source = image;
  auto stream = std::make_shared<Platform::Storage::MemoryStream>();
  auto file = std::make_shared<VFile>("pictures\\refused.png");

  auto pixels = BitmapBin::GetPixelsAsync(source);
  // Runs the task to its end without rethrowing, so that the fault can be examined as a value.
  dispatcher->RunUntil(pixels);
  ASSERT_TRUE(pixels.IsFaulted());
  EXPECT_EQ(Platform::Runtime::MessageOf(pixels.Exception()), "ImageSource can be only RenderTargetBitmap or WriteableBitmap");

  // These four return tasks without a result. The two temporary-file savers return a file, so
  // their tasks have another type and need a loop of their own.
  const std::pair<const char*, Platform::Threading::Task<>> encoders[] = {
      {"WriteToStreamAsPngAsync", BitmapBin::WriteToStreamAsPngAsync(source, stream)},
      {"WriteToStreamAsJpegAsync", BitmapBin::WriteToStreamAsJpegAsync(source, stream)},
      {"SaveAsJpegAsync", BitmapBin::SaveAsJpegAsync(source, stream)},
      {"SaveToFileAsPngAsync", BitmapBin::SaveToFileAsPngAsync(source, file)},
  };
  for (const auto& [name, task] : encoders) {
    dispatcher->RunUntil(task);
    ASSERT_TRUE(task.IsFaulted()) << name;
    // Encoding and reading pixels refuse the same object with different messages, and both texts
    // are matched exactly.
    EXPECT_EQ(Platform::Runtime::MessageOf(task.Exception()), "in windows store btimap mast be WriteableBitmap") << name;
  }
  for (auto task : {BitmapBin::SaveToTempFileAsPngAsync(source), BitmapBin::SaveToTempFileAsJpegAsync(source)}) {
    dispatcher->RunUntil(task);
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_EQ(Platform::Runtime::MessageOf(task.Exception()), "in windows store btimap mast be WriteableBitmap");
  }
  // The refusal must come before any output: the stream is still empty, the named file was not
  // created, and no temporary file was left behind.
  EXPECT_EQ(stream->Size(), 0u);
  EXPECT_FALSE(fs::exists(folders.Local() / "pictures" / "refused.png"));
  EXPECT_TRUE(fs::is_empty(folders.Temporary()));
}
