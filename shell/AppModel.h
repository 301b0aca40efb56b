#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

#include "platform/globalization/CultureInfo.h"
#include "platform/globalization/RegionInfo.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/PlatformKind.h"
#include "platform/ui/window/WindowEventArgs.h"
#include "shell/AppInfo.h"
#include "shell/OtherInfoMap.h"

namespace Platform::UI {
class Window;
}

namespace Platform::UI {
class FrameworkElement;
}  // namespace Platform::UI

namespace AppModel {

// The root of the window's element tree; it comes with the element tree's controls, and with it
// AppModel::Launch(frame), which makes one for the current window and presents the frame on it.
class RootGridPresenter;

// The shell model: one per process, made by the start-up sequence (Init) and reached everywhere
// through CurrentModel. It carries the application's identity (Info), the user's culture and
// region, and loose values that subsystems leave for each other (OtherInfos).
//
// Namespace and class share their name: write AppModel::AppModel, not `using namespace AppModel`.
class AppModel final : public Platform::Runtime::Object {
 public:
  // The user-interface culture the user chose, a text in the local settings.
  static constexpr std::string_view CultureStringKey = "CultureString";

  AppModel(std::shared_ptr<Platform::Runtime::Object> app, Platform::Runtime::PlatformKind platform);

  // Makes the process's model; fails with InvalidOperationException "Model already loaded" when
  // there is one, which stays.
  static void Init(std::shared_ptr<Platform::Runtime::Object> application,
                   Platform::Runtime::PlatformKind platform);
  // Fails with ArgumentNullException for "CurrentModel", "Model not initialized", before Init.
  static std::shared_ptr<AppModel> CurrentModel();

  const std::shared_ptr<AppInfo>& Info() const noexcept { return info_; }
  const std::shared_ptr<Platform::Runtime::Object>& App() const noexcept { return app_; }
  OtherInfoMap& OtherInfos() noexcept { return otherInfos_; }
  // Null until the root presenter has been launched.
  std::shared_ptr<::AppModel::RootGridPresenter> RootGridPresenter() const noexcept { return rootGridPresenter_; }
  // A new root presenter for the current window replaces the one before (and the window's
  // content); then `frame` is presented on it. User-interface thread.
  void Launch(const std::shared_ptr<Platform::UI::FrameworkElement>& frame);

  // The user-interface language: the stored CultureStringKey when there is one (an empty one
  // changes nothing), else the user's first preferred language. It becomes the application's
  // primary language override and the text table's culture.
  void SetCulture();

  // Taken on first read and kept.
  const Platform::Globalization::CultureInfo& CurrentCultureInfo() const;
  const Platform::Globalization::RegionInfo& CurrentRegionInfo() const;

  bool IsPhone() const noexcept { return info_->AppPlatform() == Platform::Runtime::PlatformKind::WindowsPhone; }
  // Asked anew on each read: a touch screen may be plugged in or out.
  bool IsTouchAvailable() const;

  // The user asked to go back; a handler that takes care of it sets Handled. The window the
  // model was launched on forwards its back request here.
  Platform::Runtime::Event<const std::shared_ptr<Platform::Runtime::Object>&, Platform::UI::BackRequestedEventArgs&>
      BackKeyPressed;

 private:
  // The stored culture; nullopt when none is stored or it is not a text.
  static std::optional<std::string> StoredCulture();

  std::shared_ptr<AppInfo> info_;
  std::shared_ptr<Platform::Runtime::Object> app_;
  OtherInfoMap otherInfos_;
  std::shared_ptr<::AppModel::RootGridPresenter> rootGridPresenter_;
  std::weak_ptr<Platform::UI::Window> backWindow_;
  Platform::Runtime::EventToken backToken_{};

  mutable std::once_flag cultureTaken_;
  mutable std::optional<Platform::Globalization::CultureInfo> currentCultureInfo_;
  mutable std::once_flag regionTaken_;
  mutable std::optional<Platform::Globalization::RegionInfo> currentRegionInfo_;
};

}  // namespace AppModel
