#pragma once

#include <memory>

#include "editor/workspace/commands/ICommand.h"
#include "platform/runtime/ObservableCollection.h"
#include "shell/ViewModelBase.h"

namespace LumivaPro::Editor {

// One of the editor's two command boxes: the commands it offers and whether it shows and takes
// input. A chosen command goes to the editor over the bus ("CommandSelectedEvent").
class CommandBoxViewModel : public Lumiva::ViewModelBase {
 public:
  using Command = std::shared_ptr<ICommand>;
  using CommandList = Platform::Runtime::ObservableCollection<Command>;

  static constexpr const char* CommandSelectedEvent = "CommandSelectedEvent";

  explicit CommandBoxViewModel(std::shared_ptr<Lumiva::Services::ICommonServices> commonServices);
  ~CommandBoxViewModel() override;

  // Supplies the locator's transient row "CommandBoxViewModel": each box its own.
  static void ProvideServices();

  const std::shared_ptr<CommandList>& Commands() const { return commands_; }
  void Commands(std::shared_ptr<CommandList> value) {
    SetProperty(commands_, std::move(value), "Commands");
  }
  bool IsVisible() const { return isVisible_; }
  void IsVisible(bool value) { SetProperty(isVisible_, value, "IsVisible"); }
  bool IsEnable() const { return isEnable_; }
  void IsEnable(bool value) { SetProperty(isEnable_, value, "IsEnable"); }

  void HandleCommand(const Command& command);

 private:
  std::shared_ptr<CommandList> commands_ = std::make_shared<CommandList>();
  bool isVisible_ = false;
  bool isEnable_ = false;
};

}  // namespace LumivaPro::Editor
