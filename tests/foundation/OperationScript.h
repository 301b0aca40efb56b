#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/operation/OperationQueue.h"
#include "platform/threading/Task.h"

namespace Lumiva::Testing {

// Drives queued operations by hand and writes what happens to a log, in order:
//   "a>"  a's function was called        "a!"  a's token was cancelled (seen by its function)
//   "a=ok" / "a=cancel" / "a=fault"       how the caller's task of a ended
// An operation honours its token (ends cancelled) unless it was added as ignoring it.
class OperationScript {
 public:
  using Token = Platform::Threading::CancellationToken;

  // `add` queues a function and returns the caller's task.
  using Adder = std::function<Platform::Threading::Task<int>(int type, Token token,
                                                             Operation::OperationQueue<int>::Function<int>)>;

  explicit OperationScript(Adder add) : add_(std::move(add)) {}

  void Add(const std::string& name, int type, bool ignoresToken = false) {
    auto op = Track(name);
    auto* log = &log_;
    Watch(name, add_(type, op->caller.Token(), [op, name, ignoresToken, log](Token token) {
            log->push_back(name + ">");
            op->token = token;
            std::weak_ptr<Op> weak = op;
            token.Register([weak, name, ignoresToken, log] {
              log->push_back(name + "!");
              if (auto held = weak.lock(); held && !ignoresToken) held->finish.TrySetCanceled();
            });
            return op->finish.GetTask();
          }));
  }
  // A function that fails before it returns a task.
  void AddThrowing(const std::string& name, int type, std::exception_ptr error) {
    auto op = Track(name);
    auto* log = &log_;
    Watch(name, add_(type, op->caller.Token(), [name, error, log](Token) -> Platform::Threading::Task<int> {
            log->push_back(name + ">");
            std::rethrow_exception(error);
          }));
  }

  void End(const std::string& name, int value = 1) { ops_.at(name)->finish.TrySetResult(value); }
  void Fail(const std::string& name) {
    ops_.at(name)->finish.TrySetException(std::make_exception_ptr(std::runtime_error(name)));
  }
  // Ends every function with `value` as soon as it is called, or at once if it is running.
  void EndAll(int value = 0) {
    for (auto& [name, op] : ops_) op->finish.TrySetResult(value);
  }
  bool AllEnded() const {
    for (const auto& [name, op] : ops_)
      if (!op->task.IsCompleted()) return false;
    return true;
  }
  void CancelCaller(const std::string& name) { ops_.at(name)->caller.Cancel(); }

  const Platform::Threading::Task<int>& TaskOf(const std::string& name) const { return ops_.at(name)->task; }
  Token TokenOf(const std::string& name) const { return ops_.at(name)->token; }

  std::string Log() const {
    std::string text;
    for (const auto& entry : log_) text += (text.empty() ? "" : " ") + entry;
    return text;
  }

 private:
  struct Op {
    Platform::Threading::TaskCompletionSource<int> finish;
    Platform::Threading::CancellationTokenSource caller;
    Platform::Threading::Task<int> task;
    Token token;
  };

  std::shared_ptr<Op> Track(const std::string& name) {
    auto op = std::make_shared<Op>();
    ops_[name] = op;
    return op;
  }

  void Watch(const std::string& name, Platform::Threading::Task<int> task) {
    ops_.at(name)->task = task;
    task.OnCompleted([this, name, task] {
      const char* outcome = task.IsCompletedSuccessfully() ? "ok" : task.IsCanceled() ? "cancel" : "fault";
      task.Exceptions();
      log_.push_back(name + "=" + outcome);
    });
  }

  Adder add_;
  std::map<std::string, std::shared_ptr<Op>> ops_;
  std::vector<std::string> log_;
};

}  // namespace Lumiva::Testing
