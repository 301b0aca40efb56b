/*
 * Reads and writes bold, italic, underline and baseline position for whatever text the range
 * covers at the moment of the call. A getter asks the document for the range's formats and reduces
 * them to one value with Common. A setter hands ChangeFormat a small edit that runs once per
 * character, or once on the format kept for typing when the range is empty. Nothing is cached
 * here, so a change made through another range shows in the next read.
 */
#include "platform/ui/text/TextCharacterFormat.h"

#include <cmath>
#include <limits>
#include <optional>

#include "platform/ui/text/TextDocument.h"
#include "platform/ui/text/TextRange.h"

namespace Platform::UI {
namespace {

// The one value a setting has across the formats, or none where it differs.
template <class Get>
auto Common(const std::vector<CharacterFormatValues>& formats, Get&& get) -> std::optional<decltype(get(formats[0]))> {
  // FormatsOf gives at least one entry, even at a caret, so front() has something to read; on an
  // empty vector it would be undefined behaviour.
  auto first = get(formats.front());
  for (const auto& format : formats) {
    if (!(get(format) == first)) return std::nullopt;
  }
  return first;
}

FormatEffect EffectOf(std::optional<bool> on) {
  if (!on) return FormatEffect::Undefined;
  return *on ? FormatEffect::On : FormatEffect::Off;
}

void Apply(bool& flag, FormatEffect effect) {
  switch (effect) {
    case FormatEffect::On: flag = true; break;
    case FormatEffect::Off: flag = false; break;
    // Toggle flips each character by itself: on, off, on becomes off, on, off, so a mixed range
    // stays mixed.
    case FormatEffect::Toggle: flag = !flag; break;
    case FormatEffect::Undefined: break;
  }
}

}  // namespace

FormatEffect TextCharacterFormat::Bold() const {
  return EffectOf(Common(range_->Document()->FormatsOf(range_->StartPosition(), range_->EndPosition()),
                         [](const CharacterFormatValues& f) { return f.bold; }));
}

void TextCharacterFormat::Bold(FormatEffect value) {
  range_->Document()->ChangeFormat(range_->StartPosition(), range_->EndPosition(),
                                   [&](CharacterFormatValues& f) { Apply(f.bold, value); });
}

FormatEffect TextCharacterFormat::Italic() const {
  return EffectOf(Common(range_->Document()->FormatsOf(range_->StartPosition(), range_->EndPosition()),
                         [](const CharacterFormatValues& f) { return f.italic; }));
}

void TextCharacterFormat::Italic(FormatEffect value) {
  range_->Document()->ChangeFormat(range_->StartPosition(), range_->EndPosition(),
                                   [&](CharacterFormatValues& f) { Apply(f.italic, value); });
}

UnderlineType TextCharacterFormat::Underline() const {
  return Common(range_->Document()->FormatsOf(range_->StartPosition(), range_->EndPosition()),
                [](const CharacterFormatValues& f) { return f.underline; })
      .value_or(UnderlineType::Undefined);
}

void TextCharacterFormat::Underline(UnderlineType value) {
  // Undefined is the answer for a mixed range; stored in characters, it would make a uniform range
  // read as mixed.
  if (value == UnderlineType::Undefined) return;
  range_->Document()->ChangeFormat(range_->StartPosition(), range_->EndPosition(),
                                   [&](CharacterFormatValues& f) { f.underline = value; });
}

float TextCharacterFormat::Position() const {
  return Common(range_->Document()->FormatsOf(range_->StartPosition(), range_->EndPosition()),
                [](const CharacterFormatValues& f) { return f.position; })
      .value_or(std::numeric_limits<float>::quiet_NaN());
}

void TextCharacterFormat::Position(float value) {
  // NaN is what the getter gives for a mixed range, so writing that reading back changes nothing.
  // A stored NaN would differ even from itself in Common, and a single character would then read
  // as mixed.
  if (!std::isfinite(value)) return;
  range_->Document()->ChangeFormat(range_->StartPosition(), range_->EndPosition(),
                                   [&](CharacterFormatValues& f) { f.position = value; });
}

}  // namespace Platform::UI
