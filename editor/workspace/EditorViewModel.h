#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/document/Modes.h"
#include "editor/workspace/IToolHost.h"
#include "editor/workspace/ItemExplorerViewModelBase.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/IDisposable.h"
#include "platform/runtime/Value.h"
#include "platform/threading/CancellationToken.h"
#include "platform/threading/Task.h"
#include "platform/threading/UnhandledErrors.h"
#include "shell/ViewModelBase.h"

namespace LumivaPro::EditorStartedContext::Contexts {
class StartContext;
}

namespace LumivaPro::Editor {

class CommandBoxViewModel;
class EditorCommandViewModel;
class ICommand;
class IDrawingServices;
class IEditorCommand;
class IEditorModeHandler;
class ItemsExplorerViewModel;
class LayerViewModel;
class SettingsGroupViewModel;
class SettingsViewModel;
class ToolModelBase;
namespace Workspace {
class DrawingViewModel;
class SpriteDimensionViewModel;
}

// The editor of one visit: it receives every editor message, switches tools, hands explorer
// choices to the current tool, drives the panels through the modes, runs the commands, finishes a
// crop and saves the flattened picture. User-interface thread only.
class EditorViewModel : public Lumiva::ViewModelBase, public IToolHost, public Platform::Runtime::IDisposable {
 public:
  using StartContextPtr = std::shared_ptr<EditorStartedContext::Contexts::StartContext>;
  using Tool = std::shared_ptr<ToolModelBase>;
  using ModeHandlers = std::map<Modes, std::shared_ptr<IEditorModeHandler>>;

  static constexpr const char* SplitButtonIconOpen = "SplitButtonIconOpen";
  static constexpr const char* SplitButtonIconClose = "SplitButtonIconClose";
  static constexpr int OpenPaneLength = 300;

  // Resolves the panels from the current scope and logs "editor_open".
  EditorViewModel(std::shared_ptr<IDrawingServices> drawingService,
                  std::shared_ptr<Lumiva::Services::ICommonServices> commonServices);
  ~EditorViewModel() override;

  // Supplies the locator's scoped row "EditorViewModel".
  static void ProvideServices();

  std::shared_ptr<Editor::SpritesModel> SpritesModel() const override { return spritesModel_; }
  std::shared_ptr<Editor::ToolBoxViewModel> ToolBoxViewModel() const override { return toolBoxViewModel_; }
  std::shared_ptr<Editor::PluginTools> PluginTools() const override { return pluginTools_; }

  const std::shared_ptr<IDrawingServices>& DrawingService() const { return drawingService_; }
  const std::shared_ptr<Editor::SettingsGroupViewModel>& SettingsGroupViewModel() const { return settingsGroupViewModel_; }
  const std::shared_ptr<Editor::SettingsViewModel>& SettingsViewModel() const { return settingsViewModel_; }
  const std::shared_ptr<Editor::LayerViewModel>& LayerViewModel() const { return layerViewModel_; }
  const std::shared_ptr<Editor::ItemsExplorerViewModel>& ItemsExplorerViewModel() const { return itemsExplorerViewModel_; }
  const std::shared_ptr<Workspace::DrawingViewModel>& DrawingViewModel() const { return drawingViewModel_; }
  const std::shared_ptr<CommandBoxViewModel>& PrimaryCommandBoxViewModel() const { return primaryCommandBox_; }
  const std::shared_ptr<CommandBoxViewModel>& SecondaryCommandBoxViewModel() const { return secondaryCommandBox_; }
  const std::shared_ptr<Editor::EditorCommandViewModel>& EditorCommandViewModel() const { return editorCommandViewModel_; }
  const std::shared_ptr<Workspace::SpriteDimensionViewModel>& SpriteDimensionViewModel() const {
    return spriteDimensionViewModel_;
  }

  Modes CurrentMode() const { return currentMode_; }
  // A change runs the new mode's ModeChanged.
  void CurrentMode(Modes value);
  const Tool& CurrentTool() const { return currentTool_; }
  const StartContextPtr& StartContext() const { return startContext_; }
  const ModeHandlers& EditorModeHandlers() const { return modeHandlers_; }

  bool IsLeftSplitViewPanelOpen() const { return isLeftSplitViewPanelOpen_; }
  void IsLeftSplitViewPanelOpen(bool value);
  const std::string& ExplorerSplitButtonResourceName() const { return explorerSplitButtonResourceName_; }
  int LeftSplitViewPanelOpenPaneLength() const { return leftSplitViewPanelOpenPaneLength_; }

  // Sets up the tools and the board for the start, subscribes, and enters object mode, which
  // selects the start tool. No start context, or a start size not finite or below 1, is an
  // argument error before anything subscribes.
  void Initialize(StartContextPtr startContext);
  // Makes the start's sprites under the loading indicator. A failure is logged and shown, and the
  // task completes normally.
  Platform::Threading::Task<> Start();
  // Asks for a file and writes the flattened picture to it: true when it wrote, false when the
  // picker was cancelled. A flatten or a write that failed fails the task with an IO error and
  // leaves no empty file behind. "editor_done" is logged in every outcome.
  Platform::Threading::Task<bool> Save();
  // Back to object mode, then crops the current photo.
  void ApplyCrop();
  // Undoes the subscriptions, disposes the host's explorer and cancels the commands' work.
  void Dispose() override;

  // Cancelled when the editor is disposed: the commands stop at their next step.
  Platform::Threading::CancellationToken CommandsToken() const { return commandsWork_.Token(); }
  // Runs a command as the bus does, without waiting; a failure is logged once and shown.
  void RunCommand(std::shared_ptr<ICommand> command);
  void RunEditorCommand(std::shared_ptr<IEditorCommand> command);

 private:
  void Subscribe();
  void UnSubscribe();
  void OnToolChanged(const Platform::Runtime::Value& payload);
  void OnSpriteModelChanged(const std::string& key);
  void OnCommandSelected(const Platform::Runtime::Value& payload);
  void OnSettingsGroupEvent(const std::string& key);
  void OnEditorCommandSelected(const Platform::Runtime::Value& payload);
  void BackToExplorerRequested();
  Platform::Threading::Task<> OnItemSelectedHandler(std::shared_ptr<Platform::Runtime::Object> item);
  Platform::Threading::Task<> HandOver(Platform::Threading::Task<> previous,
                                       std::shared_ptr<Platform::Runtime::Object> item, Tool tool);
  Platform::Threading::FireAndForget ChangeTool(Tool previous, Tool current);
  Platform::Threading::FireAndForget RunCommandAsync(std::function<Platform::Threading::Task<>()> run);
  IEditorModeHandler& CurrentHandler() const;
  std::shared_ptr<EditorViewModel> Self();

  Modes currentMode_ = Modes::None;
  bool isLeftSplitViewPanelOpen_ = true;
  std::string explorerSplitButtonResourceName_ = SplitButtonIconOpen;
  int leftSplitViewPanelOpenPaneLength_ = OpenPaneLength;
  std::shared_ptr<IDrawingServices> drawingService_;
  ModeHandlers modeHandlers_;
  std::shared_ptr<Editor::PluginTools> pluginTools_;
  std::shared_ptr<Editor::SpritesModel> spritesModel_;
  std::shared_ptr<Editor::SettingsGroupViewModel> settingsGroupViewModel_;
  std::shared_ptr<Editor::SettingsViewModel> settingsViewModel_;
  std::shared_ptr<Editor::LayerViewModel> layerViewModel_;
  std::shared_ptr<Editor::ItemsExplorerViewModel> itemsExplorerViewModel_;
  std::shared_ptr<Workspace::DrawingViewModel> drawingViewModel_;
  std::shared_ptr<Editor::ToolBoxViewModel> toolBoxViewModel_;
  std::shared_ptr<CommandBoxViewModel> primaryCommandBox_;
  std::shared_ptr<CommandBoxViewModel> secondaryCommandBox_;
  std::shared_ptr<Editor::EditorCommandViewModel> editorCommandViewModel_;
  std::shared_ptr<Workspace::SpriteDimensionViewModel> spriteDimensionViewModel_;
  Tool currentTool_;
  StartContextPtr startContext_;

  bool isSubscribed_ = false;
  Platform::Runtime::EventToken backRequestedToken_{};
  // The explorers whose hand-off this editor set, to take it back.
  std::vector<std::shared_ptr<Explorers::ItemExplorerViewModelBase>> handledExplorers_;
  // The last explorer choice handed over or waiting: the next one runs after it.
  Platform::Threading::Task<> lastChoice_;
  Platform::Threading::CancellationTokenSource commandsWork_;
};

}  // namespace LumivaPro::Editor
