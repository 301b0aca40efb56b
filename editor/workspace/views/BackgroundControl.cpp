/*
 * Shows background categories in a list and turns the picked item into an address that others bind
 * to. Each time the control is loaded it fetches the categories, with the loading ring shown
 * meanwhile, and hands them to the list as rows. A pick arrives through SelectedItem, which works
 * out the address and writes it to SelectedUrl, where an empty text is put back to the former
 * value.
 */
#include "editor/workspace/views/BackgroundControl.h"

#include <exception>
#include <utility>

#include "editor/workspace/categories/Detail.h"
#include "foundation/io/VFile.h"
#include "platform/runtime/ObservableCollection.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/lists/ListViewBase.h"
#include "platform/ui/markup/XamlReader.h"
#include "shell/AppModel/RoundLoadCtrl.h"
#include "shell/LogManager.h"

namespace LumivaPro::Views {

using namespace Platform::UI;
using Lumiva::Editor::Categories::Detail;
using Task = Platform::Threading::Task<void>;

PLATFORM_UI_PROPERTY(BackgroundControl, BackgroundControl::Text, SelectedUrl,
                     PropertyMetadata(BackgroundControl::Text(), &BackgroundControl::KeepAddressWhenEmpty))

std::shared_ptr<BackgroundControl> BackgroundControl::Create() {
  auto control = std::make_shared<BackgroundControl>();
  XamlReader::LoadComponent(*control, Address);
  // The parts exist once the markup is loaded, so the lookup has to follow LoadComponent. Later
  // code checks both for null.
  control->parentListview_ = XamlReader::GetPart<ListView>(*control, "ParentListview");
  control->loadCtrl_ = XamlReader::GetPart<AppModel::RoundLoadCtrl>(*control, "LoadCtrl");
  return control;
}

void BackgroundControl::KeepAddressWhenEmpty(DependencyObject& d, const DependencyPropertyChangedEventArgs& e) {
  // Put back at once, so that a bound sprite only ever hears of the kept address.
  const auto now = e.NewValue().As<Text>();
  if (now && now->empty()) d.SetValue(SelectedUrlProperty(), e.OldValue());
}

void BackgroundControl::OnPropertyChanged(std::string_view name) {
  propertyChanged_(shared_from_this(), Platform::Runtime::PropertyChangedEventArgs(std::string(name)));
}

// The new catalogue is stored and announced before the rows are built, so a PropertyChanged
// listener can already read it here while the list still shows the former rows. A null catalogue
// gives an empty list.
void BackgroundControl::BackgroundCategories(Lumiva::AppManager::CacheManager::PackageList value) {
  backgroundCategories_ = std::move(value);
  OnPropertyChanged("BackgroundCategories");
  // The catalogue holds its categories by an interface a template cannot read members through:
  // the rows are the same categories as objects.
  auto rows = std::make_shared<Platform::Runtime::ObservableCollection<std::shared_ptr<Platform::Runtime::Object>>>();
  if (backgroundCategories_ && backgroundCategories_->Collection()) {
    for (const auto& category : backgroundCategories_->Collection()->Items())
      if (auto row = std::dynamic_pointer_cast<Platform::Runtime::Object>(category)) rows->Add(std::move(row));
  }
  if (parentListview_) parentListview_->ItemsSource(std::move(rows));
}

void BackgroundControl::SelectedItem(Platform::Runtime::Value value) {
  selectedItem_ = std::move(value);
  OnPropertyChanged("SelectedItem");
  // Stays absent for a value of any other type, so such a pick clears SelectedUrl, while an item
  // whose address is an empty text leaves the former one in place.
  Text address;
  if (selectedItem_.Is<std::shared_ptr<Detail>>())
    address = selectedItem_.As<std::shared_ptr<Detail>>()->ItemDownloadUrl();
  else if (selectedItem_.Is<std::shared_ptr<Lumiva::IO::VFile>>())
    address = selectedItem_.As<std::shared_ptr<Lumiva::IO::VFile>>()->FilePath();
  SelectedUrl(std::move(address));
}

void BackgroundControl::ShowLoading(bool shown) {
  if (loadCtrl_) loadCtrl_->Visibility(shown ? Visibility::Visible : Visibility::Collapsed);
}

void BackgroundControl::OnLoadedStateChanged(bool loaded) {
  UserControl::OnLoadedStateChanged(loaded);
  // A repeated notice of the same state is dropped, so one showing of the control starts one load.
  if (loaded == attached_) return;
  attached_ = loaded;
  if (!loaded) {
    ShowLoading(false);
    return;
  }
  loading_ = LoadCategories(std::static_pointer_cast<BackgroundControl>(shared_from_this()));
}

// Taking the shared pointer by value keeps the control alive until the load ends, even if it
// leaves the screen first.
Task BackgroundControl::LoadCategories(std::shared_ptr<BackgroundControl> self) {
  self->ShowLoading(true);
  Lumiva::AppManager::CacheManager::PackageList categories;
  // The exception is carried out of the catch block so that the ring is hidden at one place for
  // both outcomes. After a failure the categories shown before stay.
  std::exception_ptr failure;
  try {
    auto reading = Lumiva::AppManager::CacheManager::GetBackgroundCategories(false);
    categories = co_await reading;
  } catch (...) {
    failure = std::current_exception();
  }
  self->ShowLoading(false);
  if (failure) {
    Managers::LogManager::LogError(failure);
    co_return;
  }
  self->BackgroundCategories(std::move(categories));
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::BackgroundControl) {
  using C = LumivaPro::Views::BackgroundControl;
  type.Base<Platform::UI::UserControl>().Implements<Platform::Runtime::INotifyPropertyChanged>();
  type.Factory(&C::Create);
  Platform::UI::RegisterProperty(type, C::SelectedUrlProperty(), &C::SelectedUrl, &C::SelectedUrl);
  // Markup finds these two by name; they are plain properties, so bindings hear of changes through
  // PropertyChanged and the names must match those passed to OnPropertyChanged.
  type.Property("BackgroundCategories", &C::BackgroundCategories, &C::BackgroundCategories);
  type.Property("SelectedItem", &C::SelectedItem, &C::SelectedItem);
}
