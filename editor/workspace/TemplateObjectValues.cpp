/*
 * Turns raw template members into the values and texts that layer settings hold.
 * PlacedLayerSettings combines the helpers for a placed layer, and the checks throw format errors
 * that name the member at fault. RethrowAt then wraps such an error with its position, so the
 * final message tells both where and what. No state is kept between calls.
 */
#include "editor/workspace/TemplateObjectValues.h"

#include "platform/globalization/NumberText.h"
#include "shell/extensions/Ext.h"
#include "platform/runtime/Ascii.h"

namespace LumivaPro::TemplatesResourceParser {

using Platform::Runtime::FormatException;

std::string TemplateObjectValues::CapitalisedBlendMode(const Network::TemplateText& blendMode) {
  // An empty word has no first letter to raise, so it fails like a missing one. Letters after the
  // first stay as they are: "softLight" gives "SoftLight".
  if (!blendMode || blendMode->empty()) throw FormatException(Quoted("blendmode") + " is missing or empty.");
  std::string text = *blendMode;
  // Only an ASCII letter changes: the blend-mode names are ASCII, and the user's locale must not
  // decide the case.
  text[0] = Platform::Runtime::Ascii::ToUpper(text[0]);
  return text;
}

Platform::UI::Color TemplateObjectValues::OpaqueColor(const Network::TemplateText& text, std::string_view member) {
  // A missing colour fails here as missing; only malformed text reaches the conversion below.
  const std::string& value = Required(text, member);
  try {
    return Lumiva::Extensions::Ext::ToColor(value, 255);
  } catch (const FormatException&) {
    // Rethrown to add the member's name, with the converter's own error kept as the inner one.
    throw FormatException(Quoted(member) + " is not a colour of six hexadecimal digits.", std::current_exception());
  }
}

std::string TemplateObjectValues::NumbersText(std::initializer_list<float> numbers) {
  std::string text;
  for (float number : numbers) {
    // The blank goes before every number but the first, so there is none at either end: 10, 20.5,
    // 3 and 4 give "10 20.5 3 4".
    if (!text.empty()) text += ' ';
    text += Platform::Globalization::InvariantNumberText(number);
  }
  return text;
}

// A braced list of ints picks this overload, so whole numbers are written without passing through
// float.
std::string TemplateObjectValues::NumbersText(std::initializer_list<int> numbers) {
  std::string text;
  for (int number : numbers) {
    if (!text.empty()) text += ' ';
    text += std::to_string(number);
  }
  return text;
}

std::shared_ptr<TemplateObjectValues::Settings> TemplateObjectValues::PlacedLayerSettings(
    const Network::AddedObjects& item) {
  auto settings = std::make_shared<Settings>();
  // The blend mode is checked before the rect, so when both are missing the error names the blend
  // mode.
  settings->Item(std::string(Settings::BlendingMode), CapitalisedBlendMode(item.BlendMode));
  settings->Item(std::string(Settings::Opacity), item.Opacity);
  settings->Item(std::string(Settings::Rotate), item.Rotation);
  const auto& rect = Required(item.Rect, "rect");
  settings->Item(std::string(Settings::PositionAndSize), NumbersText({rect.X, rect.Y, rect.W, rect.H}));
  AddMirrorFlags(*settings, item.HorizontalFlipped, item.VerticalFlipped);
  return settings;
}

void TemplateObjectValues::AddMirrorFlags(Settings& settings, bool horizontal, bool vertical) {
  // An unflipped layer gets no key at all, not a false value.
  if (horizontal) settings.Item(std::string(Settings::MirrorHorizontal), true);
  if (vertical) settings.Item(std::string(Settings::MirrorVertical), true);
}

std::string TemplateObjectValues::NumberedTitle(std::string_view title, int number) {
  return std::string(title) + " " + std::to_string(number);
}

void TemplateObjectValues::RethrowAt(std::string_view where, std::exception_ptr failure) {
  // The inner message is repeated in the outer text, so the cause shows without unwrapping: a
  // missing rect in the first added object reads: Template added_objects[0]: "rect" is missing.
  throw Platform::Runtime::InvalidOperationException(
      "Template " + std::string(where) + ": " + Platform::Runtime::MessageOf(failure), failure);
}

std::string TemplateObjectValues::Quoted(std::string_view member) { return "\"" + std::string(member) + "\""; }

}  // namespace LumivaPro::TemplatesResourceParser
