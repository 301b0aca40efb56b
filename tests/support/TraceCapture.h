/*
 * Swaps its own sink into the process's diagnostic trace, stores each line under a lock and hands
 * out copies of them. Captures that overlap must end in reverse order, since each puts back the
 * sink it replaced.
 */
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/runtime/DiagnosticTrace.h"

namespace Lumiva::Testing {

// Collects the diagnostic trace while it lives and puts the previous sink back afterwards.
class TraceCapture {
 public:
  TraceCapture() {
    previous_ = Platform::Runtime::DiagnosticTrace::Connect([this](const std::string& line) {
      std::lock_guard lock(mutex_);
      lines_.push_back(line);
    });
  }
  ~TraceCapture() { Platform::Runtime::DiagnosticTrace::Connect(std::move(previous_)); }
  // The connected sink holds `this`, so the object must stay at one address.
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;

  std::vector<std::string> Lines() const {
    // Lines may arrive from another thread while the vector is being copied.
    std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  Platform::Runtime::DiagnosticTrace::Sink previous_;
};

}  // namespace Lumiva::Testing
