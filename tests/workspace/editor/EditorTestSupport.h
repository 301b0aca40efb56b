#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../tools/WorkspaceTestSupport.h"
#include "editor/workspace/EditorViewModel.h"
#include "editor/workspace/StartContext.h"
#include "platform/threading/Task.h"

namespace LumivaPro::Editor::Testing {

// An explorer that notes its disposal.
class DisposingExplorer : public StandInExplorer {
 public:
  using StandInExplorer::StandInExplorer;
  void Dispose() override { ++Disposed; }
  int Disposed = 0;
};

// A tool that writes each call into a shared journal. Its start can be held until the test lets
// it go, and so can each item it is handed.
class RecordingToolBase : public ToolModelBase {
 public:
  std::vector<std::string>* Journal = nullptr;
  std::optional<Platform::Threading::TaskCompletionSource<void>> HeldStart;
  std::vector<Platform::Threading::TaskCompletionSource<void>> HeldItems;
  bool HoldItems = false;
  std::vector<std::shared_ptr<GroupResource>> Items;

  Task Start(Host editor) override;
  Task Finish(Host editor) override;
  Task OnResourceItemSelected(std::shared_ptr<Editor::SpritesModel> spritesModel, Group groupResource) override;
  void SetupItemsExplorer(StartContextPtr startContext) override;
  std::shared_ptr<DisposingExplorer> Explorer() const {
    return std::static_pointer_cast<DisposingExplorer>(ItemExplorerViewModel());
  }

 protected:
  void Note(const std::string& what) const;
};

template <ToolKind K, ToolType T>
class RecordingTool final : public RecordingToolBase {
 public:
  ToolKind Kind() const override { return K; }
  Editor::ToolType ToolType() const override { return T; }
  std::string ToolName() const override { return Editor::ToString(T); }
};

using RecordingPhotoTool = RecordingTool<ToolKind::PhotoToolModel, ToolType::AddPhoto>;
using RecordingCanvasTool = RecordingTool<ToolKind::CanvasToolModel, ToolType::Canvas>;

// A start with a size and no items, opening on the tool class given (none: no class at all).
class TestStartContext : public EditorStartedContext::Contexts::StartContext {
 public:
  TestStartContext(float width, float height, std::optional<ToolKind> selected);

 protected:
  EditorStartedContext::Contexts::ToolSelection SelectTools(
      std::shared_ptr<const EditorStartedContext::Contexts::ToolList> tools) const override;
};

// The editor of a visit over a real document and engine, the workspace's tools with recording
// tools for the photo and canvas kinds, and stand-in explorers.
class EditorTest : public WorkspaceTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Configures the locator with the editor's rows and makes the editor.
  void MakeEditor();
  void Initialize(float width = 1000, float height = 800,
                  std::optional<ToolKind> selected = ToolKind::PhotoToolModel);
  // The names of the usage events logged so far, in order.
  std::vector<std::string> EventNames() const;
  // What the bus carried under `key`, counted.
  int Sent(const std::string& key) const;

  std::vector<std::string> journal;
  std::shared_ptr<EditorViewModel> editor;
  std::shared_ptr<RecordingPhotoTool> photoTool;
  std::shared_ptr<RecordingCanvasTool> canvasTool;
  std::vector<std::string> keys;
  std::shared_ptr<int> listener = std::make_shared<int>();
};

}  // namespace LumivaPro::Editor::Testing
