/*
 * Fills three lists from one view model, with templates, common text items and the user's fonts,
 * and forwards clicks on them and a tap on the upload tile. Attach connects each source to its own
 * member handler through a weak reference. The handlers check the clicked type and the view model,
 * then start the matching view model call through RunClick.
 */
#include "pages/Views/ElementExplorers/TextExplorerView.h"

#include "catalogues/explorers/CommonTextItem.h"
#include "network/records/Template.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/TypeRegistration.h"

namespace LumivaPro::Views::ElementExplorers {

using namespace Platform::UI;
using Platform::Runtime::Value;

std::shared_ptr<TextExplorerView> TextExplorerView::Create() {
  // The second argument names the main list's part, which the base keeps as parentListView_.
  auto view = Load("TextExplorerView", "TextListView");
  view->textHeadLists_ = XamlReader::GetPart<ListView>(*view, "TextHeadLists");
  view->myFontsList_ = XamlReader::GetPart<ListView>(*view, "MyFontsList");
  view->uploadBorder_ = XamlReader::GetPart<Grid>(*view, "uploadBorder");
  return view;
}

// Without a view model all three lists are given null, so none keeps showing the items of a former
// one.
void TextExplorerView::Fill() {
  auto vm = ViewModel();
  Show(parentListView_, vm ? vm->Templates() : nullptr);
  Show(textHeadLists_, vm ? vm->CommonItems() : nullptr);
  Show(myFontsList_, vm ? vm->MyFonts() : nullptr);
}

void TextExplorerView::Attach() {
  // Each lambda copies this weak pointer, so no subscription keeps the view alive.
  auto weak = Weak();
  OnItemClick(parentListView_, [weak](const Value& clicked) {
    if (auto self = weak.lock()) self->TextListView_ItemClick(clicked);
  });
  OnItemClick(textHeadLists_, [weak](const Value& clicked) {
    if (auto self = weak.lock()) self->TextHeadLists_ItemClick(clicked);
  });
  OnItemClick(myFontsList_, [weak](const Value& clicked) {
    if (auto self = weak.lock()) self->MyFontsList_ItemClick(clicked);
  });
  uploadTapped_ = uploadBorder_->Tapped.add([weak](const auto&, auto&) {
    if (auto self = weak.lock()) self->UploadBorder_Tapped();
  });
}

void TextExplorerView::TextListView_ItemClick(const Value& clicked) {
  auto vm = ViewModel();
  if (auto item = ClickedAs<LumivaPro::Network::Template>(clicked); item && vm)
    RunClick([vm, item] { return vm->OnTemplateSelected(item); });
}

void TextExplorerView::TextHeadLists_ItemClick(const Value& clicked) {
  auto vm = ViewModel();
  if (auto item = ClickedAs<Lumiva::ViewModels::ItemsExplorers::CommonTextItem>(clicked); item && vm)
    RunClick([vm, item] { return vm->OnCommonTextItemSelected(item); });
}

// Takes the same item type as TextHeadLists_ItemClick, so the list that was clicked, not the item,
// decides whether a font or a common text item is selected.
void TextExplorerView::MyFontsList_ItemClick(const Value& clicked) {
  auto vm = ViewModel();
  if (auto item = ClickedAs<Lumiva::ViewModels::ItemsExplorers::CommonTextItem>(clicked); item && vm)
    RunClick([vm, item] { return vm->SelectedMyFont(item); });
}

void TextExplorerView::UploadBorder_Tapped() {
  if (auto vm = ViewModel()) RunClick([vm] { return vm->UploadMyFonts(); });
}

// Needs the token that Attach stored for the tile's Tapped event.
void TextExplorerView::Detach() { uploadBorder_->Tapped.remove(uploadTapped_); }

}  // namespace LumivaPro::Views::ElementExplorers

PLATFORM_TYPE(LumivaPro::Views::ElementExplorers::TextExplorerView) {
  using V = LumivaPro::Views::ElementExplorers::TextExplorerView;
  type.Base<LumivaPro::Views::ElementExplorers::ExplorerViewBase>();
  type.Factory(&V::Create);
  Platform::UI::RegisterProperty(type, V::ViewModelProperty(), &V::ViewModel, &V::ViewModel);
}
