/*
 * Routes brush settings and pointer input to the editor's eraser. A setting is stored in the tool
 * and then passed on through the eraser tool remembered by DriveErasers; before that call there is
 * no eraser to reach and the value is only stored. Pointer events look the eraser up afresh from
 * the host they are given, so they don't depend on DriveErasers. DriveErasers also listens for a
 * change of eraser, and that listener has to be removed before this tool dies or follows another
 * eraser tool.
 */
#include "editor/workspace/tools/BrushToolModelBase.h"

#include "editor/document/plugins/EraserBase.h"
#include "editor/document/plugins/PluginTools.h"
#include "editor/workspace/IToolHost.h"
#include "editor/workspace/ToolBoxViewModel.h"
#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

BrushToolModelBase::BrushToolModelBase() = default;

// The listener captures a bare this, so it must be gone before the object is.
BrushToolModelBase::~BrushToolModelBase() { Unfollow(); }

std::shared_ptr<EraserBase> BrushToolModelBase::CurrentEraser(const Host& editor) {
  if (!editor) return nullptr;
  auto plugins = editor->PluginTools();
  if (!plugins || !plugins->EraserTool()) return nullptr;
  return plugins->EraserTool()->Eraser();
}

std::shared_ptr<EraserBase> BrushToolModelBase::Eraser() const {
  // The reference is weak, so this tool doesn't keep the eraser tool alive; once that has gone the
  // result is null and the setters reach nothing.
  auto tool = eraserTool_.lock();
  return tool ? tool->Eraser() : nullptr;
}

void BrushToolModelBase::Size(float value) {
  SetProperty(size_, value, "Size");
  // Runs even when the value equals the stored one, so the eraser is given it again.
  SetSize(value);
}

void BrushToolModelBase::Hardness(float value) {
  SetProperty(hardness_, value, "Hardness");
  SetHardness(value);
}

void BrushToolModelBase::Opacity(float value) {
  SetProperty(opacity_, value, "Opacity");
  SetOpacity(value);
}

// The eraser's setters notify and hand the value to its engine brush.
void BrushToolModelBase::SetSize(float value) {
  if (auto eraser = Eraser()) eraser->Size(value);
}

void BrushToolModelBase::SetHardness(float value) {
  if (auto eraser = Eraser()) eraser->Hardness(value);
}

void BrushToolModelBase::SetOpacity(float value) {
  if (auto eraser = Eraser()) eraser->Opacity(value);
}

void BrushToolModelBase::OnPointerMoved(Platform::UI::Point, Host editor, bool isInContact) {
  if (auto eraser = CurrentEraser(editor)) eraser->MouseMove(isInContact);
}

void BrushToolModelBase::OnPointerReleased(Platform::UI::Point, Host editor) {
  if (auto eraser = CurrentEraser(editor)) eraser->MouseReleased();
}

void BrushToolModelBase::OnPointerExited(Platform::UI::Point, Host editor) {
  if (auto eraser = CurrentEraser(editor)) eraser->MouseExited();
}

void BrushToolModelBase::OnPointerPressed(Platform::UI::Point, Host editor) {
  if (auto eraser = CurrentEraser(editor)) eraser->MousePressed();
}

void BrushToolModelBase::Unfollow() {
  if (auto tool = eraserTool_.lock(); tool && following_) tool->PropertyChanged().remove(following_);
  following_ = {};
}

void BrushToolModelBase::DriveErasers(const Host& editor, bool isDraw) {
  // Must come before eraserTool_ is replaced: the old token can only be removed from the tool that
  // issued it. It also keeps a repeated start from leaving two handlers.
  Unfollow();
  auto plugins = editor ? editor->PluginTools() : nullptr;
  auto tool = plugins ? plugins->EraserTool() : nullptr;
  eraserTool_ = tool;
  if (!tool) return;
  if (auto eraser = tool->Eraser()) eraser->IsDraw(isDraw);
  // Held weakly so that the handler, stored with the eraser tool's event, doesn't keep the host
  // alive.
  std::weak_ptr<IToolHost> host = editor;
  following_ = tool->PropertyChanged().add(
      [this, host, isDraw](const std::shared_ptr<Platform::Runtime::Object>& sender,
                           const Platform::Runtime::PropertyChangedEventArgs& args) {
        if (args.PropertyName() != "Eraser") return;
        auto editor = host.lock();
        auto toolBox = editor ? editor->ToolBoxViewModel() : nullptr;
        // While another tool is selected, the new eraser's mode is not touched from here. If the
        // host or its tool box is gone, this test is passed over and the mode is still set.
        if (toolBox && toolBox->SelectedTool().get() != this) return;
        auto eraserTool = std::dynamic_pointer_cast<PluginEraserTool>(sender);
        if (auto eraser = eraserTool ? eraserTool->Eraser() : nullptr) eraser->IsDraw(isDraw);
      });
}

}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::BrushToolModelBase) {
  using S = LumivaPro::Editor::BrushToolModelBase;
  type.Base<LumivaPro::Editor::ToolModelBase>();
  // What the settings panel's templates bind two-way.
  type.Property("Size", &S::Size, &S::Size);
  type.Property("Hardness", &S::Hardness, &S::Hardness);
  type.Property("Opacity", &S::Opacity, &S::Opacity);
}
