#pragma once

#include <functional>
#include <string>
#include <typeinfo>

#include "foundation/io/PipeManager.h"
#include "platform/runtime/Value.h"

namespace Lumiva::IO {

// A handle on a named pipe of PipeManager: it carries nothing but the name, and handles with the
// same name address the same queue.
class PipeBase {
 public:
  virtual ~PipeBase() = default;

  const std::string& Name() const { return name_; }
  bool IsEmpty() const { return PipeManager::IsEmpty(name_); }
  bool Any() const { return !IsEmpty(); }
  // Reads and drops objects until the pipe is empty.
  void Clear() const {
    while (PipeManager::TryRead(name_)) {
    }
  }

  // Handles are equal when their names are; Equals also wants the same kind of handle.
  friend bool operator==(const PipeBase& a, const PipeBase& b) { return a.name_ == b.name_; }
  bool Equals(const PipeBase& other) const { return typeid(*this) == typeid(other) && *this == other; }
  std::size_t GetHashCode() const { return std::hash<std::string>()(name_); }

 protected:
  explicit PipeBase(std::string name) : name_(std::move(name)) {}
  PipeBase(std::string name, Platform::Runtime::Value obj) : name_(std::move(name)) { WriteObject(std::move(obj)); }

  void WriteObject(Platform::Runtime::Value obj) const { PipeManager::Write(name_, std::move(obj)); }
  Platform::Runtime::Value ReadObject() const { return PipeManager::Read(name_); }

 private:
  std::string name_;
};

}  // namespace Lumiva::IO
