#pragma once

#include <memory>

#include "editor/workspace/ToolModelBase.h"
#include "platform/runtime/Event.h"

namespace LumivaPro::Editor {

class EraserBase;
class PluginEraserTool;

// A tool that paints with the pointer: brush size, hardness and opacity, and pointer input handed
// to the editor's eraser of the moment. An eraser becomes the editor's only once it is ready,
// possibly after the tool started, so nothing here keeps an eraser of its own.
class BrushToolModelBase : public ToolModelBase {
 public:
  BrushToolModelBase();
  ~BrushToolModelBase() override;

  // Each setter stores and notifies a change; the value then reaches the eraser (SetSize …).
  float Size() const { return size_; }
  void Size(float value);
  float Hardness() const { return hardness_; }
  void Hardness(float value);
  float Opacity() const { return opacity_; }
  void Opacity(float value);

  // Only the eraser's value changes, and nothing happens without one.
  void SetSize(float value);
  void SetHardness(float value);
  void SetOpacity(float value);

  // The editor's current eraser once a start bound the tool to the editor; none before.
  std::shared_ptr<EraserBase> Eraser() const;

  void OnPointerMoved(Platform::UI::Point position, Host editor, bool isInContact) override;
  void OnPointerReleased(Platform::UI::Point position, Host editor) override;
  void OnPointerExited(Platform::UI::Point position, Host editor) override;
  void OnPointerPressed(Platform::UI::Point position, Host editor) override;

 protected:
  // The editor's eraser of the moment; none without one.
  static std::shared_ptr<EraserBase> CurrentEraser(const Host& editor);
  // Binds the sliders to the editor's erasers and puts `isDraw` on the current one now and on
  // each one that becomes current later while this tool is the tool box's selected tool.
  void DriveErasers(const Host& editor, bool isDraw);

 private:
  void Unfollow();

  float size_ = 0, hardness_ = 0, opacity_ = 0;
  std::weak_ptr<PluginEraserTool> eraserTool_;
  Platform::Runtime::EventToken following_{};
};

}  // namespace LumivaPro::Editor
