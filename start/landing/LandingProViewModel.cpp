/*
 * Runs the start screen: it owns the tiles and turns a chooser's photos, a template, a
 * free-to-edit photo or a direct call into one start context. The event handlers launch detached
 * coroutines, and each start passes through BeginStart, Build and FinishStart in that order. The
 * shared state is the isStarting_ flag, taken by BeginStart and given back by LandingStartSlot,
 * and startContext_, cleared at the beginning and set on success. Build returns failures as
 * values, so FinishStart is the one place that publishes a context or reports an error.
 */
#include "start/landing/LandingProViewModel.h"

#include <exception>
#include <optional>
#include <typeinfo>
#include <utility>
#include <vector>

#include "analytics/Common/EventBuilder.h"
#include "analytics/Common/KeyConstants.h"
#include "catalogues/explorers/TemplateExplorerViewModel.h"
#include "editor/document/LoadingScope.h"
#include "editor/workspace/MessageHelper.h"
#include "foundation/LumivaConst.h"
#include "network/accounts/Tandem.h"
#include "network/accounts/User.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/threading/UnhandledErrors.h"
#include "platform/ui/window/Launcher.h"
#include "shell/LogManager.h"
#include "start/chooser/FreeToEditViewModel.h"
#include "start/chooser/ImageChooserViewModel.h"
#include "start/landing/CanvasEffectQuickElement.h"
#include "start/landing/CollageQuickElement.h"
#include "start/landing/ColorExposureQuickElement.h"
#include "start/landing/DoubleExposureQuickElement.h"
#include "start/landing/LandingDefaultElement.h"
#include "start/landing/LandingQuickElement.h"
#include "start/landing/LandingTemplateElement.h"
#include "start/landing/LutEffectQuickElement.h"
#include "start/landing/MagicQuickElement.h"
#include "start/landing/PolygonQuickElement.h"
#include "start/landing/SketchQuickElement.h"
#include "start/landing/StretchQuickElement.h"
#include "start/landing/StyleTransferQuickElement.h"
#include "start/preferences/ApplicationSettingsViewModel.h"

namespace Lumiva::ViewModels {

namespace {

using LumivaPro::Analytics::Common::EventBuilder;
using LumivaPro::Analytics::Common::KeyConstants;

// Event handlers cannot await. Taking the task by value keeps it in this coroutine's frame until
// it has finished.
Platform::Threading::FireAndForget LandingDetached(Platform::Threading::Task<void> task) { co_await task; }

void LogLandingEvent(std::string_view name, LumivaPro::Analytics::Services::EventParameters parameters) {
  LumivaPro::Managers::LogManager::LogEvent(std::string(name), std::move(parameters));
}

// Frees the start slot however the start ends.
class LandingStartSlot {
 public:
  // The flag must outlive the slot. The coroutines below therefore declare `self` before the slot,
  // so that the slot is destroyed first, while the view model still exists.
  explicit LandingStartSlot(bool& starting) : starting_(starting) {}
  ~LandingStartSlot() { starting_ = false; }
  // A copy would clear the flag when it died, letting a second start in while the first is still
  // running.
  LandingStartSlot(const LandingStartSlot&) = delete;
  LandingStartSlot& operator=(const LandingStartSlot&) = delete;

 private:
  bool& starting_;
};

}  // namespace

LandingProViewModel::LandingProViewModel(std::shared_ptr<Services::ICommonServices> commonServices)
    : ViewModelBase(std::move(commonServices)), subscription_(std::make_shared<int>(0)) {
  // Until a tile is selected a hidden chooser stands in, so the pointer is set from construction;
  // the first SelectedItem call replaces it.
  imageChooserViewModel_ =
      std::make_shared<Lumiva::ViewModels::ImageChooserViewModel>(CommonServices(), 1, 1, std::string());
  imageChooserViewModel_->IsControlVisible(false);

  using namespace Landing;
  using namespace LumivaPro::ViewModels::Landing;
  const auto services = CommonServices();
  // The order here is the order of AllTools, and QuickTools inherits it.
  allTools_ = std::make_shared<TileList>();
  allTools_->Add(std::make_shared<LandingTemplateElement>(services));
  allTools_->Add(std::make_shared<LandingDefaultElement>(services));
  allTools_->Add(std::make_shared<PolygonQuickElement>(services));
  allTools_->Add(std::make_shared<CanvasEffectQuickElement>(services));
  allTools_->Add(std::make_shared<StyleTransferQuickElement>(services));
  allTools_->Add(std::make_shared<MagicQuickElement>(services));
  allTools_->Add(std::make_shared<LutEffectQuickElement>(services));
  allTools_->Add(std::make_shared<DoubleExposureQuickElement>(services));
  allTools_->Add(std::make_shared<ColorExposureQuickElement>(services));
  allTools_->Add(std::make_shared<StretchQuickElement>(services));
  allTools_->Add(std::make_shared<SketchQuickElement>(services));
  allTools_->Add(std::make_shared<CollageQuickElement>(services));
  quickTools_ = std::make_shared<TileList>();
  // Quick tiles are picked by base class, so a new one needs adding to allTools_ only. The
  // template and plain editor tiles are left out by this test.
  for (const auto& tile : allTools_->Items())
    if (std::dynamic_pointer_cast<LandingQuickElement>(tile)) quickTools_->Add(tile);

  appSettingViewModel_ = std::make_shared<ApplicationSettingsViewModel>(services);

  templateViewModel_ = std::make_shared<ItemsExplorers::TemplateExplorerViewModel>();
  // The handler captures a bare `this`, so the token is kept for ReleaseHandlers to remove it
  // before the view model goes. The same holds for photoSelectedToken_.
  navigateToEditorToken_ = templateViewModel_->NavigateToEditor().add(
      [this](const std::shared_ptr<Platform::Runtime::Object>&, const std::shared_ptr<LumivaPro::Network::Template>& chosen) {
        LandingDetached(TemplateViewModel_NavigateToEditor(chosen));
      });

  freeToEditViewModel_ = std::make_shared<Lumiva::ViewModels::FreeToEditViewModel>(services);
  freeToEditViewModel_->VisualState("VisualState3");
  freeToEditViewModel_->IsAdvanced(true);
  photoSelectedToken_ = freeToEditViewModel_->PhotoSelected().add(
      [this](const std::shared_ptr<LumivaPro::Explorers::PhotoSelectedEventArgs>& args) {
        LandingDetached(FreeToEditSelected(args));
      });

  // The bus holds the token weakly, so the view model's end ends the subscription.
  MessageService()->Subscribe<Lumiva::ViewModels::ImageChooserViewModel>(
      subscription_, [this](const std::shared_ptr<Lumiva::ViewModels::ImageChooserViewModel>& sender, const std::string&,
                            const Platform::Runtime::Value& payload) { OnPhotosSelectedInImageChooser(sender, payload); });
}

// Covers a view model that was never disposed; after Dispose the tokens are already empty and this
// does nothing.
LandingProViewModel::~LandingProViewModel() { ReleaseHandlers(); }

// Needs an owning shared_ptr, so it cannot be called from the constructor. Coroutines hold the
// result to keep the view model alive across their awaits.
std::shared_ptr<LandingProViewModel> LandingProViewModel::Self() {
  return std::static_pointer_cast<LandingProViewModel>(shared_from_this());
}

// Compares the exact dynamic type, where a dynamic cast would also accept a class derived from T.
// Returns null when no tile matches.
template <class T>
std::shared_ptr<T> LandingProViewModel::TileOf() const {
  for (const auto& tile : allTools_->Items())
    if (tile && typeid(*tile) == typeid(T)) return std::static_pointer_cast<T>(tile);
  return nullptr;
}

void LandingProViewModel::SelectedItem(Tile value) {
  if (disposed_) return;
  SetProperty(selectedItem_, value, "SelectedItem");
  std::shared_ptr<Lumiva::ViewModels::ImageChooserViewModel> chooser = value ? value->ChooserItemExplorer() : nullptr;
  // From here on the former chooser is no longer the bound one, so photos it still sends fail the
  // sender check in OnPhotosSelectedInImageChooser.
  SetProperty(imageChooserViewModel_, chooser, "ImageChooserViewModel");
  if (!chooser) return;
  const auto& menu = chooser->MenuCollection();
  // An absent or empty menu leaves the chooser's own selection as it is.
  if (menu && menu->Size() > 0) chooser->SelectedModel((*menu)[0]);
  chooser->IsControlVisible(value != nullptr);
}

void LandingProViewModel::StartContext(Context value) { SetProperty(startContext_, std::move(value), "StartContext"); }

// Gives no name when no chooser is bound or no menu entry is selected; the analytics events then
// carry an empty optional.
std::optional<std::string> LandingProViewModel::SelectedMenuName() const {
  if (!imageChooserViewModel_ || !imageChooserViewModel_->SelectedModel()) return std::nullopt;
  return imageChooserViewModel_->SelectedModel()->EnglishName();
}

// Has three outcomes: a disposed view model refuses silently, a busy one refuses and logs, and a
// free one takes the flag and returns true. After true the caller must create a LandingStartSlot
// at once, because nothing else clears the flag and every later start would be refused. A plain
// bool is enough, as the test and the set run on one thread with no await between them.
bool LandingProViewModel::BeginStart(const char* choice) {
  if (disposed_) return false;
  if (isStarting_) {
    LumivaPro::Managers::LogManager::LogError(std::make_exception_ptr(Platform::Runtime::InvalidOperationException(
        std::string("A start is being built; the ") + choice + " chosen meanwhile is ignored.")));
    return false;
  }
  isStarting_ = true;
  // A start that builds nothing must not leave the last visit's context to be sent again.
  StartContext(nullptr);
  return true;
}

// A context wins over the other two arguments, then a failure, and `empty` counts only when both
// are missing. If the view model was disposed during the build, the result is dropped without a
// message.
void LandingProViewModel::FinishStart(Context context, std::exception_ptr failure, EmptyStart empty) {
  if (disposed_) return;
  if (context) {
    // Stored before the message goes out, so a receiver that reads StartContext() from the sender
    // finds the new context.
    StartContext(context);
    MessageService()->Send<LandingProViewModel, LumivaPro::EditorStartedContext::Contexts::StartContext>(
        Self(), NavigateKey, context);
    return;
  }
  if (failure) {
    LumivaPro::Editor::MessageHelper::ShowError(failure);
  } else if (empty == EmptyStart::Logged) {
    // The reason is in the log already, so no new exception is made for it here.
    LumivaPro::Editor::MessageHelper::ShowLoggedError();
  } else {
    LumivaPro::Editor::MessageHelper::ShowError(
        std::make_exception_ptr(Platform::Runtime::InvalidOperationException("The choice gave nothing to open.")));
  }
}

// Takes its arguments by value because they must survive the await. An exception is caught and
// returned in Built, which lets the caller report it after this coroutine's loading scope has
// ended. `tile` must not be null.
Platform::Threading::Task<LandingProViewModel::Built> LandingProViewModel::Build(Tile tile,
                                                                               Platform::Runtime::Value content) {
  LumivaPro::Editor::LoadingScope loading;
  Built built;
  try {
    auto creating = tile->CreateContext(std::move(content));
    built.context = co_await creating;
  } catch (...) {
    built.failure = std::current_exception();
  }
  co_return built;
}

void LandingProViewModel::OnPhotosSelectedInImageChooser(
    const std::shared_ptr<Lumiva::ViewModels::ImageChooserViewModel>& sender, const Platform::Runtime::Value& payload) {
  // Other start screens' choosers, and this one's earlier ones, are not ours to answer.
  if (disposed_ || !sender || sender != imageChooserViewModel_ || !selectedItem_) return;
  // The payload is copied into the coroutine, since the bus's reference need not outlive this
  // handler.
  LandingDetached(CollectContentAndNavigate(payload));
}

LandingProViewModel::Task LandingProViewModel::CollectContentAndNavigate(Platform::Runtime::Value payload) {
  auto self = Self();
  if (!self->BeginStart("chooser's photos")) co_return;
  LandingStartSlot slot(self->isStarting_);
  // Copied because the selection may change during the await; the event below must name the tile
  // that did the building.
  const auto tile = self->selectedItem_;
  // A tile given photos logs why it built nothing.
  const auto empty = payload.Is<std::shared_ptr<FileList>>() ? EmptyStart::Logged : EmptyStart::Unexplained;
  auto building = Build(tile, payload);
  Built built = co_await building;
  // Only an exception counts as a failure here, so a build that returned no context still logs the
  // event. The template and free-to-edit starts log theirs before building.
  if (!built.failure) {
    const auto& info = tile->LandingItemInfo();
    LogLandingEvent(KeyConstants::EditorOpenPC,
                    EventBuilder::Instance()->EditorOpenPC(self->SelectedMenuName(),
                                                           info ? std::optional<std::string>(info->Title()) : std::nullopt));
  }
  self->FinishStart(std::move(built.context), built.failure, empty);
}

LandingProViewModel::Task LandingProViewModel::TemplateViewModel_NavigateToEditor(
    std::shared_ptr<LumivaPro::Network::Template> chosen) {
  auto self = Self();
  if (!self->BeginStart("template")) co_return;
  LandingStartSlot slot(self->isStarting_);
  LogLandingEvent(KeyConstants::HomeClickPC, EventBuilder::Instance()->HomeClickPC(std::string("Template")));
  LogLandingEvent(KeyConstants::EditorOpenPC,
                  EventBuilder::Instance()->EditorOpenPC(self->SelectedMenuName(), std::string("Template")));
  // Found by class and not by selection, since a template can be chosen whichever tile is
  // selected.
  const auto tile = self->TileOf<Landing::LandingTemplateElement>();
  if (!chosen || !tile) co_return;
  auto building = Build(tile, chosen);
  Built built = co_await building;
  // The template tile logs every failure it turns into none.
  self->FinishStart(std::move(built.context), built.failure, EmptyStart::Logged);
}

// Works in two stages under one slot: it fetches the file behind the URL, then hands the photos to
// PhotoStart. A failed fetch ends the start there, and the error goes to FinishStart.
LandingProViewModel::Task LandingProViewModel::FreeToEditSelected(
    std::shared_ptr<LumivaPro::Explorers::PhotoSelectedEventArgs> args) {
  auto self = Self();
  if (!self->BeginStart("free-to-edit photo")) co_return;
  LandingStartSlot slot(self->isStarting_);
  LogLandingEvent(KeyConstants::HomeClickPC, EventBuilder::Instance()->HomeClickPC(std::string("Images")));
  LogLandingEvent(KeyConstants::EditorOpenPC,
                  EventBuilder::Instance()->EditorOpenPC(self->SelectedMenuName(), std::string("Photos")));
  if (!args || !args->Url) co_return;
  std::shared_ptr<FileList> photos;
  std::exception_ptr failure;
  {
    // This scope ends with the block, before an error is shown or Build opens a loading scope of
    // its own.
    LumivaPro::Editor::LoadingScope loading;
    try {
      auto fetching = self->freeToEditViewModel_->GetVFile({Platform::Runtime::Value(*args->Url)});
      photos = co_await fetching;
    } catch (...) {
      // Kept for later, so that the error is reported once the loading scope has closed.
      failure = std::current_exception();
    }
  }
  if (failure) {
    self->FinishStart(nullptr, failure, EmptyStart::Unexplained);
    co_return;
  }
  // PhotoToEditorNavigate would not do here: its BeginStart would find the slot taken by this very
  // start and refuse.
  auto starting = self->PhotoStart(std::move(photos));
  co_await starting;
}

// Takes the slot itself and leaves the rest to PhotoStart, the part shared with
// FreeToEditSelected.
LandingProViewModel::Task LandingProViewModel::PhotoToEditorNavigate(std::shared_ptr<FileList> photos) {
  auto self = Self();
  if (!self->BeginStart("photo")) co_return;
  LandingStartSlot slot(self->isStarting_);
  auto starting = self->PhotoStart(std::move(photos));
  co_await starting;
}

// The caller must already hold the start slot. Null photos are reported as an argument error,
// while an empty list goes on to the tile, whose SetUpContext gives no context for it.
LandingProViewModel::Task LandingProViewModel::PhotoStart(std::shared_ptr<FileList> photos) {
  auto self = Self();
  if (!photos) {
    self->FinishStart(nullptr, std::make_exception_ptr(Platform::Runtime::ArgumentNullException("photos")),
                      EmptyStart::Unexplained);
    co_return;
  }
  // The plain editor tile is used whatever tile is selected; the constructor adds it, so the
  // lookup finds one.
  auto building = Build(self->TileOf<Landing::LandingDefaultElement>(), photos);
  Built built = co_await building;
  self->FinishStart(std::move(built.context), built.failure, EmptyStart::Logged);
}

// Does nothing unless the selected menu entry's page is the free-to-edit browser. The local
// pointers keep the chooser and the page alive during the load, even if another tile is selected
// meanwhile.
LandingProViewModel::Task LandingProViewModel::UpdateFreeToEdit() {
  auto chooser = imageChooserViewModel_;
  if (!chooser || !chooser->SelectedModel()) co_return;
  auto browser = std::dynamic_pointer_cast<Lumiva::ViewModels::FreeToEditViewModel>(chooser->SelectedModel()->Page());
  if (!browser) co_return;
  auto loading = browser->InitFreeToEditIfNeeded();
  co_await loading;
}

LandingProViewModel::Task LandingProViewModel::UserBtnClick() {
  const auto account = LumivaPro::Network::Tandem::Current();
  const auto user = account ? account->User() : nullptr;
  // A missing account, a missing user, an unset name and an empty name all end here, so the
  // dereference below is valid.
  if (!user || !user->username() || user->username()->empty()) co_return;
  // The user name is one path segment, whatever it holds.
  const std::string address = LumivaConst::SiteUrl("", *user->username());
  if (address.empty()) co_return;
  auto launching = Platform::UI::Launcher::LaunchUriAsync(address);
  co_await launching;
}

// Each token is reset once it is removed, so the method can run from Dispose and again from the
// destructor.
void LandingProViewModel::ReleaseHandlers() {
  if (subscription_) {
    MessageService()->Unsubscribe<Lumiva::ViewModels::ImageChooserViewModel>(subscription_);
    subscription_.reset();
  }
  if (freeToEditViewModel_ && photoSelectedToken_) freeToEditViewModel_->PhotoSelected().remove(photoSelectedToken_);
  photoSelectedToken_ = {};
  if (templateViewModel_ && navigateToEditorToken_)
    templateViewModel_->NavigateToEditor().remove(navigateToEditorToken_);
  navigateToEditorToken_ = {};
}

void LandingProViewModel::Dispose() {
  if (disposed_) return;
  // Set before the releases, so that anything they trigger already meets the disposed checks. A
  // start still being built runs to its end, but FinishStart then publishes nothing.
  disposed_ = true;
  ReleaseHandlers();
  if (freeToEditViewModel_ && freeToEditViewModel_->SelectedCollection())
    freeToEditViewModel_->SelectedCollection()->Clear();
  // Only the chooser bound at this moment is disposed here, not those of the other tiles.
  if (imageChooserViewModel_) imageChooserViewModel_->Dispose();
}

}  // namespace Lumiva::ViewModels

// SelectedItem is the one property registered with a setter; the start context and the starting
// flag are not registered at all.
PLATFORM_TYPE(Lumiva::ViewModels::LandingProViewModel) {
  using M = Lumiva::ViewModels::LandingProViewModel;
  type.Base<Lumiva::ViewModelBase>();
  type.Property("AllTools", &M::AllTools);
  type.Property("QuickTools", &M::QuickTools);
  type.Property("SelectedItem", &M::SelectedItem, &M::SelectedItem);
  type.Property("ImageChooserViewModel", &M::ImageChooserViewModel);
  type.Property("FreeToEditViewModel", &M::FreeToEditViewModel);
  type.Property("TemplateViewModel", &M::TemplateViewModel);
  type.Property("AppSettingViewModel", &M::AppSettingViewModel);
}
