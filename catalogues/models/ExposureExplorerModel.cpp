/*
 * Loads an exposure variant from JSON and keeps its derived values in step with its texts. The
 * JSON table goes through the same setters as other callers, so a bad tint or an empty title
 * throws a FormatException during loading too. A tint setter first hands its text to SetColor,
 * which splits it, has TintByte check three parts and updates the layer's two colours, and then
 * stores the text itself. Title derives the scale from its first letter in the same way.
 * HueDegrees stands apart and touches no state.
 */
#include "catalogues/models/ExposureExplorerModel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"

namespace Lumiva::Models::ExplorerDataModels {

namespace {

std::string_view TrimmedTintPart(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Parses into an int rather than a byte so that "256" can be read and then refused by the range
// check. The end pointer must reach the last digit: " 12 " gives 12 after trimming, while "12a"
// stops at the "a" and throws. The whole text is passed only for the message.
std::uint8_t TintByte(std::string_view part, std::string_view whole) {
  const auto digits = TrimmedTintPart(part);
  int value = -1;
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || result.ec != std::errc() || result.ptr != digits.data() + digits.size() || value < 0 ||
      value > 255) {
    throw Platform::Runtime::FormatException("The tint \"" + std::string(whole) + "\" is not three bytes.");
  }
  return static_cast<std::uint8_t>(value);
}

}  // namespace

const Platform::Json::Members<ExposureExplorerModel>& ExposureExplorerModel::JsonMembers() {
  using M = ExposureExplorerModel;
  // Built on the first call and shared afterwards. Getter and setter share one name, so each cast
  // picks the overload meant.
  static const auto members =
      Platform::Json::Members<M>(Platform::Json::Policy::MemberName)
          .Property("Id", static_cast<std::int32_t (M::*)() const>(&M::Id), static_cast<void (M::*)(std::int32_t)>(&M::Id))
          .Property("Title", static_cast<const std::string& (M::*)() const>(&M::Title),
                    static_cast<void (M::*)(std::string)>(&M::Title))
          .Property("RgbOverlay", static_cast<const std::string& (M::*)() const>(&M::RgbOverlay),
                    static_cast<void (M::*)(std::string)>(&M::RgbOverlay))
          .Property("RgbBackground", static_cast<const std::string& (M::*)() const>(&M::RgbBackground),
                    static_cast<void (M::*)(std::string)>(&M::RgbBackground))
          .Property("BlendMode", static_cast<const std::string& (M::*)() const>(&M::BlendMode),
                    static_cast<void (M::*)(std::string)>(&M::BlendMode))
          .Property("BW", static_cast<bool (M::*)() const>(&M::BW), static_cast<void (M::*)(bool)>(&M::BW));
  return members;
}

void ExposureExplorerModel::RgbOverlay(std::string value) {
  // Must run before the move below, which may leave value empty. A malformed text throws here, so
  // the old text and colour both stay; an empty text is stored but leaves the colour alone.
  SetColor(value, ExposureLayer::Overlay);
  SetProperty(rgbOverlay_, std::move(value), "RgbOverlay");
}

void ExposureExplorerModel::RgbBackground(std::string value) {
  SetColor(value, ExposureLayer::Background);
  SetProperty(rgbBackground_, std::move(value), "RgbBackground");
}

void ExposureExplorerModel::BackgroundImage(std::string value) {
  SetProperty(backgroundImage_, std::move(value), "BackgroundImage");
}
void ExposureExplorerModel::OverlayImage(std::string value) { SetProperty(overlayImage_, std::move(value), "OverlayImage"); }
void ExposureExplorerModel::Id(std::int32_t value) { SetProperty(id_, value, "Id"); }
void ExposureExplorerModel::BlendMode(std::string value) { SetProperty(blendMode_, std::move(value), "BlendMode"); }
void ExposureExplorerModel::BW(bool value) { SetProperty(bw_, value, "BW"); }

void ExposureExplorerModel::Title(std::string value) {
  // Guards the front() call below, which is undefined on an empty string.
  if (value.empty()) throw Platform::Runtime::FormatException("An exposure variant has an empty title.");
  // Set before either notification, so a listener to Title already reads the new scale.
  scale_ = value.front() == 'D' ? 1.0 : -1.0;
  SetProperty(title_, std::move(value), "Title");
  NotifyPropertyChanged("Scale");
}

void ExposureExplorerModel::SetColor(std::string_view text, ExposureLayer layer) {
  if (text.empty()) return;
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // Cuts at each comma and keeps empty parts: "1,,3" yields three parts, and the empty middle one
  // is refused by TintByte. "1,2,3," yields a fourth, empty part that is never parsed.
  while (true) {
    const auto comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (parts.size() < 3) {
    throw Platform::Runtime::FormatException("The tint \"" + std::string(text) + "\" is not three bytes.");
  }
  // The three parts are parsed before a colour field is touched, so a throw leaves both as they
  // were. The alpha is fixed at 255, fully opaque.
  const auto color = Platform::Graphics::Color::FromArgb(255, TintByte(parts[0], text), TintByte(parts[1], text),
                                                         TintByte(parts[2], text));
  // Each field is assigned before its own notification. A listener to the first one still finds
  // the old colour in the Ui field.
  if (layer == ExposureLayer::Background) {
    rgbBackgroundColor_ = color;
    NotifyPropertyChanged("RgbBackgroundColor");
    rgbBackgroundColorUi_ = color;
    NotifyPropertyChanged("RgbBackgroundColorUi");
  } else {
    rgbOverlayColor_ = color;
    NotifyPropertyChanged("RgbOverlayColor");
    rgbOverlayColorUi_ = color;
    NotifyPropertyChanged("RgbOverlayColorUi");
  }
}

// The largest channel picks the base angle (red 0, green 120, blue 240) and the other two shift it
// by up to 60 degrees. For 255,128,0 the shift is 0.502, times 60 is 30.1, giving 30.
std::int32_t ExposureExplorerModel::HueDegrees(Platform::Graphics::Color color) {
  const double r = color.R / 255.0;
  const double g = color.G / 255.0;
  const double b = color.B / 255.0;
  const double max = std::max({r, g, b});
  const double min = std::min({r, g, b});
  const double delta = max - min;
  // Leaves before the divisions below, which would divide by zero for a grey.
  if (delta == 0.0) return 0;
  double hue = 0.0;
  if (max == r) hue = (g - b) / delta;
  else if (max == g) hue = 2.0 + (b - r) / delta;
  else hue = 4.0 + (r - g) / delta;
  hue *= 60.0;
  // Only the red case can go negative: 255,0,128 gives -30.1, which becomes 329.9 and is cut to
  // 329.
  if (hue < 0.0) hue += 360.0;
  return static_cast<std::int32_t>(hue);
}

}  // namespace Lumiva::Models::ExplorerDataModels

PLATFORM_TYPE(Lumiva::Models::ExplorerDataModels::ExposureExplorerModel) {
  type.Base<Lumiva::BindableBase>();
  // The exposure list shows each variant's title.
  type.Property("Title", &Lumiva::Models::ExplorerDataModels::ExposureExplorerModel::Title);
}
