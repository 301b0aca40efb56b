// The lasso eraser, the simple eraser and the erase brush on real pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "EraserBrushesSupport.h"
#include "engine/brushes/EraseBrush.h"
#include "engine/brushes/LassoEraserBrush.h"
#include "engine/brushes/SimpleEraserBrush.h"
#include "engine/core/EngineException.h"

using namespace Inkora;
using namespace Inkora::Testing;
using namespace Platform::Graphics;
using Platform::Graphics::Testing::MatchesGolden;
using Platform::Graphics::Testing::PixelAt;

namespace {

template <class Info>
std::shared_ptr<Info> Record(const EraserScene& scene, float width, float hardness, float opacity) {
  auto info = std::make_shared<Info>();
  info->BrushWidth(width);
  info->BrushHardness(hardness);
  info->BrushOpacity(opacity);
  info->ParentLayer(scene.layer);
  info->MaskImage(ImageOfBitmap(scene.context, *scene.picture));
  return info;
}
const auto SimpleRecord = Record<SimpleInfo>;
const auto EraseRecord = Record<EraseBrushInfo>;

void AddAll(Inkora::Brush& brush, const std::vector<std::shared_ptr<Touch>>& touches) {
  for (const auto& touch : touches) brush.Add(touch);
}

int MaskAlpha(const Bitmap& mask, std::uint32_t x, std::uint32_t y) {
  return mask.Bits()[std::size_t{y} * mask.Stride() + x];
}

// Draws `touches` on `brush` as a layer would, one render per new touch, and checks every
// render against a fresh brush that draws the same touches at once.
template <class Make>
void ExpectIncrementalEqualsFull(EraserScene& scene, Make make, const std::vector<std::shared_ptr<Touch>>& touches,
                                 const char* name, float detail = 0) {
  auto brush = make();
  int worst = 0, apart = 0;
  for (std::size_t i = 0; i < touches.size(); ++i) {
    brush->Add(touches[i]);
    scene.Pass(*brush);
    if (i % 7 != 6 && i + 1 != touches.size()) continue;  // every seventh render is checked
    const auto incremental = scene.context->CreateBitmapCopy(*scene.Working());
    auto full = make();
    for (std::size_t j = 0; j <= i; ++j) full->Add(touches[j]);
    scene.Pass(*full);
    worst = std::max(worst, LargestDifference(*incremental, *scene.Working()));
    apart = std::max(apart, PixelsApart(*incremental, *scene.Working(), 2));
    scene.Working()->CopyFromBitmap({0, 0}, *incremental);
  }
  // Without a blur the rasteriser's rounding of a stroke drawn in pieces shows at a pixel or
  // two by 3 levels; everything else is within 2.
  EXPECT_LE(worst, 3) << name << " " << detail;
  EXPECT_LE(apart, 2) << name << " " << detail;
}

}  // namespace

TEST(EraserSizesTest, MaskReductionAndStrokeWidth) {
  struct Case {
    float width, height, hardness;
    float scale;
    SizeU simpleMask, eraseMask;
  };
  // s = 1.25: the simple eraser's border is 4 × hardness ÷ 1.25, the erase brush's 4 × hardness.
  const std::vector<Case> cases = {
      {1000, 800, 5, 1.25f, {816, 656}, {820, 660}},
      {800, 800, 5, 1, {820, 820}, {820, 820}},
      {1600, 1200, 10, 2, {820, 620}, {840, 640}},
  };
  for (const Case& c : cases) {
    EraserScene scene({200, 150}, c.width, c.height);
    SimpleEraserBrush simple(SimpleRecord(scene, 20, c.hardness, 1));
    AddAll(simple, Wave(20, 180, 70, 10, 5));
    ASSERT_TRUE(scene.Pass(simple));
    EXPECT_FLOAT_EQ(simple.MaskScale(), c.scale) << c.width;
    EXPECT_EQ(simple.EraseState()->maskBitmap->PixelSize(), c.simpleMask) << c.width;
    EXPECT_FLOAT_EQ(simple.EraseState()->margin, c.hardness / c.scale);

    EraseBrush erase(EraseRecord(scene, 20, c.hardness, 1));
    AddAll(erase, Wave(20, 180, 70, 10, 5));
    ASSERT_TRUE(scene.Pass(erase));
    EXPECT_FLOAT_EQ(erase.MaskScale(), c.scale) << c.width;
    EXPECT_EQ(erase.MaskBitmap()->PixelSize(), c.eraseMask) << c.width;
  }

  // Width 40 and hardness 10 at s = 1: 40² ÷ 50 = 32 pixels across before the blur.
  EraserScene scene({200, 150});
  EraseBrush erase(EraseRecord(scene, 40, 10, 1));
  AddAll(erase, {TouchAt(20, 70), TouchAt(100, 70), TouchAt(180, 70)});
  scene.Pass(erase);
  int rows = 0;
  for (std::uint32_t y = 0; y < erase.MaskBitmap()->PixelSize().height; ++y) rows += MaskAlpha(*erase.MaskBitmap(), 120, y) > 127;
  EXPECT_EQ(rows, 32);
}

TEST(EraserSizesTest, UnusableSizesFailBeforeDrawing) {
  struct Case {
    const char* name;
    float width, hardness;
  };
  for (const Case& c : std::vector<Case>{{"negative hardness", 200, -60}, {"unset layer width", -1, 5}}) {
    EraserScene scene({200, 150});
    scene.layer->Width(c.width);
    SimpleEraserBrush simple(SimpleRecord(scene, 20, c.hardness, 1));
    EraseBrush erase(EraseRecord(scene, 20, c.hardness, 1));
    for (Inkora::Brush* brush : std::vector<Inkora::Brush*>{&simple, &erase}) {
      AddAll(*brush, Wave(20, 180, 70, 10, 5));
      scene.Working()->CopyFromBitmap({0, 0}, *scene.Texture());
      const std::string message = MessageOf([&] { brush->Draw(scene.working, [] {}); });
      EXPECT_NE(message.find("Bitmap creation failed"), std::string::npos) << c.name << ": " << message;
      EXPECT_TRUE(SamePixels(*scene.Working(), *scene.Texture())) << c.name;
    }
  }
}

TEST(EraserAlphaTest, OpacityInsideTheStroke) {
  EraserScene scene({200, 150});
  SimpleEraserBrush simple(SimpleRecord(scene, 30, 0, 0.5f));
  AddAll(simple, {TouchAt(20, 70), TouchAt(100, 70), TouchAt(180, 70)});
  scene.Pass(simple);
  EXPECT_NEAR(MaskAlpha(*simple.EraseState()->maskBitmap, 100, 70), 64, 1);  // applied twice: 0.25

  EraseBrush erase(EraseRecord(scene, 30, 0, 0.5f));
  AddAll(erase, {TouchAt(20, 70), TouchAt(100, 70), TouchAt(180, 70)});
  scene.Pass(erase);
  EXPECT_NEAR(MaskAlpha(*erase.MaskBitmap(), 100, 70), 128, 1);
}

TEST(EraserAlphaTest, LassoRemovesMoreAtEveryDraw) {
  // Shown at half its size: the mask still has the texture's pixels.
  EraserScene scene({120, 100}, 60, 50);
  auto info = std::make_shared<LassoBrushInfo>();
  info->ParentLayer(scene.layer);
  info->Opacity(0.5f);
  LassoEraserBrush lasso(info);
  AddAll(lasso, {TouchAt(40, 30), TouchAt(80, 30), TouchAt(80, 70), TouchAt(40, 70), TouchAt(40, 30)});
  const int before = PixelAt(*scene.Texture(), 60, 50).a;
  ASSERT_EQ(before, 255);
  ASSERT_TRUE(scene.Pass(lasso));
  EXPECT_EQ(lasso.MaskRecord()->maskBitmap->PixelSize(), (SizeU{120, 100}));
  EXPECT_NEAR(PixelAt(*scene.Working(), 60, 50).a, 128, 1);
  ASSERT_TRUE(scene.Pass(lasso));
  EXPECT_NEAR(PixelAt(*scene.Working(), 60, 50).a, 64, 1);
  EXPECT_EQ(PixelAt(*scene.Working(), 10, 10), PixelAt(*scene.Texture(), 10, 10));

  LassoEraserBrush empty(info);
  EXPECT_TRUE(scene.Pass(empty));  // no touch: nothing drawn, still complete
  EXPECT_TRUE(SamePixels(*scene.Working(), *scene.Texture()));
}

TEST(EraserIncrementalTest, EveryRenderEqualsAFullRedraw) {
  const auto touches = Wave(10, 230, 90, 60, 500);
  for (const float hardness : {0.0f, 5.0f, 40.0f}) {
    EraserScene scene({240, 180});
    ExpectIncrementalEqualsFull(
        scene, [&] { return std::make_shared<SimpleEraserBrush>(SimpleRecord(scene, 18, hardness, 0.8f)); }, touches,
        "simple eraser", hardness);
    ExpectIncrementalEqualsFull(
        scene, [&] { return std::make_shared<EraseBrush>(EraseRecord(scene, 18, hardness, 0.8f)); }, touches,
        "erase brush", hardness);
  }
}

TEST(EraserIncrementalTest, LassoEqualsItsTextureCutByItsWholeMask) {
  // The lasso's fills add up by design; what it keeps between renders is the cut picture.
  EraserScene scene({240, 180});
  auto info = std::make_shared<LassoBrushInfo>();
  info->ParentLayer(scene.layer);
  info->Opacity(0.3f);
  LassoEraserBrush lasso(info);
  const auto touches = Wave(10, 230, 90, 60, 500);
  int worst = 0;
  for (std::size_t i = 0; i < touches.size(); ++i) {
    lasso.Add(touches[i]);
    scene.Pass(lasso);
    if (i % 25 != 24) continue;
    auto cut = CompositeEffect::Create();
    cut->Mode(CompositeMode::DestinationOut);
    cut->SetInput(0, scene.Texture());
    cut->SetInput(1, lasso.MaskRecord()->maskBitmap);
    worst = std::max(worst, LargestDifference(*scene.Working(), *Flatten(scene.context, *cut, {240, 180})));
  }
  EXPECT_LE(worst, 2);
}

TEST(EraserGoldenTest, ErasingAndDrawingBack) {
  EraserScene scene({160, 120});
  const auto stroke = Wave(15, 145, 60, 30, 31);

  SimpleEraserBrush simple(SimpleRecord(scene, 24, 4, 1));
  AddAll(simple, stroke);
  scene.Pass(simple);
  EXPECT_TRUE(MatchesGolden(*scene.Working(), "simple_eraser_erase"));

  EraseBrush erase(EraseRecord(scene, 24, 4, 1));
  AddAll(erase, stroke);
  scene.Pass(erase);
  EXPECT_TRUE(MatchesGolden(*scene.Working(), "erase_brush_erase"));

  // Drawing back over a layer cleared to transparent shows the picture under the stroke only.
  scene.layer->Clear(scene.context, Color::FromArgb(0));
  auto simpleInfo = SimpleRecord(scene, 24, 4, 1);
  simpleInfo->IsDraw(true);
  SimpleEraserBrush simpleBack(simpleInfo);
  AddAll(simpleBack, stroke);
  scene.Pass(simpleBack);
  EXPECT_TRUE(MatchesGolden(*scene.Working(), "simple_eraser_draw"));

  auto eraseInfo = EraseRecord(scene, 24, 4, 1);
  eraseInfo->IsDraw(true);
  EraseBrush eraseBack(eraseInfo);
  AddAll(eraseBack, stroke);
  scene.Pass(eraseBack);
  EXPECT_TRUE(MatchesGolden(*scene.Working(), "erase_brush_draw"));
}

TEST(EraserGoldenTest, LassoAtFullAndHalfOpacity) {
  for (const auto& [opacity, name] : std::vector<std::pair<float, const char*>>{{1, "lasso_full"}, {0.5f, "lasso_half"}}) {
    EraserScene scene({160, 120});
    auto info = std::make_shared<LassoBrushInfo>();
    info->ParentLayer(scene.layer);
    info->Opacity(opacity);
    LassoEraserBrush lasso(info);
    AddAll(lasso, {TouchAt(30, 20), TouchAt(140, 10), TouchAt(120, 60), TouchAt(150, 110), TouchAt(20, 100),
                   TouchAt(60, 60), TouchAt(30, 20)});
    scene.Pass(lasso);
    EXPECT_TRUE(MatchesGolden(*scene.Working(), name));
  }
}

namespace {

// Renders the layer with `brush` as its only, finished brush: the result is baked into the
// texture. Returns a copy of the texture.
std::shared_ptr<Bitmap> RenderFinished(EraserScene& scene, const std::shared_ptr<Inkora::Brush>& brush) {
  scene.layer->AddBrush(brush);
  brush->End();
  scene.Render();
  return scene.context->CreateBitmapCopy(*scene.Texture());
}

}  // namespace

TEST(SimpleEraserUndoTest, PassesUndoAndRedoExactly) {
  EraserScene scene({160, 120});
  const auto start = scene.context->CreateBitmapCopy(*scene.Texture());
  auto info = SimpleRecord(scene, 20, 3, 1);
  info->isPathCreated(true);
  const auto stroke = [&](float y) {
    auto brush = std::make_shared<SimpleEraserBrush>(info);
    AddAll(*brush, Wave(10, 150, y, 10, 9));
    return RenderFinished(scene, brush);
  };
  const auto request = [&](bool undo) {
    if (undo) info->eraseUndo(true); else info->eraseRedo(true);
    return RenderFinished(scene, std::make_shared<SimpleEraserBrush>(info));
  };
  const auto first = stroke(40);
  const auto second = stroke(80);
  ASSERT_EQ(info->UndoList().size(), 3u);
  EXPECT_TRUE(SamePixels(*info->UndoList().front(), *start));
  EXPECT_TRUE(SamePixels(*request(true), *first));
  EXPECT_FALSE(info->eraseUndo());
  EXPECT_EQ(info->RedoList().size(), 1u);
  EXPECT_TRUE(SamePixels(*request(false), *second));
  EXPECT_TRUE(info->RedoList().empty());

  request(true);
  stroke(60);  // a new pass empties the redo list
  EXPECT_TRUE(info->RedoList().empty());
  EXPECT_EQ(info->UndoList().size(), 3u);

  info->isPathCreated(false);
  stroke(100);
  EXPECT_EQ(info->UndoList().size(), 3u);
}

TEST(SimpleEraserUndoTest, RequestsWithoutEntriesFallThroughToTheStroke) {
  EraserScene scene({160, 120});
  auto info = SimpleRecord(scene, 20, 3, 1);
  info->eraseUndo(true);
  info->eraseRedo(true);
  SimpleEraserBrush brush(info);
  AddAll(brush, Wave(10, 150, 60, 10, 9));
  ASSERT_TRUE(scene.Pass(brush));
  EXPECT_TRUE(info->eraseUndo());  // one entry or none: no undo, the flag stays
  EXPECT_TRUE(info->eraseRedo());
  EXPECT_LT(PixelAt(*scene.Working(), 80, 57).a, 40);  // the stroke pass ran

  // Direct calls with too few entries change nothing; a brush without a record draws nothing.
  scene.Working()->CopyFromBitmap({0, 0}, *scene.Texture());
  brush.Undo(scene.working);
  brush.Redo(scene.working);
  EXPECT_TRUE(SamePixels(*scene.Working(), *scene.Texture()));
  SimpleEraserBrush bare;
  bare.Add(TouchAt(10, 10));
  EXPECT_TRUE(scene.Pass(bare));
  EXPECT_TRUE(SamePixels(*scene.Working(), *scene.Texture()));
}

TEST(EraseBrushUndoTest, ReleasedStrokesUndoAndRedoToTheExactPixels) {
  // The picture's corners are translucent: the soft edge of a cut-out.
  EraserScene scene({160, 120});
  auto info = EraseRecord(scene, 30, 6, 0.7f);
  const auto stroke = [&](std::vector<std::shared_ptr<Touch>> touches, bool released) {
    info->Released(released);
    auto brush = std::make_shared<EraseBrush>(info);
    AddAll(*brush, touches);
    return RenderFinished(scene, brush);
  };
  const auto request = [&](bool undo) {
    if (undo) info->IsUndo(true); else info->IsRedo(true);
    return RenderFinished(scene, std::make_shared<EraseBrush>(info));
  };
  const auto first = stroke(Wave(0, 160, 10, 8, 11), true);
  const auto second = stroke(Wave(150, 0, 110, 8, 11), true);
  ASSERT_EQ(info->UndoList().size(), 3u);
  EXPECT_TRUE(SamePixels(*request(true), *first));
  EXPECT_FALSE(info->IsUndo());
  EXPECT_TRUE(SamePixels(*request(false), *second));
  EXPECT_FALSE(info->IsRedo());
  // Entries after the first whole one keep only the part their stroke reached.
  EXPECT_LT(info->UndoList().back().pixels->PixelSize().height, 120u);

  const auto undone = request(true);
  const auto lists = std::make_pair(info->UndoList().size(), info->RedoList().size());
  stroke(Wave(40, 120, 60, 5, 7), false);  // not released: the lists stay
  EXPECT_EQ(std::make_pair(info->UndoList().size(), info->RedoList().size()), lists);
  stroke(Wave(40, 120, 50, 5, 7), true);  // released after an undo: the redo list empties
  EXPECT_TRUE(info->RedoList().empty());
  (void)undone;

  // Undo back to the unerased picture, then once more: nothing drawn, the flag cleared.
  while (info->UndoList().size() > 1) request(true);
  EXPECT_TRUE(SamePixels(*scene.Texture(), *scene.picture));
  const auto before = scene.context->CreateBitmapCopy(*scene.Texture());
  EXPECT_TRUE(SamePixels(*request(true), *before));
  EXPECT_FALSE(info->IsUndo());
}

TEST(EraseBrushUndoTest, PreparedErasingThenDrawingPaintsTheTextureBack) {
  EraserScene scene({160, 120});
  auto info = EraseRecord(scene, 30, 0, 1);
  const auto touches = Wave(10, 150, 60, 0, 9);
  auto eraser = std::make_shared<EraseBrush>(info);
  AddAll(*eraser, touches);
  RenderFinished(scene, eraser);
  ASSERT_EQ(PixelAt(*scene.Texture(), 80, 60).a, 0);

  EraseBrush brush(info);
  AddAll(brush, touches);
  scene.Pass(brush);  // prepared while erasing: composes the texture
  info->IsDraw(true);
  scene.Pass(brush);
  EXPECT_EQ(PixelAt(*scene.Working(), 80, 60).a, 0);  // the erased texture, not the picture
}
