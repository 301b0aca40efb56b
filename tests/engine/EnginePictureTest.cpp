// Whole frames: a canvas, a photo and a stroke composed and presented, against golden images,
// and kept effect graphs against graphs built anew on every frame.
#include <gtest/gtest.h>

#include <cstring>

#include "EngineScene.h"
#include "EngineTestSupport.h"

using namespace Inkora;
using namespace Inkora::Testing;
using Platform::Graphics::Testing::MatchesGolden;

namespace {

bool SameBytes(const Platform::Graphics::Bitmap& a, const Platform::Graphics::Bitmap& b) {
  if (a.PixelSize() != b.PixelSize()) return false;
  for (std::uint32_t y = 0; y < a.PixelSize().height; ++y) {
    if (std::memcmp(a.Bits() + std::size_t{a.Stride()} * y, b.Bits() + std::size_t{b.Stride()} * y,
                    std::size_t{a.PixelSize().width} * 4) != 0) {
      return false;
    }
  }
  return true;
}

}  // namespace

TEST(EnginePictureTest, TheComposedFrameAndTheScreenshotMatchTheirGolden) {
  EngineScene scene;
  int baked = 0;
  scene.stroke->drawCompleted([&] { ++baked; });
  scene.engine->Draw();
  EXPECT_EQ(baked, 1);
  ASSERT_TRUE(scene.panel->FrontBuffer());
  EXPECT_TRUE(MatchesGolden(*scene.panel->FrontBuffer(), "engine_frame", 0));
  const auto shot = scene.engine->ReturnScreenshot(EngineScene::Width, EngineScene::Height);
  EXPECT_TRUE(MatchesGolden(*shot->GetBitmap(), "engine_frame", 0));
}

TEST(EnginePictureTest, KeptGraphsGiveTheSameBytesAsGraphsBuiltAnew) {
  EngineScene kept(true), fresh(false);
  std::shared_ptr<SimpleBrush> growing[2];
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
    EXPECT_TRUE(SameBytes(*kept.panel->FrontBuffer(), *fresh.panel->FrontBuffer())) << name;
  }
}
