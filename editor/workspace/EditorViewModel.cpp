/*
 * Runs one editor visit by passing what the panels report to the current mode's handler, the
 * current tool or a command. The constructor resolves the child view models; Initialize then
 * stores the start context, sizes the swap chain and subscribes to the panels, and Start builds
 * the first sprites from that context. Events arrive through the message bus and through a handler
 * set on each tool's explorer, and longer work continues in coroutines that keep the editor alive
 * and show their failures through MessageHelper. Dispose takes the subscriptions back.
 */
#include "editor/workspace/EditorViewModel.h"

#include <cmath>
#include <filesystem>

#include "analytics/Common/EventBuilder.h"
#include "analytics/Common/KeyConstants.h"
#include "editor/document/GroupResource.h"
#include "editor/document/IDrawingServices.h"
#include "editor/document/ImageSpriteViewModel.h"
#include "editor/document/LoadingScope.h"
#include "editor/document/SpritesModel.h"
#include "editor/document/UiThread.h"
#include "editor/document/plugins/PluginTools.h"
#include "editor/workspace/DrawingViewModel.h"
#include "editor/workspace/ItemsExplorerViewModel.h"
#include "editor/workspace/MessageHelper.h"
#include "editor/workspace/SpriteDimensionViewModel.h"
#include "editor/workspace/StartContext.h"
#include "editor/workspace/ToolBoxViewModel.h"
#include "editor/workspace/commands/ICommand.h"
#include "editor/workspace/modes/EditorModeFactory.h"
#include "editor/workspace/modes/IEditorModeHandler.h"
#include "editor/workspace/panels/CommandBoxViewModel.h"
#include "editor/workspace/panels/EditorCommandViewModel.h"
#include "editor/workspace/panels/LayerViewModel.h"
#include "editor/workspace/panels/SettingsGroupViewModel.h"
#include "editor/workspace/panels/SettingsViewModel.h"
#include "foundation/io/VFile.h"
#include "platform/runtime/Exceptions.h"
#include "platform/storage/StorageFile.h"
#include "shell/LogManager.h"
#include "shell/ServiceLocator.h"
#include "shell/ServiceRegistrations.h"

namespace LumivaPro::Editor {

namespace {

using Analytics::Common::EventBuilder;
using Analytics::Common::KeyConstants;
using Managers::LogManager;

template <class T>
std::shared_ptr<T> ResolveForEditor() {
  return ServiceLocator::Current()->GetService<T>();
}

// isfinite is needed for infinity, which would pass the second test; NaN fails both.
bool IsUsableStartSide(float side) { return std::isfinite(side) && side >= 1.0F; }

}  // namespace

// Subscribing is left to Initialize, because shared_from_this works only once a shared pointer
// owns the editor.
EditorViewModel::EditorViewModel(std::shared_ptr<IDrawingServices> drawingService,
                                 std::shared_ptr<Lumiva::Services::ICommonServices> commonServices)
    : ViewModelBase(std::move(commonServices)),
      drawingService_(std::move(drawingService)),
      modeHandlers_(EditorModeFactory::GetEditorModeHandlers()) {
  pluginTools_ = ResolveForEditor<Editor::PluginTools>();
  spritesModel_ = ResolveForEditor<Editor::SpritesModel>();
  toolBoxViewModel_ = ResolveForEditor<Editor::ToolBoxViewModel>();
  primaryCommandBox_ = ResolveForEditor<CommandBoxViewModel>();
  secondaryCommandBox_ = ResolveForEditor<CommandBoxViewModel>();
  spriteDimensionViewModel_ = ResolveForEditor<Workspace::SpriteDimensionViewModel>();
  itemsExplorerViewModel_ = ResolveForEditor<Editor::ItemsExplorerViewModel>();
  settingsViewModel_ = ResolveForEditor<Editor::SettingsViewModel>();
  settingsGroupViewModel_ = ResolveForEditor<Editor::SettingsGroupViewModel>();
  layerViewModel_ = ResolveForEditor<Editor::LayerViewModel>();
  editorCommandViewModel_ = ResolveForEditor<Editor::EditorCommandViewModel>();
  drawingViewModel_ = ResolveForEditor<Workspace::DrawingViewModel>();
  LogManager::LogEvent(std::string(KeyConstants::EditorOpen), EventBuilder::Instance()->EditorOpen("browser"));
}

EditorViewModel::~EditorViewModel() = default;

void EditorViewModel::ProvideServices() {
  ServiceRegistrations::Provide<EditorViewModel>([](Platform::Runtime::IServiceProvider& provider) {
    return std::make_shared<EditorViewModel>(provider.GetRequiredService<IDrawingServices>(),
                                             provider.GetRequiredService<Lumiva::Services::ICommonServices>());
  });
}

std::shared_ptr<EditorViewModel> EditorViewModel::Self() {
  return std::static_pointer_cast<EditorViewModel>(shared_from_this());
}

IEditorModeHandler& EditorViewModel::CurrentHandler() const {
  const auto found = modeHandlers_.find(currentMode_);
  // A mode without a handler is an error rather than a silent skip, so a new mode needs its entry
  // in EditorModeFactory before it can be set.
  if (found == modeHandlers_.end())
    throw Platform::Runtime::InvalidOperationException("The editor has no handler for mode " + Editor::ToString(currentMode_));
  return *found->second;
}

void EditorViewModel::CurrentMode(Modes value) {
  AssertUiThread();
  if (!SetProperty(currentMode_, value, "CurrentMode")) return;
  // The mode is already stored, so the lookup finds the new mode's handler, not the one being
  // left. Setting the same mode again returns above and tells no handler.
  CurrentHandler().ModeChanged(*this);
}

void EditorViewModel::IsLeftSplitViewPanelOpen(bool value) {
  AssertUiThread();
  if (!SetProperty(isLeftSplitViewPanelOpen_, value, "IsLeftSplitViewPanelOpen")) return;
  // The icon and the pane length are derived from the flag and change only with it, so they should
  // not be set anywhere else.
  SetProperty(explorerSplitButtonResourceName_, std::string(value ? SplitButtonIconOpen : SplitButtonIconClose),
              "ExplorerSplitButtonResourceName");
  SetProperty(leftSplitViewPanelOpenPaneLength_, value ? OpenPaneLength : 0, "LeftSplitViewPanelOpenPaneLength");
}

void EditorViewModel::Initialize(StartContextPtr startContext) {
  AssertUiThread();
  // The checks come before the first assignment, so a refused context leaves the editor
  // unsubscribed and its earlier context in place.
  if (!startContext) throw Platform::Runtime::ArgumentNullException("startContext");
  const auto& size = startContext->ResourceContext();
  if (!size) throw Platform::Runtime::ArgumentNullException("startContext.ResourceContext");
  if (!IsUsableStartSide(size->Width) || !IsUsableStartSide(size->Height))
    throw Platform::Runtime::ArgumentException("The start size must be finite and at least 1 in each direction",
                                               "startContext");
  startContext_ = startContext;
  // Comes before Subscribe, which walks the tool box's AllTools list to set the explorers'
  // handlers.
  toolBoxViewModel_->Initialize(startContext);
  drawingViewModel_->DrawingService()->SetUpSwapChainSize(CanvasSize(size->Width, size->Height));
  Subscribe();
  CurrentMode(Modes::ObjectMode);
  layerViewModel_->StartContext(startContext);
}

void EditorViewModel::Subscribe() {
  // The token is kept because UnSubscribe needs it to remove exactly this handler.
  backRequestedToken_ = settingsViewModel_->BackRequested().add([this] { BackToExplorerRequested(); });
  const auto& bus = MessageService();
  const auto target = shared_from_this();
  // The bus keeps the editor alive while it delivers; the handlers hold it as a plain pointer.
  bus->Subscribe<Editor::ToolBoxViewModel>(
      target, [this](const auto&, const std::string&, const Platform::Runtime::Value& payload) { OnToolChanged(payload); });
  bus->Subscribe<Editor::SpritesModel>(
      target, [this](const auto&, const std::string& key, const Platform::Runtime::Value&) { OnSpriteModelChanged(key); });
  bus->Subscribe<CommandBoxViewModel>(
      target, [this](const auto&, const std::string&, const Platform::Runtime::Value& payload) { OnCommandSelected(payload); });
  bus->Subscribe<Editor::SettingsGroupViewModel>(
      target, [this](const auto&, const std::string& key, const Platform::Runtime::Value&) { OnSettingsGroupEvent(key); });
  bus->Subscribe<Editor::EditorCommandViewModel>(
      target,
      [this](const auto&, const std::string&, const Platform::Runtime::Value& payload) { OnEditorCommandSelected(payload); });
  // Weak, because the editor holds the explorers in handledExplorers_ and each of them holds this
  // handler: a strong pointer would close a cycle and neither side would be freed.
  std::weak_ptr<Platform::Runtime::Object> weakSelf = weak_from_this();
  for (const auto& tool : *toolBoxViewModel_->AllTools()) {
    const auto& explorer = tool ? tool->ItemExplorerViewModel() : nullptr;
    if (!explorer) continue;
    explorer->ItemSelectedHandler = [weakSelf](std::shared_ptr<Platform::Runtime::Object> item) {
      auto self = std::static_pointer_cast<EditorViewModel>(weakSelf.lock());
      // With the editor gone, the explorer still gets a task it can await, one that is already
      // finished.
      if (!self) return Platform::Threading::TaskFactory::CompletedTask();
      return self->OnItemSelectedHandler(std::move(item));
    };
    // Remembered here so that UnSubscribe clears the handlers that were set, whatever the tool
    // list holds by then.
    handledExplorers_.push_back(explorer);
  }
  isSubscribed_ = true;
}

void EditorViewModel::UnSubscribe() {
  // Makes a second call, or a Dispose without Initialize, do nothing: there would be no token or
  // subscription to take back.
  if (!isSubscribed_) return;
  isSubscribed_ = false;
  settingsViewModel_->BackRequested().remove(backRequestedToken_);
  const auto& bus = MessageService();
  const auto target = shared_from_this();
  bus->Unsubscribe<Editor::ToolBoxViewModel>(target);
  bus->Unsubscribe<Editor::SpritesModel>(target);
  bus->Unsubscribe<CommandBoxViewModel>(target);
  bus->Unsubscribe<Editor::SettingsGroupViewModel>(target);
  bus->Unsubscribe<Editor::EditorCommandViewModel>(target);
  for (const auto& explorer : handledExplorers_) explorer->ItemSelectedHandler = nullptr;
  handledExplorers_.clear();
}

void EditorViewModel::OnToolChanged(const Platform::Runtime::Value& payload) {
  AssertUiThread();
  const auto context = payload.As<std::shared_ptr<Editor::ToolBoxViewModel::ToolChangeContext>>();
  if (!context || !context->CurrentTool) return;
  ChangeTool(context->PreviousTool, context->CurrentTool);
}

// Starts the new tool before finishing the previous one, then tells the mode handler. Nobody
// awaits the result, so every exception has to end in the catch below. The tools are taken by
// value because the coroutine outlives the bus payload they came from.
Platform::Threading::FireAndForget EditorViewModel::ChangeTool(Tool previous, Tool current) {
  const auto keepAlive = Self();
  try {
    // The settings and the explorer are replaced only when the tool differs, but Start runs for a
    // repeated tool as well.
    if (SetProperty(currentTool_, current, "CurrentTool")) {
      settingsGroupViewModel_->ClearCurrentSettingsGroup();
      itemsExplorerViewModel_->ItemExplorerViewModel(current->ItemExplorerViewModel());
    }
    auto started = current->Start(keepAlive);
    co_await started;
    // There is no previous tool on the first choice. If Start throws, this step is skipped and the
    // previous tool is not finished.
    if (previous) {
      auto finished = previous->Finish(keepAlive);
      co_await finished;
    }
    // Looked up after the awaits, so the handler of the mode in force now is told, even if the
    // mode changed while the tools were working.
    CurrentHandler().ToolChanged(*this);
    LogManager::LogEvent(std::string(KeyConstants::ToolOpenPC), EventBuilder::Instance()->ToolOpenPC(current->ToolName()));
  } catch (...) {
    MessageHelper::ShowError(std::current_exception());
  }
}

void EditorViewModel::OnSpriteModelChanged(const std::string& key) {
  AssertUiThread();
  // The keys are matched as literal text, and an event with another key is ignored.
  if (key == "SpriteChangedEvent") {
    CurrentHandler().SpriteChanged(*this);
  } else if (key == "SpriteGroupChangedEvent") {
    CurrentHandler().SpriteGroupChanged(*this);
  } else if (key == "MultiSelectionEvent") {
    CurrentHandler().SpriteSelectionChanged(*this);
  }
}

void EditorViewModel::OnSettingsGroupEvent(const std::string& key) {
  AssertUiThread();
  if (key != Editor::SettingsGroupViewModel::SettingsGroupChangedEvent) return;
  // The panel is opened before the handler runs, so the handler already finds it open.
  IsLeftSplitViewPanelOpen(true);
  CurrentHandler().SettingsGroupChanged(*this);
}

void EditorViewModel::OnCommandSelected(const Platform::Runtime::Value& payload) {
  AssertUiThread();
  // A payload of another type is dropped without an error; RunCommand deals with a null command.
  if (!payload.Is<std::shared_ptr<ICommand>>()) return;
  RunCommand(payload.As<std::shared_ptr<ICommand>>());
}

void EditorViewModel::OnEditorCommandSelected(const Platform::Runtime::Value& payload) {
  AssertUiThread();
  if (!payload.Is<std::shared_ptr<IEditorCommand>>()) return;
  RunEditorCommand(payload.As<std::shared_ptr<IEditorCommand>>());
}

void EditorViewModel::RunCommand(std::shared_ptr<ICommand> command) {
  if (!command) return;
  // Command and editor are captured as shared pointers, and RunCommandAsync keeps the function in
  // its own frame, so both live until the command's task ends.
  RunCommandAsync([command, editor = Self()] { return command->HandleCommand(editor); });
}

void EditorViewModel::RunEditorCommand(std::shared_ptr<IEditorCommand> command) {
  if (!command) return;
  RunCommandAsync([command, editor = Self()] { return command->HandleCommand(editor); });
}

Platform::Threading::FireAndForget EditorViewModel::RunCommandAsync(std::function<Platform::Threading::Task<>()> run) {
  try {
    // Called inside the try, so a command that throws before it returns a task is handled like one
    // that fails later.
    auto running = run();
    co_await running;
  } catch (const Platform::Threading::OperationCanceledException&) {
    // The visit ended under the command: nothing is left to tell.
  } catch (...) {
    MessageHelper::ShowError(std::current_exception());
  }
}

void EditorViewModel::BackToExplorerRequested() {
  AssertUiThread();
  settingsViewModel_->IsVisible(false);
  itemsExplorerViewModel_->IsVisible(true);
  settingsGroupViewModel_->ClearCurrentSettingsGroup();
}

Platform::Threading::Task<> EditorViewModel::OnItemSelectedHandler(std::shared_ptr<Platform::Runtime::Object> item) {
  AssertUiThread();
  // Choices form a chain: each waits for the one before it. If B is picked while A is still being
  // applied, B starts after A ends, with the tool that was current when B was picked.
  auto previous = lastChoice_;
  auto choice = HandOver(std::move(previous), std::move(item), currentTool_);
  // The same task goes to the explorer and into the chain, so both the caller and the next choice
  // can await it.
  lastChoice_ = choice;
  return choice;
}

Platform::Threading::Task<> EditorViewModel::HandOver(Platform::Threading::Task<> previous,
                                                      std::shared_ptr<Platform::Runtime::Object> item, Tool tool) {
  const auto keepAlive = Self();
  // The first choice has no task to wait for.
  if (previous) {
    try {
      co_await previous;
    } catch (...) {
      // The earlier choice answered its own caller.
    }
  }
  std::shared_ptr<GroupResource> group;
  try {
    // A null item is allowed and reaches the tool as a null group; only an object of another type
    // is refused.
    if (item) {
      group = std::dynamic_pointer_cast<GroupResource>(item);
      if (!group) throw Platform::Runtime::InvalidCastException("An explorer handed the editor something other than a group of resources");
    }
    // Stands after the type check, so a wrong object is reported even when no tool is selected.
    if (!tool) co_return;
    auto selected = tool->OnResourceItemSelected(spritesModel_, group);
    co_await selected;
  } catch (...) {
    // The user hears of it here; the explorer that waits on the choice learns of it too.
    MessageHelper::ShowError(std::current_exception());
    throw;
  }
  // Read after the tool has finished, since applying the item may have made another sprite
  // current.
  if (const auto& sprite = spritesModel_->CurrentSprite()) settingsGroupViewModel_->CurrentSprite(sprite);
  LogManager::LogEvent(std::string(KeyConstants::ToolApplyPC), EventBuilder::Instance()->ToolApplyPC(tool->ToolName()));
}

Platform::Threading::Task<> EditorViewModel::Start() {
  AssertUiThread();
  const auto keepAlive = Self();
  try {
    // Lives inside the try, so the loading state ends before the catch shows an error.
    LoadingScope loading;
    auto group = std::make_shared<GroupResource>();
    const auto& resource = startContext_ ? startContext_->ResourceContext() : nullptr;
    // Without a context or items the group stays empty, and GenerateSprite is still called with
    // it.
    if (resource && resource->Items) group->ResourceItems = *resource->Items;
    auto generated = spritesModel_->GenerateSprite(group);
    co_await generated;
  } catch (...) {
    MessageHelper::ShowError(std::current_exception());
  }
}

Platform::Threading::Task<bool> EditorViewModel::Save() {
  AssertUiThread();
  const auto keepAlive = Self();
  // The exception is kept rather than handled in the catch, so the clean-up, the end of loading
  // and the log entry all come before the user sees it.
  std::exception_ptr failure;
  bool wrote = false;
  {
    LoadingScope loading;
    std::shared_ptr<Platform::Storage::StorageFile> target;
    try {
      const Lumiva::IO::VFile::FileTypeChoices choices = {{"PNG", {".png"}}, {"JPEG", {".jpg", ".jpeg"}}};
      auto picked = Lumiva::IO::VFile::OpenFileExplorerForSaving(choices);
      target = co_await picked;
      // No target means nothing was picked. That is no error: the result is false, while real
      // failures are thrown.
      if (target) {
        auto flattening = drawingViewModel_->Save(Inkor::ImageType::Png);
        const auto flattened = co_await flattening;
        // DrawingViewModel::Save reports failure as a null file, which becomes an exception here
        // so that it takes the same path as the others.
        if (!flattened) throw Platform::Runtime::IOException("The picture could not be flattened for saving");
        auto saving = flattened->SaveOnDevice(target);
        const bool saved = co_await saving;
        if (!saved) throw Platform::Runtime::IOException("The picture could not be written to " + target->Path());
        wrote = true;
      }
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure && target) {
      // The picker made the file for us: an empty one is no picture.
      std::error_code error;
      const auto& path = target->FullPath();
      if (std::filesystem::exists(path, error) && std::filesystem::file_size(path, error) == 0)
        std::filesystem::remove(path, error);
    }
  }
  LogManager::LogEvent(std::string(KeyConstants::EditorDone), EventBuilder::Instance()->EditorDone());
  if (failure) {
    MessageHelper::ShowError(failure);
    // The caller learns of the failure too, so it must not take a false result as the sign of one.
    std::rethrow_exception(failure);
  }
  co_return wrote;
}

void EditorViewModel::ApplyCrop() {
  AssertUiThread();
  // Comes before the sprite test, so the editor returns to object mode even when the current
  // sprite is not an image.
  CurrentMode(Modes::ObjectMode);
  if (const auto image = std::dynamic_pointer_cast<ImageSpriteViewModel>(spritesModel_->CurrentSprite())) {
    // The rectangle is read from the image itself, and its crop flag is turned off only after the
    // crop has been applied.
    image->Crop(image->CropShapeStartPointX(), image->CropShapeStartPointY(), image->CropShapeWidth(),
                image->CropShapeHeight());
    image->IsCropeMode(false);
  }
}

void EditorViewModel::Dispose() {
  AssertUiThread();
  // First, so that no panel event or explorer choice reaches the editor during the rest of the
  // teardown.
  UnSubscribe();
  commandsWork_.Cancel();
  // The explorer on show is disposed before the view model that holds it, while it can still be
  // reached through it.
  if (const auto& explorer = itemsExplorerViewModel_->ItemExplorerViewModel()) explorer->Dispose();
  itemsExplorerViewModel_->Dispose();
  MessageService()->Unsubscribe(itemsExplorerViewModel_);
}

}  // namespace LumivaPro::Editor
