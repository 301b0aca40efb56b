#include "foundation/io/PipeManager.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include "foundation/io/PipeBase.h"
#include "platform/runtime/Exceptions.h"

namespace Lumiva::IO {

using Platform::Runtime::Value;
using Platform::Threading::CancellationToken;
using Platform::Threading::Task;
using Platform::Threading::TaskCompletionSource;

namespace {

// Registration and Queued are guarded by the pipes' mutex.
struct Waiter {
  TaskCompletionSource<Value> Source;
  Platform::Threading::CancellationTokenRegistration Registration;
  bool Queued = false;
};

struct Pipes {
  std::mutex Mutex;
  // A name is present exactly while its queue holds an object, or while a wait on it is pending.
  std::map<std::string, std::deque<Value>> Objects;
  std::map<std::string, std::deque<std::shared_ptr<Waiter>>> Waiting;
};

Pipes& ThePipes() {
  static Pipes pipes;
  return pipes;
}

std::optional<Value> TakeLocked(Pipes& pipes, const std::string& name) {
  auto found = pipes.Objects.find(name);
  if (found == pipes.Objects.end()) return std::nullopt;
  Value obj = std::move(found->second.front());
  found->second.pop_front();
  if (found->second.empty()) pipes.Objects.erase(found);
  return obj;
}

void Withdraw(const std::string& name, const std::weak_ptr<Waiter>& weak, const CancellationToken& token) {
  auto waiter = weak.lock();
  if (!waiter) return;
  auto& pipes = ThePipes();
  {
    std::lock_guard lock(pipes.Mutex);
    auto found = pipes.Waiting.find(name);
    if (found == pipes.Waiting.end()) return;
    auto& queue = found->second;
    auto position = std::find(queue.begin(), queue.end(), waiter);
    // Not queued: a write has taken it and completes it.
    if (position == queue.end()) return;
    queue.erase(position);
    waiter->Queued = false;
    if (queue.empty()) pipes.Waiting.erase(found);
  }
  waiter->Source.TrySetCanceled(token);
}

}  // namespace

void PipeManager::Write(const std::string& name, Value obj) {
  auto& pipes = ThePipes();
  std::shared_ptr<Waiter> served;
  std::optional<Value> delivered;
  Platform::Threading::CancellationTokenRegistration registration;
  {
    std::lock_guard lock(pipes.Mutex);
    pipes.Objects[name].push_back(std::move(obj));
    auto waiting = pipes.Waiting.find(name);
    if (waiting != pipes.Waiting.end()) {
      served = std::move(waiting->second.front());
      waiting->second.pop_front();
      if (waiting->second.empty()) pipes.Waiting.erase(waiting);
      served->Queued = false;
      registration = std::move(served->Registration);
      delivered = TakeLocked(pipes, name);
    }
  }
  if (!served) return;
  registration.Dispose();
  served->Source.TrySetResult(std::move(*delivered));
}

std::optional<Value> PipeManager::TryRead(const std::string& name) {
  auto& pipes = ThePipes();
  std::lock_guard lock(pipes.Mutex);
  return TakeLocked(pipes, name);
}

Value PipeManager::Read(const std::string& name) {
  auto obj = TryRead(name);
  if (!obj)
    throw Platform::Runtime::ArgumentOutOfRangeException("name", "pipe is empty, you can use WaitAndReadAsync");
  return std::move(*obj);
}

bool PipeManager::IsEmpty(const std::string& name) {
  auto& pipes = ThePipes();
  std::lock_guard lock(pipes.Mutex);
  return pipes.Objects.find(name) == pipes.Objects.end();
}

Task<Value> PipeManager::WaitAndReadAsync(const PipeBase& pipe, CancellationToken token) {
  const std::string name = pipe.Name();
  if (auto obj = TryRead(name)) return Task<>::FromResult(std::move(*obj));
  auto waiter = std::make_shared<Waiter>();
  auto task = waiter->Source.GetTask();
  // An already cancelled token never queues the wait, so no write can be spent on it.
  if (token.IsCancellationRequested()) {
    waiter->Source.TrySetCanceled(token);
    return task;
  }
  auto& pipes = ThePipes();
  {
    std::lock_guard lock(pipes.Mutex);
    // An object may have come between the look above and this lock.
    if (auto obj = TakeLocked(pipes, name)) return Task<>::FromResult(std::move(*obj));
    pipes.Waiting[name].push_back(waiter);
    waiter->Queued = true;
  }
  if (!token.CanBeCanceled()) return task;
  // Registered outside the lock: a token cancelled meanwhile runs the withdrawal at once.
  std::weak_ptr<Waiter> weak = waiter;
  auto registration = token.Register([name, weak, token] { Withdraw(name, weak, token); });
  {
    std::lock_guard lock(pipes.Mutex);
    if (waiter->Queued) {
      waiter->Registration = std::move(registration);
      return task;
    }
  }
  registration.Dispose();
  return task;
}

}  // namespace Lumiva::IO
