#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../document/SpriteKindTest.h"
#include "editor/document/SpritesModel.h"
#include "editor/document/plugins/PluginTools.h"
#include "editor/workspace/IToolHost.h"
#include "editor/workspace/ItemExplorerViewModelBase.h"
#include "editor/workspace/ToolBoxViewModel.h"
#include "editor/workspace/ToolModelBase.h"
#include "platform/runtime/ServiceCollection.h"
#include "tests/support/MessageDialogReader.h"

namespace LumivaPro::Editor::Testing {

// The editor as the tools see it, made of real parts.
class ToolHost : public IToolHost {
 public:
  std::shared_ptr<Editor::SpritesModel> SpritesModel() const override { return document; }
  std::shared_ptr<Editor::ToolBoxViewModel> ToolBoxViewModel() const override { return toolBox; }
  std::shared_ptr<Editor::PluginTools> PluginTools() const override { return plugins; }

  std::shared_ptr<Editor::SpritesModel> document;
  std::shared_ptr<Editor::ToolBoxViewModel> toolBox;
  std::shared_ptr<Editor::PluginTools> plugins;
};

// A tool class of its own for a kind whose tool lives elsewhere.
template <ToolKind K>
class StandInTool : public ToolModelBase {
 public:
  ToolKind Kind() const override { return K; }
};

// An explorer that loads nothing, with every flag the workspace drives.
class StandInExplorer : public Explorers::ItemExplorerViewModelBase {
 public:
  explicit StandInExplorer(std::string name, std::optional<std::string> argument = std::nullopt)
      : Name(std::move(name)), Argument(std::move(argument)) {}
  const std::string Name;
  const std::optional<std::string> Argument;

 protected:
  Platform::Threading::Task<void> InternalLoadAsync() override;
};

// The shell launched in a window, the log kept, a document on a real engine, and the service
// locator configured with the workspace's rows, the test's own, and an editor scope open.
class WorkspaceTest : public SpriteKindTest {
 protected:
  using AddServices = std::function<void(Platform::Runtime::ServiceCollection&)>;

  void SetUp() override;
  void TearDown() override;

  // Configures the locator anew with the workspace's rows plus what `add` puts in, and opens an
  // editor scope.
  void ConfigureServices(const AddServices& add = nullptr);
  template <class T>
  std::shared_ptr<T> Scoped() {
    return LumivaPro::ServiceLocator::Current()->GetService<T>();
  }

  std::shared_ptr<ToolHost> host = std::make_shared<ToolHost>();
};

}  // namespace LumivaPro::Editor::Testing
