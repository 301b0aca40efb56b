// The two stamp brushes over a long stroke: one pointer sample's work at the start, middle and
// end, the image brush also with each stamp drawn through the effect chain it stands for.
#include <memory>

#include "StrokeHarness.h"
#include "engine/brushes/BitmapBrush.h"
#include "engine/brushes/ImageNewBrush.h"

namespace {

using BrushBench::OneLayerDocument;

// A round, soft-edged texture tinted along the stroke.
std::shared_ptr<Inkora::XUImage> Dab(OneLayerDocument& document, std::uint32_t side) {
  const double r = side / 2.0;
  return BrushBench::Picture(document.context, side, side, [r](std::uint32_t x, std::uint32_t y) {
    const double d = std::hypot(x + 0.5 - r, y + 0.5 - r) / r;
    const auto a = static_cast<std::uint32_t>(d >= 1 ? 0 : 255 * (1 - d * d));
    return a << 24 | a << 16 | a << 8 | a;
  });
}

BrushBench::BrushFactory ImageBrush(std::uint32_t side, bool throughEffects) {
  return [side, throughEffects](OneLayerDocument& document) {
    auto info = std::make_shared<Inkora::ImageBrushInfo>();
    info->RandomValueForDrawing();
    info->ParentLayer(document.layer);
    info->IsDraw(true);
    info->Opacity(80);
    info->KeepSizeWidth(48);
    info->KeepSizeHeight(48);
    info->Spacing(5);
    info->SizeJitter(30);
    info->JitterSliderValueAngle(40);
    info->HueJitter(60);
    info->Scatter(6);
    info->AutoOrient(true);
    info->NeedToBeColored(true);
    info->TextureCount(-1);
    document.atEnd.push_back([info] { info->Dispose(); });
    auto brush = std::make_shared<Inkora::ImageNewBrush>(info);
    brush->AddTexture(Dab(document, side));
    brush->StampsThroughEffects(throughEffects);
    return brush;
  };
}

const bool stampBrushRegistered = [] {
  BrushBench::RegisterStroke("ImageBrush/Texture64", ImageBrush(64, false));
  BrushBench::RegisterStroke("ImageBrush/Texture256", ImageBrush(256, false));
  BrushBench::RegisterStroke("ImageBrush/Texture64/EffectChain", ImageBrush(64, true));
  BrushBench::RegisterStroke("BitmapBrush/Texture64", [](OneLayerDocument& document) {
    auto brush = std::make_shared<Inkora::BitmapBrush>();
    brush->SetProperties(Dab(document, 64), 48, 5, Platform::Graphics::Color::FromArgb(255, 40, 90, 200));
    brush->SetAngle(30);
    return brush;
  });
  return true;
}();

}  // namespace
