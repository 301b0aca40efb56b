#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Platform::Globalization {

// The default text of a number in the invariant culture: the shortest text that reads back as the
// same value, in fixed notation unless the exponent is below -5 or at least 15 (7 for float), then
// as "1.5E+20". Texts the system writes and reads back itself use these, never the user's culture.
std::string InvariantNumberText(double value);
std::string InvariantNumberText(float value);

// Invariant parsing: optional blanks around, a sign, digits with one ".", an exponent. Anything
// else fails with a format error; a value out of range with an overflow of the same kind.
double ParseInvariantDouble(std::string_view text);
float ParseInvariantFloat(std::string_view text);
bool TryParseInvariantDouble(std::string_view text, double& value);

}  // namespace Platform::Globalization
