/*
 * Gives the event names as compile-time constants; a caller passes one to the log together with
 * the parameters EventBuilder makes for that event. They are views of string literals, so they
 * need no set-up and stay valid for the whole run.
 */
#pragma once

#include <string_view>

namespace LumivaPro::Analytics::Common {

// The names of the analytics events.
class KeyConstants final {
 public:
  KeyConstants() = delete;

  // The text, not the member's name, is what goes out as "event_type".
  static constexpr std::string_view AppOpenPC = "app_open_pc";
  static constexpr std::string_view AppInstallPC = "app_install_pc";
  static constexpr std::string_view AppUpdatePC = "app_update_pc";
  static constexpr std::string_view HomeOpenPC = "home_open_pc";
  static constexpr std::string_view HomeClickPC = "home_click_pc";
  static constexpr std::string_view RegistrationOpenPC = "registration_open_pc";
  static constexpr std::string_view RegistrationDonePC = "registration_done_pc";
  // A separate event from EditorOpenPC: EventBuilder gives this one its session as "uid" and the
  // other as "sid".
  static constexpr std::string_view EditorOpen = "editor_open";
  static constexpr std::string_view EditorDone = "editor_done";
  static constexpr std::string_view ObjectPrint = "object_print";
  static constexpr std::string_view ChooserOpenPC = "chooser_open_pc";
  static constexpr std::string_view ChooserActionPC = "chooser_action_pc";
  static constexpr std::string_view EditorOpenPC = "editor_open_pc";
  static constexpr std::string_view ToolOpenPC = "tool_open_pc";
  // The collector knows this one without the "_pc" of its neighbours.
  static constexpr std::string_view ToolApplyPC = "tool_apply";
};

}  // namespace LumivaPro::Analytics::Common
