#pragma once

#include <exception>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "editor/document/ResourceSettings.h"
#include "network/records/AddedObjects.h"
#include "network/records/TemplateParts.h"
#include "platform/runtime/Exceptions.h"
#include "platform/ui/core/Color.h"

namespace LumivaPro::TemplatesResourceParser {

// Reading the members a template layer needs. A template comes from the backend: a member that is
// missing or malformed fails with a format error naming it, never with a read out of range.
class TemplateObjectValues final {
 public:
  using Settings = Lumiva::EditorStartedContext::Contexts::ResourceSettings;

  TemplateObjectValues() = delete;

  // The blend mode word with its first letter upper-cased ("multiply" gives "Multiply").
  static std::string CapitalisedBlendMode(const Network::TemplateText& blendMode);

  // A record member the layer cannot do without.
  template <class T>
  static const T& Required(const std::optional<T>& value, std::string_view member) {
    if (!value) throw Platform::Runtime::FormatException(Quoted(member) + " is missing.");
    return *value;
  }

  // Red, green and blue from the last six hexadecimal digits, always opaque: an alpha pair in
  // the text is ignored.
  static Platform::UI::Color OpaqueColor(const Network::TemplateText& text, std::string_view member);

  // The numbers in the invariant culture, each in its shortest form that reads back to the same
  // value, one blank between them: the sprites read these texts back whatever the user's culture.
  static std::string NumbersText(std::initializer_list<float> numbers);
  static std::string NumbersText(std::initializer_list<int> numbers);

  // What a sticker or a photo layer starts with, in order: "BlendingMode", "Opacity", "Rotate",
  // "PositionAndSize" (x y w h) and the mirror flags. A missing "rect" fails.
  static std::shared_ptr<Settings> PlacedLayerSettings(const Network::AddedObjects& item);

  // "MirrorHorizontal" and "MirrorVertical", each written only when set.
  static void AddMirrorFlags(Settings& settings, bool horizontal, bool vertical);

  // The localized title text, a blank and the layer's number.
  static std::string NumberedTitle(std::string_view title, int number);

  // Fails with an invalid-operation error that names where in the template `failure` happened
  // ("added_objects[2]") and keeps it as the inner error.
  [[noreturn]] static void RethrowAt(std::string_view where, std::exception_ptr failure);

  // `member` in double quotes, as the errors name members.
  static std::string Quoted(std::string_view member);
};

}  // namespace LumivaPro::TemplatesResourceParser
