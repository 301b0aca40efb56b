#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Closable.h"
#include "engine/core/EngineTypes.h"
#include "engine/core/Touch.h"
#include "platform/graphics/Types.h"

namespace Inkora {

class Layer;

// The stroke protocol every brush kind follows: touches are added while a stroke is in
// progress, End finishes it, and the layer calls Draw on each render with its working context.
// A Draw that has nothing to draw may return without calling its completion; the layer then
// goes on without it (see Layer).
class Brush : public Closable {
 public:
  const DrawCompleted& drawCompleted() const;
  void drawCompleted(DrawCompleted value);
  bool IsDrawNeeded() const;
  void IsDrawNeeded(bool value);
  bool InProgress() const;
  void InProgress(bool value);
  // Empties the stroke and marks the layer; InProgress stays.
  void ClearTouches();
  // Fails with ArgumentNull for a missing touch.
  virtual void Add(std::shared_ptr<Touch> touch);
  virtual void End();
  virtual void SetUpBrush(const std::shared_ptr<DrawingContext>& drawingContext);
  virtual void DXDispose();
  virtual void Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion);

  // The owning layer, held weakly: the layer owns its brushes.
  std::shared_ptr<Layer> Parent() const { return parent_.lock(); }
  void Parent(const std::shared_ptr<Layer>& layer) { parent_ = layer; }
  const std::vector<std::shared_ptr<Touch>>& Touches() const { return touches_; }

  // Hue in degrees to an opaque colour; 360 is red, anything outside 0…360 is white.
  static Platform::Graphics::ColorF HueToRgb(double hue);

 protected:
  void Teardown() override;
  // Replaces the stroke with some of its touches, for a brush that consumes them as it draws.
  void KeepTouches(std::vector<std::shared_ptr<Touch>> touches) { touches_ = std::move(touches); }

 private:
  void MarkParent();

  std::vector<std::shared_ptr<Touch>> touches_;
  std::weak_ptr<Layer> parent_;
  DrawCompleted drawCompleted_;
  bool isDrawNeeded_ = false;
  bool inProgress_ = false;
};

}  // namespace Inkora
