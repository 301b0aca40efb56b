#pragma once

#include <cstdint>
#include <memory>

#include "editor/document/plugins/EraserBase.h"

namespace LumivaPro::Editor {

// Makes and holds the eraser of the current sprite and hands it the pointer and the commands;
// without an eraser each of them does nothing. Notifies "Eraser" when another becomes current.
class PluginEraserTool : public Lumiva::BindableBase {
 public:
  PluginEraserTool();
  ~PluginEraserTool() override;

  const std::shared_ptr<EraserBase>& Eraser() const { return eraser_; }

  // Under the loading indicator, dismissed in every outcome: an erasable kind gets a new photo
  // eraser, current once it is initialised; the one it replaces ends its stroke and is disposed,
  // and a failure leaves none and reaches the caller. Other kinds keep the eraser there is. Of two
  // overlapping calls the later one wins.
  Platform::Threading::Task<> CreateEraser(std::shared_ptr<SpriteViewModelBase> sprite);
  static bool IsErasable(const SpriteViewModelBase& sprite);

  void OnPointerMoved(bool isInContact);
  void OnPointerPressed();
  void OnPointerReleased();
  void OnPointerExited();
  void Undo();
  void Redo();
  void Reset();
  void Dispose();
  // Disposes the eraser there is and drops it; a creation still in flight then lands nowhere.
  void DisposeEraser();

 private:
  void Replace(std::shared_ptr<EraserBase> eraser);

  std::shared_ptr<EraserBase> eraser_;
  std::uint64_t request_ = 0;
};

}  // namespace LumivaPro::Editor
