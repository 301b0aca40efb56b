#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace Platform::Globalization {

// A regular expression on ICU's engine, for patterns written into the program that run on text
// from outside (a typed address, a profile field). \w is the Unicode word class; a match is found
// anywhere unless the pattern is anchored. Text is UTF-8.
//
// Every match is bounded: a text longer than MaxTextLength characters is not matched at all, and
// a match that runs past ICU's step limit stops there; either counts as no match. So a long or
// hostile text costs a few milliseconds at most and never a deep recursion. Thread-safe: each
// match uses a matcher of its own.
class Regex {
 public:
  static constexpr std::size_t MaxTextLength = 2048;
  // ICU's time limit for one match, in its steps (each about a millisecond's work).
  static constexpr int StepLimit = 4;

  // Fails with ArgumentException, naming ICU's error, for a pattern ICU cannot compile.
  explicit Regex(std::string_view pattern);
  ~Regex();
  Regex(const Regex&) = delete;
  Regex& operator=(const Regex&) = delete;

  bool IsMatch(std::string_view text) const;
  static bool IsMatch(std::string_view text, std::string_view pattern);

 private:
  struct Compiled;
  std::unique_ptr<Compiled> compiled_;
};

}  // namespace Platform::Globalization
