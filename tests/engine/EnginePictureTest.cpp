// Whole frames: a canvas, a photo and a stroke composed and presented, against golden images,
// and kept effect graphs against graphs built anew on every frame.
#include <gtest/gtest.h>


#include "EngineScene.h"
#include "EngineTestSupport.h"

using namespace Inkora;
using namespace Inkora::Testing;
using Platform::Graphics::Testing::MatchesGolden;
using Platform::Graphics::Testing::SameBytes;

namespace {

// Stripes with a transparent hole, so a blur has edges to spread.
std::vector<Platform::Graphics::Testing::Bgra> Striped(int w, int h) {
  // Pixels are appended row by row from the top, w * h in all, so a caller must read them with the
  // same width.
  std::vector<Platform::Graphics::Testing::Bgra> pixels;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // The bounds are strict and use integer division. For 48 by 40 the hole covers x 17 to 23
      // and y 11 to 19.
      const bool hole = x > w / 3 && x < w / 2 && y > h / 4 && y < h / 2;
      // Integer division makes blocks 4 pixels wide and 6 tall, and the parity of the sum
      // alternates them. At (0, 0) the sum is 0 and v is 40; at (4, 0) it is 1 and v is 220, which
      // puts green at 35.
      const int v = (x / 4 + y / 6) % 2 ? 220 : 40;
      pixels.push_back(hole ? Platform::Graphics::Testing::Bgra{0, 0, 0, 0}
                            : Platform::Graphics::Testing::Bgra{v, 255 - v, 120, 255});
    }
  }
  return pixels;
}

}  // namespace

TEST(EnginePictureTest, TheComposedFrameAndTheScreenshotMatchTheirGolden) {
  EngineScene scene;
  int baked = 0;
  scene.stroke->drawCompleted([&] { ++baked; });
  scene.engine->Draw();
  // One Draw must report the stroke as completed exactly once.
  EXPECT_EQ(baked, 1);
  // An ASSERT, not an EXPECT, because the next line dereferences the buffer.
  ASSERT_TRUE(scene.panel->FrontBuffer());
  EXPECT_TRUE(MatchesGolden(*scene.panel->FrontBuffer(), "engine_frame", 0));
  // The screenshot is compared with the same golden image as the presented frame, so the two ways
  // of getting a picture cannot drift apart unnoticed.
  const auto shot = scene.engine->ReturnScreenshot(EngineScene::Width, EngineScene::Height);
  EXPECT_TRUE(MatchesGolden(*shot->GetBitmap(), "engine_frame", 0));
}

TEST(EnginePictureTest, KeptGraphsGiveTheSameBytesAsGraphsBuiltAnew) {
  // Two separate scenes go through the same edits. The one built with false acts as the reference,
  // so no golden images are needed for the steps below.
  EngineScene kept(true), fresh(false);
  // One slot for each scene, because each scene has its own strokes layer and needs its own brush.
  // A slot is null until the step that starts a stroke fills it through the reference.
  std::shared_ptr<SimpleBrush> growing[2];
  // The order matters: every step works on the state left by the ones before it, and the steps
  // that grow or end the stroke dereference the brush made earlier. Steps with an empty edit draw
  // again with nothing altered, which must not change the picture.
  const std::vector<std::pair<std::string, std::function<void(EngineScene&, std::shared_ptr<SimpleBrush>&)>>> edits = {
      {"first frame", [](auto&, auto&) {}},
      {"nothing changed", [](auto&, auto&) {}},
      {"a new stroke", [](EngineScene& s, std::shared_ptr<SimpleBrush>& b) {
         b = std::make_shared<SimpleBrush>();
         b->SetProperties(5, Platform::Graphics::Color::FromArgb(255, 20, 120, 20), 1);
         s.strokes->AddBrush(b);
         b->Add(TouchAt(20, 20));
       }},
      {"the stroke grows", [](auto&, std::shared_ptr<SimpleBrush>& b) { b->Add(TouchAt(60, 40)); }},
      {"nothing changed while drawing", [](auto&, auto&) {}},
      {"contrast", [](EngineScene& s, auto&) { s.photo->GetAdjustInfo()->ContrastValue(-0.5f); }},
      {"the stroke ends", [](auto&, std::shared_ptr<SimpleBrush>& b) { b->End(); }},
      {"nothing changed after the bake", [](auto&, auto&) {}},
      {"the photo moves", [](EngineScene& s, auto&) { s.photo->TranslationX(70); }},
      {"screen blend", [](EngineScene& s, auto&) { s.photo->BlendMode(BlendModes::Screen); }},
      {"no shadow", [](EngineScene& s, auto&) { s.photo->SetShadowParams(3, 5, 6, false); }},
      {"wider outline", [](EngineScene& s, auto&) { s.photo->SetPhotoStrokeparm(1); }},
      {"the canvas is cleared", [](EngineScene& s, auto&) {
         s.canvas->Clear(s.context, Platform::Graphics::Color::FromArgb(255, 250, 240, 200));
       }},
      {"blur and brightness", [](EngineScene& s, auto&) {
         s.photo->GetAdjustInfo()->BlurValue(20);
         s.photo->GetAdjustInfo()->BrightnessValue(-0.3f);
       }},
      {"stroke layer opacity", [](EngineScene& s, auto&) { s.strokes->Alpha(0.6f); }},
      {"photo on top", [](EngineScene& s, auto&) { s.engine->BringToFront(s.photo); }},
      {"cut image", [](EngineScene& s, auto&) { s.photo->BlendMode(BlendModes::CutImage); }},
      {"fill", [](EngineScene& s, auto&) { s.strokes->FillColor(Platform::Graphics::Color::FromArgb(255, 0, 0, 255)); }},
      {"a new adjustment record", [](EngineScene& s, auto&) {
         // Earlier steps changed values inside the record the photo already had; this one hands
         // over another object. A kept graph still tied to the old record would go on showing its
         // blur and brightness.
         auto record = std::make_shared<AdjustInfo>();
         record->GrayValue(1);
         s.photo->SetAdjustInfo(record);
       }},
      {"nothing changed at the end", [](auto&, auto&) {}},
  };
  for (const auto& [name, edit] : edits) {
    edit(kept, growing[0]);
    edit(fresh, growing[1]);
    kept.engine->Draw();
    fresh.engine->Draw();
    ASSERT_TRUE(kept.panel->FrontBuffer() && fresh.panel->FrontBuffer());
    // An EXPECT lets the remaining steps run after a mismatch, and the name tells which edit
    // caused it. Since edits add up, the first name reported is the one to look at.
    EXPECT_TRUE(SameBytes(*kept.panel->FrontBuffer(), *fresh.panel->FrontBuffer())) << name;
  }
}

// Edits that touch part of the picture: a kept engine redoes only the region they touch, and
// every frame must still match an engine that builds every graph anew, byte for byte. A blurred
// photo lies above the strokes, so their region grows through the blur before it reaches the
// frame; the swap chain's two buffers each catch up on what changed since they were drawn.
TEST(EnginePictureTest, DamagedRegionEditsGiveTheSameBytesAsGraphsBuiltAnew) {
  EngineScene kept(true), fresh(false);
  // Like the strokes, the blurred layer exists once for each scene. The slot is kept so that later
  // steps can move it, change its blur and finally remove it.
  std::shared_ptr<Layer> veil[2];
  std::shared_ptr<SimpleBrush> growing[2];
  using Edit = std::function<void(EngineScene&, std::shared_ptr<Layer>&, std::shared_ptr<SimpleBrush>&)>;
  // Builds an edit that adds one touch. The inner lambda copies x and y, since it runs long after
  // this call has returned.
  const auto grow = [](float x, float y) -> Edit {
    // The brush is looked up when the step runs, not when the list is built, so the same helper
    // serves the first stroke and the one that later replaces it in the slot.
    return [x, y](EngineScene&, auto&, std::shared_ptr<SimpleBrush>& b) { b->Add(TouchAt(x, y)); };
  };
  // Steps depend on their order here too: the layer must be added before it is moved or removed,
  // and a stroke must be started before it grows. Adding the point (70, 50) twice in a row covers
  // a touch that brings no new position.
  const std::vector<std::pair<std::string, Edit>> edits = {
      {"first frame", [](auto&, auto&, auto&) {}},
      {"a blurred photo above the strokes", [](EngineScene& s, std::shared_ptr<Layer>& v, auto&) {
         // The image is made from the scene's own context, so the two scenes do not share it.
         v = std::make_shared<Layer>(ImageOf(s.context, 48, Striped(48, 40)), false);
         v->TranslationX(70);
         v->TranslationY(30);
         v->GetAdjustInfo()->BlurValue(30);
         s.engine->AddLayer(v);
       }},
      {"a stroke starts under the blur", [](EngineScene& s, auto&, std::shared_ptr<SimpleBrush>& b) {
         b = std::make_shared<SimpleBrush>();
         b->SetProperties(4, Platform::Graphics::Color::FromArgb(255, 30, 90, 200), 1);
         s.strokes->AddBrush(b);
         // The first touch is left of the later ones at 90, 100 and 140, so the stroke passes
         // through the blurred area step by step, each step touching a different part of the
         // frame.
         b->Add(TouchAt(60, 40));
       }},
      {"it grows into the blur", grow(90, 50)},
      {"it grows again", grow(100, 70)},
      {"and once more, beyond the blur", grow(140, 100)},
      {"nothing changed while drawing", [](auto&, auto&, auto&) {}},
      {"the photo moves by a pixel", [](EngineScene& s, auto&, auto&) { s.photo->TranslationX(81); }},
      {"and back", [](EngineScene& s, auto&, auto&) { s.photo->TranslationX(80); }},
      {"the photo moves between pixels", [](EngineScene& s, auto&, auto&) { s.photo->TranslationY(58.5f); }},
      {"the blurred photo moves", [](EngineScene&, std::shared_ptr<Layer>& v, auto&) { v->TranslationX(66); }},
      {"the stroke grows while the photo moves", [](EngineScene& s, auto&, std::shared_ptr<SimpleBrush>& b) {
         // Two unrelated changes fall in one frame, the new point and the photo's move, and a
         // region covering just one of them would leave stale pixels at the other.
         b->Add(TouchAt(30, 100));
         s.photo->TranslationX(84);
       }},
      {"contrast", [](EngineScene& s, auto&, auto&) { s.photo->GetAdjustInfo()->ContrastValue(0.4f); }},
      {"more blur", [](EngineScene&, std::shared_ptr<Layer>& v, auto&) { v->GetAdjustInfo()->BlurValue(50); }},
      {"the stroke grows under more blur", grow(75, 55)},
      {"the stroke ends", [](auto&, auto&, std::shared_ptr<SimpleBrush>& b) { b->End(); }},
      {"nothing changed after the bake", [](auto&, auto&, auto&) {}},
      {"a second stroke", [](EngineScene& s, auto&, std::shared_ptr<SimpleBrush>& b) {
         // From here the slot refers to the second stroke, so the grow steps below extend this one
         // and leave the finished stroke alone.
         b = std::make_shared<SimpleBrush>();
         // Alpha 160 makes the stroke translucent. Painting it again over pixels that already hold
         // it would deepen the colour and show up as differing bytes.
         b->SetProperties(9, Platform::Graphics::Color::FromArgb(160, 250, 200, 0), 1);
         s.strokes->AddBrush(b);
         b->Add(TouchAt(10, 10));
       }},
      {"it grows", grow(20, 30)},
      {"it grows across the frame", grow(150, 110)},
      {"the canvas is cleared while it grows", [](EngineScene& s, auto&, std::shared_ptr<SimpleBrush>& b) {
         // The clear concerns the whole canvas while the touch concerns a small spot, so the spot
         // alone is not enough to redo in this frame.
         s.canvas->Clear(s.context, Platform::Graphics::Color::FromArgb(255, 10, 60, 30));
         b->Add(TouchAt(120, 20));
       }},
      {"it grows once the canvas is cleared", grow(100, 15)},
      {"the blurred photo goes", [](EngineScene& s, std::shared_ptr<Layer>& v, auto&) { s.engine->RemoveLayer(v); }},
      {"it grows without the blur", grow(80, 60)},
      {"a vignette over the strokes", [](EngineScene& s, auto&, auto&) { s.strokes->GetAdjustInfo()->VignetteValue(60); }},
      {"it grows under the vignette", grow(40, 95)},
      {"it grows back over itself", grow(70, 50)},
      {"it grows by a point it has", grow(70, 50)},
      {"its colour changes as it grows", [](auto&, auto&, std::shared_ptr<SimpleBrush>& b) {
         // The colour changes in the same frame as the new point, so the frame cannot be judged by
         // the new point's surroundings alone.
         b->SetColor(Platform::Graphics::Color::FromArgb(200, 20, 200, 250));
         b->Add(TouchAt(90, 40));
       }},
      {"its dots spread apart", [](auto&, auto&, std::shared_ptr<SimpleBrush>& b) { b->SetSpacing(900); }},
      {"it grows with its dots apart", grow(130, 30)},
      {"it starts over", [](auto&, auto&, std::shared_ptr<SimpleBrush>& b) {
         // The old points go before the new one is added. The places they covered must be redrawn
         // even though the new touch is somewhere else.
         b->ClearTouches();
         b->Add(TouchAt(20, 100));
       }},
      {"it grows from its new start", grow(60, 112)},
      {"sharpened strokes", [](EngineScene& s, auto&, auto&) { s.strokes->GetAdjustInfo()->SharpenValue(6); }},
      {"it grows under the sharpening", grow(100, 100)},
      {"a vignette on the photo", [](EngineScene& s, auto&, auto&) { s.photo->GetAdjustInfo()->VignetteValue(80); }},
      {"the photo moves under its vignette", [](EngineScene& s, auto&, auto&) { s.photo->TranslationX(60); }},
      {"it grows past the frame's edge", grow(170, 125)},
      {"nothing changed at the end", [](auto&, auto&, auto&) {}},
      {"and again, on the other buffer", [](auto&, auto&, auto&) {}},
  };
  for (const auto& [name, edit] : edits) {
    // Index 0 belongs to the kept scene and index 1 to the fresh one; mixing them would put one
    // scene's brush or layer under the other's edits.
    edit(kept, veil[0], growing[0]);
    edit(fresh, veil[1], growing[1]);
    // Each scene draws exactly once in a step, so both swap chains stay at the same frame and
    // their front buffers can be compared.
    kept.engine->Draw();
    fresh.engine->Draw();
    ASSERT_TRUE(kept.panel->FrontBuffer() && fresh.panel->FrontBuffer());
    // The comparison takes in the whole frame, not just the edited region, so it also catches
    // pixels that should have been redone but were left out.
    EXPECT_TRUE(SameBytes(*kept.panel->FrontBuffer(), *fresh.panel->FrontBuffer())) << name;
  }
}
