#pragma once

#include <cstdint>

#include "platform/ui/core/FlagOperators.h"

namespace Platform::UI {

// How a rich text document's text is read: its own paragraph marks ("\r"), or CR LF or LF.
enum class TextGetOptions : std::uint32_t { None = 0, UseCrlf = 2, UseLf = 16777216 };
template <>
struct IsFlagEnum<TextGetOptions> : std::true_type {};

// How text is put into a document. Line ends of every form (CR LF, CR, LF) start a paragraph.
enum class TextSetOptions : std::uint32_t { None = 0 };

// A character format's on/off setting; Undefined where a range mixes both, Toggle only to set.
enum class FormatEffect { Off = 0, On = 1, Toggle = 2, Undefined = 3 };

enum class UnderlineType { Undefined = 0, None = 1, Single = 2, Words = 3, Double = 4, Dotted = 5 };

// How a range's rectangle is answered: in the box's coordinates with ClientCoordinates, else in
// the window's. Start is taken and changes nothing: the rectangle always holds the whole range.
enum class PointOptions : std::uint32_t { None = 0, Start = 32, ClientCoordinates = 256 };
template <>
struct IsFlagEnum<PointOptions> : std::true_type {};

}  // namespace Platform::UI
