/*
 * Keeps the one model in a global slot and connects it to the window, the language settings and
 * the root presenter. Init fills the slot and CurrentModel reads it, so Init has to come first.
 * SetCulture passes one language from the local settings or the user's preferences to both the
 * platform and the text table. Launch builds a presenter on the current window and routes that
 * window's back requests to BackKeyPressed.
 */
#include "shell/AppModel.h"

#include "platform/globalization/ApplicationLanguages.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/GlobalSlot.h"
#include "platform/ui/input/TouchCapabilities.h"
#include "platform/ui/window/Window.h"
#include "shell/AppModel/RootGridPresenter.h"
#include "shell/LocalStorageManager.h"
#include "strings/AppResources.h"

namespace AppModel {

using Platform::Globalization::ApplicationLanguages;
using Platform::Globalization::CultureInfo;
using Platform::Globalization::RegionInfo;

namespace {

Platform::Runtime::GlobalSlot<std::shared_ptr<AppModel>> g_currentModel;

}  // namespace

AppModel::AppModel(std::shared_ptr<Platform::Runtime::Object> app, Platform::Runtime::PlatformKind platform)
    : info_(std::make_shared<AppInfo>(platform)), app_(std::move(app)) {}

void AppModel::Init(std::shared_ptr<Platform::Runtime::Object> application,
                    Platform::Runtime::PlatformKind platform) {
  g_currentModel.With([&](std::shared_ptr<AppModel>& current) {
    if (current) throw Platform::Runtime::InvalidOperationException("Model already loaded");
    // If construction throws, the assignment does not happen: the slot stays empty and Init can be
    // tried again.
    current = std::make_shared<AppModel>(std::move(application), platform);
  });
}

std::shared_ptr<AppModel> AppModel::CurrentModel() {
  auto current = g_currentModel.Get();
  if (!current) throw Platform::Runtime::ArgumentNullException("CurrentModel", "Model not initialized");
  return current;
}

void AppModel::SetCulture() {
  std::string culture;
  if (auto stored = StoredCulture()) {
    if (stored->empty()) return;
    culture = std::move(*stored);
  } else {
    culture = ApplicationLanguages::PreferredLanguages().front();
  }
  ApplicationLanguages::PrimaryLanguageOverride(culture);
  LocalizeRes::Resources::AppResources::Culture(culture);
}

std::optional<std::string> AppModel::StoredCulture() {
  if (!LocalStorageManager::ContainsKey(CultureStringKey)) return std::nullopt;
  try {
    // A missing key has returned already, so the catch below deals with a value of the wrong kind;
    // other exceptions still reach the caller.
    return LocalStorageManager::GetValue<std::string>(CultureStringKey);
  } catch (const Platform::Runtime::InvalidCastException&) {
    // A value of another kind (a hand-edited file) must not stop every start.
    return std::nullopt;
  }
}

const CultureInfo& AppModel::CurrentCultureInfo() const {
  // The culture is not taken again after a later SetCulture, so code that needs the chosen
  // language here must call SetCulture before the first read.
  std::call_once(cultureTaken_, [this] { currentCultureInfo_ = CultureInfo::CurrentCulture(); });
  return *currentCultureInfo_;
}

const RegionInfo& AppModel::CurrentRegionInfo() const {
  std::call_once(regionTaken_, [this] { currentRegionInfo_ = RegionInfo::CurrentRegion(); });
  return *currentRegionInfo_;
}

void AppModel::Launch(const std::shared_ptr<Platform::UI::FrameworkElement>& frame) {
  auto window = Platform::UI::Window::Current();
  if (!window) throw Platform::Runtime::InvalidOperationException("No window to launch on");
  // The leading :: is needed because inside this class both AppModel and RootGridPresenter name
  // members of the class.
  rootGridPresenter_ = std::make_shared<::AppModel::RootGridPresenter>(*window);
  rootGridPresenter_->Present(frame);
  // backToken_ is valid for backWindow_ alone, so both change together. Without the removal, a
  // second Launch on the same window would raise BackKeyPressed twice for one request.
  if (auto previous = backWindow_.lock()) previous->BackRequested.remove(backToken_);
  backWindow_ = window;
  // The window's event holds the handler, so a strong pointer here would let the window keep the
  // model alive.
  std::weak_ptr<AppModel> weak = std::static_pointer_cast<AppModel>(shared_from_this());
  backToken_ = window->BackRequested.add([weak](const auto&, Platform::UI::BackRequestedEventArgs& args) {
    if (auto self = weak.lock()) self->BackKeyPressed(self, args);
  });
}

bool AppModel::IsTouchAvailable() const { return Platform::UI::TouchCapabilities::TouchPresent() > 0; }

}  // namespace AppModel
