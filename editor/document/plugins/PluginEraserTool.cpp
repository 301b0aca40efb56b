/*
 * Owns the current eraser and forwards pointer events and commands to it. CreateEraser prepares a
 * new one asynchronously, and Replace is the one place where the current eraser changes, which
 * keeps disposal and notification together. A request counter decides whether an eraser that
 * finishes loading may still become current.
 */
#include "editor/document/plugins/PluginEraserTool.h"

#include "editor/document/SpriteViewModelBase.h"
#include "editor/document/plugins/PhotoEraser.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/threading/CancellationToken.h"
#include "shell/AppModel/RootGridPresenterExt.h"

namespace LumivaPro::Editor {

PluginEraserTool::PluginEraserTool() = default;
PluginEraserTool::~PluginEraserTool() = default;

bool PluginEraserTool::IsErasable(const SpriteViewModelBase& sprite) {
  switch (sprite.SpriteType()) {
    case ToolType::AddPhoto:
    case ToolType::Sticker:
    case ToolType::Mask:
    case ToolType::Magic:
    case ToolType::Runout:
    case ToolType::Polygon:
    case ToolType::Effect:
    case ToolType::Sketch:
    case ToolType::CanvasEffect:
    case ToolType::StyleTransfer:
      return true;
    default:
      return false;
  }
}

void PluginEraserTool::Replace(std::shared_ptr<EraserBase> eraser) {
  // Passing the current eraser again must not dispose it; null over null also ends here, without a
  // notification.
  if (eraser_ == eraser) return;
  if (eraser_) eraser_->Dispose();
  eraser_ = std::move(eraser);
  NotifyPropertyChanged("Eraser");
}

Platform::Threading::Task<> PluginEraserTool::CreateEraser(std::shared_ptr<SpriteViewModelBase> sprite) {
  // Two overlapping calls take 1 and 2; whichever loads first, call 1 finds 2 in the counter and
  // disposes its own eraser. A sprite that cannot be erased counts too and so also overrides a
  // creation in flight.
  const std::uint64_t request = ++request_;
  Platform::Threading::CancellationTokenSource loading;
  auto shown = ::AppModel::RootGridPresenterLoadingExt::ShowLoadingUntilCanceled(nullptr, loading.Token());
  std::exception_ptr failure;
  try {
    if (sprite && IsErasable(*sprite)) {
      // Nothing erases while the new one gets ready.
      Replace(nullptr);
      auto eraser = std::make_shared<PhotoEraser>(sprite);
      try {
        co_await eraser->Initialise();
      } catch (...) {
        eraser->Dispose();
        throw;
      }
      if (request == request_) {
        Replace(eraser);
      } else {
        eraser->Dispose();
      }
    }
  } catch (...) {
    // Held back until the loading indicator is dismissed, then rethrown to the caller.
    failure = std::current_exception();
  }
  loading.Cancel();
  shown.Cancel();
  if (failure) std::rethrow_exception(failure);
}

void PluginEraserTool::OnPointerMoved(bool isInContact) {
  if (eraser_) eraser_->MouseMove(isInContact);
}
void PluginEraserTool::OnPointerPressed() {
  if (eraser_) eraser_->MousePressed();
}
void PluginEraserTool::OnPointerReleased() {
  if (eraser_) eraser_->MouseReleased();
}
void PluginEraserTool::OnPointerExited() {
  if (eraser_) eraser_->MouseExited();
}
void PluginEraserTool::Undo() {
  if (eraser_) eraser_->Undo();
}
void PluginEraserTool::Redo() {
  if (eraser_) eraser_->Redo();
}
void PluginEraserTool::Reset() {
  if (eraser_) eraser_->Reset();
}
void PluginEraserTool::DisposeEraser() {
  // Without this step a creation in flight would still match its number and become current after
  // the drop.
  ++request_;
  Replace(nullptr);
}

void PluginEraserTool::Dispose() {
  // The eraser stays current and nothing is notified. A disposed PhotoEraser ignores the calls
  // still forwarded to it, and Replace may dispose it once more without effect.
  if (eraser_) eraser_->Dispose();
}

}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::PluginEraserTool) { type.Base<Lumiva::BindableBase>(); }
