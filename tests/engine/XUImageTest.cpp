// The engine image: codecs, the load protocol, its events and bounds-checked pixel reads.
#include <gtest/gtest.h>

#include <fstream>

#include "EngineTestSupport.h"
#include "tests/support/TempDirectory.h"
#include "engine/core/BitmapInfo.h"
#include "platform/imaging/BitmapDecoder.h"
#include "platform/runtime/Exceptions.h"
#include "platform/storage/MemoryStream.h"

using namespace Inkora;
using namespace Inkora::Testing;
using Platform::Graphics::Testing::PixelAt;
using Platform::Storage::MemoryStream;

namespace {

// Checks how an engine image takes pixels in, from streams, files, raw buffers, a BitmapInfo or a
// ready bitmap, and gives them back encoded, resampled or cut out. SetSource fills the image at
// once and raises the loaded event. Load and LoadWithCallback instead go through the request
// handler when there is no bitmap yet, and the application answers later by calling the handler it
// was passed. A stream that SaveImage has written is set back to 0 before SetSource reads it.
class XUImageTest : public ::testing::Test {
 protected:
  std::shared_ptr<DrawingContext> context = std::make_shared<DrawingContext>();

  // Three pixels wide and two rows high, all six different. Pixel (1, 1) is fully clear and (0, 0)
  // opaque, which the transparency test relies on.
  std::shared_ptr<XUImage> Picture() {
    return ImageOf(context, 3, {{0, 0, 255, 255}, {0, 255, 0, 255}, {255, 0, 0, 255},
                                {10, 20, 30, 128}, {0, 0, 0, 0}, {40, 40, 40, 255}});
  }
};

}  // namespace

TEST_F(XUImageTest, PngRoundTripsThroughStreamsAndFiles) {
  const auto image = Picture();
  auto stream = std::make_shared<MemoryStream>();
  image->SaveImage(stream, context, 0);
  ASSERT_GT(stream->Bytes().size(), 8u);
  // A PNG signature has 'P' as its second byte; the size check above keeps this read inside the
  // buffer.
  EXPECT_EQ(stream->Bytes()[1], 'P');

  const Lumiva::Testing::TempDirectory folder;
  const auto path = folder.Path() / "picture.png";
  // The temporary file stream is destroyed at the end of this statement, which flushes and closes
  // the file before the second load opens it.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(stream->Bytes().data()),
                                              static_cast<std::streamsize>(stream->Bytes().size()));
  stream->Seek(0);
  for (const auto& load : std::vector<std::function<void(XUImage&)>>{
           [&](XUImage& i) { i.SetSource(context, std::shared_ptr<Platform::Storage::Stream>(stream)); },
           [&](XUImage& i) { i.SetSource(context, path.string()); }}) {
    XUImage back;
    load(back);
    // Asserted, not just expected, because the loop below would read outside a smaller picture.
    ASSERT_EQ(back.PixelWidth(), 3);
    ASSERT_EQ(back.PixelHeight(), 2);
    const auto original = image->GetBitmap(), copy = back.GetBitmap();
    for (std::uint32_t y = 0; y < 2; ++y) {
      for (std::uint32_t x = 0; x < 3; ++x) EXPECT_EQ(PixelAt(*copy, x, y), PixelAt(*original, x, y)) << x << "," << y;
    }
  }
}

TEST_F(XUImageTest, AnyOtherTypeWritesJpeg) {
  const auto image = FilledImage(context, 16, 8, {40, 120, 200, 255});
  for (int type : {1, 7, -1}) {
    auto stream = std::make_shared<MemoryStream>();
    image->SaveImage(stream, context, type);
    EXPECT_EQ(Platform::Imaging::BitmapDecoder::Create(stream->Bytes()).Format(), Platform::Imaging::ImageFormat::Jpeg);
    XUImage back;
    stream->Seek(0);
    back.SetSource(context, std::shared_ptr<Platform::Storage::Stream>(stream));
    // JPEG loses detail, so a tolerance of 3 is allowed where the PNG test asks for equal pixels.
    EXPECT_TRUE(Platform::Graphics::Testing::Near(PixelAt(*back.GetBitmap(), 5, 5), {40, 120, 200, 255}, 3));
  }
}

TEST_F(XUImageTest, LoadedEventOnEverySourceButNotOnUnload) {
  XUImage image;
  int raised = 0;
  image.LoadComplatedEvent().add([&] { ++raised; });
  std::vector<std::uint8_t> pixels(4 * 4, 255);
  image.SetSource(context, pixels, 2, 2);
  image.SetSource(context, std::make_shared<BitmapInfo>(3, 3));
  auto stream = std::make_shared<MemoryStream>();
  image.SaveImage(stream, context, 0);
  stream->Seek(0);
  image.SetSource(context, std::shared_ptr<Platform::Storage::Stream>(stream));
  image.CreateBitmapFor(context, *image.GetBitmap());
  // The raw pixels, the BitmapInfo, the stream and CreateBitmapFor count once each; SaveImage adds
  // nothing.
  EXPECT_EQ(raised, 4);
  image.Clear(context, Platform::Graphics::Color::FromArgb(255, 1, 2, 3));
  image.Unload();
  EXPECT_EQ(raised, 4);
  EXPECT_FALSE(image.IsLoaded());
}

TEST_F(XUImageTest, SizesWithAndWithoutABitmap) {
  XUImage image;
  // Without a bitmap the size falls back to 1024 by 1024 and does not throw, unlike the reads in
  // the next test.
  EXPECT_EQ(image.PixelWidth(), 1024);
  EXPECT_EQ(image.PixelHeight(), 1024);
  image.SetSource(context, std::make_shared<BitmapInfo>(10.7f, 1.0f));
  // 10.7 is cut to 10, not rounded to 11.
  EXPECT_EQ(image.PixelWidth(), 10);
  EXPECT_EQ(image.PixelHeight(), 1);  // a one-pixel side is reported as it is
  // A picture made from a BitmapInfo alone starts out fully transparent.
  EXPECT_TRUE(image.IsBitmapEmpty(context));
}

TEST_F(XUImageTest, MissingBitmapAndStreamRaiseTheirMessages) {
  XUImage image;
  const std::vector<std::function<void()>> reads = {
      [&] { image.GetBitmap(); },
      [&] { image.GetCopy(context); },
      [&] { image.IsTransparentPixel(context, 0, 0); },
      [&] { image.IsBitmapEmpty(context); },
      [&] { image.SaveImage(std::make_shared<MemoryStream>(), context, 0); },
      [&] {
        // Sixteen bytes are just right for 2 by 2 pixels, so the missing bitmap is the only reason
        // to fail.
        std::vector<std::uint8_t> out(16);
        image.SaveImage(context, out, 2, 2);
      },
      [&] { image.SaveAfterResize(std::make_shared<MemoryStream>(), context, 0, 0, 1, 1); },
  };
  for (const auto& read : reads) EXPECT_EQ(MessageOf(read), "Bitmap was null");
  // The text is matched letter for letter, both spaces included, so a change to the message has to
  // be made here too.
  EXPECT_EQ(MessageOf([&] { image.SetSource(context, std::shared_ptr<Platform::Storage::Stream>()); }),
            "Dx  Streem is null");
  EXPECT_THROW(image.SetSource(context, std::shared_ptr<Platform::Storage::Stream>()),
               Platform::Runtime::NullReferenceException);
}

TEST_F(XUImageTest, BadCoordinatesAndShortBuffersAreRefused) {
  const auto image = Picture();
  EXPECT_FALSE(image->IsTransparentPixel(context, 0, 0));
  EXPECT_TRUE(image->IsTransparentPixel(context, 1, 1));
  // In a picture of 3 by 2 the last valid pixel is (2, 1), so x = 3 and y = 2 are the first values
  // past the end.
  for (auto [x, y] : std::vector<std::pair<int, int>>{{-1, 0}, {3, 0}, {0, 2}, {0, -5}}) {
    EXPECT_THROW(image->IsTransparentPixel(context, x, y), Platform::Runtime::ArgumentOutOfRangeException) << x << "," << y;
  }
  // One byte less than the 16 that 2 by 2 pixels need.
  std::vector<std::uint8_t> shortBuffer(4 * 4 - 1);
  EXPECT_THROW(image->SetSource(context, shortBuffer, 2, 2), Platform::Runtime::ArgumentException);
  EXPECT_THROW(image->SaveImage(context, std::span<std::uint8_t>(shortBuffer), 2, 2), Platform::Runtime::ArgumentException);
  EXPECT_EQ(image->PixelWidth(), 3);  // the refused source left the picture alone
}

TEST_F(XUImageTest, EmptinessLooksAtEveryPixel) {
  const Bgra clear{0, 0, 0, 0}, seen{0, 0, 0, 9};
  // The visible pixel stands first in one case and last in another, so a scan that misses either
  // end fails.
  const std::vector<std::pair<std::vector<Bgra>, bool>> cases = {
      {{clear, clear, clear, clear, clear, clear}, true},
      {{seen, clear, clear, clear, clear, clear}, false},
      {{clear, clear, clear, clear, clear, seen}, false},
      {{seen}, false},
  };
  for (const auto& [pixels, empty] : cases) {
    // A single pixel makes a 1 by 1 picture; six make 3 by 2.
    EXPECT_EQ(ImageOf(context, pixels.size() == 1 ? 1 : 3, pixels)->IsBitmapEmpty(context), empty);
  }
}

TEST_F(XUImageTest, ResamplingStaysInsideTheSource) {
  const auto dot = ImageOf(context, 1, {{10, 20, 30, 40}});
  std::vector<std::uint8_t> out(3 * 3 * 4);
  // Each of the nine results has to repeat the one source pixel; blending with anything beyond its
  // edge would change the values.
  dot->SaveImage(context, std::span<std::uint8_t>(out), 3, 3);
  for (std::size_t i = 0; i < out.size(); i += 4) {
    EXPECT_EQ(out[i], 10);
    EXPECT_EQ(out[i + 3], 40);
  }
  // Both rows are alike, so going from two rows to one changes nothing and only the blending along
  // x shows.
  const auto pair = ImageOf(context, 2, {{0, 0, 0, 0}, {200, 100, 40, 255}, {0, 0, 0, 0}, {200, 100, 40, 255}});
  std::vector<std::uint8_t> wide(4 * 1 * 4);
  pair->SaveImage(context, std::span<std::uint8_t>(wide), 4, 1);
  // Source x = i / 4: 0, 0.25, 0.5, 0.75 of the way to the second pixel.
  EXPECT_EQ(wide[0 * 4], 0);
  EXPECT_EQ(wide[1 * 4], 50);
  EXPECT_EQ(wide[2 * 4], 100);
  // Three quarters of alpha 255 is 191.25, stored as 191.
  EXPECT_EQ(wide[3 * 4 + 3], 191);
}

TEST_F(XUImageTest, CutOutClampsNegativeCornersAndHasTheAskedSize) {
  const auto image = FilledImage(context, 20, 10, {0, 0, 255, 255});
  auto stream = std::make_shared<MemoryStream>();
  // The corner moves to (0, 0) and the size stays 8 by 6; trimming the part outside would have
  // left 3 by 4.
  image->SaveAfterResize(stream, context, -5, -2, 8, 6);
  const auto decoder = Platform::Imaging::BitmapDecoder::Create(stream->Bytes());
  EXPECT_EQ(decoder.Format(), Platform::Imaging::ImageFormat::Png);
  EXPECT_EQ(decoder.PixelWidth(), 8u);
  EXPECT_EQ(decoder.PixelHeight(), 6u);
  // Here x would run from 15 to 25 in a picture 20 wide: an overhang on the right is refused, not
  // clamped.
  EXPECT_ANY_THROW(image->SaveAfterResize(std::make_shared<MemoryStream>(), context, 15, 0, 10, 5));
}

TEST_F(XUImageTest, LoadAnswersAtOnceOrAsksTheRequestHandler) {
  XUImage unloaded;
  std::vector<std::string> calls;
  UImageLoadedHandler pending;
  unloaded.LoadRequestHandler([&](std::shared_ptr<DrawingContext>, UImageLoadedHandler handler) {
    // The handler is tested before the move below, which may leave it empty.
    calls.push_back(handler ? "request with handler" : "request alone");
    pending = std::move(handler);
  });
  unloaded.Load(context);
  unloaded.Load(context, [&](auto, auto) { calls.push_back("loaded"); });
  // "loaded" is absent because the kept handler is never called: Load passes it on and does not
  // call it itself.
  EXPECT_EQ(calls, (std::vector<std::string>{"request alone", "request with handler"}));

  const auto loaded = Picture();
  loaded->LoadRequestHandler([&](auto, auto) { calls.push_back("asked a loaded image"); });
  calls.clear();
  loaded->Load(context);
  loaded->Load(context, [&](auto, std::shared_ptr<XUImage> image) {
    calls.push_back(image == loaded ? "loaded itself" : "loaded another");
  });
  // With a bitmap present, the handler is called before Load returns and gets the image itself.
  // The request handler is not asked, and the Load without a handler leaves no trace.
  EXPECT_EQ(calls, (std::vector<std::string>{"loaded itself"}));
}

TEST_F(XUImageTest, AFailedOnDemandLoadIsReportedNotThrownWhenAsked) {
  auto image = std::make_shared<XUImage>();
  UImageLoadedHandler pending;
  image->LoadRequestHandler([&](auto, UImageLoadedHandler handler) { pending = std::move(handler); });
  bool called = false, failed = false;
  XUImage::LoadWithCallback(image, context, [&](auto) { called = true; }, [&] { failed = true; });
  ASSERT_TRUE(pending);
  pending(context, nullptr);  // the application could not load it
  EXPECT_FALSE(called);
  EXPECT_TRUE(failed);

  XUImage::LoadWithCallback(image, context, [&](auto) { called = true; });
  // With no failure callback given, the same null answer throws, and it does so out of the
  // application's call to the handler, not out of LoadWithCallback.
  EXPECT_EQ(MessageOf([&] { pending(context, nullptr); }), "Bitmap was null");

  std::vector<std::uint8_t> pixels(4, 255);
  image->SetSource(context, pixels, 1, 1);
  // The handler that has just failed can be called again and succeeds once the image has a
  // picture.
  pending(context, image);
  EXPECT_TRUE(called);
}

TEST_F(XUImageTest, CopiesAreIndependentAndClosedImagesRefuse) {
  const auto image = Picture();
  // Set only so that the check below can show that a copy does not take the request handler over.
  image->LoadRequestHandler([](auto, auto) {});
  const auto copy = image->GetCopy(context);
  EXPECT_EQ(PixelAt(*copy->GetBitmap(), 2, 0), PixelAt(*image->GetBitmap(), 2, 0));
  EXPECT_NE(copy->GetBitmap(), image->GetBitmap());
  EXPECT_FALSE(copy->LoadRequestHandler());
  image->Dispose();
  // Called a second time on purpose: disposing twice must not throw.
  image->Dispose();
  EXPECT_THROW(image->PixelWidth(), Platform::Runtime::ObjectDisposedException);
  EXPECT_THROW(image->Load(context), Platform::Runtime::ObjectDisposedException);
}

// A bitmap decoded elsewhere in the engine's format becomes the image's own; one at another DPI
// is copied at the context's, pixels unchanged.
TEST_F(XUImageTest, ABitmapInTheEnginesFormatIsTakenAndAnyOtherCopied) {
  using namespace Platform::Graphics;
  const float dpi = context->Dpi();
  const auto source = Picture()->GetBitmap();
  struct Case {
    PixelFormat format;
    float dpi;
    bool taken;
  } cases[] = {{PixelFormat::Bgra8Premultiplied, dpi, true},
               {PixelFormat::Bgra8Premultiplied, dpi * 2, false},
               {PixelFormat::Rgba8Premultiplied, dpi, false}};
  for (const auto& c : cases) {
    auto bitmap = Bitmap::CreateForOverwrite(source->PixelSize(), {c.format, c.dpi, c.dpi, BitmapOptions::Target});
    bitmap->CopyFromBitmap({0, 0}, *source);
    XUImage image;
    int raised = 0;
    image.LoadComplatedEvent().add([&] { ++raised; });
    image.SetSource(context, bitmap);
    EXPECT_EQ(raised, 1);
    const auto held = image.GetBitmap();
    // Compares pointers, not pixels: a taken bitmap is the very object passed in, a copied one is
    // a new object.
    EXPECT_EQ(held == bitmap, c.taken) << c.dpi;
    EXPECT_EQ(held->DpiX(), dpi);
    EXPECT_EQ(held->Format(), PixelFormat::Bgra8Premultiplied);
    for (std::uint32_t y = 0; y < 2; ++y) {
      for (std::uint32_t x = 0; x < 3; ++x) EXPECT_EQ(PixelAt(*held, x, y), PixelAt(*source, x, y)) << x << "," << y;
    }
  }
  XUImage image;
  EXPECT_THROW(image.SetSource(context, std::shared_ptr<Bitmap>()), Platform::Runtime::ArgumentNullException);
  // An alpha-only bitmap is refused rather than converted, and the image stays unloaded.
  auto alphaOnly = Bitmap::Create({2, 2}, {PixelFormat::A8Premultiplied, dpi, dpi, BitmapOptions::Target});
  EXPECT_ANY_THROW(image.SetSource(context, alphaOnly));
  EXPECT_FALSE(image.IsLoaded());
}
