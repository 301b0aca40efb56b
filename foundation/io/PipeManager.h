#pragma once

#include <optional>
#include <string>
#include <type_traits>

#include "platform/runtime/Value.h"
#include "platform/threading/CancellationToken.h"
#include "platform/threading/Task.h"

namespace Lumiva::IO {

class PipeBase;
template <class T = void>
class Pipe;

// Named first-in-first-out queues of objects inside the process, and readers waiting on them.
// Names are compared by ordinal. One write serves at most one waiting reader, the one that waited
// longest; a reader is completed after the call that served it has let go of the pipes, so its
// continuation may use them. Safe from several threads.
class PipeManager {
 public:
  static void Write(const std::string& name, Platform::Runtime::Value obj);
  // The oldest object; an empty pipe fails with an argument-out-of-range error naming "name".
  static Platform::Runtime::Value Read(const std::string& name);
  // The oldest object, or nothing for an empty pipe.
  static std::optional<Platform::Runtime::Value> TryRead(const std::string& name);
  static bool IsEmpty(const std::string& name);
  // The oldest object, now or when one is written. Cancelling the token withdraws the wait (the
  // task is cancelled) and the next write stays in the pipe for the next reader.
  static Platform::Threading::Task<Platform::Runtime::Value> WaitAndReadAsync(
      const PipeBase& pipe, Platform::Threading::CancellationToken token = {});
  // The same read on a typed pipe (foundation/io/Pipe.h): an object that is not a T fails with
  // PipeException "WaitAndReadAsync".
  template <class T>
    requires(!std::is_void_v<T>)
  static Platform::Threading::Task<T> WaitAndReadAsync(const Pipe<T>& pipe,
                                                       Platform::Threading::CancellationToken token = {});
};

}  // namespace Lumiva::IO
