/*
 * Builds the editor that the workspace tests drive, with recording tools in place of the photo and
 * canvas tools. SetUp registers the sprite kinds and calls MakeEditor, which registers the
 * services, resolves both tools and then the editor, and joins the tools to one journal, so that
 * the order of calls across tools can be compared. Initialize is left to the tests, which choose
 * the size and the first tool.
 */
#include "EditorTestSupport.h"

#include "editor/document/BrushSpriteViewModel.h"
#include "editor/document/CanvasSpriteViewModel.h"
#include "editor/document/IDrawingServices.h"
#include "editor/document/ImageSpriteViewModel.h"
#include "shell/ServiceLocator.h"

namespace LumivaPro::Editor::Testing {

// An entry is the call and then the tool's name, such as "start AddPhoto". A tool without a
// journal records nothing.
void RecordingToolBase::Note(const std::string& what) const {
  if (Journal) Journal->push_back(what + " " + ToolName());
}

// Notes "start" at once. HeldStart must be filled before the call to have an effect; "started" is
// then noted when the test completes it.
ToolModelBase::Task RecordingToolBase::Start(Host) {
  Note("start");
  if (!HeldStart) return Platform::Threading::TaskFactory::CompletedTask();
  auto held = HeldStart->GetTask();
  // The task and the tool are parameters, not captures: a coroutine keeps its parameters in its
  // own frame, while captures would die with the temporary lambda. The tool is a plain pointer and
  // must outlive the wait.
  return [](Platform::Threading::Task<void> held, const RecordingToolBase* self) -> Task {
    co_await held;
    self->Note("started");
  }(std::move(held), this);
}

ToolModelBase::Task RecordingToolBase::Finish(Host) {
  Note("finish");
  return Platform::Threading::TaskFactory::CompletedTask();
}

// The group is kept, null included, before any waiting. HoldItems is read on each call, so a test
// can hold one item and let the next pass.
ToolModelBase::Task RecordingToolBase::OnResourceItemSelected(std::shared_ptr<Editor::SpritesModel>, Group group) {
  Items.push_back(group);
  Note(group ? "item" : "no item");
  if (!HoldItems) return Platform::Threading::TaskFactory::CompletedTask();
  // One source for each held item, in order of arrival: HeldItems[0] releases the first.
  HeldItems.emplace_back();
  auto held = HeldItems.back().GetTask();
  return [](Platform::Threading::Task<void> held, const RecordingToolBase* self) -> Task {
    co_await held;
    self->Note("handled");
  }(std::move(held), this);
}

void RecordingToolBase::SetupItemsExplorer(StartContextPtr) {
  ItemExplorerViewModel(std::make_shared<DisposingExplorer>(ToolName() + " explorer"));
}

TestStartContext::TestStartContext(float width, float height, std::optional<ToolKind> selected)
    : StartContext([&] {
        auto resource = std::make_shared<EditorStartedContext::Contexts::StartResourceContext>();
        resource->Width = width;
        resource->Height = height;
        // Gives the start an empty list instead of none, so a test can push items into it
        // directly.
        resource->Items.emplace();
        return resource;
      }()) {
  SelectedToolType(selected);
}

EditorStartedContext::Contexts::ToolSelection TestStartContext::SelectTools(
    std::shared_ptr<const EditorStartedContext::Contexts::ToolList> tools) const {
  using enum ToolKind;
  return ToolsOf(std::move(tools), {CanvasToolModel, PhotoToolModel, TextToolModel});
}

void EditorTest::SetUp() {
  WorkspaceTest::SetUp();
  ImageSpriteViewModel::RegisterKind();
  CanvasSpriteViewModel::RegisterKind();
  BrushSpriteViewModel::RegisterKind();
  MakeEditor();
}

// The check covers a set-up that stopped before the editor was made. A test may have disposed the
// editor already, so Dispose must bear a second call.
void EditorTest::TearDown() {
  if (editor) editor->Dispose();
  editor.reset();
  WorkspaceTest::TearDown();
}

void EditorTest::MakeEditor() {
  RegisterStandInExplorers();
  ConfigureServices([this](Platform::Runtime::ServiceCollection& services) {
    ToolModelBase::Register<RecordingPhotoTool>(ToolKind::PhotoToolModel);
    ToolModelBase::Register<RecordingCanvasTool>(ToolKind::CanvasToolModel);
    services.AddScoped<RecordingPhotoTool>();
    services.AddScoped<RecordingCanvasTool>();
    // These factories hand out the fixture's own objects, so the editor works on the same document
    // that the tests inspect.
    services.AddScoped<SpritesModel>([this](Platform::Runtime::IServiceProvider&) { return host->document; });
    services.AddScoped<PluginTools>([this](Platform::Runtime::IServiceProvider&) { return host->plugins; });
    services.AddScoped<IDrawingServices>([this](Platform::Runtime::IServiceProvider&) {
      return std::static_pointer_cast<IDrawingServices>(service);
    });
  });
  // Resolved before the editor, so that the tools it later selects are these instances, with the
  // journal attached.
  photoTool = Scoped<RecordingPhotoTool>();
  canvasTool = Scoped<RecordingCanvasTool>();
  photoTool->Journal = canvasTool->Journal = &journal;
  editor = Scoped<EditorViewModel>();
  common->MessageService()->Subscribe<Platform::Runtime::Object>(
      listener, [this](const auto&, const std::string& key, const Platform::Runtime::Value&) { keys.push_back(key); });
}

void EditorTest::Initialize(float width, float height, std::optional<ToolKind> selected) {
  editor->Initialize(std::make_shared<TestStartContext>(width, height, selected));
}

std::vector<std::string> EditorTest::EventNames() const {
  std::vector<std::string> names;
  for (const auto& [name, parameters] : log->events) names.push_back(name);
  return names;
}

int EditorTest::Sent(const std::string& key) const {
  return static_cast<int>(std::count(keys.begin(), keys.end(), key));
}

}  // namespace LumivaPro::Editor::Testing
