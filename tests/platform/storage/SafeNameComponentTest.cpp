/*
 * Checks that SafeNameComponent turns arbitrary text into one name that can be joined to a folder:
 * separators, reserved and control characters and broken UTF-8 go, and blanks and dots are trimmed
 * from both ends. The result can be empty, and it is cut to at most MaxSafeNameBytes bytes, which
 * is 200.
 */
#include "platform/storage/SafeNameComponent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/storage/PathResolver.h"

using Platform::Storage::MaxSafeNameBytes;
using Platform::Storage::SafeNameComponent;

TEST(SafeNameComponentTest, ReducesOutsideTextToOneComponent) {
  struct Case {
    std::string text;
    std::string expected;
  };
  // The length 17 keeps the zero byte and "end" in the string. The literal after \x7f is split
  // because "c1" would otherwise be read as more hex digits.
  const std::vector<Case> cases = {
      {"Liberation Sans", "Liberation Sans"},
      {"../../etc/passwd", "etcpasswd"},
      {"a\\b/c:d*e?f\"g<h>i|j", "abcdefghij"},
      {"  . Open Sans .  ", "Open Sans"},
      {"..", ""},
      {" ", ""},
      {std::string("tab\there\nnull\0end", 17), "tabherenullend"},
      {"del\x7f" "c1\xc2\x85" "x", "delc1x"},
      {"broken\xff\xfe utf", "broken utf"},
      {"Noto Sans 日本語", "Noto Sans 日本語"},
      {"Café.", "Café"},
  };
  for (const auto& c : cases) EXPECT_EQ(SafeNameComponent(c.text), c.expected) << c.text;
}

TEST(SafeNameComponentTest, LongNamesAreCutOnACharacterBoundary) {
  // 199 ASCII bytes and then a three-byte character: the character would end past 200 bytes.
  std::string name(199, 'a');
  name.append("語語");
  const std::string cut = SafeNameComponent(name);
  EXPECT_EQ(cut, std::string(199, 'a'));
  EXPECT_LE(SafeNameComponent(std::string(500, 'b')).size(), MaxSafeNameBytes);
  EXPECT_EQ(SafeNameComponent(std::string(500, 'b')), std::string(MaxSafeNameBytes, 'b'));
  // Blanks and dots that the cut brings to the end go too.
  std::string dotted(198, 'c');
  // The text is 201 bytes long: the cut drops "d" and leaves " ." at the end, and trimming that
  // gives 198.
  dotted.append(" .d");
  EXPECT_EQ(SafeNameComponent(dotted), std::string(198, 'c'));
}

TEST(SafeNameComponentTest, EveryResultStaysInsideItsFolder) {
  for (const char* text : {"..", "../x", "a/../../b", "/abs", "C:\\x", "~", ".hidden", "x\\..\\y"}) {
    const std::string name = SafeNameComponent(text);
    // Text such as ".." is reduced to nothing, and an empty name has no component to join.
    if (name.empty()) continue;
    const auto path = Platform::Storage::PathResolver::Combine("/folder", name);
    EXPECT_EQ(path.parent_path(), "/folder") << text;
  }
}
