/*
 * Builds the landing page from its markup and ties its controls to a landing view model. Create
 * makes the view model and fetches the named parts. While the page is loaded, clicks and size
 * changes are hooked and turned into view model calls, and the message bus brings back the request
 * to open the editor. Unloading undoes the hooks and disposes the view model, so a page that is
 * loaded again first gets a new one; viewModelDisposed_ and attached_ carry that state. Handlers
 * look the view model up when they run, because it can be replaced during the page's life.
 */
#include "pages/Views/SinglePaneLandingView.h"

#include <cmath>
#include <typeinfo>
#include <utility>

#include "analytics/Common/EventBuilder.h"
#include "analytics/Common/KeyConstants.h"
#include "catalogues/explorers/TemplateExplorerViewModel.h"
#include "editor/workspace/LutEffectManager.h"
#include "foundation/LumivaConst.h"
#include "network/accounts/Tandem.h"
#include "pages/Views/ApplicationSettingsView.h"
#include "pages/Views/Chooser/ImageChooser.h"
#include "pages/Views/Chooser/ViewClicks.h"
#include "pages/Views/ElementExplorers/TemplateExplorerView.h"
#include "pages/Views/FreeToEditPhotosView.h"
#include "pages/Views/LoginRegisterView.h"
#include "pages/Views/SinglePaneEditorView.h"
#include "platform/runtime/DiagnosticTrace.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/controls/ButtonBase.h"
#include "platform/ui/controls/ToggleButton.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/SizeChangedEventArgs.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/lists/ListViewBase.h"
#include "platform/ui/markup/XamlReader.h"
#include "platform/ui/navigation/Frame.h"
#include "platform/ui/window/Launcher.h"
#include "shell/App.h"
#include "shell/LogManager.h"
#include "shell/ServiceLocator.h"
#include "shell/controls/VectorResource.h"
#include "shell/services/ICommonServices.h"
#include "shell/services/IMessageService.h"
#include "start/ItemsSizeChangeManager.h"
#include "start/chooser/FreeToEditViewModel.h"
#include "start/chooser/ImageChooserViewModel.h"
#include "start/landing/LandingDefaultElement.h"
#include "start/preferences/ApplicationSettingsViewModel.h"

namespace LumivaPro::Views {

using namespace Platform::UI;
using Analytics::Common::EventBuilder;
using Analytics::Common::KeyConstants;
using Managers::LogManager;

namespace {

// The grid's gap around and between the browsers' items, in view pixels.
constexpr double kLandingItemGap = 8;

// Gives no title for a null tile or a tile without item info, so a click can still be logged.
std::optional<std::string> LandingTileTitle(const std::shared_ptr<SinglePaneLandingView::Tile_t>& tile) {
  auto info = tile ? tile->LandingItemInfo() : nullptr;
  return info ? std::optional<std::string>(info->Title()) : std::nullopt;
}

}  // namespace

// The default is a null view model, which is why the handlers test ViewModel() before using it.
PLATFORM_UI_PROPERTY_REGISTRATION(SinglePaneLandingView, std::shared_ptr<SinglePaneLandingView::ViewModel_t>, ViewModel,
                                  PropertyMetadata(std::shared_ptr<SinglePaneLandingView::ViewModel_t>()))

std::shared_ptr<SinglePaneLandingView> SinglePaneLandingView::Create() {
  auto page = std::make_shared<SinglePaneLandingView>();
  // The editor's scope while one is open, else the default one.
  page->services_ = ServiceLocator::Current()->GetService<Lumiva::Services::ICommonServices>();
  // The filters load in the background; the editor waits for them when it needs them.
  Editor::LutEffectManager::Istance()->Load();
  // Needs services_ from above. It comes before the markup is loaded, so the view model is already
  // in place while the components are built.
  page->MakeViewModel();
  page->messages_ = page->services_->MessageService();
  XamlReader::LoadComponent(*page, "ms-appx:///Views/SinglePaneLandingView.xaml");
  // OnLoadedStateChanged takes a null landingGrid_ to mean that the parts have not been fetched
  // yet.
  page->landingGrid_ = XamlReader::GetPart<FrameworkElement>(*page, "LandingGrid");
  page->imageChooser_ = XamlReader::GetPart<Views::ImageChooser>(*page, "ImageChooser");
  page->fteView_ = XamlReader::GetPart<FreeToEditPhotosView>(*page, "FTEView");
  page->templateView_ = XamlReader::GetPart<ElementExplorers::TemplateExplorerView>(*page, "TemplateView");
  page->settingsView_ = XamlReader::GetPart<ApplicationSettingsView>(*page, "SettingsView");
  page->tools_ = XamlReader::GetPart<ListViewBase>(*page, "Tools");
  page->editorBtn_ = XamlReader::GetPart<ButtonBase>(*page, "EditorBtn");
  page->userBtn_ = XamlReader::GetPart<ButtonBase>(*page, "UserBtn");
  page->settingButton_ = XamlReader::GetPart<ButtonBase>(*page, "settingButton");
  page->logOutBtn_ = XamlReader::GetPart<ButtonBase>(*page, "LogOutBtn");
  page->emailBtn_ = XamlReader::GetPart<ButtonBase>(*page, "EmailBtn");
  page->photosTab_ = XamlReader::GetPart<ToggleButton>(*page, "PhotosTab");
  page->templatesTab_ = XamlReader::GetPart<ToggleButton>(*page, "TemplatesTab");
  // The plain editor tile's icon; markup cannot give an icon name that is not bound.
  XamlReader::GetPart<CustomControl::VectorResource>(*page, "EditorIcon")->ResourceName(std::string("TIconEditor"));
  // Must follow the lookups above: it uses both browsers and both tabs without a null check.
  page->ShowBrowser(Browser::FreeToEdit);
  return page;
}

SinglePaneLandingView::~SinglePaneLandingView() = default;

std::shared_ptr<SinglePaneLandingView::ViewModel_t> SinglePaneLandingView::ViewModel() const {
  return GetValue<std::shared_ptr<ViewModel_t>>(ViewModelProperty());
}
void SinglePaneLandingView::ViewModel(std::shared_ptr<ViewModel_t> value) { SetValue(ViewModelProperty(), std::move(value)); }

// Replaces the view model and clears the flag together, so the next load does not replace a live
// one.
void SinglePaneLandingView::MakeViewModel() {
  ViewModel(std::make_shared<ViewModel_t>(services_));
  viewModelDisposed_ = false;
}

// Turns load notifications into matched pairs of hooking and unhooking. A repeated notification
// with the same state is dropped; otherwise a second load would overwrite the event tokens and the
// first set of handlers could no longer be removed.
void SinglePaneLandingView::OnLoadedStateChanged(bool loaded) {
  Page::OnLoadedStateChanged(loaded);
  if (!landingGrid_ || loaded == attached_) return;
  attached_ = loaded;
  if (loaded)
    SinglePaneLandingView_Loaded();
  else
    SinglePaneLandingView_Unloaded();
}

Platform::Threading::FireAndForget SinglePaneLandingView::SinglePaneLandingView_Loaded() {
  auto self = std::static_pointer_cast<SinglePaneLandingView>(shared_from_this());
  // Taken before anything is awaited: a second landing page never opens it again, and a file that
  // fails is not retried at every later visit.
  auto file = App::ExternalFile();
  App::ExternalFile(nullptr);
  // The unload leaves the disposed view model in the property, so it is replaced here before a
  // size or a file is handed to it.
  if (self->viewModelDisposed_) self->MakeViewModel();

  // The handlers hold the page weakly. The page owns the controls and the controls own the
  // handlers, so a strong reference would form a cycle and keep the page alive.
  std::weak_ptr<SinglePaneLandingView> weak = self;
  // The page itself is the subscriber, and the unload uses that same identity to unsubscribe.
  self->messages_->Subscribe<ViewModel_t>(self, [weak](const std::shared_ptr<ViewModel_t>& sender, const std::string& key,
                                                       const Platform::Runtime::Value&) {
    if (auto page = weak.lock()) page->OnNavigateToEditor(sender, key);
  });
  // Makes a click handler from a member that takes no arguments and returns a task. The handler is
  // a plain function and cannot await, so the task goes to RunViewClick; a click after the page is
  // gone does nothing.
  auto run = [weak](Platform::Threading::Task<void> (SinglePaneLandingView::*action)()) {
    return [weak, action](const auto&, auto&) {
      if (auto page = weak.lock()) RunViewClick(((*page).*action)());
    };
  };
  self->sizeToken_ = self->landingGrid_->SizeChanged.add([weak](const auto&, const SizeChangedEventArgs& args) {
    if (auto page = weak.lock()) page->LandingGrid_SizeChanged(args.NewSize().Width);
  });
  // The free-to-edit browser shown again after the templates has its width back only now.
  self->fteSizeToken_ = self->fteView_->SizeChanged.add([weak](const auto&, const SizeChangedEventArgs&) {
    // Passes the grid's width, not the browser's: the column count is chosen from the grid, and
    // the browser's own width is read inside the handler.
    if (auto page = weak.lock()) page->LandingGrid_SizeChanged(page->landingGrid_->ActualWidth());
  });
  self->itemClickToken_ = self->tools_->ItemClick.add([weak](const auto&, const ItemClickEventArgs& args) {
    auto page = weak.lock();
    const auto& clicked = args.ClickedItem();
    // An item that does not hold a tile is ignored, since As is reached only after Is has
    // confirmed the type.
    if (page && clicked.Is<std::shared_ptr<Tile_t>>()) RunViewClick(page->Tools_ItemClick(clicked.As<std::shared_ptr<Tile_t>>()));
  });
  self->editorToken_ = self->editorBtn_->Click.add(run(&SinglePaneLandingView::EditorOnClick));
  self->logOutToken_ = self->logOutBtn_->Click.add(run(&SinglePaneLandingView::LogOutBtn_Click));
  self->emailToken_ = self->emailBtn_->Click.add(run(&SinglePaneLandingView::Email_Click));
  self->userToken_ = self->userBtn_->Click.add([weak](const auto&, auto&) {
    auto page = weak.lock();
    if (auto vm = page ? page->ViewModel() : nullptr) RunViewClick(vm->UserBtnClick());
  });
  self->settingToken_ = self->settingButton_->Click.add([weak](const auto&, auto&) {
    auto page = weak.lock();
    auto vm = page ? page->ViewModel() : nullptr;
    if (auto settings = vm ? vm->AppSettingViewModel() : nullptr) settings->IsSettingControlVisible(true);
  });
  self->photosTabToken_ = self->photosTab_->Click.add([weak](const auto&, auto&) {
    if (auto page = weak.lock()) page->ShowBrowser(Browser::FreeToEdit);
  });
  self->templatesTabToken_ = self->templatesTab_->Click.add([weak](const auto&, auto&) {
    if (auto page = weak.lock()) page->ShowBrowser(Browser::Templates);
  });
  // The first layout may have sized the grid before the page was loaded.
  self->LandingGrid_SizeChanged(self->landingGrid_->ActualWidth());

  // A start without a file is logged as an opening of the home page. With a file the event is not
  // logged and the page goes on towards the editor.
  if (!file) {
    LogManager::LogEvent(std::string(KeyConstants::HomeOpenPC), EventBuilder::Instance()->HomeOpenPC());
    co_return;
  }
  auto photos = std::make_shared<ViewModel_t::FileList>();
  photos->Add(std::move(file));
  // Comes after the subscription above, so a message the view model sends while opening the file
  // finds OnNavigateToEditor already listening.
  auto opening = self->ViewModel()->PhotoToEditorNavigate(std::move(photos));
  RunViewClick(std::move(opening));
}

// Mirrors the hooking at load: a handler added there needs its token removed here, or the next
// load adds it a second time.
void SinglePaneLandingView::SinglePaneLandingView_Unloaded() {
  landingGrid_->SizeChanged.remove(sizeToken_);
  fteView_->SizeChanged.remove(fteSizeToken_);
  tools_->ItemClick.remove(itemClickToken_);
  editorBtn_->Click.remove(editorToken_);
  userBtn_->Click.remove(userToken_);
  settingButton_->Click.remove(settingToken_);
  logOutBtn_->Click.remove(logOutToken_);
  emailBtn_->Click.remove(emailToken_);
  photosTab_->Click.remove(photosTabToken_);
  templatesTab_->Click.remove(templatesTabToken_);
  // Unsubscribes before the view model is disposed, so a message sent during disposal does not
  // reach this page.
  messages_->Unsubscribe<ViewModel_t>(shared_from_this());
  if (auto vm = ViewModel()) vm->Dispose();
  viewModelDisposed_ = true;
}

void SinglePaneLandingView::OnNavigateToEditor(const std::shared_ptr<ViewModel_t>& sender, const std::string&) {
  auto vm = ViewModel();
  auto frame = Frame();
  if (!vm || sender != vm || !frame) return;
  auto shown = frame->Content();
  // The type is tested before the value is read, so a frame with no content or another kind of
  // content ends here as well as one showing a different page.
  if (!shown.Is<std::shared_ptr<Platform::Runtime::Object>>() ||
      shown.As<std::shared_ptr<Platform::Runtime::Object>>().get() != this)
    return;
  auto context = vm->StartContext();
  if (!context) return;
  // The start screen stays right below the editor; what led to it goes.
  if (!frame->BackStack().empty()) frame->BackStack().pop_back();
  frame->Navigate(Platform::Runtime::Type::Of<SinglePaneEditorView>(), Platform::Runtime::Value(context));
}

Platform::Threading::Task<void> SinglePaneLandingView::Tools_ItemClick(std::shared_ptr<Tile_t> tile) {
  // Keeps the page alive until the awaited work ends, even if the frame drops it meanwhile.
  auto self = shared_from_this();
  // Logged first because the tile is moved away in the next step.
  LogManager::LogEvent(std::string(KeyConstants::HomeClickPC), EventBuilder::Instance()->HomeClickPC(LandingTileTitle(tile)));
  auto opening = OpenChooser(std::move(tile));
  co_await opening;
}

Platform::Threading::Task<void> SinglePaneLandingView::OpenChooser(std::shared_ptr<Tile_t> tile) {
  auto self = std::static_pointer_cast<SinglePaneLandingView>(shared_from_this());
  auto vm = self->ViewModel();
  if (!vm) co_return;
  LogManager::LogEvent(std::string(KeyConstants::ChooserOpenPC),
                       EventBuilder::Instance()->ChooserOpenPC(std::string("images"), LandingTileTitle(tile)));
  // The tile is selected before the chooser is read, because the chooser belongs to the selected
  // tile.
  vm->SelectedItem(tile);
  // A tile without a chooser (the template tile) has nothing to show.
  if (auto chooser = vm->ImageChooserViewModel()) chooser->IsControlVisible(true);
  auto updating = vm->UpdateFreeToEdit();
  co_await updating;
  // Runs after the update has finished, when the chooser has been made visible and the photos are
  // refreshed. If the update throws, this call is skipped.
  self->imageChooser_->ForceSizeChangedCall();
}

// Finds the plain editor's tile among the tools and opens it as a click on that tile would, but
// logs the fixed title "Editor". Without such a tile the click is logged and nothing opens.
Platform::Threading::Task<void> SinglePaneLandingView::EditorOnClick() {
  auto self = std::static_pointer_cast<SinglePaneLandingView>(shared_from_this());
  auto vm = self->ViewModel();
  if (!vm) co_return;
  LogManager::LogEvent(std::string(KeyConstants::HomeClickPC), EventBuilder::Instance()->HomeClickPC(std::string("Editor")));
  std::shared_ptr<Tile_t> plain;
  for (const auto& tile : *vm->AllTools())
    if (tile && typeid(*tile) == typeid(Lumiva::ViewModels::Landing::LandingDefaultElement)) {
      // The typeid test matches the exact class, so a tile of a derived class is passed over. The
      // first match wins.
      plain = tile;
      break;
    }
  if (!plain) co_return;
  auto opening = self->OpenChooser(plain);
  co_await opening;
  // OpenChooser asked for visibility before its update; this asks again, for the chooser the view
  // model holds once the update is done.
  if (auto chooser = vm->ImageChooserViewModel()) chooser->IsControlVisible(true);
}

Platform::Threading::Task<void> SinglePaneLandingView::LogOutBtn_Click() {
  auto self = std::static_pointer_cast<SinglePaneLandingView>(shared_from_this());
  auto tandem = Network::Tandem::Current();
  auto asking = tandem->Logout();
  const bool loggedOut = co_await asking;
  // A refused log-out leaves the page as it is. The frame is looked up only after the wait, since
  // the page may have left it by then.
  if (!loggedOut) co_return;
  if (auto frame = self->Frame()) frame->Navigate(Platform::Runtime::Type::Of<LoginRegisterView>());
}

// Uses no member, so unlike the other click tasks here it does not need to keep the page alive.
Platform::Threading::Task<void> SinglePaneLandingView::Email_Click() {
  auto address = Lumiva::LumivaConst::SupportEmailUrl();
  if (address.empty()) {
    Platform::Runtime::DiagnosticTrace::Write("landing: Site.SupportEmail is not set; no mail is started");
    co_return;
  }
  auto launching = Launcher::LaunchUriAsync(address);
  co_await launching;
}

void SinglePaneLandingView::LandingGrid_SizeChanged(double width) {
  auto vm = ViewModel();
  if (!vm) return;
  const int columns = Lumiva::AppManager::ItemsSizeChangeManager::Instance()->GetColumn(width);
  // A row of n columns has n + 1 gaps: one on the outside plus one per column. With a browser 840
  // wide and 4 columns that is (840 - 8 - 32) / 4 = 200.
  const double size = (fteView_->ActualWidth() - kLandingItemGap - kLandingItemGap * columns) / columns;
  // A collapsed browser of width 0 with 4 columns gives (0 - 8 - 32) / 4 = -10, and zero columns
  // would give an infinite size; both stop here.
  if (!std::isfinite(size) || size <= 0) return;
  // Both browsers get the size worked out from the free-to-edit one, so the templates have a size
  // even while they are hidden.
  if (auto photos = vm->FreeToEditViewModel()) photos->ItemSize(size);
  if (auto templates = vm->TemplateViewModel()) templates->ItemSize(size);
}

void SinglePaneLandingView::ShowBrowser(Browser browser) {
  const bool templates = browser == Browser::Templates;
  fteView_->Visibility(templates ? Visibility::Collapsed : Visibility::Visible);
  templateView_->Visibility(templates ? Visibility::Visible : Visibility::Collapsed);
  // A click flips a toggle button's own state, so clicking the current tab would uncheck it.
  // Setting both tabs here keeps exactly one checked.
  photosTab_->IsChecked(!templates);
  templatesTab_->IsChecked(templates);
  // The tab not shown is dimmed.
  photosTab_->Opacity(templates ? 0.6 : 1);
  templatesTab_->Opacity(templates ? 1 : 0.6);
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::SinglePaneLandingView) {
  using V = LumivaPro::Views::SinglePaneLandingView;
  type.Base<Platform::UI::Page>();
  // Create is the factory because a page that is merely constructed has neither a view model nor
  // its parts.
  type.Factory(&V::Create);
  Platform::UI::RegisterProperty(type, V::ViewModelProperty(), &V::ViewModel, &V::ViewModel);
}
