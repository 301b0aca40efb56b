/*
 * Builds the parameter lists of usage events and ties the events together through session ids kept
 * in static members. The methods that open a home, chooser or editor session store a new id and
 * the later ones repeat it, so an opening call has to come before the events that belong to it;
 * until then the id is the empty text. A home click also stores the origin that chooser and tool
 * events carry. Titles and menu names pass through two fixed tables first.
 */
#include "analytics/Common/EventBuilder.h"

#include <array>
#include <utility>

#include "analytics/Common/DateTimeUtils.h"
#include "analytics/Common/MenuName.h"
#include "analytics/Common/ToolName.h"
#include "platform/globalization/CultureInfo.h"
#include "platform/runtime/Package.h"
#include "shell/AppModel.h"
#include "shell/ServiceLocator.h"

namespace LumivaPro::Analytics::Common {

using Platform::Runtime::Value;

const std::shared_ptr<EventBuilder>& EventBuilder::Instance() {
  static const auto instance = std::make_shared<EventBuilder>();
  return instance;
}

std::string EventBuilder::NewSessionId() { return DateTimeUtils::GetTimestamp(); }

std::string EventBuilder::GetToolName(const Text& title) {
  static constexpr std::array<std::pair<std::string_view, ToolName>, 14> kTools{{
      {"Photos", ToolName::photo},
      {"Template", ToolName::template_},
      {"Polygon", ToolName::polygon},
      {"Magic", ToolName::magic},
      {"Filters", ToolName::filter},
      {"Double Exposure", ToolName::double_exposure},
      {"Color Exposure", ToolName::color_exposure},
      {"Pixel Stretch", ToolName::pixel_stretch},
      {"Sketch", ToolName::sketch},
      {"CollageTemplate", ToolName::collage},
      {"CollageGrid", ToolName::collage},
      {"StyleTransfer", ToolName::style_transfer},
      {"CanvasEffect", ToolName::canvas_effect},
      {"Editor", ToolName::editor},
  }};
  if (title) {
    // The first exact match wins: "Filters" gives the name of ToolName::filter, while "filters"
    // matches nothing and falls through to photo.
    for (const auto& [text, tool] : kTools)
      if (*title == text) return std::string(Common::ToString(tool));
  }
  return std::string(Common::ToString(ToolName::photo));
}

std::string EventBuilder::GetAlbumName(const Text& menuName) {
  // Keys must stay in lower case, because the menu name is lowered before the comparison and a key
  // with a capital could not match.
  static constexpr std::array<std::pair<std::string_view, MenuName>, 8> kAlbums{{
      {"my profile", MenuName::profile},
      {"my collections", MenuName::collections},
      {"link ( url)", MenuName::url},
      {"images", MenuName::gallery},
      {"search", MenuName::search},
      {"next", MenuName::next},
      {"back", MenuName::back},
      {"upload", MenuName::upload},
  }};
  if (menuName && !menuName->empty()) {
    // "My Profile" is lowered to "my profile" and gives "profile"; a missing or empty name skips
    // this and gives "gallery".
    const std::string lower = Platform::Globalization::CultureInfo::CurrentCulture().ToLower(*menuName);
    for (const auto& [text, album] : kAlbums)
      if (lower == text) return std::string(Common::ToString(album));
  }
  return std::string(Common::ToString(MenuName::gallery));
}

EventBuilder::Parameters EventBuilder::AppOpen() {
  auto architecture = AppModel::AppModel::CurrentModel()->Info()->Architecture();
  return {{"win_architecture", std::string(Platform::Runtime::ProcessorArchitectureName(architecture))},
          {"win_platform", "pc"}};
}

// The key is listed even without a source; JsonCreator::ConvertEventToJson is what leaves out
// empty values.
EventBuilder::Parameters EventBuilder::AppInstall(Text source) { return {{"source", std::move(source)}}; }

EventBuilder::Parameters EventBuilder::HomeOpenPC() {
  home_sid = NewSessionId();
  return {{"sid", home_sid}};
}

EventBuilder::Parameters EventBuilder::HomeClickPC(Text toolTitle) {
  // A missing title compares unequal to both texts and so gives "editor". The origin stays in
  // force until the next click.
  homeOrigin = toolTitle == "Template" || toolTitle == "Images" ? "home" : "editor";
  return {{"sid", home_sid}, {"item_name", GetToolName(toolTitle)}};
}

EventBuilder::Parameters EventBuilder::AppRegistrationDone(Text provider, Text action) {
  return {{"provider", std::move(provider)}, {"action", std::move(action)}};
}

EventBuilder::Parameters EventBuilder::EditorOpen(Text source) {
  editor_sid = NewSessionId();
  return {{"source", std::move(source)}, {"uid", editor_sid}};
}

EventBuilder::Parameters EventBuilder::EditorDone() { return {{"uid", editor_sid}}; }

EventBuilder::Parameters EventBuilder::ObjectPrint() { return {{"uid", editor_sid}}; }

EventBuilder::Parameters EventBuilder::ChooserOpenPC(Text menuName, Text toolTitle) {
  chooser_sid = NewSessionId();
  // Resolved on each call, so ProvideServices must have registered the log service before the
  // first chooser opens.
  auto logService = ServiceLocator::Current()->GetService<Services::ILogService>();
  Parameters parameters;
  parameters.emplace_back("source_sid", logService->SessionId());
  parameters.emplace_back("origin", homeOrigin);
  parameters.emplace_back("album", GetAlbumName(menuName));
  parameters.emplace_back("sid", chooser_sid);
  parameters.emplace_back("source", GetToolName(toolTitle));
  return parameters;
}

EventBuilder::Parameters EventBuilder::ChooserActionPC(Text menuName) {
  // The menu name serves twice, once for the item and once for the album, so "search" yields
  // "search" under both keys.
  return LogChooserActionPC(GetAlbumName(menuName), menuName);
}

EventBuilder::Parameters EventBuilder::ChooserActionPC(Text item, Text menuName) {
  return LogChooserActionPC(std::move(item), std::move(menuName));
}

EventBuilder::Parameters EventBuilder::LogChooserActionPC(Text itemSource, Text menuName) {
  return {{"sid", chooser_sid}, {"origin", homeOrigin}, {"item", std::move(itemSource)}, {"album", GetAlbumName(menuName)}};
}

EventBuilder::Parameters EventBuilder::EditorOpenPC(Text menuName, Text toolTitle) {
  // Only the editor id is renewed; chooser_sid is read as it stands, which links this editor to
  // the chooser before it. Here "origin" holds the tool and "source" the album, whereas
  // ChooserOpenPC puts the tool under "source".
  editor_sid = NewSessionId();
  return {{"source_sid", chooser_sid}, {"sid", editor_sid}, {"origin", GetToolName(toolTitle)}, {"source", GetAlbumName(menuName)}};
}

EventBuilder::Parameters EventBuilder::ToolOpenPC(Text tool) {
  return {{"sid", editor_sid}, {"tool", std::move(tool)}, {"source", homeOrigin}};
}

EventBuilder::Parameters EventBuilder::ToolApplyPC(Text tool) {
  // Copied first, because tool is moved into the list before object_id is built and could no
  // longer be read there.
  Text objectId = tool;
  return {{"sid", editor_sid}, {"tool", std::move(tool)}, {"source", homeOrigin}, {"object_id", std::move(objectId)}};
}

}  // namespace LumivaPro::Analytics::Common
