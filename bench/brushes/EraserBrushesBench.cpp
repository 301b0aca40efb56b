// One pointer sample's work for the lasso eraser, the simple eraser and the erase brush.
#include "StrokeHarness.h"
#include "engine/brushes/EraseBrush.h"
#include "engine/brushes/LassoEraserBrush.h"
#include "engine/brushes/SimpleEraserBrush.h"

namespace {

using BrushBench::OneLayerDocument;

// Registers stroke rows for three erasers, the last two at hardness 5 and 40. Each factory calls
// Size first, so the layer has its dimensions before the brush's record takes the layer or its
// texture, then fills the record and returns a new brush on it. RegisterStroke gets only the
// factory, and no brush is made while registering.
void Size(OneLayerDocument& document) {
  document.layer->Width(static_cast<float>(BrushBench::Width));
  document.layer->Height(static_cast<float>(BrushBench::Height));
}

const bool eraserBrushesRegistered = [] {
  BrushBench::RegisterStroke("LassoEraser", [](OneLayerDocument& document) -> std::shared_ptr<Inkora::Brush> {
    Size(document);
    auto info = std::make_shared<Inkora::LassoBrushInfo>();
    info->ParentLayer(document.layer);
    info->Opacity(1);
    return std::make_shared<Inkora::LassoEraserBrush>(info);
  });
  for (const float hardness : {5.0f, 40.0f}) {
    // The cast to int keeps the row names short: to_string on the float would give 5.000000
    // instead of 5.
    const std::string suffix = "/hardness" + std::to_string(static_cast<int>(hardness));
    // The hardness is captured by value, so the factory keeps its own copy after the loop has
    // moved on.
    BrushBench::RegisterStroke("SimpleEraser" + suffix, [hardness](OneLayerDocument& document) -> std::shared_ptr<Inkora::Brush> {
      Size(document);
      auto info = std::make_shared<Inkora::SimpleInfo>();
      info->BrushWidth(40);
      info->BrushHardness(hardness);
      info->BrushOpacity(1);
      info->ParentLayer(document.layer);
      info->MaskImage(document.layer->GetTexture());
      return std::make_shared<Inkora::SimpleEraserBrush>(info);
    });
    BrushBench::RegisterStroke("EraseBrush" + suffix, [hardness](OneLayerDocument& document) -> std::shared_ptr<Inkora::Brush> {
      Size(document);
      auto info = std::make_shared<Inkora::EraseBrushInfo>();
      info->BrushWidth(40);
      info->BrushHardness(hardness);
      info->BrushOpacity(1);
      info->ParentLayer(document.layer);
      info->MaskImage(document.layer->GetTexture());
      return std::make_shared<Inkora::EraseBrush>(info);
    });
  }
  return true;
}();

}  // namespace
