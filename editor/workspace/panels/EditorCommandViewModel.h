#pragma once

#include <memory>
#include <vector>

#include "editor/workspace/commands/ICommand.h"
#include "shell/ViewModelBase.h"

namespace LumivaPro::Editor {

// The eraser mode's apply/cancel bar: its buttons hand the editor the command over the bus.
class EditorCommandViewModel : public Lumiva::ViewModelBase {
 public:
  static constexpr const char* EditorApplyEvent = "EditorApplyEvent";
  static constexpr const char* EditorCancelEvent = "EditorCancelEvent";

  explicit EditorCommandViewModel(std::shared_ptr<Lumiva::Services::ICommonServices> commonServices);
  ~EditorCommandViewModel() override;

  // Supplies the locator's scoped row "EditorCommandViewModel".
  static void ProvideServices();

  // Index 0 the cancel command, 1 the apply command.
  const std::vector<std::shared_ptr<IEditorCommand>>& EditorCommands() const { return editorCommands_; }
  bool IsVisible() const { return isVisible_; }
  void IsVisible(bool value) { SetProperty(isVisible_, value, "IsVisible"); }
  bool IsEnable() const { return isEnable_; }
  void IsEnable(bool value) { SetProperty(isEnable_, value, "IsEnable"); }

  void Apply();
  void Cancel();

 private:
  std::vector<std::shared_ptr<IEditorCommand>> editorCommands_;
  bool isVisible_ = false;
  bool isEnable_ = false;
};

}  // namespace LumivaPro::Editor
