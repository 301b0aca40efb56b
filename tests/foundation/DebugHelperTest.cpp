/*
 * Pins down what the debug helpers return: the logging and assertion calls hand back their first
 * argument, and the text builders give exact strings.
 */
#include "foundation/DebugHelper.h"

#include <gtest/gtest.h>

#include <regex>

#include "platform/runtime/Exceptions.h"

using Lumiva::DebugHelper;

TEST(DebugHelperTest, LoggingAndAssertionsDoNothing) {
  std::string text = "kept";
  // Addresses are compared, so a Log that returned an equal copy would fail.
  EXPECT_EQ(&DebugHelper::Log(text, 1, "x"), &text);
  EXPECT_EQ(&DebugHelper::LogAnalytics(text, DebugHelper::LogType::Net), &text);
  EXPECT_FALSE(DebugHelper::Assert(true, "message"));
  EXPECT_EQ(DebugHelper::Assert(5, "message"), 5);
  EXPECT_EQ(DebugHelper::LineNumber(12), 12);
}

TEST(DebugHelperTest, TextBuilders) {
  EXPECT_EQ(DebugHelper::LineInfo("Run", "/src/a.cpp", 7), "/src/a.cpp:Run:7");
  EXPECT_TRUE(std::regex_match(DebugHelper::GetTimeDesc(),
                               std::regex(R"((0[1-9]|1[0-2]):[0-5]\d:[0-5]\d\.\d{3} : )")))
      << DebugHelper::GetTimeDesc() << " must use a 12-hour clock";

  auto info = DebugHelper::LogSystemInfo();
  // A search that must match at position 0 is a starts-with test, so 0u means the text opens with
  // this heading.
  EXPECT_EQ(info.rfind("\n                           SystemInfo", 0), 0u);
  EXPECT_NE(info.find(std::string(66, '/') + "\nTime : "), std::string::npos);

  EXPECT_EQ(DebugHelper::DebugDesc(nullptr), "null");
  EXPECT_EQ(DebugHelper::DebugDesc(std::map<int, int>{}), "{empty}");
  EXPECT_EQ(DebugHelper::DebugDesc(std::vector<int>{}), "[empty]");
  // Elements get a tab before and a comma after, the last one too.
  EXPECT_EQ(DebugHelper::DebugDesc(std::vector<int>{1, 2}), "{\t1,\t2,}");
  EXPECT_EQ(DebugHelper::DebugDesc(5, true), "Type : int\n5");

  auto error = std::make_exception_ptr(Platform::Runtime::IOException("disk"));
  auto described = DebugHelper::DebugDesc(error, true);
  // Checks the opening lines alone; whatever follows them is left open.
  EXPECT_EQ(described.rfind("Type : IOException\nMessage = disk\nInnerException =\tnull\n", 0), 0u);
}
