/*
 * Loads the packaged shapes from a JSON asset and turns a picked shape into a single eraser record
 * for the editor. A pick uses only the text passed to it, so it does not depend on the loaded
 * list.
 */
#include "catalogues/explorers/ShapeEraseExplorerViewModel.h"

#include <exception>
#include <vector>

#include "catalogues/explorers/ExplorerHandOff.h"
#include "platform/json/ObservableCollectionCodec.h"
#include "platform/runtime/TypeBuilder.h"
#include "shell/JsonResourcesReader.h"
#include "shell/LogManager.h"

namespace Lumiva::ViewModels::ItemsExplorers {

void ShapeEraseExplorerViewModel::Shapes(ShapeList value) { SetProperty(shapes_, std::move(value), "Shapes"); }

Platform::Threading::Task<void> ShapeEraseExplorerViewModel::InternalLoadAsync() {
  auto self = std::static_pointer_cast<ShapeEraseExplorerViewModel>(shared_from_this());
  self->Shapes(co_await LumivaPro::Common::JsonResourcesReader::ReadFromFileAsync<ShapeList>(
      "ms-appx:///Assets/jsons/Categories/ShapesErase.json"));
}

Platform::Threading::FireAndForget ShapeEraseExplorerViewModel::OnShapeItemSelected(std::string shape) {
  // Filled in by hand because there is no file behind it: the shape is carried in Text, and each
  // pick gets a new group id.
  auto record = std::make_shared<EditorStartedContext::ResourceItems::ResourceContext>();
  record->ResourceGroupId = Platform::Security::Guid::NewGuid();
  record->Text = std::move(shape);
  record->ResourceItemType = LumivaPro::Editor::ResourceItemType::ShapeErase;
  record->Type = LumivaPro::Editor::ToolKind::ShapeEraseToolModel;
  record->FontSize = 30.0F;
  // Copied into the coroutine's frame, so the call does not depend on the explorer's member.
  const auto handler = ItemSelectedHandler;
  try {
    std::vector<ExplorerHandOff::Record> records;
    records.push_back(std::move(record));
    co_await ExplorerHandOff::HandOver(handler, std::move(records));
  } catch (...) {
    // Callers cannot await a FireAndForget, so an exception is caught here and goes no further.
    LumivaPro::Managers::LogManager::LogError(std::current_exception());
  }
}

}  // namespace Lumiva::ViewModels::ItemsExplorers

PLATFORM_TYPE(Lumiva::ViewModels::ItemsExplorers::ShapeEraseExplorerViewModel) {
  type.Base<LumivaPro::Explorers::ItemExplorerViewModelBase>();
}
