#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../../document/SpriteKindTest.h"
#include "editor/document/SpritesModel.h"
#include "editor/document/plugins/PluginTools.h"
#include "editor/workspace/ExplorerRegistry.h"
#include "editor/workspace/ITemplateExplorer.h"
#include "editor/workspace/IToolHost.h"
#include "editor/workspace/ItemExplorerViewModelBase.h"
#include "editor/workspace/ToolBoxViewModel.h"
#include "editor/workspace/ToolModelBase.h"
#include "platform/runtime/ServiceCollection.h"
#include "tests/support/MessageDialogReader.h"

namespace LumivaPro::Editor::Testing {

// The text of `key` as the lookup gives it now.
std::string Lookup(const std::string& key);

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

class StandInCanvasExplorer : public StandInExplorer, public Explorers::ICanvasExplorer {
 public:
  using StandInExplorer::StandInExplorer;
  bool IsItemsVisible() const override { return isItemsVisible_; }
  void IsItemsVisible(bool value) override { SetProperty(isItemsVisible_, value, "IsItemsVisible"); }

 private:
  bool isItemsVisible_ = true;
};

class StandInLutExplorer : public StandInExplorer, public Explorers::ILutEffectExplorer {
 public:
  using StandInExplorer::StandInExplorer;
  bool IsQuick() const override { return isQuick_; }
  void IsQuick(bool value) override { isQuick_ = value; }
  std::shared_ptr<Lumiva::IO::VFile> SourceFile() const override { return sourceFile_; }
  void SourceFile(std::shared_ptr<Lumiva::IO::VFile> value) override { sourceFile_ = std::move(value); }
  Platform::Threading::Task<void> UpdateExplorer() override;

 private:
  bool isQuick_ = false;
  std::shared_ptr<Lumiva::IO::VFile> sourceFile_;
};

class StandInSketchExplorer : public StandInExplorer, public Explorers::ISketchExplorer {
 public:
  using StandInExplorer::StandInExplorer;
  bool IsQuick() const override { return isQuick_; }
  void IsQuick(bool value) override { isQuick_ = value; }
  bool DefaultOrRecent() const override { return defaultOrRecent_; }
  void DefaultOrRecent(bool value) override { defaultOrRecent_ = value; }
  bool IsCommand() const override { return isCommand_; }
  void IsCommand(bool value) override { isCommand_ = value; }
  bool IsSourceImageChange() const override { return isSourceImageChange_; }
  void IsSourceImageChange(bool value) override { isSourceImageChange_ = value; }
  std::shared_ptr<Lumiva::IO::VFile> SourceImage() const override { return sourceImage_; }
  void SourceImage(std::shared_ptr<Lumiva::IO::VFile> value) override { sourceImage_ = std::move(value); }

 private:
  bool isQuick_ = false, defaultOrRecent_ = false, isCommand_ = false, isSourceImageChange_ = false;
  std::shared_ptr<Lumiva::IO::VFile> sourceImage_;
};

class StandInTemplateExplorer : public StandInExplorer, public Explorers::ITemplateExplorer {
 public:
  using StandInExplorer::StandInExplorer;
  bool IsTemplateExplorer() const override { return isTemplateExplorer_; }
  void IsTemplateExplorer(bool value) override { isTemplateExplorer_ = value; }

 private:
  bool isTemplateExplorer_ = false;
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

  // The workspace's tools, every explorer a stand-in, in a new scope.
  void UseWorkspaceTools();
  // A photo layer of a `pixelWidth` × `pixelHeight` picture shown at `width` × `height` view
  // units, made current; the pointer is over it.
  std::shared_ptr<SpriteViewModelBase> AddPhoto(std::uint32_t pixelWidth, std::uint32_t pixelHeight, float width,
                                                float height);
  // Registers an entry for every explorer the tools take: one explorer per name for the test
  // (the scope's), the exposure explorer new at each call.
  void RegisterStandInExplorers();
  // The explorer the entry of `name` gave, made on first use.
  std::shared_ptr<StandInExplorer> ExplorerNamed(const std::string& name);

  std::shared_ptr<ToolHost> host = std::make_shared<ToolHost>();
  std::map<std::string, std::shared_ptr<StandInExplorer>> explorers;

 private:
  int photos_ = 0;
};

}  // namespace LumivaPro::Editor::Testing
