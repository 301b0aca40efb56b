#pragma once

#include <memory>

#include "platform/threading/Task.h"
#include "shell/BindableBase.h"

namespace Inkora {
class Layer;
class XUImage;
}  // namespace Inkora

namespace LumivaPro::Editor {

class IDrawingServices;
class SpriteViewModelBase;

// What every eraser of a sprite holds: the three sliders and the sprite, its drawing service and
// its erasable layer, taken when the eraser is made. User-interface thread.
class EraserBase : public Lumiva::BindableBase {
 public:
  explicit EraserBase(std::shared_ptr<SpriteViewModelBase> sprite);
  ~EraserBase() override;

  // Each setter stores and notifies, then always hands the stored value on.
  float Size() const { return size_; }
  void Size(float value);
  float Hardness() const { return hardness_; }
  void Hardness(float value);
  float Opacity() const { return opacity_; }
  void Opacity(float value);

  virtual void SetOpacity(float) {}
  virtual void SetSize(float) {}
  virtual void SetHardness(float) {}
  virtual void SetEraseImage(std::shared_ptr<Inkora::XUImage>) {}
  // True paints the untouched picture back instead of erasing.
  virtual void IsDraw(bool value) = 0;
  virtual Platform::Threading::Task<> Initialise() = 0;
  virtual void MouseMove(bool isInContact) = 0;
  virtual void MousePressed() = 0;
  virtual void MouseReleased() = 0;
  virtual void MouseExited() = 0;
  virtual void Undo() = 0;
  virtual void Redo() = 0;
  virtual void Dispose() = 0;
  virtual void Reset() = 0;

  const std::shared_ptr<SpriteViewModelBase>& Sprite() const { return sprite_; }
  const std::shared_ptr<Inkora::Layer>& Layer() const { return layer_; }

 protected:
  const std::shared_ptr<IDrawingServices>& DrawingServices() const { return drawingServices_; }

 private:
  float size_ = 0, hardness_ = 0, opacity_ = 0;
  std::shared_ptr<IDrawingServices> drawingServices_;
  std::shared_ptr<Inkora::Layer> layer_;
  std::shared_ptr<SpriteViewModelBase> sprite_;
};

}  // namespace LumivaPro::Editor
