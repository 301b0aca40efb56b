/*
 * Turns clicks on shop items and package commands into downloads, file lookups and a selection
 * event. Loading picks the manager and hooks the list's clicks and the command's requests, and
 * unloading unhooks them. Both handlers find the package and meet in ShopClick, which runs
 * OnShopClick. That coroutine downloads the package if needed, then either looks up the item's
 * file and publishes it, or raises the event without arguments for a whole package. Overlapping
 * runs are counted in runningClicks_, which drives IsLoadingVisible.
 */
#include "pages/Views/ShopViewControl.h"

#include <exception>
#include <utility>

#include "catalogues/shop/FontsShopManager.h"
#include "pages/Views/ElementExplorers/ContainerHooks.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/markup/ComponentBindings.h"
#include "platform/ui/markup/XamlReader.h"
#include "shell/LogManager.h"

namespace LumivaPro::Views {

using namespace Platform::UI;
using Platform::Runtime::Value;

PLATFORM_UI_PROPERTY(ShopViewControl, Value, SelectedItem, PropertyMetadata(Value()))
PLATFORM_UI_PROPERTY(ShopViewControl, Value, ShopItems, PropertyMetadata(Value()))
PLATFORM_UI_PROPERTY(ShopViewControl, std::string, BlendedImageUri,
                     PropertyMetadata(std::string(ShopViewControl::DefaultBlendedImageUri)))
PLATFORM_UI_PROPERTY(ShopViewControl, Platform::Graphics::BlendMode, ImageBlendMode,
                     PropertyMetadata(Platform::Graphics::BlendMode::Multiply))
PLATFORM_UI_PROPERTY(ShopViewControl, std::string, ToolTypeToDownload, PropertyMetadata(std::string()))

std::shared_ptr<ShopViewControl> ShopViewControl::Create() {
  auto control = std::make_shared<ShopViewControl>();
  XamlReader::LoadComponent(*control, "ms-appx:///Views/ShopViewControl.xaml");
  control->expandableListView_ =
      XamlReader::GetPart<LumivaPro::CustomControl::ExpandableListViewV2>(*control, "ExpandableListView");
  return control;
}

void ShopViewControl::OnPropertyChanged(std::string_view name) {
  propertyChanged_(shared_from_this(), Platform::Runtime::PropertyChangedEventArgs(std::string(name)));
}

void ShopViewControl::SelectManager() {
  // The match is exact, so "font" or an empty type gives the general manager. Each call makes a
  // new manager.
  if (managerType_ == "Font")
    _shopManager = std::make_shared<Lumiva::AppManager::FontsShopManager>();
  else
    _shopManager = std::make_shared<Lumiva::AppManager::ShopManager>();
}

void ShopViewControl::OnLoadedStateChanged(bool loaded) {
  UserControl::OnLoadedStateChanged(loaded);
  // A repeated state must not get through: a second hook would overwrite the token of the first,
  // which could then no longer be removed.
  if (loaded == attached_) return;
  attached_ = loaded;
  if (!loaded) {
    if (expandableListView_) expandableListView_->ItemClick.remove(itemClick_);
    shopCommand_->ExecuteRequested.remove(executeRequested_);
    Bindings().StopTracking();
    return;
  }
  // Read at load time, so a ManagerType set while the control is loaded takes effect at the next
  // load or the next direct call of SelectManager.
  SelectManager();
  // The list and the command belong to this control; handlers holding it strongly would form a
  // cycle and keep it alive.
  std::weak_ptr<ShopViewControl> weak = std::static_pointer_cast<ShopViewControl>(shared_from_this());
  if (expandableListView_) {
    itemClick_ = expandableListView_->ItemClick.add([weak](const auto& sender, const auto& args) {
      if (auto self = weak.lock()) self->ExpandableListView_ItemClick(sender, args);
    });
  }
  executeRequested_ = shopCommand_->ExecuteRequested.add([weak](const auto&, const ExecuteRequestedEventArgs& args) {
    if (auto self = weak.lock()) self->ShopCommand_ExecuteRequested(args);
  });
}

void ShopViewControl::ExpandableListView_ItemClick(
    const LumivaPro::CustomControl::ExpandableListViewV2::Sender& sender,
    const LumivaPro::CustomControl::ExpandableListViewV2::ItemClickEventArgs& args) {
  auto list = std::dynamic_pointer_cast<FrameworkElement>(sender);
  if (!list) return;
  // The package comes from the Tag of the list that sent the click, the item from the click's
  // arguments.
  auto package = ElementExplorers::CategoryItemAs<Lumiva::AppManager::ShopPackageModel>(list->Tag());
  if (!package) return;
  ShopClick(std::move(package), ElementExplorers::CategoryItemAs<Lumiva::AppManager::ShopPackageItemModel>(args.ClickedItem()));
}

void ShopViewControl::ShopCommand_ExecuteRequested(const ExecuteRequestedEventArgs& args) {
  if (auto package = ElementExplorers::CategoryItemAs<Lumiva::AppManager::ShopPackageModel>(args.Parameter()))
    ShopClick(std::move(package), nullptr);
}

void ShopViewControl::LoadingStarted() {
  // Only the steps 0 to 1 and 1 to 0 change the flag. With two overlapping clicks the count runs
  // 1, 2, 1, 0 and listeners are told twice: at the first start and at the last end.
  if (++runningClicks_ == 1) OnPropertyChanged("IsLoadingVisible");
}

void ShopViewControl::LoadingEnded() {
  if (--runningClicks_ == 0) OnPropertyChanged("IsLoadingVisible");
}

Platform::Threading::FireAndForget ShopViewControl::ShopClick(Package package, Item item) {
  // Holds the control until the click is finished, even if the page lets go of it during a
  // download.
  auto self = shared_from_this();
  // A failure leaves this coroutine for the application's handler.
  auto click = OnShopClick(std::move(package), std::move(item));
  co_await click;
}

Platform::Threading::Task<void> ShopViewControl::OnShopClick(Package package, Item item) {
  auto self = std::static_pointer_cast<ShopViewControl>(shared_from_this());
  // Tool type and manager are copied before the first wait, so a property change or a reload
  // during the download cannot switch them between download and lookup.
  const std::string toolType = ToolTypeToDownload();
  auto manager = _shopManager;
  if (toolType.empty() || !manager) {
    // Without a tool type the package would land where no explorer looks for it.
    Managers::LogManager::LogError(std::make_exception_ptr(
        Platform::Runtime::InvalidOperationException("A shop control without a tool type to download was clicked.")));
    co_return;
  }
  LoadingStarted();
  // The exception is kept and thrown again below, so that LoadingEnded runs exactly once whether
  // the click succeeds or fails.
  std::exception_ptr failure;
  try {
    // The download has to finish before the lookup, which asks for the item's cached file. An
    // installed package goes straight to the lookup.
    if (package->IsNotInstalled()) {
      auto download = manager->DownloadPackageByType(package, toolType);
      co_await download;
    }
    if (item) {
      auto lookup = manager->GetShopCachedItemById(item, toolType, package->ShopItemUid().value_or(std::string()));
      auto file = co_await lookup;
      // The event comes before the property, so a handler that reads SelectedItem still sees the
      // previous selection and should take the file from its arguments.
      ShopItemSelected(self, std::make_shared<ShopItemSelectedArgs>(file));
      SelectedItem(Value(file));
    } else {
      ShopItemSelected(self, nullptr);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  // Taken back before the exception leaves, or the loading flag would stay on after a failed
  // click.
  LoadingEnded();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::ShopViewControl) {
  using C = LumivaPro::Views::ShopViewControl;
  type.Base<Platform::UI::UserControl>().Implements<Platform::Runtime::INotifyPropertyChanged>();
  type.Factory(&C::Create);
  Platform::UI::RegisterProperty(type, C::SelectedItemProperty(), &C::SelectedItem, &C::SelectedItem);
  Platform::UI::RegisterProperty(type, C::ShopItemsProperty(), &C::ShopItems, &C::ShopItems);
  Platform::UI::RegisterProperty(type, C::BlendedImageUriProperty(), &C::BlendedImageUri, &C::BlendedImageUri);
  Platform::UI::RegisterProperty(type, C::ImageBlendModeProperty(), &C::ImageBlendMode, &C::ImageBlendMode);
  Platform::UI::RegisterProperty(type, C::ToolTypeToDownloadProperty(), &C::ToolTypeToDownload, &C::ToolTypeToDownload);
  type.Property("ManagerType", &C::ManagerType, &C::ManagerType);
  type.Property("ShopCommand", &C::ShopCommand);
  // A getter without a dependency property behind it: bindings learn of changes through the
  // PropertyChanged calls in LoadingStarted and LoadingEnded.
  type.Property("IsLoadingVisible", &C::IsLoadingVisible);
}
