// One pointer sample's work for the shape-mask erase, the free crop and the adjust brush, and a
// frame of the tilt-shift while its shape moves.
#include "StrokeHarness.h"
#include "engine/brushes/AdjustBrush.h"
#include "engine/brushes/FreeCropBrush.h"
#include "engine/brushes/ShapeMaskEraseBrush.h"
#include "engine/brushes/TiltShiftBrush.h"

namespace {

using BrushBench::OneLayerDocument;

// Registers stroke rows for the shape-mask erase, adjust and free-crop brushes, and one redraw row
// for the tilt-shift. The stroke factories only fill a record from the document's layer and wrap
// it in a brush; the pointer samples come from the harness. The tilt-shift gets a single touch in
// its factory and is then driven by moving its shape through the brush's own record on each frame.
const bool shapeMaskBrushesRegistered = [] {
  for (const float hardness : {5.0f, 40.0f}) {
    // Whole numbers in the names, so the rows end in hardness5 and hardness40.
    const std::string suffix = "/hardness" + std::to_string(static_cast<int>(hardness));
    BrushBench::RegisterStroke("ShapeMaskErase/drawing" + suffix,
                               [hardness](OneLayerDocument& document) -> std::shared_ptr<Inkora::Brush> {
                                 auto info = std::make_shared<Inkora::ShapeMaskEraseBrushInfo>();
                                 info->BrushWidth(40);
                                 info->BrushHardness(hardness);
                                 info->BrushOpacity(1);
                                 info->InDrawingMode(true);
                                 info->IsErasing(true);
                                 // The brush's source is the texture of the layer that the
                                 // document already has, so no separate picture is made for this
                                 // row.
                                 info->SourceImage(document.layer->GetTexture());
                                 return std::make_shared<Inkora::ShapeMaskEraseBrush>(info);
                               });
    BrushBench::RegisterStroke("AdjustBrush" + suffix, [hardness](OneLayerDocument& document) -> std::shared_ptr<Inkora::Brush> {
      auto info = std::make_shared<Inkora::AdjustBrushInfo>();
      info->AdjustBrushWidth(40);
      info->AdjustBrushHardness(hardness);
      info->AdjustBrushOpacity(1);
      info->AdjustBrushHue(90);
      info->AdjustBrushSaturation(0.5f);
      info->ParentLayer(document.layer);
      return std::make_shared<Inkora::AdjustBrush>(info);
    });
  }
  // One brush with its drawing flag on and then off, which gives the line row and the cut row; all
  // other settings are the same in both.
  for (const bool line : {true, false}) {
    BrushBench::RegisterStroke(line ? "FreeCrop/line" : "FreeCrop/cut",
                               [line](OneLayerDocument& document) -> std::shared_ptr<Inkora::Brush> {
                                 auto info = std::make_shared<Inkora::FreeCropBrushInfo>();
                                 info->BrushWidth(12);
                                 info->IsDraw(line);
                                 info->ParentLayer(document.layer);
                                 return std::make_shared<Inkora::FreeCropBrush>(info);
                               });
  }
  BrushBench::RegisterRedraw(
      "TiltShift/shape moving 3 pixels a frame",
      [](OneLayerDocument& document) -> std::shared_ptr<Inkora::Brush> {
        auto info = std::make_shared<Inkora::ShapeInfo>();
        info->ParentLayer(document.layer);
        // The mask is a photo of the full document size, made once in the factory and so not part
        // of a frame.
        info->MaskImage(BrushBench::Photo(document.context, BrushBench::Width, BrushBench::Height));
        info->IsRect(true);
        info->Blur(12);
        info->BrushHardness(20);
        info->Width(600);
        info->Height(300);
        info->Rotation(15);
        auto brush = std::make_shared<Inkora::TiltShiftBrush>(info);
        brush->Add(BrushBench::TouchAt({0, 0}));
        return brush;
      },
      [](OneLayerDocument&, Inkora::Brush& brush, std::int64_t frame) {
        // The cast relies on the factory above, which returns a TiltShiftBrush behind the base
        // pointer.
        const auto& info = static_cast<Inkora::TiltShiftBrush&>(brush).Info();
        // Frame 0 puts the shape at 400 and frame 299 at 1297; frame 300 jumps back to 400, so a
        // long run stays in this range.
        const float x = 400 + static_cast<float>(3 * (frame % 300));
        info->TranslationX(x);
        info->TranslationY(300);
        // The centre has to move along with the translation, so it is derived from the same x and
        // kept 150 to the right and 150 below: at frame 10 the shape is at (430, 300) and the
        // centre at (580, 450).
        info->CenterPoint({x + 150, 450});
      });
  return true;
}();

}  // namespace
