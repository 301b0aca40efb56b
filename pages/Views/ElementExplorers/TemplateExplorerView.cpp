/*
 * Shows templates in an incremental list and turns clicks, searches, requests for more items and
 * width changes into view model calls. Attach subscribes to the events and Detach removes the
 * token-based subscriptions again. Clicks, searches and paging run as tasks through RunClick,
 * while a width change sets the item size at once. The view keeps the text of the last finished
 * search to skip a repeated one.
 */
#include "pages/Views/ElementExplorers/TemplateExplorerView.h"

#include <cmath>

#include "network/records/Template.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/SizeChangedEventArgs.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/markup/XamlReader.h"

namespace LumivaPro::Views::ElementExplorers {

using namespace Platform::UI;
using Platform::Runtime::Value;

std::shared_ptr<TemplateExplorerView> TemplateExplorerView::Create() {
  auto view = Load("TemplateExplorerView");
  view->searchTemplate_ = XamlReader::GetPart<Lumiva::UserControls::SearchTextBox>(*view, "SearchTemplate");
  // Fetched under its incremental type because Attach needs the MoreItemsRequested event.
  view->incrementalList_ =
      XamlReader::GetPart<LumivaPro::UserControls::StraggeredView::CustomIncrementalListView>(*view, "ParentListView");
  return view;
}

Platform::Threading::Task<void> TemplateExplorerView::LoadExplorer(std::shared_ptr<Explorer_t>) {
  // The list is fetched again at every showing, unfiltered.
  return ViewModel()->GetTemplateItems();
}

void TemplateExplorerView::Fill() {
  auto vm = ViewModel();
  Show(parentListView_, vm ? vm->Templates() : nullptr);
}

void TemplateExplorerView::Attach() {
  auto weak = Weak();
  OnItemClick(parentListView_, [weak](const Value& clicked) {
    auto self = weak.lock();
    auto vm = self ? self->ViewModel() : nullptr;
    // Both the item and the view model must be there, otherwise the click is dropped. The task
    // captures them by value, so they stay the ones of this click.
    if (auto item = ClickedAs<LumivaPro::Network::Template>(clicked); item && vm)
      self->RunClick([self, vm, item] { return self->OpenTemplate(vm, item); });
  });
  sizeChanged_ = SizeChanged.add([weak](const auto&, const SizeChangedEventArgs& args) {
    if (auto self = weak.lock()) self->TemplateView_SizeChanged(args.NewSize().Width);
  });
  searchRequested_ = searchTemplate_->SearchRequested.add([weak](const auto&, const auto&) {
    auto self = weak.lock();
    auto vm = self ? self->ViewModel() : nullptr;
    if (vm) self->RunClick([self, vm] { return self->TemplateSearchBox_SearchRequested(vm); });
  });
  moreItems_ = incrementalList_->MoreItemsRequested().add([weak](const auto&, const auto&) {
    auto self = weak.lock();
    auto vm = self ? self->ViewModel() : nullptr;
    if (vm) self->RunClick([vm] { return vm->LoadMoreItems(); });
  });
}

void TemplateExplorerView::Detach() {
  // Relies on Attach having run before, since it filled these three tokens.
  SizeChanged.remove(sizeChanged_);
  searchTemplate_->SearchRequested.remove(searchRequested_);
  incrementalList_->MoreItemsRequested().remove(moreItems_);
}

void TemplateExplorerView::TemplateView_SizeChanged(double width) {
  auto vm = ViewModel();
  if (!vm || width > NarrowWidth) return;
  // Two templates a row; before the first layout the width gives no size, and the old one stays.
  const double size = (width - 8 - 16) * 0.5;
  // A width of 296 gives (296 - 8 - 16) * 0.5 = 136. A width of 24 gives 0 and is not passed on,
  // nor is NaN.
  if (std::isfinite(size) && size > 0) vm->ItemSize(size);
}

Platform::Threading::Task<void> TemplateExplorerView::OpenTemplate(std::shared_ptr<ViewModel_t> vm,
                                                                  ViewModel_t::TemplatePtr item) {
  // Keeps the view alive while the coroutine is suspended.
  auto self = shared_from_this();
  // The selection is set before the wait and Navigate follows it. If loading the resources throws,
  // the item stays selected but no navigation happens.
  vm->SelectedItem(item);
  if (vm->IsTemplateExplorer()) {
    auto resources = vm->OnTemplateItemSelected(item);
    co_await resources;
  }
  vm->Navigate();
}

Platform::Threading::Task<void> TemplateExplorerView::TemplateSearchBox_SearchRequested(std::shared_ptr<ViewModel_t> vm) {
  auto self = shared_from_this();
  // Copied before the wait, so the text remembered at the end is the one searched for, even if the
  // box is edited meanwhile.
  std::string text = searchTemplate_->Text();
  // An empty text differs from the none of a view that has not searched yet.
  if (_text && *_text == text) co_return;
  if (text.empty()) {
    auto all = vm->GetTemplateItems();
    co_await all;
  } else {
    auto found = vm->SearchTemplate(text);
    co_await found;
  }
  // Reached only when the request did not throw. After a failure the former text stays, so the
  // same search can be tried again.
  _text = std::move(text);
}

}  // namespace LumivaPro::Views::ElementExplorers

PLATFORM_TYPE(LumivaPro::Views::ElementExplorers::TemplateExplorerView) {
  using V = LumivaPro::Views::ElementExplorers::TemplateExplorerView;
  type.Base<LumivaPro::Views::ElementExplorers::ExplorerViewBase>();
  type.Factory(&V::Create);
  Platform::UI::RegisterProperty(type, V::ViewModelProperty(), &V::ViewModel, &V::ViewModel);
}
