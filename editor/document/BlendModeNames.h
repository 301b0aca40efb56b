#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/EngineTypes.h"

namespace LumivaPro::Editor {

// The engine registers no names for its blend modes; these are its member names as it spells
// them ("VivifLight", "DarkenColor"). Matching ignores ASCII letter case, so a template's
// "soft light" (blanks removed) finds SoftLight; numbers are no names.
std::optional<Inkora::BlendModes> ParseBlendMode(std::string_view name);
// A display name ("Soft Light", a catalogue's "multiply") with its white space removed.
std::string WithoutWhiteSpace(std::string_view name);
std::optional<Inkora::BlendModes> ParseBlendModeDisplayName(std::string_view name);

}  // namespace LumivaPro::Editor
