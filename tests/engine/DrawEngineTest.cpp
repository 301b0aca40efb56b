// The layer list, the frame it composes and presents, and screenshots.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/brushes/SimpleBrush.h"
#include "engine/core/DrawEngine.h"
#include "engine/core/SwapChainPresenter.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/PixelMemory.h"
#include "tests/support/TraceCapture.h"

using namespace Inkora;
using namespace Inkora::Testing;
using namespace Platform::Graphics;
using Platform::Graphics::Testing::PixelAt;

namespace {

// Gives each test a fresh engine that presents to a 4 × 4 panel. The members are initialised in
// the order they are declared, and each needs the one before it: the engine takes the panel, the
// context comes from the engine.
class DrawEngineTest : public ::testing::Test {
 protected:
  std::shared_ptr<SwapChainPanel> panel = std::make_shared<SwapChainPanel>();
  std::shared_ptr<DrawEngine> engine =
      std::make_shared<DrawEngine>(std::make_shared<SwapChainPresenter>(panel, Platform::Graphics::Size{4, 4}));
  std::shared_ptr<DrawingContext> context = engine->DrawContext();

  std::shared_ptr<Layer> Solid(Bgra colour, std::uint32_t size = 4) {
    return std::make_shared<Layer>(FilledImage(context, size, size, colour), false);
  }
};

}  // namespace

TEST_F(DrawEngineTest, LayerListOperations) {
  // Tracks one list from bottom, index 0, to top. After the first three additions it reads a, b,
  // c.
  auto a = Solid({}), b = Solid({}), c = Solid({}), d = Solid({});
  engine->AddLayer(a);
  engine->AddLayer(b);
  engine->AddLayerAtReverse(0, c);  // on top
  EXPECT_EQ(engine->GetLayerIndex(c), 2);
  // The reverse position counts down from the top, so the index is the layer count minus the
  // position: 3 - 3 = 0 here, and 3 - 1 = 2 for the later call.
  engine->AddLayerAtReverse(3, d);  // at the bottom
  EXPECT_EQ(engine->GetLayerIndex(d), 0);
  engine->RemoveLayerFromEngine(d);
  engine->AddLayerAtReverse(1, d);  // just below the top
  EXPECT_EQ(engine->GetLayerIndex(d), 2);
  EXPECT_EQ(engine->GetLayerIndex(c), 3);
  // The list is now a, b, d, c, a, and looking up a layer that is there twice finds the lower one.
  engine->AddLayerAt(engine->GetLayersCount(), a);  // appends; now there twice
  EXPECT_EQ(engine->GetLayerIndex(a), 0);
  EXPECT_EQ(engine->GetLayersCount(), 5);
  // Takes out the lower of the two and keeps the other: b, d, c, a.
  engine->RemoveLayerFromEngine(a);
  EXPECT_EQ(engine->GetLayerIndex(a), 3);
  engine->BringToFront(b);
  EXPECT_EQ(engine->GetLayerIndex(b), 3);
  // From d, c, a, b the new layer pushes d up to index 1. The one added after d then sits at 2 and
  // moves c to 3.
  engine->AddLayerBefor(d, std::make_shared<Layer>());
  EXPECT_EQ(engine->GetLayerIndex(d), 1);
  engine->AddLayerAfter(d, std::make_shared<Layer>());
  EXPECT_EQ(engine->GetLayerIndex(c), 3);

  EXPECT_THROW(engine->AddLayerAt(-1, a), Platform::Runtime::ArgumentOutOfRangeException);
  // The layer count itself is a valid place to insert, as the append above shows, but it is not a
  // valid index for RemoveAt, which is refused below.
  EXPECT_THROW(engine->AddLayerAt(engine->GetLayersCount() + 1, a), Platform::Runtime::ArgumentOutOfRangeException);
  EXPECT_THROW(engine->AddLayerAtReverse(engine->GetLayersCount() + 1, a), Platform::Runtime::ArgumentOutOfRangeException);
  EXPECT_THROW(engine->RemoveAt(engine->GetLayersCount()), Platform::Runtime::ArgumentOutOfRangeException);
  EXPECT_THROW(engine->AddLayerAfter(Solid({}), a), Platform::Runtime::ArgumentException);
  EXPECT_THROW(engine->AddLayer(nullptr), Platform::Runtime::ArgumentNullException);
  EXPECT_EQ(engine->GetLayerIndex(Solid({})), -1);
}

TEST_F(DrawEngineTest, RemovingUnloadsTexturesEvenOfAbsentLayers) {
  auto inside = Solid({}), outside = Solid({}), kept = Solid({});
  engine->AddLayer(inside);
  engine->AddLayer(kept);
  engine->RemoveLayer(outside);
  // RemoveLayer releases the texture though the layer was never in this list, so don't call it on
  // a layer that is shown elsewhere. The list itself stays at two layers.
  EXPECT_FALSE(outside->GetTexture()->IsLoaded());
  EXPECT_EQ(engine->GetLayersCount(), 2);
  engine->RemoveAt(0);
  EXPECT_FALSE(inside->GetTexture()->IsLoaded());
  engine->RemoveAll();
  EXPECT_EQ(engine->GetLayersCount(), 0);
  // RemoveAll empties the list but leaves the textures loaded, unlike RemoveLayer and RemoveAt;
  // whoever still holds such a layer can go on using it.
  EXPECT_TRUE(kept->GetTexture()->IsLoaded());
}

TEST_F(DrawEngineTest, AnEmptyListDrawsAndPresentsNothing) {
  engine->Draw();
  // With no layers there is no finished frame, so IsDone stays false, nothing is presented and the
  // screenshot is null.
  EXPECT_FALSE(engine->IsDone());
  EXPECT_EQ(panel->PresentCount(), 0u);
  EXPECT_EQ(engine->ReturnScreenshot(4, 4), nullptr);
}

TEST_F(DrawEngineTest, DrawClearsToTheBackgroundAndPresentsTheTopOutput) {
  auto bottom = Solid({0, 0, 255, 255}, 2);
  // A single half-transparent blue pixel with premultiplied colour, moved one pixel to the right
  // so that it covers (1, 0).
  auto top = std::make_shared<Layer>(ImageOf(context, 1, {{128, 0, 0, 128}}), false);
  top->TranslationX(1);
  engine->AddLayer(bottom);
  engine->AddLayer(top);
  engine->SetScreenBackgroundColor(Platform::Graphics::Color::FromArgb(255, 0, 255, 0));
  engine->Draw();
  EXPECT_TRUE(engine->IsDone());
  EXPECT_FALSE(bottom->IsDrawNeeded());
  EXPECT_FALSE(top->IsDrawNeeded());
  ASSERT_EQ(panel->PresentCount(), 1u);
  const auto& frame = *panel->FrontBuffer();
  EXPECT_EQ(PixelAt(frame, 0, 0), (Bgra{0, 0, 255, 255}));
  // Source-over by hand: blue 128 is added as it is, and the red below keeps 255 × (255 - 128) /
  // 255 = 127.
  EXPECT_EQ(PixelAt(frame, 1, 0), (Bgra{128, 0, 127, 255}));
  EXPECT_EQ(PixelAt(frame, 3, 3), (Bgra{0, 255, 0, 255}));

  // A transparent background stays transparent where nothing covers it, frame after frame.
  engine->SetScreenBackgroundColor(Platform::Graphics::Color::FromArgb(0));
  engine->Draw();
  engine->Draw();
  EXPECT_EQ(PixelAt(*panel->FrontBuffer(), 3, 3), (Bgra{0, 0, 0, 0}));
  EXPECT_EQ(PixelAt(*panel->FrontBuffer(), 0, 0), (Bgra{0, 0, 255, 255}));
}

TEST_F(DrawEngineTest, ScreenshotsHaveTheAskedSizeAndRestoreTheTarget) {
  engine->AddLayer(Solid({0, 0, 255, 255}, 2));
  // The screenshot is composed with the same context the engine draws with, so the target has to
  // be put back; otherwise the next frame would go into the screenshot's bitmap.
  const auto target = context->GetTargetBitmap();
  const auto shot = engine->ReturnScreenshot(3, 5);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->PixelWidth(), 3);
  EXPECT_EQ(shot->PixelHeight(), 5);
  // The red layer covers 2 × 2 pixels, so (1, 1) is its last pixel, while (2, 4) lies beyond both
  // the layer and the 4 × 4 panel and is transparent.
  EXPECT_EQ(PixelAt(*shot->GetBitmap(), 1, 1), (Bgra{0, 0, 255, 255}));
  EXPECT_EQ(PixelAt(*shot->GetBitmap(), 2, 4), (Bgra{0, 0, 0, 0}));
  EXPECT_EQ(context->GetTargetBitmap(), target);
  EXPECT_EQ(panel->PresentCount(), 0u);
}

TEST_F(DrawEngineTest, APendingLoadHoldsTheFrameAndTheScreenshotUntilItCompletes) {
  auto pending = std::make_shared<XUImage>();
  std::vector<UImageLoadedHandler> requests;
  // Stores the completion instead of calling it, which keeps the load pending until the test
  // decides otherwise.
  pending->LoadRequestHandler([&](auto, UImageLoadedHandler done) { requests.push_back(std::move(done)); });
  engine->AddLayer(Solid({0, 0, 255, 255}, 2));
  auto waiting = std::make_shared<Layer>(pending, false);
  // As the application does: the placement takes the picture's size once it is there.
  waiting->TextureLoaded().add([&] { waiting->SetTexture(pending); });
  engine->AddLayer(waiting);

  engine->Draw();
  EXPECT_EQ(panel->PresentCount(), 0u);
  // This overload has to return a picture at once and has no callback to wait with, so it raises.
  // The overload with a callback just delays its answer.
  EXPECT_THROW(engine->ReturnScreenshot(4, 4), Platform::Runtime::InvalidOperationException);
  std::shared_ptr<XUImage> shot;
  engine->ReturnScreenshot(4, 4, [&](std::shared_ptr<XUImage> image) { shot = std::move(image); });
  EXPECT_FALSE(shot);
  // One request came from Draw and one from each screenshot call, including the call that raised.
  ASSERT_EQ(requests.size(), 3u);

  std::vector<std::uint8_t> green(4 * 4 * 4);
  // Sets the green and the alpha byte of each four-byte pixel, which makes opaque green.
  for (std::size_t i = 0; i < green.size(); i += 4) green[i + 1] = green[i + 3] = 255;
  // The picture must be in place before the completions run, because they make the engine compose
  // with it.
  pending->SetSource(context, green, 4, 4);
  for (const auto& done : requests) done(context, pending);
  // Three completions ran, but only the frame that was waiting is presented; a screenshot doesn't
  // reach the panel.
  EXPECT_EQ(panel->PresentCount(), 1u);
  ASSERT_TRUE(shot);
  EXPECT_EQ(PixelAt(*shot->GetBitmap(), 0, 0), (Bgra{0, 255, 0, 255}));
  EXPECT_EQ(PixelAt(*panel->FrontBuffer(), 3, 3), (Bgra{0, 255, 0, 255}));
}

TEST_F(DrawEngineTest, DXDisposeUnloadsAndSetUpMakesANewContext) {
  auto layer = Solid({0, 0, 255, 255});
  engine->AddLayer(layer);
  engine->DXDispose();
  EXPECT_EQ(engine->GetLayersCount(), 0);
  // Between DXDispose and SetUpEngine there is no context, so a pointer taken earlier must not be
  // used for new work. The fixture's own context still refers to the old one.
  EXPECT_EQ(engine->DrawContext(), nullptr);
  EXPECT_FALSE(layer->GetTexture()->IsLoaded());
  engine->SetUpEngine(std::make_shared<SwapChainPresenter>(panel, Platform::Graphics::Size{4, 4}));
  ASSERT_TRUE(engine->DrawContext());
  EXPECT_NE(engine->DrawContext(), context);
  engine->Dispose();
  // Dispose is final, unlike DXDispose, after which the engine could be set up again.
  EXPECT_THROW(engine->Draw(), Platform::Runtime::ObjectDisposedException);
}

namespace {

// A brush that fails the way a brush whose picture can never load does, after leaving the
// working context mid-draw with its own blend.
class FailingBrush final : public Inkora::Brush {
 public:
  void Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()>) override {
    auto& device = context->Device();
    // BeginDraw has no matching EndDraw here and the Copy blend stays set, so the engine has to
    // clean up the device before the next brush can draw.
    device.BeginDraw();
    device.PrimitiveBlend(PrimitiveBlend::Copy);
    throw Platform::Runtime::NullReferenceException("Bitmap was null");
  }
};

}  // namespace

TEST_F(DrawEngineTest, ALayerThatCannotLoadItsPictureDrawsAsNoneAndHoldsBackNothing) {
  // Two ways for a texture to have nothing to show. closedSince asks for the texture to be
  // disposed after its layer has joined the list.
  struct Case {
    const char* name;
    std::function<std::shared_ptr<XUImage>()> texture;
    bool closedSince;
  };
  const Case cases[] = {
      {"no bitmap and nobody to ask", [] { return std::make_shared<XUImage>(); }, false},
      {"a texture closed since", [&] { return FilledImage(context, 4, 4, {0, 0, 255, 255}); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Lumiva::Testing::TraceCapture trace;
    // The cases share one engine, so the layers of the previous case go first; present counts are
    // compared with the value read just before drawing for the same reason.
    engine->RemoveAll();
    engine->AddLayer(Solid({255, 0, 0, 255}));
    auto texture = c.texture();
    engine->AddLayer(std::make_shared<Layer>(texture, false));
    if (c.closedSince) texture->Dispose();
    // One green pixel above the layer without a picture: it proves that composing goes on past
    // that layer, while blue at (3, 3) proves that what lies below still shows.
    auto top = std::make_shared<Layer>(ImageOf(context, 1, {{0, 255, 0, 255}}), false);
    engine->AddLayer(top);
    const auto presented = panel->PresentCount();

    engine->Draw();
    EXPECT_TRUE(engine->IsDone());
    ASSERT_EQ(panel->PresentCount(), presented + 1);
    EXPECT_EQ(PixelAt(*panel->FrontBuffer(), 0, 0), (Bgra{0, 255, 0, 255}));
    EXPECT_EQ(PixelAt(*panel->FrontBuffer(), 3, 3), (Bgra{255, 0, 0, 255}));
    // A second frame after a move shows that the engine does not go on waiting for the picture it
    // could not get.
    top->TranslationX(2);
    engine->Draw();
    ASSERT_EQ(panel->PresentCount(), presented + 2);
    EXPECT_EQ(PixelAt(*panel->FrontBuffer(), 2, 0), (Bgra{0, 255, 0, 255}));

    // Unlike with a pending load, the direct overload returns a picture, and the one with a
    // callback answers before it returns.
    auto shot = engine->ReturnScreenshot(4, 4);
    ASSERT_TRUE(shot);
    EXPECT_EQ(PixelAt(*shot->GetBitmap(), 3, 3), (Bgra{255, 0, 0, 255}));
    bool called = false;
    engine->ReturnScreenshot(4, 4, [&](std::shared_ptr<XUImage> image) { called = image != nullptr; });
    EXPECT_TRUE(called);
    // A layer with nothing to load is not a failure to report, in contrast to a load request that
    // raises.
    EXPECT_TRUE(trace.Lines().empty());
  }
}

TEST_F(DrawEngineTest, ARequestThatRaisesIsItsLayersOutcomeReportedOnce) {
  Lumiva::Testing::TraceCapture trace;
  std::vector<RenderFailure> failures;
  // Collects the reports by reference; they are checked after the three frames below.
  engine->DrawFailed().add([&](const RenderFailure& failure) { failures.push_back(failure); });
  auto broken = std::make_shared<XUImage>();
  int requests = 0;
  broken->LoadRequestHandler([&](auto, UImageLoadedHandler) {
    ++requests;
    // Raised inside the handler, during Draw. The engine must catch it there, since the frames
    // below must not throw.
    throw Platform::Runtime::IOException("The picture file is gone");
  });
  engine->AddLayer(Solid({255, 0, 0, 255}));
  auto layer = std::make_shared<Layer>(broken, false);
  engine->AddLayer(layer);

  for (int frame = 1; frame <= 3; ++frame) {
    ASSERT_NO_THROW(engine->Draw());
    // Later frames change nothing and present nothing new.
    EXPECT_EQ(panel->PresentCount(), 1u);
  }
  EXPECT_EQ(PixelAt(*panel->FrontBuffer(), 3, 3), (Bgra{255, 0, 0, 255}));
  // The failed outcome is remembered, so the handler is not called again with each frame.
  EXPECT_EQ(requests, 1);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].layer, layer);
  // An empty brush tells a failed picture apart from a brush that raised, where both layer and
  // brush are named.
  EXPECT_EQ(failures[0].brush, nullptr);
  EXPECT_EQ(Platform::Runtime::MessageOf(failures[0].error), "The picture file is gone");
  ASSERT_EQ(trace.Lines().size(), 1u);
  EXPECT_NE(trace.Lines()[0].find("The picture file is gone"), std::string::npos);
  EXPECT_NO_THROW(engine->ReturnScreenshot(4, 4));

  // A new picture is asked for again.
  std::vector<std::uint8_t> green(4 * 4 * 4);
  for (std::size_t i = 0; i < green.size(); i += 4) green[i + 1] = green[i + 3] = 255;
  auto fixed = std::make_shared<XUImage>();
  fixed->SetSource(context, green, 4, 4);
  // A different texture replaces the remembered failure: the layer is drawn again, and its green
  // covers the blue one below.
  layer->SetTexture(fixed);
  engine->Draw();
  EXPECT_EQ(PixelAt(*panel->FrontBuffer(), 3, 3), (Bgra{0, 255, 0, 255}));
}

TEST_F(DrawEngineTest, AnIdleEditorPresentsNothingNewUntilSomethingChanges) {
  auto bottom = Solid({255, 0, 0, 255});
  auto top = std::make_shared<Layer>(ImageOf(context, 1, {{0, 255, 0, 255}}), false);
  engine->AddLayer(bottom);
  engine->AddLayer(top);
  engine->Draw();
  ASSERT_EQ(panel->PresentCount(), 1u);
  // Both versions are read after the first frame, so any increase must come from the setters
  // below.
  const auto adjustments = top->GetAdjustInfo()->Version();
  const auto placement = top->Version();

  // The same values again, and frames where nothing changed.
  top->TranslationX(top->TranslationX());
  top->Alpha(top->Alpha());
  top->BlendMode(top->BlendMode());
  top->GetAdjustInfo()->ContrastValue(top->GetAdjustInfo()->ContrastValue());
  top->SetShadowParams(top->ShadowBlur(), top->ShadowTranslationX(), top->ShadowTranslationY(), top->HasShadow());
  for (int frame = 0; frame < 3; ++frame) engine->Draw();
  EXPECT_TRUE(engine->IsDone());
  EXPECT_EQ(top->GetAdjustInfo()->Version(), adjustments);
  EXPECT_EQ(top->Version(), placement);
  EXPECT_EQ(panel->PresentCount(), 1u);

  struct Change {
    const char* name;
    std::function<void()> make;
    bool blueAtOrigin;
  };
  // Applied in this order on one engine, so the top layer stays moved in the later steps. The move
  // uncovers the blue origin; the new background is hidden by the opaque bottom layer but still
  // calls for a frame; the grey adjustment then takes the blue away.
  const Change changes[] = {
      {"a move", [&] { top->TranslationX(2); }, true},
      {"the background", [&] { engine->SetScreenBackgroundColor(Platform::Graphics::Color::FromArgb(255, 1, 2, 3)); },
       true},
      {"an adjustment", [&] { bottom->GetAdjustInfo()->GrayValue(1); }, false},
  };
  std::uint64_t presented = 1;
  for (const auto& c : changes) {
    SCOPED_TRACE(c.name);
    c.make();
    engine->Draw();
    // Counts up once per change, and the second Draw after it must leave the count where it is.
    EXPECT_EQ(panel->PresentCount(), ++presented);
    EXPECT_EQ(PixelAt(*panel->FrontBuffer(), 0, 0) == (Bgra{255, 0, 0, 255}), c.blueAtOrigin);
    engine->Draw();
    EXPECT_EQ(panel->PresentCount(), presented);
  }
}

TEST_F(DrawEngineTest, ABrushThatRaisesIsTakenOutAndTheOthersDrawOn) {
  // The order matters: with the failing brush first, the state it left on the device could spoil
  // the dot; with it last, the dot already drawn must not be lost.
  for (bool failingFirst : {true, false}) {
    SCOPED_TRACE(failingFirst ? "the failing brush first" : "the failing brush last");
    Lumiva::Testing::TraceCapture trace;
    std::vector<RenderFailure> failures;
    // The handler refers to a list local to this pass while the engine lives on, so it is removed
    // at the end of the loop body.
    auto token = engine->DrawFailed().add([&](const RenderFailure& failure) { failures.push_back(failure); });
    engine->RemoveAll();
    auto layer = Solid({255, 0, 0, 255});
    engine->AddLayer(layer);
    auto failing = std::make_shared<FailingBrush>();
    auto dot = std::make_shared<SimpleBrush>();
    dot->SetProperties(4, Platform::Graphics::Color::FromArgb(128, 255, 0, 0), 1);
    // Two touches at one point and End make a finished stroke, which is drawn and baked into the
    // layer in the same frame.
    dot->Add(TouchAt(2, 2));
    dot->Add(TouchAt(2, 2));
    dot->End();
    if (failingFirst) layer->AddBrush(failing);
    layer->AddBrush(dot);
    if (!failingFirst) layer->AddBrush(failing);

    ASSERT_NO_THROW(engine->Draw());
    // Half-transparent red over blue: the brush after the failure still draws source-over.
    EXPECT_EQ(PixelAt(*panel->FrontBuffer(), 2, 2), (Bgra{127, 0, 128, 255}));
    ASSERT_EQ(failures.size(), 1u);
    // Names the brush as well as its layer, so a listener can tell which stroke was dropped.
    EXPECT_EQ(failures[0].brush, failing);
    EXPECT_EQ(failures[0].layer, layer);
    // The brush has left its layer, so later frames don't run it again and the failure is reported
    // once.
    EXPECT_EQ(failing->Parent(), nullptr);
    ASSERT_EQ(trace.Lines().size(), 1u);
    EXPECT_NE(trace.Lines()[0].find("Bitmap was null"), std::string::npos);

    engine->Draw();
    engine->Draw();
    EXPECT_EQ(failures.size(), 1u);
    // One brush was taken out and the other baked, so none is left; the layer's own bitmap now
    // holds the blended dot.
    EXPECT_TRUE(layer->Brushes().empty());
    EXPECT_EQ(PixelAt(*layer->GetTexture()->GetBitmap(), 2, 2), (Bgra{127, 0, 128, 255}));
    engine->DrawFailed().remove(token);
  }
}

TEST_F(DrawEngineTest, APictureShownAsItIsOverTheTransparentBackgroundKeepsItsExactPixels) {
  // Premultiplied pixels, each colour at or below its alpha, with very low alphas among them. A
  // round trip through straight colour or one extra blend would round some of these values.
  const std::vector<Bgra> pixels{{10, 20, 30, 40},  {0, 0, 0, 0},      {1, 2, 3, 255},   {128, 0, 64, 128},
                                 {5, 5, 5, 5},      {200, 100, 0, 200}, {0, 0, 0, 1},     {255, 255, 255, 255},
                                 {7, 0, 0, 9},      {0, 0, 0, 0},      {30, 60, 90, 120}, {1, 1, 1, 1},
                                 {90, 90, 90, 90},  {0, 250, 0, 251},  {3, 3, 3, 200},   {0, 0, 0, 0}};
  auto layer = std::make_shared<Layer>(ImageOf(context, 4, pixels), false);
  engine->AddLayer(layer);
  const auto frameHolds = [&](const std::vector<Bgra>& expected) {
    // Turns the list index into a position in rows of four: 6 becomes (2, 1).
    for (std::uint32_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(PixelAt(*panel->FrontBuffer(), i % 4, i / 4), expected[i]) << "pixel " << i;
    }
  };
  engine->Draw();
  frameHolds(pixels);

  // A change in part of the picture shows there, the rest stays as it was.
  auto changed = pixels;
  // Index 5 is the pixel (1, 1) and held a strong colour. Now that it is transparent, drawing over
  // the previous frame would leave the old colour there, so the changed part has to be cleared
  // first.
  changed[5] = {0, 0, 0, 0};
  changed[6] = {17, 34, 51, 68};
  auto patch = ImageOf(context, 2, {changed[5], changed[6]})->GetBitmap();
  // Puts the patch, two pixels wide, at (1, 1), which covers the indexes 5 and 6.
  layer->GetTexture()->GetBitmap()->CopyFromBitmap({1, 1}, *patch);
  // The copy went straight to the bitmap, so the layer is told separately that it needs drawing.
  layer->IsDrawNeeded(true);
  engine->Draw();
  frameHolds(changed);
}

// A document's first frame keeps each layer's composed output and nothing in between: one new
// frame-sized buffer a layer above the first, and the panel's next back buffer. The pixels are
// those of the same layers composed in small buffers.
TEST_F(DrawEngineTest, TheFirstFrameTakesABufferPerComposedLayer) {
  using Platform::Runtime::PixelMemory;
  const std::vector<Bgra> colours{{40, 80, 120, 255}, {0, 60, 0, 128}, {50, 0, 0, 100}, {10, 10, 90, 200}, {0, 0, 0, 64}};
  // Opens the same five layers at a given side length, so the small and the large document differ
  // in size alone. The third layer multiplies, which brings in a blend other than the default.
  const auto open = [&](std::uint32_t side, std::shared_ptr<SwapChainPanel> on) {
    auto document = std::make_shared<DrawEngine>(
        std::make_shared<SwapChainPresenter>(on, Platform::Graphics::Size{double(side), double(side)}));
    for (std::size_t i = 0; i < colours.size(); ++i) {
      auto layer = std::make_shared<Layer>(FilledImage(document->DrawContext(), side, side, colours[i]), false);
      if (i == 2) layer->BlendMode(BlendModes::Multiply);
      document->AddLayer(layer);
    }
    return document;
  };
  auto smallPanel = std::make_shared<SwapChainPanel>();
  auto small = open(4, smallPanel);
  small->Draw();
  // The layers are plain colours, so any one pixel stands for the whole frame and can be compared
  // with any pixel of the large one.
  const Bgra expected = PixelAt(*smallPanel->FrontBuffer(), 1, 1);

  auto large = std::make_shared<SwapChainPanel>();
  PixelMemory::Trim();
  auto document = open(1024, large);
  // Read once the document is open, so that the buffers of the layers' own pictures stay out of
  // the count.
  const auto before = PixelMemory::Counted();
  document->Draw();
  // Five layers allow five buffers: four for the layers above the first and one for the panel's
  // back buffer. A scratch buffer added to the composing would break this limit.
  EXPECT_LE(PixelMemory::Counted().mappedBuffers - before.mappedBuffers, colours.size());
  EXPECT_EQ(PixelAt(*large->FrontBuffer(), 700, 300), expected);
  document->Dispose();
}

// A finished stroke is baked into its layer's picture in the frame where it ends: the frames
// after it show the same pixels and present nothing new, until the picture itself changes.
TEST_F(DrawEngineTest, AStrokeBakedIntoItsLayerChangesNothingInTheFramesAfter) {
  auto canvas = Solid({255, 255, 255, 255});
  engine->AddLayer(canvas);
  auto stroke = std::make_shared<SimpleBrush>();
  stroke->SetProperties(2, Platform::Graphics::Color::FromArgb(255, 200, 0, 0), 1);
  canvas->AddBrush(stroke);
  stroke->Add(TouchAt(0, 1));
  stroke->Add(TouchAt(4, 1));
  // Draws the stroke while it is still open, so the next frame has to turn a live stroke into a
  // baked one.
  engine->Draw();
  stroke->End();
  engine->Draw();
  // Taken after the frame that bakes the stroke; from here on nothing changes, and the count must
  // hold still.
  const std::uint64_t presented = panel->PresentCount();
  const Bgra inked = PixelAt(*panel->FrontBuffer(), 2, 1);
  EXPECT_NE(inked, (Bgra{255, 255, 255, 255}));
  // The layer's bitmap holds the ink in the same colour as the frame, which shows that the stroke
  // was baked once and is not drawn a second time on top.
  EXPECT_EQ(PixelAt(*canvas->GetTexture()->GetBitmap(), 2, 1), inked);

  for (int frame = 0; frame < 2; ++frame) engine->Draw();
  EXPECT_EQ(panel->PresentCount(), presented);
  EXPECT_EQ(PixelAt(*panel->FrontBuffer(), 2, 1), inked);

  canvas->Clear(context, Platform::Graphics::Color::FromArgb(255, 0, 0, 255));
  engine->Draw();
  EXPECT_EQ(panel->PresentCount(), presented + 1);
  // Clearing replaces the baked ink together with the white, so the new blue shows where the
  // stroke was.
  EXPECT_EQ(PixelAt(*panel->FrontBuffer(), 2, 1), (Bgra{255, 0, 0, 255}));
}
