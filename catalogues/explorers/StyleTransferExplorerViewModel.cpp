/*
 * Lists the style-transfer presets read from a packaged JSON file, lets the user add a picture as
 * a style, and turns a chosen tile into one record for the editor. Loading publishes the list with
 * a "None" tile at index 0, and picked pictures go into that same list, so a pick made before it
 * has loaded adds nothing. Selecting a tile joins it with the first start resource and the current
 * photo id, and ExplorerHandOff passes the record on to ItemSelectedHandler.
 */
#include "catalogues/explorers/StyleTransferExplorerViewModel.h"

#include <vector>

#include "catalogues/explorers/ExplorerHandOff.h"
#include "editor/document/LoadingScope.h"
#include "editor/document/ResourceSettings.h"
#include "editor/workspace/IFileChooser.h"
#include "platform/json/ObservableCollectionCodec.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/security/Guid.h"
#include "shell/JsonResourcesReader.h"

namespace Lumiva::ViewModels::ItemsExplorers {

using EditorStartedContext::Contexts::ResourceSettings;

StyleTransferExplorerViewModel::StyleTransferExplorerViewModel()
    : photoId_(Platform::Security::Guid::NewGuid().ToString()) {}

// The coroutines here hold this pointer in a local so the view model outlives their suspension.
// The object must already be owned by a shared_ptr when it is called.
std::shared_ptr<StyleTransferExplorerViewModel> StyleTransferExplorerViewModel::Self() {
  return std::static_pointer_cast<StyleTransferExplorerViewModel>(shared_from_this());
}

void StyleTransferExplorerViewModel::StyleTransferEffects(StyleList value) {
  SetProperty(styles_, std::move(value), "StyleTransferEffects");
}

StyleTransferExplorerViewModel::Task StyleTransferExplorerViewModel::InternalLoadAsync() { return InitStyle(); }

StyleTransferExplorerViewModel::Task StyleTransferExplorerViewModel::InitStyle() {
  auto self = Self();
  auto styles = co_await LumivaPro::Common::JsonResourcesReader::ReadFromFileAsync<StyleList>(
      "ms-appx:///Assets/jsons/Categories/StyleTransfer.json");
  if (!styles) throw Platform::Runtime::InvalidOperationException("The packaged style list cannot be read.");
  auto none = std::make_shared<Style>();
  none->Title("None");
  styles->Insert(0, std::move(none));
  // Published last, with "None" already in place, so a failed read leaves the previous list
  // untouched and bindings see a single change.
  self->StyleTransferEffects(std::move(styles));
}

StyleTransferExplorerViewModel::Task StyleTransferExplorerViewModel::MyComputerPhotos() {
  auto self = Self();
  LumivaPro::Editor::LoadingScope loading;
  std::vector<std::string> types{".jpg", ".png", ".jpeg"};
  auto picked =
      co_await LumivaPro::Explorers::IFileChooser::Pick(std::move(types), AppManager::Recents::RecentItemType::Photo);
  // The list is checked after the await because loading may finish, or not, while the picker is
  // open.
  if (picked.empty() || !picked.front() || !self->styles_) co_return;
  auto style = std::make_shared<Style>();
  style->Title("My Style");
  style->VFile = picked.front();
  style->IconUrl(picked.front()->FileFullPath());
  // The index is clamped for an empty list: with no tiles it is 0, otherwise 1. Adding A and then
  // B therefore gives None, B, A and then the presets.
  self->styles_->Insert(std::min<std::size_t>(1, self->styles_->Count()), std::move(style));
}

StyleTransferExplorerViewModel::Task StyleTransferExplorerViewModel::OnStyleItemSelected(std::shared_ptr<Style> style) {
  if (!style) return Platform::Threading::TaskFactory::CompletedTask();
  const auto start = StartResource && !StartResource->ResourceItems.empty() ? StartResource->ResourceItems.front() : nullptr;
  if (!start || !start->ItemVFile) {
    ExplorerHandOff::LogNoFile("the style transfer has no start photo");
    return Platform::Threading::TaskFactory::CompletedTask();
  }
  // One source is enough: a tile added by MyComputerPhotos has a VFile and no address set.
  if (style->Url.empty() && !style->VFile) {
    ExplorerHandOff::LogNoFile("the style has neither an address nor a picture");
    return Platform::Threading::TaskFactory::CompletedTask();
  }
  auto record = ExplorerHandOff::NewRecord(start->ItemVFile, LumivaPro::Editor::ToolKind::StyleTransferToolModel,
                                           LumivaPro::Editor::ResourceItemType::StyleTransfer);
  record->LayerItemTitle = std::string("Style Transfer");
  // SvgPath carries the photo id and AdditionalInfo the style's address, so code that reads this
  // record has to look for them there.
  record->SvgPath = photoId_;
  record->AdditionalInfo = style->Url;
  record->EffectVfile = style->VFile;
  record->Text = style->Title();
  // Writes into the settings object that NewRecord must already have put on the record.
  record->ResourceInitialSettings->Item(std::string(ResourceSettings::BlendingMode), Platform::Runtime::Value("Normal"));
  return ExplorerHandOff::HandOver(ItemSelectedHandler, {std::move(record)});
}

}  // namespace Lumiva::ViewModels::ItemsExplorers

PLATFORM_TYPE(Lumiva::ViewModels::ItemsExplorers::StyleTransferExplorerViewModel) {
  type.Base<LumivaPro::Explorers::ItemExplorerViewModelBase>();
}
