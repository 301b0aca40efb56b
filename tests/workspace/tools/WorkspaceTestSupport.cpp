#include "WorkspaceTestSupport.h"

#include "editor/workspace/WorkspaceServices.h"
#include "shell/ServiceLocator.h"
#include "shell/services/ILogService.h"

namespace LumivaPro::Editor::Testing {

Platform::Threading::Task<void> StandInExplorer::InternalLoadAsync() {
  return Platform::Threading::TaskFactory::CompletedTask();
}

void WorkspaceTest::SetUp() {
  SpriteKindTest::SetUp();
  ConfigureServices();
}

void WorkspaceTest::TearDown() {
  if (host->document) host->document->Dispose();
  host = std::make_shared<ToolHost>();
  SpriteKindTest::TearDown();
}

void WorkspaceTest::ConfigureServices(const AddServices& add) {
  LumivaPro::Editor::Workspace::ProvideServices();
  Platform::Runtime::ServiceCollection services;
  services.AddSingleton<LumivaPro::Analytics::Services::ILogService>(log);
  services.AddSingleton<Lumiva::Services::ICommonServices>(common);
  if (add) add(services);
  LumivaPro::ServiceLocator::Configure(services);
  LumivaPro::ServiceLocator::DisposeCurrent();
  LumivaPro::ServiceLocator::Current()->CreateScope();
  host->document = std::make_shared<SpritesModel>(service, common);
  host->toolBox = Scoped<ToolBoxViewModel>();
  host->plugins = std::make_shared<PluginTools>();
}

}  // namespace LumivaPro::Editor::Testing
