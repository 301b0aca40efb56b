#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/runtime/Object.h"
#include "shell/services/ILogService.h"

namespace LumivaPro::Analytics::Common {

// Builds the parameters of every usage event, and holds the analytics session state of the
// process: the home, chooser and editor session ids (Unix seconds when the session began) and the
// landing origin. The caller pairs the parameters with the event's name (KeyConstants) and hands
// both to LogManager::LogEventAsync without waiting. Each method returns a new dictionary whose
// keys come in a fixed order; a missing text stays missing.
//
// User-interface thread only: the session state is shared without locks.
class EventBuilder final : public Platform::Runtime::Object {
 public:
  using Parameters = Services::EventParameters;
  using Text = std::optional<std::string>;

  static const std::shared_ptr<EventBuilder>& Instance();

  Parameters AppOpen();
  Parameters AppInstall(Text source);
  // The update event has no parameters.
  std::optional<Parameters> AppUpdate() { return std::nullopt; }
  // Starts a home session.
  Parameters HomeOpenPC();
  // Sets the landing origin: "home" for the titles "Template" and "Images", else "editor".
  Parameters HomeClickPC(Text toolTitle);
  Parameters AppRegistrationDone(Text provider, Text action);
  // Starts an editor session.
  Parameters EditorOpen(Text source);
  Parameters EditorDone();
  Parameters ObjectPrint();

  // Starts a chooser session under the log service's session.
  Parameters ChooserOpenPC(Text menuName, Text toolTitle);
  // The item is the album value of the menu.
  Parameters ChooserActionPC(Text menuName);
  Parameters ChooserActionPC(Text item, Text menuName);
  // Starts an editor session under the chooser session.
  Parameters EditorOpenPC(Text menuName, Text toolTitle);
  Parameters ToolOpenPC(Text tool);
  Parameters ToolApplyPC(Text tool);

 private:
  Parameters LogChooserActionPC(Text itemSource, Text menuName);
  // Exact and case-sensitive; "photo" for any other title.
  static std::string GetToolName(const Text& title);
  // Lower-cased with the current culture's rules, then exact; "gallery" for any other menu.
  static std::string GetAlbumName(const Text& menuName);
  static std::string NewSessionId();

  static inline std::string home_sid;
  static inline std::string homeOrigin;
  static inline std::string chooser_sid;
  static inline std::string editor_sid;
};

}  // namespace LumivaPro::Analytics::Common
