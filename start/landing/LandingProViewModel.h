#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "editor/workspace/IFreeToEditBrowser.h"
#include "network/records/Template.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/ObservableCollection.h"
#include "platform/threading/Task.h"
#include "shell/ViewModelBase.h"
#include "start/chooser/ChooserItemViewModel.h"
#include "start/landing/LandingToolsViewModelBase.h"

namespace Lumiva::ViewModels {
class ApplicationSettingsViewModel;
class FreeToEditViewModel;
class ImageChooserViewModel;
namespace ItemsExplorers {
class TemplateExplorerViewModel;
}
}  // namespace Lumiva::ViewModels

namespace Lumiva::ViewModels {

// The start screen's view model: the start tiles, the chooser of the selected tile, the
// free-to-edit strip, the template browser and the preferences panel. Every way of choosing ends
// in a start context, published as "Navigate" with itself as sender; it never navigates itself.
// One start is built at a time: a choice made while one is built is ignored and logged. A start
// that fails or builds nothing dismisses the loading indicator, is logged once, is told to the
// user and publishes nothing. User-interface thread; create it with std::make_shared.
class LandingProViewModel : public ViewModelBase {
 public:
  using Tile = std::shared_ptr<Landing::LandingToolsViewModelBase>;
  using TileList = Platform::Runtime::ObservableCollection<Tile>;
  using Context = Landing::LandingToolsViewModelBase::Context;
  using FileList = ChooserItemViewModel::FileList;
  using Task = Platform::Threading::Task<void>;

  // The message key of a ready start context.
  static constexpr const char* NavigateKey = "Navigate";

  explicit LandingProViewModel(std::shared_ptr<Services::ICommonServices> commonServices);
  ~LandingProViewModel() override;

  // Every start tile, the template tile and the plain editor tile first.
  const std::shared_ptr<TileList>& AllTools() const { return allTools_; }
  // The ten quick tiles, in AllTools order.
  const std::shared_ptr<TileList>& QuickTools() const { return quickTools_; }
  const Tile& SelectedItem() const { return selectedItem_; }
  // Makes the tile's own chooser the bound one, on its first menu entry, shown while a tile is
  // selected; none binds no chooser.
  void SelectedItem(Tile value);
  // The chooser bound now; none while no tile is selected.
  const std::shared_ptr<Lumiva::ViewModels::ImageChooserViewModel>& ImageChooserViewModel() const {
    return imageChooserViewModel_;
  }
  const std::shared_ptr<Lumiva::ViewModels::FreeToEditViewModel>& FreeToEditViewModel() const {
    return freeToEditViewModel_;
  }
  const std::shared_ptr<ItemsExplorers::TemplateExplorerViewModel>& TemplateViewModel() const {
    return templateViewModel_;
  }
  const std::shared_ptr<ApplicationSettingsViewModel>& AppSettingViewModel() const { return appSettingViewModel_; }
  // The context of the start being built or last published; cleared when a start begins.
  const Context& StartContext() const { return startContext_; }
  void StartContext(Context value);
  // True while a start context is being built.
  bool IsStarting() const { return isStarting_; }

  // Opens the editor on `photos` through the plain editor tile. No analytics event is logged.
  Task PhotoToEditorNavigate(std::shared_ptr<FileList> photos);
  // Loads the free-to-edit page of the bound chooser the first time it is shown.
  Task UpdateFreeToEdit();
  // Opens the signed-in user's page on the maker's site; nothing without a user or a site.
  Task UserBtnClick();
  // Releases the subscriptions and the bound chooser; a second call does nothing.
  void Dispose();

 private:
  // What building a start gave: a context, or none, or a failure.
  struct Built {
    Context context;
    std::exception_ptr failure;
  };

  std::shared_ptr<LandingProViewModel> Self();
  // `tile`'s context for `content` while the loading indicator shows.
  static Platform::Threading::Task<Built> Build(Tile tile, Platform::Runtime::Value content);
  // The first tile whose exact class is T.
  template <class T>
  std::shared_ptr<T> TileOf() const;
  void OnPhotosSelectedInImageChooser(const std::shared_ptr<Lumiva::ViewModels::ImageChooserViewModel>& sender,
                                      const Platform::Runtime::Value& payload);
  Task CollectContentAndNavigate(Platform::Runtime::Value payload);
  Task TemplateViewModel_NavigateToEditor(std::shared_ptr<LumivaPro::Network::Template> chosen);
  Task FreeToEditSelected(std::shared_ptr<LumivaPro::Explorers::PhotoSelectedEventArgs> args);
  Task PhotoStart(std::shared_ptr<FileList> photos);
  // Takes the start slot; false (logged) while another start is being built.
  bool BeginStart(const char* choice);
  // Whether a start that built nothing, without failing, has logged why already.
  enum class EmptyStart { Unexplained, Logged };
  // Publishes a built context; tells the user of one that failed or built nothing.
  void FinishStart(Context context, std::exception_ptr failure, EmptyStart empty);
  std::optional<std::string> SelectedMenuName() const;
  void ReleaseHandlers();

  std::shared_ptr<TileList> allTools_;
  std::shared_ptr<TileList> quickTools_;
  Tile selectedItem_;
  std::shared_ptr<Lumiva::ViewModels::ImageChooserViewModel> imageChooserViewModel_;
  std::shared_ptr<Lumiva::ViewModels::FreeToEditViewModel> freeToEditViewModel_;
  std::shared_ptr<ItemsExplorers::TemplateExplorerViewModel> templateViewModel_;
  std::shared_ptr<ApplicationSettingsViewModel> appSettingViewModel_;
  Context startContext_;
  bool isStarting_ = false;
  bool disposed_ = false;
  // The bus's target for this view model's subscription; the bus holds it weakly.
  std::shared_ptr<int> subscription_;
  Platform::Runtime::EventToken navigateToEditorToken_;
  Platform::Runtime::EventToken photoSelectedToken_;
};

}  // namespace Lumiva::ViewModels
