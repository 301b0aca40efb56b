#include "platform/runtime/DiagnosticTrace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
  auto previous = DiagnosticTrace::Connect([&](const std::string& line) {
    lines.push_back(line);
    if (lines.size() == 1) DiagnosticTrace::Write("nested");
  });
  DiagnosticTrace::Write("first");
  DiagnosticTrace::Connect(std::move(previous));
  EXPECT_EQ(lines, (std::vector<std::string>{"first", "nested"}));
}
