// Brushes redrawn from settings: the canvas gradient while its angle slider moves a degree a
// frame, the pattern fill over the whole layer, and the settings preview.
#include <memory>

#include "StrokeHarness.h"
#include "engine/brushes/BrushSettingsPreview.h"
#include "engine/brushes/GradientBrush.h"
#include "engine/brushes/PatterFillBrush.h"

namespace {

using BrushBench::OneLayerDocument;
using Platform::Graphics::Color;

// Registers redraw rows by giving RegisterRedraw a factory and, for the gradient alone, a callback
// that changes the settings before a frame. The gradient and the preview are registered twice,
// with the kept flag off and on, and the names end in Baked or Kept to match.
void RegisterPreview(const std::string& name, double hardness) {
  for (bool kept : {false, true}) {
    BrushBench::RegisterRedraw(name + (kept ? "/Kept" : "/Baked"), [hardness](OneLayerDocument&) {
      auto preview = std::make_shared<Inkora::BrushSettingsPreview>();
      preview->SetParameters(40.0, 0.9, hardness);
      return preview;
    }, {}, kept);
  }
}

const bool fillBrushRegistered = [] {
  for (bool kept : {false, true}) {
  // The factory stores its record here so that the frame callback, which is given only the base
  // brush, can reach it and set the angle. Each pass of the loop has its own slot, so the baked
  // and kept rows never touch each other's record. The angle follows the frame number and returns
  // to 0 after 359.
  auto slot = std::make_shared<std::shared_ptr<Inkora::GradientBrushInfo>>();
  BrushBench::RegisterRedraw(
      kept ? "Gradient/AngleSlider/Kept" : "Gradient/AngleSlider/Baked",
      [slot](OneLayerDocument&) {
        auto info = std::make_shared<Inkora::GradientBrushInfo>();
        info->m_imageWidth(BrushBench::Width);
        info->m_imageHeight(BrushBench::Height);
        info->m_width(BrushBench::Width);
        info->m_height(BrushBench::Height);
        info->m_gradientStop(0.4f);
        info->m_firstColor(Color::FromArgb(255, 230, 80, 40));
        info->m_middleColor(Color::FromArgb(255, 250, 240, 220));
        info->m_secondColor(Color::FromArgb(255, 40, 90, 200));
        *slot = info;
        return std::make_shared<Inkora::GradientBrush>(info);
      },
      [slot](OneLayerDocument&, Inkora::Brush&, std::int64_t frame) {
        (*slot)->m_angle(static_cast<float>(frame % 360));
      }, kept);
  }
  // The pattern brush ends itself: it is always baked.
  BrushBench::RegisterRedraw("PatternFill/Tile64/Baked", [](OneLayerDocument& document) {
    auto brush = std::make_shared<Inkora::PatterFillBrush>();
    brush->SetTexture(BrushBench::Picture(document.context, 64, 64,
                                          [](std::uint32_t x, std::uint32_t y) {
                                            // A checkerboard of 8-pixel squares: pixel (8, 0) is
                                            // opaque blue and pixel (0, 0) half-transparent black.
                                            // The 64-pixel side holds 8 squares, an even number,
                                            // so the pattern runs on without a seam where tiles
                                            // meet.
                                            return (x / 8 + y / 8) % 2 ? 0xFF2050C0u : 0x80000000u;
                                          }),
                      {double(BrushBench::Width), double(BrushBench::Height)});
    return brush;
  });
  RegisterPreview("Preview/Hardness0", 0);
  RegisterPreview("Preview/Hardness10", 10);
  return true;
}();

}  // namespace
