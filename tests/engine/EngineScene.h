#pragma once

#include <memory>

#include "engine/brushes/SimpleBrush.h"
#include "engine/core/DrawEngine.h"
#include "engine/core/Layer.h"
#include "engine/core/SwapChainPresenter.h"

namespace Inkora::Testing {

// An engine of 160 × 120 with a canvas, a photo blended with multiply, shadow, outline and
// adjustments, and a layer with one finished simple-brush stroke, presented on a panel.
struct EngineScene {
  static constexpr std::uint32_t Width = 160;
  static constexpr std::uint32_t Height = 120;

  explicit EngineScene(bool cachesLayers = true);

  std::shared_ptr<SwapChainPanel> panel = std::make_shared<SwapChainPanel>();
  std::shared_ptr<DrawEngine> engine;
  std::shared_ptr<DrawingContext> context;
  std::shared_ptr<Layer> canvas;
  std::shared_ptr<Layer> photo;
  std::shared_ptr<Layer> strokes;
  std::shared_ptr<SimpleBrush> stroke;
};

}  // namespace Inkora::Testing
