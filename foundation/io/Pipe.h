#pragma once

#include <exception>
#include <string>
#include <type_traits>

#include "foundation/io/PipeBase.h"
#include "foundation/io/PipeException.h"
#include "platform/runtime/Object.h"

namespace Lumiva::IO {

// Pipe<> (or Pipe, where the type is deduced) is the untyped handle; Pipe<T> reads its objects
// as T and raises PipeException for an object of another type.
template <class T>
class Pipe;

template <>
class Pipe<void> : public PipeBase {
 public:
  explicit Pipe(std::string name) : PipeBase(std::move(name)) {}
  Pipe(std::string name, Platform::Runtime::Value obj) : PipeBase(std::move(name), std::move(obj)) {}
  explicit Pipe(const PipeBase& pipe) : PipeBase(pipe.Name()) {}

  Platform::Runtime::Value Read() const { return ReadObject(); }
  void Write(Platform::Runtime::Value obj) const { WriteObject(std::move(obj)); }
  std::string ToString() const { return "Pipe(" + Name() + ")"; }
};

template <class T>
class Pipe : public PipeBase {
 public:
  explicit Pipe(std::string name) : PipeBase(std::move(name)) {}
  Pipe(std::string name, T obj) : PipeBase(std::move(name), Platform::Runtime::Value(std::move(obj))) {}
  explicit Pipe(const PipeBase& pipe) : PipeBase(pipe.Name()) {}

  // The object is gone from the pipe even when it is not a T.
  T Read() const { return Converted(ReadObject(), "typed pipe error"); }
  // Reads, then empties the pipe; an object that is not a T leaves the rest in place.
  T ReadAndClear() const {
    T value = Read();
    Clear();
    return value;
  }
  void Write(T obj) const { WriteObject(Platform::Runtime::Value(std::move(obj))); }
  operator Pipe<>() const { return Pipe<>(Name()); }  // NOLINT: as implicit as the platform's
  std::string ToString() const { return "Pipe<" + Platform::Runtime::DemangledName(typeid(T)) + ">(" + Name() + ")"; }

  static T Converted(const Platform::Runtime::Value& obj, const char* message) {
    try {
      return obj.As<T>();
    } catch (...) {
      throw PipeException(message, std::current_exception());
    }
  }
};

template <class T>
  requires(!std::is_void_v<T>)
Platform::Threading::Task<T> PipeManager::WaitAndReadAsync(const Pipe<T>& pipe,
                                                           Platform::Threading::CancellationToken token) {
  auto obj = co_await WaitAndReadAsync(static_cast<const PipeBase&>(pipe), token);
  co_return Pipe<T>::Converted(obj, "WaitAndReadAsync");
}

}  // namespace Lumiva::IO
