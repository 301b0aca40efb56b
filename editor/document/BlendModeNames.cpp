/*
 * Turns blend mode names into engine values by a linear search through a fixed table. Display
 * names take the same path after their white space is dropped, so both kinds of name share one set
 * of spellings.
 */
#include "editor/document/BlendModeNames.h"

#include <array>
#include <cctype>
#include <utility>

#include "platform/runtime/Ascii.h"

namespace LumivaPro::Editor {

namespace {

using Inkora::BlendModes;

// The array size must equal the number of rows: with too few rows the rest would hold empty names,
// and an empty input would match one of them.
constexpr std::array<std::pair<std::string_view, BlendModes>, 29> Names{{
    {"NonSeted", BlendModes::NonSeted},       {"Normal", BlendModes::Normal},
    {"Multiply", BlendModes::Multiply},       {"Screen", BlendModes::Screen},
    {"Darken", BlendModes::Darken},           {"Lighten", BlendModes::Lighten},
    {"Dissolve", BlendModes::Dissolve},       {"ColorBurn", BlendModes::ColorBurn},
    {"LinearBurn", BlendModes::LinearBurn},   {"DarkenColor", BlendModes::DarkenColor},
    {"LighterColor", BlendModes::LighterColor}, {"ColorDodge", BlendModes::ColorDodge},
    {"LinearDodge", BlendModes::LinearDodge}, {"Overlay", BlendModes::Overlay},
    {"SoftLight", BlendModes::SoftLight},     {"HardLight", BlendModes::HardLight},
    {"VivifLight", BlendModes::VivifLight},   {"LinearLight", BlendModes::LinearLight},
    {"PinLight", BlendModes::PinLight},       {"HardMix", BlendModes::HardMix},
    {"Difference", BlendModes::Difference},   {"Exclusion", BlendModes::Exclusion},
    {"Hue", BlendModes::Hue},                 {"Saturation", BlendModes::Saturation},
    {"Color", BlendModes::Color},             {"Luminosity", BlendModes::Luminosity},
    {"Subtract", BlendModes::Subtract},       {"Division", BlendModes::Division},
    {"CutImage", BlendModes::CutImage},
}};

}  // namespace

std::optional<Inkora::BlendModes> ParseBlendMode(std::string_view name) {
  for (const auto& [member, mode] : Names)
    if (Platform::Runtime::Ascii::EqualsIgnoreCase(member, name)) return mode;
  // An unknown or empty name gives no value, and the caller decides whether that is an error.
  return std::nullopt;
}

// The cast matters because isspace is undefined for negative char values, which bytes beyond ASCII
// can be.
std::string WithoutWhiteSpace(std::string_view name) {
  std::string kept;
  for (char c : name)
    if (!std::isspace(static_cast<unsigned char>(c))) kept += c;
  return kept;
}

// "Soft Light" becomes "SoftLight" and then matches the table row.
std::optional<Inkora::BlendModes> ParseBlendModeDisplayName(std::string_view name) {
  return ParseBlendMode(WithoutWhiteSpace(name));
}

}  // namespace LumivaPro::Editor
