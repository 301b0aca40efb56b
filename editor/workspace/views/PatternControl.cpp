/*
 * Offers patterns in a list and a button for picking a picture file, and puts either choice into
 * SelectedUrl. Loading the control hooks both click events and starts LoadPatterns, which fills
 * the list once the cache manager answers; unloading unhooks them. The button's handler starts a
 * pick that runs on by itself and reports its own failures to the log.
 */
#include "editor/workspace/views/PatternControl.h"

#include <exception>
#include <utility>
#include <vector>

#include "editor/workspace/CacheManager.h"
#include "editor/workspace/IFileChooser.h"
#include "editor/workspace/categories/Detail.h"
#include "foundation/io/VFile.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/threading/UnhandledErrors.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/lists/ListViewBase.h"
#include "platform/ui/markup/XamlReader.h"
#include "shell/AppModel/RootGridPresenterExt.h"
#include "shell/LogManager.h"

namespace LumivaPro::Views {

using namespace Platform::UI;
using Lumiva::Editor::Categories::Detail;
using Task = Platform::Threading::Task<void>;

namespace {
// The control is taken by value, so the coroutine owns a reference and the control outlives a file
// dialog that stays open after its page has gone.
Platform::Threading::FireAndForget RunPatternPick(std::shared_ptr<PatternControl> control) {
  auto pick = control->EditorAddImageIcon_Click();
  co_await pick;
}
}  // namespace

PLATFORM_UI_PROPERTY(PatternControl, PatternControl::Text, SelectedUrl, PropertyMetadata(PatternControl::Text()))

std::shared_ptr<PatternControl> PatternControl::Create() {
  auto control = std::make_shared<PatternControl>();
  XamlReader::LoadComponent(*control, Address);
  control->pattern_ = XamlReader::GetPart<Grid>(*control, "Pattern");
  control->patterns_ = XamlReader::GetPart<ListView>(*control, "Patterns");
  control->background_ = XamlReader::GetPart<Button>(*control, "Background");
  control->editorAddImageIcon_ = XamlReader::GetPart<Button>(*control, "EditorAddImageIcon");
  return control;
}

void PatternControl::OnLoadedStateChanged(bool loaded) {
  UserControl::OnLoadedStateChanged(loaded);
  // Hooks and unhooks happen only on a real change of state, so a repeated notification neither
  // doubles the handlers nor starts another read.
  if (loaded == attached_) return;
  attached_ = loaded;
  if (!loaded) {
    if (patterns_) patterns_->ItemClick.remove(itemClick_);
    if (editorAddImageIcon_) editorAddImageIcon_->Click.remove(addImageClick_);
    itemClick_ = addImageClick_ = {};
    return;
  }
  // The list and the button belong to the control, so handlers holding it strongly would form a
  // cycle and it would never be freed.
  std::weak_ptr<PatternControl> weak = std::static_pointer_cast<PatternControl>(shared_from_this());
  if (patterns_) {
    itemClick_ = patterns_->ItemClick.add([weak](const Sender& sender, const ItemClickEventArgs& e) {
      if (auto self = weak.lock()) self->Pattern_ItemClick(sender, e);
    });
  }
  if (editorAddImageIcon_) {
    addImageClick_ = editorAddImageIcon_->Click.add([weak](const Sender&, RoutedEventArgs&) {
      if (auto self = weak.lock()) RunPatternPick(std::move(self));
    });
  }
  loading_ = LoadPatterns(std::static_pointer_cast<PatternControl>(shared_from_this()));
}

Task PatternControl::LoadPatterns(std::shared_ptr<PatternControl> self) {
  auto reading = Lumiva::AppManager::CacheManager::GetPatterns(false);
  auto patterns = co_await reading;
  // The control may have been unloaded during the wait, so attached_ is tested after it and a late
  // answer is dropped.
  if (self->attached_ && self->patterns_) self->patterns_->ItemsSource(patterns);
}

void PatternControl::Pattern_ItemClick(const Sender&, const ItemClickEventArgs& e) {
  // Items of another type are ignored, and the type is tested before the cast on the next line
  // relies on it.
  if (!e.ClickedItem().Is<std::shared_ptr<Detail>>()) return;
  SelectedUrl(e.ClickedItem().As<std::shared_ptr<Detail>>()->ItemDownloadUrl());
}

Task PatternControl::EditorAddImageIcon_Click() {
  // A member coroutine keeps just the raw this pointer across a suspension. This local shared
  // pointer keeps the control alive until the pick ends.
  auto self = std::static_pointer_cast<PatternControl>(shared_from_this());
  auto chooser = Explorers::IFileChooser::Current();
  if (!chooser) {
    // Nothing is shown for a pick that cannot happen; said once, not at every click.
    if (!self->noChooserLogged_) {
      self->noChooserLogged_ = true;
      Managers::LogManager::LogError(std::make_exception_ptr(Platform::Runtime::InvalidOperationException(
          "No file chooser is registered: the pattern control cannot pick a picture.")));
    }
    co_return;
  }
  auto indicator = ::AppModel::RootGridPresenterLoadingExt::ShowLoadingUntilCanceled(Platform::Runtime::Value(), {});
  // The exception is stored and not allowed to leave at once, so that the loading indicator is
  // cancelled after a failure as well as after a success.
  std::exception_ptr failure;
  try {
    auto choosing = chooser->ChooseFile({".jpeg", ".jpg", ".png", ".bmp"},
                                        Lumiva::AppManager::Recents::RecentItemType::Photo);
    auto files = co_await choosing;
    // Just the first file counts. An empty result, or a null first entry, leaves the earlier
    // selection in place. SelectedUrl receives a file path here but a download address from a
    // pattern click, so its readers must accept both.
    if (!files.empty() && files.front()) self->SelectedUrl(files.front()->FilePath());
  } catch (...) {
    failure = std::current_exception();
  }
  indicator.Cancel();
  if (failure) Managers::LogManager::LogError(failure);
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::PatternControl) {
  using C = LumivaPro::Views::PatternControl;
  type.Base<Platform::UI::UserControl>();
  type.Factory(&C::Create);
  // Registers the property with its getter and setter under the type, alongside the factory that
  // builds the control from its markup.
  Platform::UI::RegisterProperty(type, C::SelectedUrlProperty(), &C::SelectedUrl, &C::SelectedUrl);
}
