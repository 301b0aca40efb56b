/*
 * Checks where a written trace line goes and how it is reshaped on the way. The sink is shared by
 * the whole process: Connect installs a new one and hands back the one before it, so a test that
 * connects its own must put the earlier one back before it ends.
 */
#include "platform/runtime/DiagnosticTrace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/TextLimit.h"
#include "tests/support/TraceCapture.h"

using Lumiva::Testing::TraceCapture;
using Platform::Runtime::DiagnosticTrace;

TEST(DiagnosticTraceTest, WithNothingConnectedAWriteGoesNowhere) {
  auto previous = DiagnosticTrace::Connect({});
  DiagnosticTrace::Write("lost");
  {
    TraceCapture capture;
    EXPECT_TRUE(capture.Lines().empty());
  }
  DiagnosticTrace::Connect(std::move(previous));
}

TEST(DiagnosticTraceTest, EachWriteIsOneLineAndACaptureEndsWithItsScope) {
  TraceCapture outer;
  {
    TraceCapture inner;
    DiagnosticTrace::Write("binding failed\non two\rlines");
    EXPECT_EQ(inner.Lines(), std::vector<std::string>{"binding failed on two lines"});
  }
  DiagnosticTrace::Write("after");
  EXPECT_EQ(outer.Lines(), std::vector<std::string>{"after"});
}

TEST(DiagnosticTraceTest, ASinkMayWriteToTheTraceItself) {
  std::vector<std::string> lines;
  // The size check ends the recursion, as the nested write is the second line. A non-recursive
  // lock held while the sink runs would hang here.
  auto previous = DiagnosticTrace::Connect([&](const std::string& line) {
    lines.push_back(line);
    if (lines.size() == 1) DiagnosticTrace::Write("nested");
  });
  DiagnosticTrace::Write("first");
  // The sink refers to the local vector, so it must be disconnected before the test returns.
  DiagnosticTrace::Connect(std::move(previous));
  EXPECT_EQ(lines, (std::vector<std::string>{"first", "nested"}));
}

TEST(DiagnosticTraceTest, ALineIsCutAtTheLoggedLimitAndNeverInsideACharacter) {
  using Platform::Runtime::TextLimit;
  TraceCapture capture;
  DiagnosticTrace::Write(std::string(TextLimit::LoggedBytes + 1000, 'x'));
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_EQ(capture.Lines()[0], std::string(TextLimit::LoggedBytes, 'x'));

  const std::string euro = "\xE2\x82\xAC";  // three bytes
  struct Case {
    std::string text;
    std::size_t limit;
    std::string kept;
  };
  // Limit 5 holds both letters and the whole euro sign. At 4 or 3 the cut would fall inside the
  // sign, so it moves back to 2.
  for (const Case& c : {Case{"ab" + euro, 5, "ab" + euro}, Case{"ab" + euro, 4, "ab"}, Case{"ab" + euro, 3, "ab"},
                        Case{"ab" + euro, 2, "ab"}, Case{"ab", 0, ""},
                        // Not UTF-8: cut where the limit falls.
                        Case{std::string(8, '\x80'), 5, std::string(5, '\x80')}})
    EXPECT_EQ(TextLimit::Prefix(c.text, c.limit), c.kept) << c.limit;
}
