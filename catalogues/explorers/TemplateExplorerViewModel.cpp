/*
 * Shows templates in a list that loads page by page. GetTemplateItems and SearchTemplate each
 * build a paging controller around a different address function, and ListFirstPage wraps it in a
 * new list, publishes that and loads its first page. LoadMoreItems extends the list that is
 * current when it is called. A chosen template leaves either as a record through
 * ItemSelectedHandler or, by Navigate, as an event carrying SelectedItem.
 */
#include "catalogues/explorers/TemplateExplorerViewModel.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <vector>

#include "catalogues/explorers/ExplorerHandOff.h"
#include "editor/document/ResourceContext.h"
#include "network/paging/PagingRequestController.h"
#include "network/requests/LumivaRequestUrlConstructor.h"
#include "platform/runtime/TypeBuilder.h"

namespace Lumiva::ViewModels::ItemsExplorers {

using LumivaPro::Network::LumivaRequestUrlConstructor;
using LumivaPro::Network::PagingRequestController;
using LumivaPro::Network::RequestPropertyMap;

std::shared_ptr<TemplateExplorerViewModel> TemplateExplorerViewModel::Self() {
  return std::static_pointer_cast<TemplateExplorerViewModel>(shared_from_this());
}

void TemplateExplorerViewModel::Templates(TemplateList value) { SetProperty(templates_, std::move(value), "Templates"); }
void TemplateExplorerViewModel::SelectedItem(TemplatePtr value) { SetProperty(selectedItem_, std::move(value), "SelectedItem"); }
void TemplateExplorerViewModel::ItemSize(double value) { SetProperty(itemSize_, value, "ItemSize"); }

// Loads nothing: the list stays null until GetTemplateItems or SearchTemplate is called, which
// lets the owner choose what is shown first.
TemplateExplorerViewModel::Task TemplateExplorerViewModel::InternalLoadAsync() {
  return Platform::Threading::TaskFactory::CompletedTask();
}

TemplateExplorerViewModel::Task TemplateExplorerViewModel::GetTemplateItems() {
  return ListFirstPage(std::make_shared<PagingRequestController>(&LumivaRequestUrlConstructor::GetAllSizesTemplatesUrl));
}

TemplateExplorerViewModel::Task TemplateExplorerViewModel::SearchTemplate(std::string text) {
  // An empty text counts as blank too, since all_of is true for an empty range. The lambda takes
  // unsigned char because isspace is undefined for negative char values, which UTF-8 bytes can be.
  const bool blank = std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
  if (blank) return GetTemplateItems();
  auto controller = std::make_shared<PagingRequestController>(&LumivaRequestUrlConstructor::GetSearchTemplatesUrl);
  // The paging controller writes each page's offset over "offset" in its place and adds "limit".
  controller->RequestProperties(std::make_shared<RequestPropertyMap>(RequestPropertyMap{
      {"q", std::move(text)}, {"market", "microsoft_store"}, {"offset", "0"}, {"shuffleFactor", "290"}}));
  return ListFirstPage(std::move(controller));
}

TemplateExplorerViewModel::Task TemplateExplorerViewModel::ListFirstPage(std::shared_ptr<PagingRequestController> controller) {
  auto self = Self();
  // The new list must be published before the load, because LoadMoreItems takes its target from
  // templates_. The grid therefore switches to an empty list at once and fills when the page
  // arrives.
  self->Templates(std::make_shared<TemplateList::element_type>(std::move(controller), PageSize));
  auto first = self->LoadMoreItems();
  co_await first;
}

TemplateExplorerViewModel::Task TemplateExplorerViewModel::LoadMoreItems() {
  auto self = Self();
  // The list is the one current now: a page fetched for it never lands in a list that replaced it.
  auto list = self->templates_;
  // There is no list before the first listing, so there is nothing to extend.
  if (!list) co_return;
  // Fetched and appended in one turn of the list: the grid's own loads may ask for the page after
  // this one meanwhile, and it must land after this one.
  auto load = list->LoadMoreItemsAsync(static_cast<std::uint32_t>(PageSize));
  co_await load;
}

// The record carries the template itself and no file, so it is built here and not with NewRecord,
// which takes a file.
TemplateExplorerViewModel::Task TemplateExplorerViewModel::OnTemplateItemSelected(TemplatePtr item) {
  auto record = std::make_shared<EditorStartedContext::ResourceItems::ResourceContext>();
  record->Type = LumivaPro::Editor::ToolKind::TemplateToolModel;
  record->TemplateItem = std::move(item);
  std::vector<ExplorerHandOff::Record> records;
  records.push_back(std::move(record));
  return ExplorerHandOff::HandOver(ItemSelectedHandler, std::move(records));
}

void TemplateExplorerViewModel::Navigate() {
  // The sender is passed as null, so listeners learn only the selected template, which is null
  // when nothing was selected.
  if (navigateToEditor_.HasHandlers()) navigateToEditor_(nullptr, selectedItem_);
}

}  // namespace Lumiva::ViewModels::ItemsExplorers

PLATFORM_TYPE(Lumiva::ViewModels::ItemsExplorers::TemplateExplorerViewModel) {
  type.Base<LumivaPro::Explorers::ItemExplorerViewModelBase>();
}
