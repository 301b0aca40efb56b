/*
 * Offers a fixed list of run-out kinds and turns a pick into one record over the start photo.
 * Loading fills the list and keeps the photo found in StartResource; OnRunoutItemSelected uses
 * that kept file, so StartResource has to be set before loading, and loading has to come before a
 * pick.
 */
#include "catalogues/explorers/RunOutExplorerViewModel.h"

#include <utility>
#include <vector>

#include "catalogues/explorers/ExplorerHandOff.h"
#include "editor/document/LoadingScope.h"
#include "platform/runtime/TypeBuilder.h"
#include "strings/LocalizedStrings.h"

namespace Lumiva::ViewModels::ItemsExplorers {

using LumivaPro::Editor::ResourceItemType;

void RunOutExplorerViewModel::RunOutItems(ItemList value) { SetProperty(items_, std::move(value), "RunOutItems"); }

std::shared_ptr<RunOutExplorerViewModel> RunOutExplorerViewModel::Self() {
  return std::static_pointer_cast<RunOutExplorerViewModel>(shared_from_this());
}

void RunOutExplorerViewModel::InitRunOut() {
  const std::pair<const char*, const char*> kinds[] = {{"Vertical", "effect_param_vertical"},
                                                       {"Horizontal", "effect_param_horizontal"},
                                                       {"Split Horizontal", "win_split_horizontal"},
                                                       {"Split Vertical", "win_split_vertical"},
                                                       {"Radial", "win_radial"}};
  auto items = std::make_shared<Platform::Runtime::ObservableCollection<std::shared_ptr<Item>>>();
  for (const auto& [name, key] : kinds) {
    auto item = std::make_shared<Item>();
    item->Name = name;
    // A key without a text gives an empty title, but the item stays in the list and can be picked,
    // since a pick goes by Name.
    item->Title = LocalizeRes::LocalizedStrings::GetLocalizedResourceByKey(std::string_view(key)).value_or("");
    items->Add(std::move(item));
  }
  RunOutItems(std::move(items));
}

RunOutExplorerViewModel::Task RunOutExplorerViewModel::InternalLoadAsync() {
  InitRunOut();
  sourceFile_ = ExplorerHandOff::FirstStaticPhoto(StartResource);
  return Platform::Threading::TaskFactory::CompletedTask();
}

RunOutExplorerViewModel::Task RunOutExplorerViewModel::OnRunoutItemSelected(std::shared_ptr<Item> item) {
  auto self = Self();
  LumivaPro::Editor::LoadingScope loading;
  if (!item) co_return;
  if (!self->sourceFile_) {
    ExplorerHandOff::LogNoFile("the run-out has no start photo");
    co_return;
  }
  // Compares the fixed Name and not the localized Title, so the choice is the same in every
  // language: "Radial" gives PixelStretch, "Split Vertical" gives Stretch. Renaming that entry in
  // InitRunOut needs the same change here.
  const auto kind = item->Name == "Radial" ? ResourceItemType::PixelStretch : ResourceItemType::Stretch;
  auto record = ExplorerHandOff::NewRecord(self->sourceFile_, LumivaPro::Editor::ToolKind::RunoutToolModel, kind);
  // The kind travels to the editor as this text, because the four Stretch kinds share one record
  // type.
  record->Text = item->Name;
  std::vector<ExplorerHandOff::Record> records;
  records.push_back(std::move(record));
  co_await ExplorerHandOff::HandOver(self->ItemSelectedHandler, std::move(records));
}

}  // namespace Lumiva::ViewModels::ItemsExplorers

PLATFORM_TYPE(Lumiva::ViewModels::ItemsExplorers::RunOutExplorerViewModel) {
  type.Base<LumivaPro::Explorers::ItemExplorerViewModelBase>();
}
