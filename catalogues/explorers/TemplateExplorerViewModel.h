#pragma once

#include <memory>
#include <string>

#include "catalogues/IncrementalLoadingCollectionV2.h"
#include "editor/workspace/ITemplateExplorer.h"
#include "editor/workspace/ItemExplorerViewModelBase.h"
#include "network/records/Template.h"
#include "platform/runtime/Event.h"
#include "platform/threading/Task.h"

namespace Lumiva::ViewModels::ItemsExplorers {

// The backend's ready-made templates, all sizes or by tag, in a paged grid. On the start screen a
// click asks for the editor; in the editor's template tool it hands the template over.
class TemplateExplorerViewModel : public LumivaPro::Explorers::ItemExplorerViewModelBase,
                                  public LumivaPro::Explorers::ITemplateExplorer {
 public:
  using TemplatePtr = std::shared_ptr<LumivaPro::Network::Template>;
  using TemplateList = std::shared_ptr<LumivaPro::Catalogues::IncrementalLoadingCollectionV2<LumivaPro::Network::Template>>;
  using Task = Platform::Threading::Task<void>;
  using NavigateEvent = Platform::Runtime::Event<std::shared_ptr<Platform::Runtime::Object>, TemplatePtr>;

  static constexpr int PageSize = 30;

  TemplateExplorerViewModel() = default;

  const TemplateList& Templates() const { return templates_; }
  void Templates(TemplateList value);
  const TemplatePtr& SelectedItem() const { return selectedItem_; }
  void SelectedItem(TemplatePtr value);
  double ItemSize() const { return itemSize_; }
  void ItemSize(double value);
  bool IsTemplateExplorer() const override { return isTemplateExplorer_; }
  void IsTemplateExplorer(bool value) override { isTemplateExplorer_ = value; }
  NavigateEvent& NavigateToEditor() { return navigateToEditor_; }

  // A new list of every size, with its first page.
  Task GetTemplateItems();
  // A new list of the templates tagged `text`, with its first page; a blank text lists all.
  Task SearchTemplate(std::string text);
  // Appends the next page to the list current when it starts, even if another replaced it since.
  Task LoadMoreItems();
  Task OnTemplateItemSelected(TemplatePtr item);
  // Raises NavigateToEditor with SelectedItem when anyone listens.
  void Navigate();

 protected:
  Task InternalLoadAsync() override;

 private:
  std::shared_ptr<TemplateExplorerViewModel> Self();
  Task ListFirstPage(std::shared_ptr<LumivaPro::Network::PagingRequestController> controller);

  TemplateList templates_;
  TemplatePtr selectedItem_;
  double itemSize_ = 0;
  bool isTemplateExplorer_ = false;
  NavigateEvent navigateToEditor_;
};

}  // namespace Lumiva::ViewModels::ItemsExplorers
