#pragma once

namespace Platform::Runtime {

// An object that holds something it must give back explicitly (a file, a native resource, a
// registration). Dispose may be called more than once; later calls do nothing.
class IDisposable {
 public:
  virtual ~IDisposable() = default;
  virtual void Dispose() = 0;
};

}  // namespace Platform::Runtime
