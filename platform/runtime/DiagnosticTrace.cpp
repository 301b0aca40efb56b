#include "platform/runtime/DiagnosticTrace.h"

#include <cstdio>
#include <memory>
#include <mutex>

#include "platform/runtime/TextLimit.h"

namespace Platform::Runtime {

namespace {

// The process-wide sink, held by shared pointer so a write runs outside the lock and a sink may
// write to the trace or replace itself.
std::mutex g_traceMutex;
std::shared_ptr<const DiagnosticTrace::Sink> g_traceSink;

}  // namespace

void DiagnosticTrace::Write(std::string_view line) {
  std::shared_ptr<const Sink> sink;
  {
    std::lock_guard lock(g_traceMutex);
    sink = g_traceSink;
  }
  if (!sink) return;
  std::string text(TextLimit::Prefix(line, TextLimit::LoggedBytes));
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  (*sink)(text);
}

DiagnosticTrace::Sink DiagnosticTrace::Connect(Sink sink) {
  auto next = sink ? std::make_shared<const Sink>(std::move(sink)) : nullptr;
  std::lock_guard lock(g_traceMutex);
  auto previous = std::exchange(g_traceSink, std::move(next));
  return previous ? *previous : Sink();
}

void DiagnosticTrace::ConnectStandardError() {
  Connect([](const std::string& line) { std::fprintf(stderr, "trace: %s\n", line.c_str()); });
}

}  // namespace Platform::Runtime
