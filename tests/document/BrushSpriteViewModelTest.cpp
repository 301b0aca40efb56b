/*
 * Drives a brush sprite through presses, moves, releases and pen changes, then checks the result
 * on the engine's layers, textures and history. The fixture registers the sprite kinds and sets
 * the board size; its helpers create a sprite, choose a pen and run strokes. A stroke needs a pen
 * with loaded textures and the pointer flag set, and Ready provides both. The pointer position is
 * stored before each press or move, and a frame is run before pixels or committed states are read.
 * Pen loads are tasks, so a test may await one at once or leave it running while another pen is
 * chosen.
 */
#include "editor/document/BrushSpriteViewModel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "SpriteKindTest.h"
#include "editor/document/CanvasValues.h"
#include "editor/document/ImageSpriteViewModel.h"
#include "engine/brushes/ImageBrushInfo.h"
#include "engine/core/DrawEngine.h"
#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"
#include "network/records/Stamp.h"
#include "platform/runtime/Object.h"
#include "platform/ui/media/SolidColorBrush.h"

using namespace LumivaPro::Editor;
using namespace LumivaPro::Editor::Testing;
using Lumiva::EditorStartedContext::Contexts::ResourceSettings;
using Lumiva::EditorStartedContext::ResourceItems::ResourceContext;
using LumivaPro::Network::BrushCategory;
using LumivaPro::Network::IGeneralDownloader;
using LumivaPro::Network::Stamp;
using Platform::UI::Point;

namespace {

// Counts the files asked of the shared downloader, then reads them through the real one.
class CountingDownloader : public Platform::Runtime::Object, public IGeneralDownloader {
 public:
  // The wrapped downloader does the real work, so a caller gets the same file or failure as
  // without the counter.
  explicit CountingDownloader(std::shared_ptr<IGeneralDownloader> inner) : inner_(std::move(inner)) {}
  Platform::Threading::Task<std::shared_ptr<Lumiva::IO::VFile>> GetObjectAsync(
      std::string key, Platform::Threading::CancellationToken token) override {
    // Counted before the request is passed on, so a download that fails is counted too.
    ++asked;
    return inner_->GetObjectAsync(std::move(key), std::move(token));
  }
  // Atomic, so the count stays exact even if requests arrive on several threads at once.
  std::atomic<int> asked{0};

 private:
  std::shared_ptr<IGeneralDownloader> inner_;
};

// Size 40 and spacing 10 give a spacing fraction of 10 ÷ 40 = 0.25, the value a later test expects
// from this pen.
std::shared_ptr<Stamp> DrawingPen(const std::string& shape = "texture_20",
                                  BrushCategory category = BrushCategory::Drawing) {
  auto stamp = std::make_shared<Stamp>();
  stamp->BrushCategory = category;
  stamp->ShapeResource = shape;
  stamp->Size = 40;
  stamp->Spacing = 10;
  stamp->Opacity = 100;
  return stamp;
}

std::shared_ptr<Stamp> ArtisticPen(const std::string& name, const std::vector<std::string>& urls) {
  auto stamp = std::make_shared<Stamp>();
  stamp->BrushCategory = BrushCategory::Artistic;
  stamp->Name = name;
  stamp->Alpha = 255;
  stamp->Thickness = 50;
  stamp->MaxThickness = 100;
  // Each address is stored with literal quote marks around it, so a pen loads its textures only if
  // the sprite strips them first.
  for (const auto& url : urls) stamp->Resources.push_back({"\"" + url + "\""});
  return stamp;
}

class BrushSpriteTest : public SpriteKindTest {
 protected:
  void SetUp() override {
    // The base set-up goes first because service is used below, and the kinds are registered
    // before a test asks the factory for a sprite.
    SpriteKindTest::SetUp();
    BrushSpriteViewModel::RegisterKind();
    ImageSpriteViewModel::RegisterKind();
    service->SetUpSwapChainSize(CanvasSize(Width, Height));
  }

  // A null bag means no initial settings. The cast gives null if the factory returns another kind
  // of sprite, so a wrong registration shows at the first use.
  std::shared_ptr<BrushSpriteViewModel> Create(std::shared_ptr<ResourceSettings> bag = nullptr) {
    auto resource = std::make_shared<ResourceContext>();
    resource->ResourceItemType = ResourceItemType::Brushes;
    resource->ResourceInitialSettings = std::move(bag);
    return std::dynamic_pointer_cast<BrushSpriteViewModel>(
        Await(SpriteFactory::CreateSprite(resource, common, service, std::nullopt)));
  }
  // Returns the running task instead of awaiting it, which lets a test choose a second pen while
  // the first still loads.
  Platform::Threading::Task<> Choose(const std::shared_ptr<BrushSpriteViewModel>& sprite,
                                     std::shared_ptr<Stamp> stamp) {
    auto resource = std::make_shared<ResourceContext>();
    resource->Stamp = std::move(stamp);
    return sprite->ApplySettingsOnSprite(resource);
  }
  // A pen with one packaged texture, on a sprite the pointer is over.
  std::shared_ptr<BrushSpriteViewModel> Ready() {
    auto sprite = Create();
    Await(Choose(sprite, DrawingPen()));
    // EXPECT and not ASSERT, because the fatal macros need a function that returns void.
    EXPECT_EQ(sprite->Textures().size(), 1u);
    sprite->IsPointerOnSprite(true);
    return sprite;
  }
  void Press(BrushSpriteViewModel& sprite, Point at) {
    // The position is stored first so that the sprite's own idea of the pointer agrees with the
    // point handed to the press.
    sprite.MouseCurrentPointOnThis(at);
    sprite.DrawBrushesPress(at);
  }
  void Move(BrushSpriteViewModel& sprite, Point to) {
    // ProcessDrawing takes no point, so the new position has to be in the property before the
    // call.
    sprite.MouseCurrentPointOnThis(to);
    sprite.ProcessDrawing(true);
  }
  // A press, moves along a line and a release over the sprite, drawn and completed.
  void Stroke(BrushSpriteViewModel& sprite, Point from, Point to) {
    Press(sprite, from);
    // Ten equal steps, the last landing exactly on the end point. From (20, 20) to (120, 80) each
    // step is (10, 6), and the fifth reaches (70, 50), a pixel one test looks at.
    for (int i = 1; i <= 10; ++i)
      Move(sprite, {from.X + (to.X - from.X) * i / 10, from.Y + (to.Y - from.Y) * i / 10});
    sprite.DrawBrushesRelease();
    // The release alone is not enough for the checks: states and pixels are read after this frame
    // has run.
    Frame();
  }
  std::vector<std::uint8_t> StrokePixels(const BrushSpriteViewModel& sprite) {
    // Copies out the whole stroke texture, so two moments of a sprite can be compared byte for
    // byte.
    return TexturePixels(sprite.DrawLayer()->GetTexture());
  }
  static std::size_t States(const BrushSpriteViewModel& sprite) { return sprite.ImageBrushInfo()->History().size(); }
};

}  // namespace

// ---- strokes ----

TEST_F(BrushSpriteTest, APressOutsideMakesTheStrokeLayerDirectlyAboveTheBaseAndNoBrush) {
  // The photo adds a layer that does not belong to the brush sprite, so the stroke layer's place
  // is checked relative to the sprite's own base layer.
  auto photo = Await(SpriteFactory::CreateSprite(
      [&] {
        auto r = std::make_shared<ResourceContext>();
        r->ResourceItemType = ResourceItemType::Photo;
        r->ItemVFile = WritePicture("photo.png", Lumiva::Testing::Gradient(80, 60));
        return r;
      }(),
      common, service, std::nullopt));
  auto sprite = Create();
  Await(Choose(sprite, DrawingPen()));
  // With the pointer off the sprite a press still makes the stroke layer and hands it to the brush
  // record, but it starts no drawing and marks no change.
  sprite->IsPointerOnSprite(false);
  Press(*sprite, {10, 10});
  ASSERT_NE(sprite->DrawLayer(), nullptr);
  EXPECT_FALSE(sprite->IsDrawing());
  EXPECT_EQ(sprite->ImageBrushInfo()->ParentLayer(), sprite->DrawLayer());
  const auto& engine = *service->Engine();
  EXPECT_EQ(engine.GetLayerIndex(sprite->DrawLayer()), engine.GetLayerIndex(sprite->DxLayer()) + 1);
  EXPECT_EQ(sprite->DrawLayer()->TexturePixelWidth(), Width);
  EXPECT_EQ(sprite->DrawLayer()->TexturePixelHeight(), Height);
  EXPECT_FALSE(sprite->HasChanges());
}

TEST_F(BrushSpriteTest, AMoveOffTheSpriteDiscardsTheStrokeWithoutAState) {
  auto sprite = Ready();
  Press(*sprite, {20, 20});
  Move(*sprite, {60, 60});
  ASSERT_TRUE(sprite->IsDrawing());
  // Leaving the sprite in mid-stroke is what cancels it. The next move ends the drawing, releases
  // the brush and leaves no history state behind.
  sprite->IsPointerOnSprite(false);
  Move(*sprite, {200, 200});
  EXPECT_FALSE(sprite->IsDrawing());
  EXPECT_TRUE(sprite->ImageBrushInfo()->IsReleased());
  // The texture is inspected after a frame, so marks still waiting to be drawn would show up here.
  Frame();
  EXPECT_TRUE(sprite->DrawLayer()->GetTexture()->IsBitmapEmpty(Context()));
  EXPECT_EQ(States(*sprite), 0u);
}

TEST_F(BrushSpriteTest, ASecondFingerAddsNoSamples) {
  auto sprite = Ready();
  Press(*sprite, {20, 60});
  Press(*sprite, {140, 100});  // a second contact only counts
  for (int x = 30; x <= 140; x += 10) Move(*sprite, {double(x), 60});  // and the stroke takes no more samples
  sprite->DrawBrushesRelease();
  Frame();
  EXPECT_FALSE(sprite->IsDrawing());
  // (100, 60) lies on the path of the moves and (140, 100) is the second contact itself, so a
  // sample taken from either would make one of these pixels visible.
  EXPECT_TRUE(sprite->DrawLayer()->GetTexture()->IsTransparentPixel(Context(), 100, 60));
  EXPECT_TRUE(sprite->DrawLayer()->GetTexture()->IsTransparentPixel(Context(), 140, 100));

  // The next stroke has one contact again and takes its samples.
  Stroke(*sprite, {20, 60}, {140, 60});
  EXPECT_FALSE(sprite->DrawLayer()->GetTexture()->IsTransparentPixel(Context(), 100, 60));
}

TEST_F(BrushSpriteTest, AReleaseOverTheSpriteCommitsOneStateAndRefreshesTheBannerAndOneOutsideNothing) {
  auto sprite = Ready();
  Stroke(*sprite, {20, 20}, {120, 80});
  EXPECT_EQ(States(*sprite), 1u);
  EXPECT_TRUE(sprite->HasChanges());
  ASSERT_NE(sprite->LayerItemModel(), nullptr);
  EXPECT_NE(sprite->LayerItemModel()->BannerWb(), nullptr);
  // (70, 50) is the middle of the line from (20, 20) to (120, 80), so it must carry paint.
  EXPECT_FALSE(sprite->DrawLayer()->GetTexture()->IsTransparentPixel(Context(), 70, 50));

  Press(*sprite, {20, 100});
  Move(*sprite, {140, 100});
  // Clearing the flag just before the release turns a commit into a discard. The history stays at
  // one state, and (80, 100), halfway along this second line, stays transparent.
  sprite->IsPointerOnSprite(false);
  sprite->DrawBrushesRelease();
  Frame();
  EXPECT_EQ(States(*sprite), 1u);
  EXPECT_TRUE(sprite->DrawLayer()->GetTexture()->IsTransparentPixel(Context(), 80, 100));
}

TEST_F(BrushSpriteTest, WithoutTexturesTheGuardedPressMoveAndReleaseDoNothing) {
  // No pen is chosen, so the texture list is empty although the pointer is over the sprite.
  // Drawing may then neither start nor create a stroke layer.
  auto sprite = Create();
  sprite->IsPointerOnSprite(true);
  sprite->MouseCurrentPointOnThis({20, 20});
  sprite->StartDrawing();
  Move(*sprite, {60, 60});
  sprite->EndDrawing();
  EXPECT_EQ(sprite->DrawLayer(), nullptr);
  EXPECT_FALSE(sprite->IsDrawing());
  EXPECT_FALSE(sprite->HasChanges());
}

// ---- sizes and spacing ----

TEST_F(BrushSpriteTest, StampSizeFollowsTheBoardAndHalvesOnLargeSwapChains) {
  // The actual size stays the same for all cases while the current size varies, so a different
  // stamp size comes from the scale alone.
  CanvasValues::SwapChainActualSize(CanvasSize(1200, 800));
  struct Case {
    CanvasSize current;
    std::int32_t scale;
    float k;
  };
  // 2048 × 2048 still has scale 1, and one more pixel of width gives scale 2, so the limit itself
  // is allowed. The same slider value of 100 then gives a stamp of 200 ÷ 2 = 100.
  for (const auto& c : {Case{{1200, 800}, 1, 200}, Case{{3000, 2000}, 2, 100}, Case{{2048, 2048}, 1, 200},
                        Case{{2049, 2048}, 2, 100}}) {
    service->SetUpSwapChainSize(c.current);
    // The board size is set before construction because the scale is read from a sprite that has
    // had no other call.
    auto sprite = std::make_shared<BrushSpriteViewModel>(ToolType::Brushes, common, service);
    EXPECT_EQ(sprite->ResizingScale(), c.scale) << c.current.Width;
    sprite->BrushSize(100);
    EXPECT_FLOAT_EQ(sprite->ImageBrushInfo()->KeepSizeWidth(), c.k) << c.current.Width;
    EXPECT_FLOAT_EQ(sprite->ImageBrushInfo()->KeepSizeHeight(), c.k) << c.current.Width;
  }
}

TEST_F(BrushSpriteTest, AStrokeLayerAboveTheLimitIsHeldAtHalfResolutionAndSamplesHalved) {
  service->SetUpSwapChainSize(CanvasSize(3000, 2000));
  auto sprite = Create();
  Await(Choose(sprite, DrawingPen()));
  sprite->IsPointerOnSprite(true);
  Press(*sprite, {10, 10});
  ASSERT_NE(sprite->DrawLayer(), nullptr);
  // The texture holds half the pixels on each side, 3000 ÷ 2 = 1500 and 2000 ÷ 2 = 1000, while the
  // layer's own width stays at the board's 3000.
  EXPECT_EQ(sprite->DrawLayer()->TexturePixelWidth(), 1500);
  EXPECT_EQ(sprite->DrawLayer()->TexturePixelHeight(), 1000);
  EXPECT_FLOAT_EQ(sprite->DrawLayer()->Width(), 3000);
  sprite->DrawBrushesRelease();
}

TEST_F(BrushSpriteTest, SpacingIsAFractionOfTheStampAndNeverBelowOnePixel) {
  auto sprite = Ready();
  sprite->BrushSize(1);  // a stamp of 0.3 pixels
  Press(*sprite, {20, 20});
  // The pen's fraction would give 0.25 × 0.3 = 0.075 pixels, so the lower bound of one pixel
  // applies. The stamp itself is not enlarged: its width and height keep the small size.
  EXPECT_FLOAT_EQ(sprite->ImageBrushInfo()->Spacing(), 1.0F);
  EXPECT_FLOAT_EQ(sprite->ImageBrushInfo()->Width(), sprite->ImageBrushInfo()->KeepSizeWidth());
  EXPECT_FLOAT_EQ(sprite->ImageBrushInfo()->Height(), sprite->ImageBrushInfo()->KeepSizeWidth());
  sprite->DrawBrushesRelease();

  struct Case {
    float slider, fraction;
  };
  // A slider of 25 means 25 ÷ 100 = 0.25 of the stamp, while 0 gives 0.05 instead of no spacing.
  // Spacing still returns the slider value as it was entered.
  for (const auto& c : {Case{0, 0.05F}, Case{25, 0.25F}}) {
    auto fresh = Create(Bag({{ResourceSettings::BrushSpacing, c.slider}}));
    EXPECT_FLOAT_EQ(fresh->SpacingCalculation(), c.fraction) << c.slider;
    EXPECT_FLOAT_EQ(fresh->Spacing(), c.slider);
    fresh->Dispose();
  }
}

// ---- pens ----

TEST_F(BrushSpriteTest, AColourSwitchesHueJitterOffInThePropertyAndTheRecord) {
  auto sprite = Create();
  sprite->HueJitter(30);
  // Makes sure the jitter reached the brush record; otherwise the zeros checked below would prove
  // nothing.
  ASSERT_FLOAT_EQ(sprite->ImageBrushInfo()->HueJitter(), 30);
  const auto red = Platform::Graphics::Color::FromArgb(255, 200, 0, 0);
  sprite->SetColor(std::make_shared<Platform::UI::SolidColorBrush>(red));
  EXPECT_FLOAT_EQ(sprite->HueJitter(), 0);
  EXPECT_FLOAT_EQ(sprite->ImageBrushInfo()->HueJitter(), 0);
  EXPECT_EQ(sprite->ImageBrushInfo()->BrushColor(), red);
  EXPECT_EQ(sprite->PenColor(), red);
}

TEST_F(BrushSpriteTest, TheEraserPenErasesAndTheNextPenDrawsAgain) {
  auto sprite = Create();
  Await(Choose(sprite, DrawingPen("texture_20", BrushCategory::BrushesErase)));
  // The category turns drawing off, but the eraser still loads the pen's texture, since that
  // shapes what it removes.
  EXPECT_FALSE(sprite->ImageBrushInfo()->IsDraw());
  EXPECT_EQ(sprite->SelectedResourceName(), "EraserBrush");
  EXPECT_EQ(sprite->Textures().size(), 1u);
  // Choosing an ordinary pen has to switch drawing on again, or the sprite would go on erasing.
  Await(Choose(sprite, DrawingPen("texture_1")));
  EXPECT_TRUE(sprite->ImageBrushInfo()->IsDraw());
  EXPECT_EQ(sprite->SelectedResourceName(), "Drawing");
  EXPECT_EQ(sprite->BrushMode(), 3);
  EXPECT_FLOAT_EQ(sprite->SpacingCalculation(), 0.25F);  // the stamp's spacing over its size
  EXPECT_EQ(sprite->Textures().size(), 1u);
}

TEST_F(BrushSpriteTest, APenNameLeavingTheBrushFolderGivesNoTexture) {
  auto sprite = Create();
  // The name becomes part of a file path, and this one would climb out of the folder. It is
  // refused without an exception: the task completes, no texture or file is set, and an entry is
  // logged.
  Await(Choose(sprite, DrawingPen("..\\..\\config")));
  EXPECT_TRUE(sprite->Textures().empty());
  EXPECT_EQ(sprite->SelectedBrushVFile(), nullptr);
  EXPECT_GE(Logged(), 1u);
}

TEST_F(BrushSpriteTest, DottedAndGradientPensLoadTheirPackagedTextures) {
  auto sprite = Create();
  auto dotted = DrawingPen();
  dotted->BrushCategory = BrushCategory::Dotted;
  // A dotted pen takes its textures from this list of quoted file names, one texture for each
  // entry, and not from the shape name DrawingPen has set.
  dotted->Resources = {{"\"texture_1.png\""}, {"\"texture_20.png\""}};
  Await(Choose(sprite, dotted));
  EXPECT_EQ(sprite->Textures().size(), 2u);
  EXPECT_FLOAT_EQ(sprite->SpacingCalculation(), 1.1F);
  EXPECT_EQ(sprite->BrushMode(), 2);

  auto gradient = ArtisticPen("gradient", {});
  // The pen lists no addresses and still gets one texture, so for this pen the name alone selects
  // what is loaded.
  Await(Choose(sprite, gradient));
  EXPECT_EQ(sprite->Textures().size(), 1u);
  EXPECT_TRUE(sprite->ImageBrushInfo()->IsGradient());
  EXPECT_TRUE(sprite->ImageBrushInfo()->NeedToBeColored());
  EXPECT_FLOAT_EQ(sprite->SpacingCalculation(), 0.15F);
  Await(Choose(sprite, ArtisticPen("rainbow", {})));
  // The gradient flag must not survive the change of pen, though both pens are artistic ones with
  // empty lists.
  EXPECT_FALSE(sprite->ImageBrushInfo()->IsGradient());
  EXPECT_TRUE(sprite->ImageBrushInfo()->AutoOrient());
}

TEST_F(BrushSpriteTest, AnArtisticPenDownloadsOncePerNameAndSkipsAFailure) {
  auto counting = std::make_shared<CountingDownloader>(NewReadThroughDownloader("Counted"));
  // Installed as the shared downloader before the pen is chosen, so the sprite's requests pass
  // through the counter.
  IGeneralDownloader::Shared(counting);
  ServePng("/a.png", Lumiva::Testing::Gradient(16, 16));
  ServePng("/b.png", Lumiva::Testing::Gradient(8, 8));
  const auto stamp = ArtisticPen("spark", {Url("/a.png"), Url("/missing.png"), Url("/b.png")});
  auto sprite = Create();
  Await(Choose(sprite, stamp));
  // Three addresses, one of which the server does not have, leave two textures. The failure is
  // logged and does not stop the address after it from loading.
  EXPECT_EQ(sprite->Textures().size(), 2u);
  EXPECT_EQ(sprite->Textures()[0]->InnerUImage()->PixelWidth(), 16);  // in the stamp's order
  EXPECT_FALSE(sprite->ImageBrushInfo()->NeedToBeColored());
  EXPECT_FLOAT_EQ(sprite->BrushSize(), 60);  // 50 × 120 ÷ 100
  EXPECT_EQ(sprite->BrushMode(), 0);
  EXPECT_EQ(counting->asked, 3);
  EXPECT_GE(Logged(), 1u);

  Await(Choose(sprite, DrawingPen()));
  // Choosing the same pen again after another one brings back both textures with the count still
  // at 3. Textures are kept by pen name, and the address that failed is not tried again either.
  Await(Choose(sprite, stamp));
  EXPECT_EQ(sprite->Textures().size(), 2u);
  EXPECT_EQ(counting->asked, 3);
  EXPECT_EQ(server.CountRequests("/a.png"), 1u);
}

TEST_F(BrushSpriteTest, AnArtisticPenWithoutAMaximumThicknessKeepsTheSize) {
  auto sprite = Create();
  sprite->BrushSize(40);
  auto stamp = ArtisticPen("flat", {});
  // The maximum is the divisor in the size calculation, so with zero there is no usable result and
  // the size set before, 40, stays.
  stamp->MaxThickness = 0;
  Await(Choose(sprite, stamp));
  EXPECT_FLOAT_EQ(sprite->BrushSize(), 40);
}

TEST_F(BrushSpriteTest, APenChosenWhileAnotherLoadsLeavesOnlyItsOwnTextures) {
  auto& gate = NewGate();
  // The gate holds the server's reply back until the test opens it, which fixes the order in which
  // the two loads end.
  ServePng("/slow.png", Lumiva::Testing::Gradient(16, 16), &gate);
  auto sprite = Create();
  auto first = Choose(sprite, ArtisticPen("slow", {Url("/slow.png")}));
  // Lets the first load get under way before the second pen is chosen; without this the two would
  // not really overlap.
  dispatcher->RunUntilIdle();
  Await(Choose(sprite, DrawingPen()));
  gate.Open();
  // The overtaken load still has to finish. Awaiting it gives its late result the chance to do
  // harm before the textures are checked.
  Await(std::move(first));
  ASSERT_EQ(sprite->Textures().size(), 1u);
  EXPECT_EQ(sprite->Textures()[0]->InnerUImage()->PixelWidth(), 128);  // texture_20.png
  EXPECT_EQ(sprite->BrushMode(), 3);
}

// ---- history ----

TEST_F(BrushSpriteTest, UndoAndRedoStepTheStrokesByteForByte) {
  auto sprite = Ready();
  Stroke(*sprite, {10, 20}, {150, 20});
  Stroke(*sprite, {10, 60}, {150, 60});
  const auto afterTwo = StrokePixels(*sprite);
  Stroke(*sprite, {10, 100}, {150, 100});
  ASSERT_EQ(States(*sprite), 3u);
  // The third stroke must really change the pixels, or the byte comparison at the end could pass
  // without any undo.
  ASSERT_NE(StrokePixels(*sprite), afterTwo);

  sprite->Undo();
  Frame();
  sprite->Undo();
  Frame();
  // Two steps back from three strokes leave the first one, at y = 20, so the line at y = 60 is
  // gone.
  EXPECT_TRUE(sprite->DrawLayer()->GetTexture()->IsTransparentPixel(Context(), 80, 60));
  sprite->Redo();
  Frame();
  // One step forward restores the second stroke but not the third, exactly as the picture was when
  // it was copied.
  EXPECT_EQ(StrokePixels(*sprite), afterTwo);
}

TEST_F(BrushSpriteTest, UndoAndRedoAtTheBoundsChangeNothing) {
  auto idle = Create();
  idle->Undo();  // no stroke layer: nothing at all
  idle->Redo();
  idle->Reset();
  EXPECT_EQ(idle->DrawLayer(), nullptr);

  auto sprite = Ready();
  Stroke(*sprite, {10, 60}, {150, 60});
  const auto newest = StrokePixels(*sprite);
  // The sprite is already at its newest state, so there is nothing to step to and the picture
  // stays.
  sprite->Redo();
  Frame();
  EXPECT_EQ(StrokePixels(*sprite), newest);
  sprite->Undo();
  Frame();
  const auto empty = StrokePixels(*sprite);
  // This undo is one too many. It must not move the position past the start, because the single
  // redo below has to bring the stroke back.
  sprite->Undo();
  Frame();
  EXPECT_EQ(StrokePixels(*sprite), empty);
  sprite->Redo();
  Frame();
  EXPECT_EQ(StrokePixels(*sprite), newest);
}

TEST_F(BrushSpriteTest, ResetClearsTheStrokesAndTheHistory) {
  auto sprite = Ready();
  Stroke(*sprite, {10, 60}, {150, 60});
  sprite->Reset();
  Frame();
  EXPECT_TRUE(sprite->DrawLayer()->GetTexture()->IsBitmapEmpty(Context()));
  EXPECT_EQ(States(*sprite), 0u);
  // With the history cleared this count reads -1, not 0.
  EXPECT_EQ(sprite->ImageBrushInfo()->TextureCount(), -1);
}

TEST_F(BrushSpriteTest, ABrushSpriteMovedBelowAPhotoTakesItsStrokesAlong) {
  auto sprite = Ready();
  Stroke(*sprite, {10, 60}, {150, 60});
  auto photoResource = std::make_shared<ResourceContext>();
  photoResource->ResourceItemType = ResourceItemType::Photo;
  photoResource->ItemVFile = WritePicture("photo.png", Lumiva::Testing::Gradient(80, 60));
  auto photo = Await(SpriteFactory::CreateSprite(photoResource, common, service, std::nullopt));
  const auto& engine = *service->Engine();
  // The photo was created last and starts above the stroke layer, so the move below really changes
  // the order.
  ASSERT_GT(engine.GetLayerIndex(photo->DxLayer()), engine.GetLayerIndex(sprite->DrawLayer()));

  photo->ReorderDxLayers(0);  // the photo goes under the brush's block
  EXPECT_EQ(engine.GetLayerIndex(photo->DxLayer()), 0);
  // The base layer and its stroke layer travel as one block: with the photo at 0 they sit at 1 and
  // 2, still next to each other and in the same order.
  EXPECT_EQ(engine.GetLayerIndex(sprite->DxLayer()), 1);
  EXPECT_EQ(engine.GetLayerIndex(sprite->DrawLayer()), 2);
  sprite->ReorderDxLayers(0);  // and the brush sprite below the photo again
  EXPECT_EQ(engine.GetLayerIndex(sprite->DxLayer()), 0);
  EXPECT_EQ(engine.GetLayerIndex(sprite->DrawLayer()), 1);
  EXPECT_EQ(engine.GetLayerIndex(photo->DxLayer()), 2);
}

TEST_F(BrushSpriteTest, DisposalTakesTheStrokeLayerOutAndLateCompletionsChangeNothing) {
  auto sprite = Ready();
  Press(*sprite, {10, 60});
  Move(*sprite, {150, 60});
  // No frame runs between the release and the disposal, so the stroke's completion is still open
  // when the sprite goes away and arrives afterwards.
  sprite->DrawBrushesRelease();
  // Kept in a local because the sprite drops its own pointer on disposal, and the engine is asked
  // about this layer later.
  const auto layer = sprite->DrawLayer();
  sprite->Dispose();
  Frame();
  // An index of -1 means that the engine no longer holds the layer.
  EXPECT_EQ(service->Engine()->GetLayerIndex(layer), -1);
  EXPECT_EQ(sprite->DrawLayer(), nullptr);
  EXPECT_EQ(service->Engine()->GetLayersCount(), 0);
}
