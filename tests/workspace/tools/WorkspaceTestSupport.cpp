/*
 * Builds the workspace that the tool tests run in: services, an editor scope, a document, a tool
 * box and explorers that load nothing. ConfigureServices does the central work and refills the
 * existing `host`, so a test may call it again for a fresh scope. Explorer entries registered here
 * lead back to the fixture's map, where a test can fetch the very object a tool was given.
 */
#include "WorkspaceTestSupport.h"

#include "editor/workspace/WorkspaceServices.h"
#include "shell/ServiceLocator.h"
#include "shell/services/ILogService.h"
#include "strings/LocalizedStrings.h"

namespace LumivaPro::Editor::Testing {

// A key without a text gives an empty string, not an error.
std::string Lookup(const std::string& key) {
  return LocalizeRes::LocalizedStrings::GetLocalizedResourceByKey(key).value_or("");
}

Platform::Threading::Task<void> StandInExplorer::InternalLoadAsync() {
  return Platform::Threading::TaskFactory::CompletedTask();
}

Platform::Threading::Task<void> StandInLutExplorer::UpdateExplorer() {
  return Platform::Threading::TaskFactory::CompletedTask();
}

// The map's operator[] adds a null slot for a new name, and the reference fills it in place. The
// name picks the subclass, because tools and tests reach the flags by way of its interface.
std::shared_ptr<StandInExplorer> WorkspaceTest::ExplorerNamed(const std::string& name) {
  auto& explorer = explorers[name];
  if (!explorer) {
    if (name == "CanvasExplorerViewModel")
      explorer = std::make_shared<StandInCanvasExplorer>(name);
    else if (name == "LutEffectExplorerViewModel")
      explorer = std::make_shared<StandInLutExplorer>(name);
    else if (name == "SketchExplorerViewModel")
      explorer = std::make_shared<StandInSketchExplorer>(name);
    else if (name == "TemplateExplorerViewModel")
      explorer = std::make_shared<StandInTemplateExplorer>(name);
    else
      explorer = std::make_shared<StandInExplorer>(name);
  }
  return explorer;
}

// The entries capture `this`, so they may be called only while the fixture lives; `name` points to
// a string literal and outlasts them.
void WorkspaceTest::RegisterStandInExplorers() {
  for (const char* name : {"CanvasExplorerViewModel", "PhotoExplorerViewModel", "TextExplorerViewModel",
                           "StickerExplorerViewModel", "MaskExplorerViewModel", "MagicExplorerViewModel",
                           "BrushesExplorerViewModel", "RunOutExplorerViewModel", "LutEffectExplorerViewModel",
                           "SketchExplorerViewModel", "ShapeEraseExplorerViewModel",
                           "CanvasEffectExplorerViewModel", "StyleTransferExplorerViewModel",
                           "CollageGridExplorerViewModel", "CollageTemplateExplorerViewModel",
                           "TemplateExplorerViewModel"})
    Explorers::ExplorerRegistry::Register(name, [this, name](const Explorers::ExplorerRegistry::Argument&) {
      return std::static_pointer_cast<Explorers::ItemExplorerViewModelBase>(ExplorerNamed(name));
    });
  // Not kept in the map: the argument is fixed at construction, so one shared explorer would show
  // the first tool's argument to the second.
  Explorers::ExplorerRegistry::Register("ExposureExplorerViewModel", [](const Explorers::ExplorerRegistry::Argument& argument) {
    return std::static_pointer_cast<Explorers::ItemExplorerViewModelBase>(
        std::make_shared<StandInExplorer>("ExposureExplorerViewModel", argument));
  });
}

void WorkspaceTest::UseWorkspaceTools() {
  RegisterStandInExplorers();
  ConfigureServices();
}

std::shared_ptr<SpriteViewModelBase> WorkspaceTest::AddPhoto(std::uint32_t pixelWidth, std::uint32_t pixelHeight,
                                                             float width, float height) {
  auto item = std::make_shared<Lumiva::EditorStartedContext::ResourceItems::ResourceContext>();
  item->ResourceItemType = ResourceItemType::Photo;
  item->ResourceGroupId = Platform::Security::Guid::NewGuid();
  // The counter goes up first, giving photo1.png, photo2.png and so on, so pictures within a test
  // do not overwrite each other.
  item->ItemVFile =
      WritePicture("photo" + std::to_string(++photos_) + ".png", Lumiva::Testing::Gradient(pixelWidth, pixelHeight));
  auto group = std::make_shared<GroupResource>();
  group->ResourceItems = {item};
  Await(host->document->GenerateSprite(group));
  auto photo = host->document->CurrentSprite();
  photo->Width(width);
  photo->Height(height);
  photo->IsPointerOnSprite(true);
  return photo;
}

void WorkspaceTest::SetUp() {
  SpriteKindTest::SetUp();
  ConfigureServices();
}

void WorkspaceTest::TearDown() {
  if (host->document) host->document->Dispose();
  // An empty host lets go of the tool box, plugins and document before the base class takes down
  // what they were built on.
  host = std::make_shared<ToolHost>();
  SpriteKindTest::TearDown();
}

void WorkspaceTest::ConfigureServices(const AddServices& add) {
  LumivaPro::Editor::Workspace::ProvideServices();
  Platform::Runtime::ServiceCollection services;
  services.AddSingleton<LumivaPro::Analytics::Services::ILogService>(log);
  services.AddSingleton<Lumiva::Services::ICommonServices>(common);
  // An empty std::function throws when called, and the default `add` is empty.
  if (add) add(services);
  LumivaPro::ServiceLocator::Configure(services);
  // The old locator goes after the new services are set and before Current() is asked for the
  // scope that the tool box below comes from.
  LumivaPro::ServiceLocator::DisposeCurrent();
  LumivaPro::ServiceLocator::Current()->CreateScope();
  host->document = std::make_shared<SpritesModel>(service, common);
  host->toolBox = Scoped<ToolBoxViewModel>();
  host->plugins = std::make_shared<PluginTools>();
}

}  // namespace LumivaPro::Editor::Testing
