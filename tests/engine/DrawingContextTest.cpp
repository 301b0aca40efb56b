// The drawing context and the presenters that decide where its drawing goes.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/core/DrawingBase.h"
#include "engine/core/ImagePresenter.h"
#include "engine/core/SwapChainPresenter.h"
#include "platform/graphics/GraphicsException.h"
#include "platform/graphics/RectangleGeometry.h"
#include "platform/graphics/SolidColorBrush.h"
#include "platform/runtime/Exceptions.h"

using namespace Inkora;
using namespace Inkora::Testing;
using namespace Platform::Graphics;
using Platform::Graphics::Testing::PixelAt;

namespace {

// Fills the whole of the context's current target inside its own BeginDraw and EndDraw pair, so
// the context needs a target first and the call belongs outside any other draw.
void ClearTo(DrawingContext& context, ColorF colour) {
  auto& device = context.Device();
  device.BeginDraw();
  device.Clear(colour);
  device.EndDraw();
}

}  // namespace

TEST(DrawingContextTest, SwapChainSizesRoundHalfAwayFromZero) {
  auto panel = std::make_shared<SwapChainPanel>();
  auto presenter = std::make_shared<SwapChainPresenter>(panel, Platform::Graphics::Size{100, 100});
  auto context = std::make_shared<DrawingContext>();
  context->Bind(presenter, {});
  EXPECT_EQ(panel->BufferSize(), (SizeU{100, 100}));
  // 1280.5 becomes 1281 and 720.4 becomes 720. Rounding half to even would give 1280 here, and
  // cutting off the fraction would too.
  presenter->SetSize(*context, {1280.5, 720.4});
  EXPECT_EQ(panel->BufferSize(), (SizeU{1281, 720}));
  // SetSize is handed the context because the context's target has to follow the resized buffer; a
  // target of the old size would still measure 100 by 100.
  EXPECT_EQ(context->GetTargetBitmap()->PixelSize(), (SizeU{1281, 720}));
  EXPECT_THROW(presenter->SetSize(*context, {-3, 10}), Platform::Runtime::ArgumentOutOfRangeException);
}

TEST(DrawingContextTest, PresentShowsTheDrawnFrameAndNeverCallsCompleted) {
  auto panel = std::make_shared<SwapChainPanel>();
  auto presenter = std::make_shared<SwapChainPresenter>(panel, Platform::Graphics::Size{4, 3});
  auto context = std::make_shared<DrawingContext>();
  bool completed = false;
  int presented = 0;
  panel->Presented().add([&] { ++presented; });
  context->Bind(presenter, [&] { completed = true; });
  // Kept so that the second Bind can be shown to produce a different back buffer, not reuse this
  // one.
  const auto firstBack = panel->BackBuffer();
  context->Bind(presenter, [&] { completed = true; });  // the same presenter sets up again
  EXPECT_NE(panel->BackBuffer(), firstBack);

  ClearTo(*context, {1, 0, 0, 1});
  context->Present();
  ASSERT_TRUE(panel->FrontBuffer());
  // Red {1, 0, 0, 1} reads back as {0, 0, 255, 255} because the bytes run blue, green, red, alpha.
  // (3, 2) is the last pixel of the 4 by 3 buffer.
  EXPECT_EQ(PixelAt(*panel->FrontBuffer(), 3, 2), (Bgra{0, 0, 255, 255}));
  ClearTo(*context, {0, 0, 1, 1});  // the next frame goes to the other buffer
  EXPECT_EQ(PixelAt(*panel->FrontBuffer(), 0, 0), (Bgra{0, 0, 255, 255}));
  context->Present();
  // Only this second Present brings the blue frame forward; until then the front buffer still held
  // red.
  EXPECT_EQ(PixelAt(*panel->FrontBuffer(), 0, 0), (Bgra{255, 0, 0, 255}));
  EXPECT_EQ(presented, 2);
  EXPECT_FALSE(completed);

  presenter->DXDispose();
  EXPECT_THROW(context->Bind(presenter, {}), Platform::Runtime::InvalidOperationException);
}

TEST(DrawingContextTest, ReleasedDevicesRefuseDrawingButKeepTagAndPresenter) {
  auto context = std::make_shared<DrawingContext>();
  // Without a bound presenter there is nowhere to present to, so the call throws.
  EXPECT_THROW(context->Present(), Platform::Runtime::InvalidOperationException);
  context->Tag(-7);
  context->Bind(std::make_shared<ContextSourcePresenter>(), {});
  context->DXDispose();
  // The second call checks that releasing devices twice does no harm.
  context->DXDispose();
  EXPECT_FALSE(context->HasDevices());
  EXPECT_EQ(context->Tag(), -7);
  EXPECT_TRUE(context->Presenter());
  EXPECT_THROW(context->Device(), Platform::Runtime::InvalidOperationException);
  // Dispose goes further than DXDispose: the tag outlived the devices, but reading it now throws.
  context->Dispose();
  EXPECT_THROW(context->Tag(), Platform::Runtime::ObjectDisposedException);
}

TEST(DrawingContextTest, BitmapHelpersSizeFromDipsOrPixels) {
  auto context = std::make_shared<DrawingContext>();
  // 200 by 100 pixels at 192 DPI measure 100 by 50 DIPs, so the copy at 96 DPI has 100 by 50
  // pixels.
  auto fine = Bitmap::Create({200, 100}, {PixelFormat::Bgra8Premultiplied, 192, 192, BitmapOptions::Target});
  const auto copy = context->CreateBitmapCopy(*fine);
  EXPECT_EQ(copy->PixelSize(), (SizeU{100, 50}));
  EXPECT_EQ(copy->DpiX(), 96);
  // The fraction is dropped here, 10.9 to 10, whereas the swap chain sizes are rounded.
  EXPECT_EQ(context->CreateBitmapOfSize(10.9f, 3.2f)->PixelSize(), (SizeU{10, 3}));

  const auto shape = FilledImage(context, 4, 4, {0, 0, 0, 0});
  auto bits = shape->GetBitmap();
  // Byte 3 is the alpha of the first pixel; its colour bytes stay 0.
  bits->Bits()[3] = 255;  // pixel (0, 0) opaque black
  bits->MarkDirty();
  // The silhouette keeps the shape's alpha and replaces its colour, so the opaque black pixel
  // turns green and the transparent ones stay empty.
  const auto silhouette = context->CreateColorSilhouette(bits, {0, 1, 0, 1});
  auto target = context->CreateBitmapOfSize(4, 4);
  // Set before the copy so that the later check can tell that CopyImageToNewBitmap puts the
  // previous target back.
  context->Device().Target(target);
  const auto drawn = context->CopyImageToNewBitmap(*silhouette, {6, 5});
  EXPECT_EQ(drawn->PixelSize(), (SizeU{6, 5}));
  EXPECT_EQ(context->GetTargetBitmap(), target);
  EXPECT_EQ(PixelAt(*drawn, 0, 0), (Bgra{0, 255, 0, 255}));
  EXPECT_EQ(PixelAt(*drawn, 1, 0), (Bgra{0, 0, 0, 0}));
}

TEST(DrawingContextTest, ClonesShareDevicesAndDrawIntoTheirOwnTarget) {
  auto context = std::make_shared<DrawingContext>();
  auto factory = std::make_shared<Platform::Runtime::Object>();
  context->TextFactory(factory);
  auto target = context->CreateBitmapOfSize(2, 2);
  // The target goes to the clone alone: the original, which was not bound to anything, must still
  // have none afterwards.
  const auto clone = DrawingContext::CloneContext(*context, target);
  EXPECT_EQ(clone->TextFactory(), factory);
  EXPECT_EQ(clone->GetTargetBitmap(), target);
  EXPECT_FALSE(clone->Presenter());
  EXPECT_EQ(context->GetTargetBitmap(), nullptr);
}

TEST(DrawingContextTest, EffectRegistrationsRunOnceBeforeTheNextContext) {
  int runs = 0;
  // The callback captures a local by reference, so a context has to be created within this test to
  // use it up; left pending, it would run after the counter is gone.
  DrawingContext::AddEffectRegistration([&] { ++runs; });
  EXPECT_EQ(runs, 0);
  DrawingContext first;
  DrawingContext second;
  EXPECT_EQ(runs, 1);
}

TEST(DrawingContextTest, ImagePresenterDrawsIntoTheImage) {
  auto context = std::make_shared<DrawingContext>();
  auto empty = std::make_shared<XUImage>();
  // An image without a bitmap gives the presenter nothing to draw into, and Bind reports that at
  // once.
  EXPECT_EQ(MessageOf([&] { context->Bind(std::make_shared<ImagePresenter>(empty, Platform::Graphics::Size{2, 2}), {}); }),
            "Bitmap was null");

  const auto image = FilledImage(context, 3, 2, {0, 0, 0, 0});
  int loads = 0;
  // Added after the image is filled, so only the bind and the single Present below can be counted.
  image->LoadComplatedEvent().add([&] { ++loads; });
  bool completed = false;
  context->Bind(std::make_shared<ImagePresenter>(image, Platform::Graphics::Size{3, 2}), [&] { completed = true; });
  ClearTo(*context, {0, 0, 1, 0.5f});
  context->Present();
  EXPECT_EQ(loads, 1);
  EXPECT_FALSE(completed);
  // Half alpha is 127.5, stored as 128. Blue is 128 as well, not 255, because the colour is
  // premultiplied by alpha.
  EXPECT_EQ(PixelAt(*image->GetBitmap(), 2, 1), (Bgra{128, 0, 0, 128}));
}

TEST(DrawingContextTest, DrawingBaseRunsItsTwoFunctions) {
  DrawingBase base;
  auto context = std::make_shared<DrawingContext>();
  // Neither function is set yet, and calling an empty std::function throws this exception.
  EXPECT_THROW(base.InvokeWithContext(*context), std::bad_function_call);
  base.Geometry([](DrawingContext&) { return RectangleGeometry::Create({1, 1, 3, 3}); });
  base.Render([](DeviceContext& dc, const Geometry& g) { dc.FillGeometry(g, *SolidColorBrush::Create({1, 0, 0, 1})); });
  auto target = context->CreateBitmapOfSize(4, 4);
  auto painter = context->CreateDeviceContext(target);
  painter->BeginDraw();
  // The inner call builds the geometry from the drawing context, and the outer one paints it
  // through the painter, whose target is the bitmap checked below. Painting has to happen between
  // BeginDraw and EndDraw.
  base.InvokeCallbackPair(*painter, *base.InvokeWithContext(*context));
  painter->EndDraw();
  EXPECT_EQ(PixelAt(*target, 2, 2), (Bgra{0, 0, 255, 255}));
  EXPECT_EQ(PixelAt(*target, 0, 0), (Bgra{0, 0, 0, 0}));
}
