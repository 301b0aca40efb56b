#include <gtest/gtest.h>

#include <string>

#include "platform/ui/markup/MarkupExtensionParser.h"

namespace {

using Platform::UI::MarkupExtension;
using Platform::UI::MarkupExtensionParser;
using Outcome = MarkupExtensionParser::Outcome;

// name(positional; Key=value, Key=Nested(…)): texts in quotes, extensions read in place without.
std::string Describe(const MarkupExtension& extension) {
  std::string text = std::string(extension.name) + "(";
  if (!extension.positional.Text().empty()) text += "'" + std::string(extension.positional.Text()) + "'";
  for (const auto& [key, argument] : extension.named) {
    text += "; " + key + "=";
    text += argument.extension ? Describe(*argument.extension) : "'" + std::string(argument.Text()) + "'";
  }
  return text + ")";
}

std::string Nested(int levels) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += "{Binding FallbackValue=";
  return text + "x" + std::string(static_cast<std::size_t>(levels), '}');
}

TEST(MarkupExtensionParser, ReadsArgumentsQuotesAndNestedExtensionsAsWritten) {
  const std::pair<std::string, std::string> rows[] = {
      {"{Binding}", "Binding()"},
      {"  { Binding  Path.To , Mode = TwoWay }  ", "Binding('Path.To'; Mode='TwoWay')"},
      {"{Binding Friend.Size, Mode=TwoWay, Converter={StaticResource Scale}, ConverterParameter=2}",
       "Binding('Friend.Size'; Mode='TwoWay'; Converter=StaticResource('Scale'); ConverterParameter='2')"},
      {"{x:Null}", "x:Null()"},
      {"{StaticResource 'A, B'}", "StaticResource('A, B')"},
      // Quotes keep braces, commas and equals signs as text, and are taken out.
      {"{Binding FallbackValue='x=y, {z}'}", "Binding(; FallbackValue='x=y, {z}')"},
      {"{Binding FallbackValue=\"it's\"}", "Binding(; FallbackValue='it's')"},
      // At the level they are written, inside a nested extension too.
      {"{Binding FallbackValue={Binding Path='a,b'}}", "Binding(; FallbackValue=Binding(; Path='a,b'))"},
      // "{}" escapes a brace; braces in a text keep their commas.
      {"{Binding FallbackValue={}text}", "Binding(; FallbackValue='{}text')"},
      {"{Binding Path=a{b,c}d}", "Binding(; Path='a{b,c}d')"},
      {"{Binding {a,b}}", "Binding('{a,b}')"},
      // A value that is not a well-formed extension keeps its text, to fail if it is used.
      {"{Binding FallbackValue={ }}", "Binding(; FallbackValue='{ }')"},
      {"{Binding FallbackValue={A} tail}", "Binding(; FallbackValue='{A} tail')"},
  };
  for (const auto& [text, expected] : rows) {
    auto result = MarkupExtensionParser::Parse(text, 1, 256);
    ASSERT_EQ(result.outcome, Outcome::Parsed) << text;
    EXPECT_EQ(Describe(*result.extension), expected) << text;
  }
}

TEST(MarkupExtensionParser, RefusesWhatIsNotAnExtension) {
  const char* rows[] = {
      "Binding", "{}", "{ }", "{Binding", "{Binding Path=X", "{Binding 'x}", "{Binding A, B}",
      "{Binding ,Path=X}", "{Binding Path=X,}", "{Binding}tail", "{Binding}{Binding}", "{A{B}}",
      "{Binding FallbackValue={Binding}",
  };
  for (const char* text : rows) EXPECT_EQ(MarkupExtensionParser::Parse(text, 1, 256).outcome, Outcome::Malformed) << text;
}

TEST(MarkupExtensionParser, NestingPastTheLimitIsTooDeep) {
  EXPECT_EQ(MarkupExtensionParser::Parse(Nested(10), 1, 10).outcome, Outcome::Parsed);
  EXPECT_EQ(MarkupExtensionParser::Parse(Nested(10), 2, 10).outcome, Outcome::TooDeep);
  EXPECT_EQ(MarkupExtensionParser::Parse(Nested(100000), 1, 256).outcome, Outcome::TooDeep);
}

}  // namespace
