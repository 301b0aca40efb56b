#pragma once

#include <memory>
#include <optional>
#include <string>

#include "editor/workspace/ToolModelBase.h"
#include "editor/workspace/ToolSelection.h"
#include "platform/runtime/ObservableCollection.h"
#include "shell/ViewModelBase.h"

namespace LumivaPro::EditorStartedContext::Contexts {
class StartContext;
}

namespace LumivaPro::Editor {

// The editor's tool box: the one tool of each kind of an editor visit, which of them it shows as
// selectable or toggle tools, and the selected tool, whose every change it announces on the
// message bus ("ToolSelectedEvent", with itself as sender). User-interface thread only.
class ToolBoxViewModel : public Lumiva::ViewModelBase {
 public:
  using Tool = std::shared_ptr<ToolModelBase>;
  using ToolList = EditorStartedContext::Contexts::ToolList;
  using ToolCollection = Platform::Runtime::ObservableCollection<Tool>;

  static constexpr const char* ToolSelectedEvent = "ToolSelectedEvent";

  // The payload of ToolSelectedEvent.
  class ToolChangeContext : public Platform::Runtime::Object {
   public:
    // Previous is `previous` when there is one, else `current`.
    ToolChangeContext(Tool previous, Tool current)
        : PreviousTool(previous ? std::move(previous) : current), CurrentTool(std::move(current)) {}
    const Tool PreviousTool;
    const Tool CurrentTool;
  };

  explicit ToolBoxViewModel(std::shared_ptr<Lumiva::Services::ICommonServices> commonServices);
  ~ToolBoxViewModel() override;

  // Supplies the locator's scoped row "ToolBoxViewModel".
  static void ProvideServices();

  // The kinds of AllTools, in order.
  static const std::vector<ToolKind>& ToolOrder();

  // Sets up every tool's explorer for the visit and hands each explorer the start's resources.
  // Selects no tool.
  void Initialize(const std::shared_ptr<EditorStartedContext::Contexts::StartContext>& startContext);
  // Shows the given tools, toggle tools apart, in their order. None is an argument-null error.
  void UpdateToolsAvailablities(const std::optional<ToolList>& source);
  void UpdateToolsAvailablities(const std::optional<EditorStartedContext::Contexts::ToolSelection>& source);

  const Tool& SelectedTool() const { return selectedTool_; }
  // Publishes a change, synchronously, before it returns; a handler may select again.
  void SelectedTool(Tool value);
  bool IsEnable() const { return isEnable_; }
  void IsEnable(bool value) { SetProperty(isEnable_, value, "IsEnable"); }
  // "Top" in object mode, "Center" in eraser mode.
  const std::string& ModeAlignment() const { return modeAlignment_; }
  void ModeAlignment(std::string value) { SetProperty(modeAlignment_, std::move(value), "ModeAlignment"); }
  const std::shared_ptr<ToolCollection>& SelectableTools() const { return selectableTools_; }
  const std::shared_ptr<ToolCollection>& ToggleTools() const { return toggleTools_; }
  // Every tool of the visit, resolved from the current scope on the first read and then the same
  // list for the view model's life. A tool the scope cannot supply fails the read, naming its
  // class, and the next read tries again.
  std::shared_ptr<const ToolList> AllTools();

 private:
  Tool selectedTool_;
  bool isEnable_ = false;
  std::string modeAlignment_;
  std::shared_ptr<ToolCollection> selectableTools_;
  std::shared_ptr<ToolCollection> toggleTools_;
  std::shared_ptr<const ToolList> allTools_;
};

}  // namespace LumivaPro::Editor
