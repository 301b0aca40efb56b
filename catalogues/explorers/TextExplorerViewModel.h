#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogues/explorers/CommonTextItem.h"
#include "editor/document/ResourceContext.h"
#include "editor/workspace/ItemExplorerViewModelBase.h"
#include "network/records/Template.h"
#include "network/records/TextTemplateItem.h"
#include "platform/runtime/ObservableCollection.h"
#include "platform/threading/Task.h"

namespace Lumiva::ViewModels::ItemsExplorers {

// The text tool's explorer: three fixed styles, the server's text templates and the fonts the
// user imported into "Fonts/MyFonts" of the local folder.
class TextExplorerViewModel : public LumivaPro::Explorers::ItemExplorerViewModelBase {
 public:
  template <class T>
  using ListOf = std::shared_ptr<Platform::Runtime::ObservableCollection<std::shared_ptr<T>>>;
  using Task = Platform::Threading::Task<void>;

  TextExplorerViewModel();

  const ListOf<LumivaPro::Network::Template>& Templates() const { return templates_; }
  void Templates(ListOf<LumivaPro::Network::Template> value);
  const ListOf<CommonTextItem>& CommonItems() const { return commonItems_; }
  void CommonItems(ListOf<CommonTextItem> value);
  const ListOf<CommonTextItem>& MyFonts() const { return myFonts_; }
  void MyFonts(ListOf<CommonTextItem> value);

  // "Fonts/MyFonts" of the local folder.
  static std::filesystem::path MyFontsFolder();

  Task InitTextItems();
  // Leaves Templates as it was when the list cannot be had.
  Task GetTextTemplates();
  // None when the template cannot be had.
  Platform::Threading::Task<std::optional<LumivaPro::Network::TextTemplateItem>> GetTemplateItem(std::string id);
  // A missing folder keeps the list.
  Task GetMyFonts();
  // Copies each picked font that is new into MyFonts; a failure ends the import and is raised
  // after the indicator is gone, with the fonts copied before it kept.
  Task UploadMyFonts();
  Task OnCommonTextItemSelected(std::shared_ptr<CommonTextItem> item);
  Task SelectedMyFont(std::shared_ptr<CommonTextItem> item);
  Task OnTemplateSelected(std::shared_ptr<LumivaPro::Network::Template> item);
  // One text record per box of the template that has attributes, all of one new group.
  static std::vector<std::shared_ptr<EditorStartedContext::ResourceItems::ResourceContext>> TemplateRecords(
      const LumivaPro::Network::TextTemplateItem& item);

 protected:
  Task InternalLoadAsync() override;

 private:
  std::shared_ptr<TextExplorerViewModel> Self();
  enum class WithCaption { Yes, No };
  Task HandOverStyle(const CommonTextItem& item, WithCaption caption);
  // The font's new name in MyFonts, or none when the file is to be skipped.
  static std::optional<std::string> ImportedName(const std::string& family, const std::string& sourceName);

  ListOf<LumivaPro::Network::Template> templates_;
  ListOf<CommonTextItem> commonItems_;
  ListOf<CommonTextItem> myFonts_;
};

}  // namespace Lumiva::ViewModels::ItemsExplorers
