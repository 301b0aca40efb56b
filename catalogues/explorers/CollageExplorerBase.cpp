/*
 * Keeps the layouts, the selection and the start photo for the collage explorers, and turns a
 * selected layout into a record for the editor. A derived class takes the photo with
 * TakeSourceFile before it lists its layouts. Setting SelectedItem starts a pick, and when that
 * pick ends, well or badly, the selection is set back to null.
 */
#include "catalogues/explorers/CollageExplorerBase.h"

#include <functional>
#include <vector>

#include "catalogues/explorers/ExplorerHandOff.h"
#include "editor/document/LoadingScope.h"
#include "editor/document/ResourceContext.h"
#include "foundation/io/VFile.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"

namespace Lumiva::ViewModels::ItemsExplorers {

std::shared_ptr<CollageExplorerBase> CollageExplorerBase::Self() {
  return std::static_pointer_cast<CollageExplorerBase>(shared_from_this());
}

void CollageExplorerBase::CollageItems(CategoryList value) { SetProperty(collageItems_, std::move(value), "CollageItems"); }

void CollageExplorerBase::SelectedItem(DetailPtr value) {
  SetProperty(selectedItem_, value, "SelectedItem");
  // Null must not start a pick: the clearing step of StartSelection sets null through this same
  // setter.
  if (value) StartSelection(std::move(value));
}

void CollageExplorerBase::TakeSourceFile() {
  const auto& start = StartResource;
  // The photo is looked for at index 1 only, so a group of one record fails even if that record
  // has a file.
  if (!start || start->ResourceItems.size() < 2 || !start->ResourceItems[1] || !start->ResourceItems[1]->ItemVFile) {
    throw Platform::Runtime::InvalidOperationException(
        "A collage starts from a group of two records, the second with the photo; this start has none.");
  }
  sourceFile_ = start->ResourceItems[1]->ItemVFile;
}

void CollageExplorerBase::StartSelection(DetailPtr detail) {
  auto self = Self();
  // The callback holds its own reference to the explorer, which may have left the screen by the
  // time the pick ends.
  std::function<void()> clear = [self] { self->SelectedItem(nullptr); };
  ExplorerHandOff::RunClickFlow(self->OnItemSelected(std::move(detail)), std::move(clear));
}

CollageExplorerBase::Task CollageExplorerBase::OnItemSelected(DetailPtr detail) {
  auto self = Self();
  LumivaPro::Editor::LoadingScope loading;
  // Reached when a layout is picked before TakeSourceFile has succeeded.
  if (!self->sourceFile_) {
    ExplorerHandOff::LogNoFile("the collage has no start photo");
    co_return;
  }
  auto record = std::make_shared<EditorStartedContext::ResourceItems::ResourceContext>();
  record->CollageDetail = std::move(detail);
  record->ResourceItemType = LumivaPro::Editor::ResourceItemType::Collage;
  record->ItemVFile = self->sourceFile_;
  // The tool given to the constructor is what makes the same pick open as a grid or as a template.
  record->Type = self->tool_;
  record->ResourceGroupId = Platform::Security::Guid::NewGuid();
  std::vector<ExplorerHandOff::Record> records;
  records.push_back(std::move(record));
  auto handOver = ExplorerHandOff::HandOver(self->ItemSelectedHandler, std::move(records));
  co_await handOver;
}

}  // namespace Lumiva::ViewModels::ItemsExplorers

PLATFORM_TYPE(Lumiva::ViewModels::ItemsExplorers::CollageExplorerBase) {
  type.Base<LumivaPro::Explorers::ItemExplorerViewModelBase>();
}
