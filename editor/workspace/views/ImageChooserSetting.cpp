/*
 * Shows an explorer taken from a registry and turns the item chosen there into the PhotoFile
 * property. While loaded, the control keeps its own handler in front of the one it found on the
 * explorer, so a choice first sets the photo and then goes on to the earlier handler. Unloading
 * removes that link, or switches it off where it cannot be removed.
 */
#include "editor/workspace/views/ImageChooserSetting.h"

#include <exception>
#include <utility>

#include "editor/document/GroupResource.h"
#include "editor/workspace/ExplorerRegistry.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/ContentControl.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/markup/XamlReader.h"
#include "shell/LogManager.h"

namespace LumivaPro::Views {

using namespace Platform::UI;
using Task = Platform::Threading::Task<void>;

// This control's handler in the explorer's chain, ahead of the handler that was there before. A
// link whose control has unloaded only passes the choice on.
struct ImageChooserSetting::ChooserLink {
  // Weak, because the link sits in the view model the control owns; a shared pointer would close a
  // cycle.
  std::weak_ptr<ImageChooserSetting> owner;
  // The same flag as the control's linked_, so Detach reaches this link even in a copy of the
  // handler.
  std::shared_ptr<bool> linked;
  Explorers::ItemExplorerViewModelBase::ItemSelected previous;

  Task operator()(std::shared_ptr<Platform::Runtime::Object> item) const {
    if (*linked) {
      if (auto self = owner.lock()) {
        // OnPhotoChosen does its work before returning a completed task, so nothing is lost when
        // the earlier handler's task is returned instead.
        auto own = self->OnPhotoChosen(item);
        if (!previous) return own;
      }
    }
    if (previous) return previous(std::move(item));
    return Platform::Threading::TaskFactory::CompletedTask();
  }
};

PLATFORM_UI_PROPERTY(ImageChooserSetting, ImageChooserSetting::Photo, PhotoFile,
                     PropertyMetadata(ImageChooserSetting::Photo()))

std::shared_ptr<ImageChooserSetting> ImageChooserSetting::Create() {
  auto control = std::make_shared<ImageChooserSetting>();
  // A failure is logged and leaves the view model null, and the control is still created.
  try {
    control->viewModel_ = Explorers::ExplorerRegistry::Get(ExplorerName);
  } catch (...) {
    Managers::LogManager::LogError(std::current_exception());
  }
  // Reports only a name that is not registered; a registered explorer that failed has been logged
  // above.
  if (!control->viewModel_ && !Explorers::ExplorerRegistry::Contains(ExplorerName)) {
    Managers::LogManager::LogError(std::make_exception_ptr(Platform::Runtime::InvalidOperationException(
        "No photo explorer is registered: the image chooser shows nothing.")));
  }
  // Comes after viewModel_ is set: ViewModel gives no change notice, so a binding that read null
  // during loading would not hear of a later value.
  XamlReader::LoadComponent(*control, Address);
  control->explorerHost_ = XamlReader::GetPart<ContentControl>(*control, "ExplorerHost");
  return control;
}

Task ImageChooserSetting::OnPhotoChosen(std::shared_ptr<Platform::Runtime::Object> item) {
  const auto group = std::dynamic_pointer_cast<Editor::GroupResource>(item);
  if (group && !group->ResourceItems.empty()) PhotoFile(group->ResourceItems.front());
  return Platform::Threading::TaskFactory::CompletedTask();
}

void ImageChooserSetting::OnLoadedStateChanged(bool loaded) {
  UserControl::OnLoadedStateChanged(loaded);
  if (loaded == attached_) return;
  attached_ = loaded;
  if (loaded)
    Attach();
  else
    Detach();
}

void ImageChooserSetting::Attach() {
  if (!viewModel_ || linked_) return;
  // A new flag for each attach, so an old link left in the chain stays off.
  linked_ = std::make_shared<bool>(true);
  // The earlier handler is moved into the link before the assignment replaces it.
  viewModel_->ItemSelectedHandler =
      ChooserLink{std::static_pointer_cast<ImageChooserSetting>(shared_from_this()), linked_,
                  std::move(viewModel_->ItemSelectedHandler)};
}

void ImageChooserSetting::Detach() {
  if (!viewModel_ || !linked_) return;
  *linked_ = false;
  // Unlinked at the head of the chain; further in, the link stays and only passes choices on.
  if (const auto* head = viewModel_->ItemSelectedHandler.target<ChooserLink>(); head && head->linked == linked_)
    viewModel_->ItemSelectedHandler = head->previous;
  // Allows a later Attach to link again.
  linked_.reset();
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::ImageChooserSetting) {
  using C = LumivaPro::Views::ImageChooserSetting;
  type.Base<Platform::UI::UserControl>();
  type.Factory(&C::Create);
  Platform::UI::RegisterProperty(type, C::PhotoFileProperty(), &C::PhotoFile, &C::PhotoFile);
  // Registered without a setter, since the explorer is chosen once, in Create.
  type.Property("ViewModel", &C::ViewModel);
}
