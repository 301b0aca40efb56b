#pragma once

#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Object.h"
#include "platform/threading/Task.h"
#include "shell/ServiceLocator.h"
#include "shell/services/ILogService.h"

namespace Lumiva::Testing {

using Platform::Threading::Task;

// A log service that keeps what it is given as text lines: "crash:<message>" and
// "event:<name>(<keys>)". Writes can wait for a gate, fail, or throw before they start.
class FakeLogService : public Platform::Runtime::Object,
                       public LumivaPro::Analytics::Services::ILogService {
 public:
  using EventParameters = LumivaPro::Analytics::Services::EventParameters;

  // Configures the service locator with a new fake as its log service; the next Current makes
  // a locator that resolves it.
  static std::shared_ptr<FakeLogService> Install() {
    auto store = std::make_shared<FakeLogService>();
    Platform::Runtime::ServiceCollection services;
    services.AddSingleton<LumivaPro::Analytics::Services::ILogService>(store);
    LumivaPro::ServiceLocator::Configure(services);
    LumivaPro::ServiceLocator::DisposeCurrent();
    return store;
  }

  // Read them once the writes have settled; writes may come from any thread.
  std::vector<std::string> records;
  // Each event's name and parameters, as given.
  std::vector<std::pair<std::string, EventParameters>> events;
  std::optional<Platform::Threading::TaskCompletionSource<int>> gate;
  std::exception_ptr failure;
  bool throwAtOnce = false;

  std::string SessionId() const override { return "session"; }
  Task<std::vector<std::shared_ptr<Event>>> GetEventsAsync() override {
    return Task<>::FromResult(std::vector<std::shared_ptr<Event>>{});
  }
  Task<std::vector<std::shared_ptr<Crash>>> GetCrashesAsync() override {
    return Task<>::FromResult(std::vector<std::shared_ptr<Crash>>{});
  }
  Task<int> WriteAsync(std::exception_ptr ex) override {
    return Write("crash:" + Platform::Runtime::MessageOf(ex));
  }
  Task<int> WriteAsync(std::string eventName, std::optional<EventParameters> data) override {
    std::string line = "event:" + eventName + "(";
    if (data) {
      for (const auto& [key, value] : *data) line += key + ";";
    }
    {
      std::lock_guard lock(mutex_);
      events.emplace_back(eventName, data.value_or(EventParameters{}));
    }
    return Write(line + ")");
  }
  Task<int> RemoveAsync(std::shared_ptr<Event>) override { return Task<>::FromResult(0); }
  Task<int> RemoveAsync(std::shared_ptr<Crash>) override { return Task<>::FromResult(0); }
  Task<int> RemoveAsync(std::vector<std::shared_ptr<Event>>) override { return Task<>::FromResult(0); }
  Task<int> RemoveAsync(std::vector<std::shared_ptr<Crash>>) override { return Task<>::FromResult(0); }

 private:
  std::mutex mutex_;

  Task<int> Write(std::string line) {
    if (throwAtOnce) throw Platform::Runtime::IOException("the store is gone");
    if (failure) return Task<>::FromException<int>(failure);
    if (gate) return WriteAfter(gate->GetTask(), this, std::move(line));
    std::lock_guard lock(mutex_);
    records.push_back(std::move(line));
    return Task<>::FromResult(1);
  }

  static Task<int> WriteAfter(Task<int> gate, FakeLogService* self, std::string line) {
    int written = co_await gate;
    std::lock_guard lock(self->mutex_);
    self->records.push_back(std::move(line));
    co_return written;
  }
};

}  // namespace Lumiva::Testing
