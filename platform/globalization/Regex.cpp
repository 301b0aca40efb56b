#include "platform/globalization/Regex.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <string>

#include "platform/runtime/Exceptions.h"

namespace Platform::Globalization {

struct Regex::Compiled {
  std::unique_ptr<icu::RegexPattern> pattern;
};

Regex::Regex(std::string_view pattern) : compiled_(std::make_unique<Compiled>()) {
  UErrorCode status = U_ZERO_ERROR;
  UParseError where{};
  auto text = icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), static_cast<int32_t>(pattern.size())));
  compiled_->pattern.reset(icu::RegexPattern::compile(text, 0, where, status));
  if (U_FAILURE(status) || !compiled_->pattern)
    throw Runtime::ArgumentException(std::string("The regular expression cannot be compiled: ") + u_errorName(status),
                                     "pattern");
}

Regex::~Regex() = default;

bool Regex::IsMatch(std::string_view text) const {
  // Four bytes at most per character: a longer text is over the limit without reading it.
  if (text.size() > MaxTextLength * 4) return false;
  auto subject = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  if (static_cast<std::size_t>(subject.countChar32()) > MaxTextLength) return false;
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexMatcher> matcher(compiled_->pattern->matcher(subject, status));
  if (U_FAILURE(status)) return false;
  matcher->setTimeLimit(StepLimit, status);
  // The engine's own stack, not the thread's, carries the backtracking; its default cap holds.
  bool found = matcher->find(status);
  // U_REGEX_TIME_OUT and any other failure are no match.
  return U_SUCCESS(status) && found;
}

bool Regex::IsMatch(std::string_view text, std::string_view pattern) { return Regex(pattern).IsMatch(text); }

}  // namespace Platform::Globalization
