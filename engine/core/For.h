#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace Inkora {

// A counted loop whose steps may finish later: a step runs with the loop and calls Advance
// when it has finished, possibly from a completion called after the step returned. After the
// last step the final function runs once.
class For : public std::enable_shared_from_this<For> {
 public:
  using Body = std::function<void(const std::shared_ptr<For>&)>;

  // Creates the loop and runs it as far as its steps finish at once.
  static std::shared_ptr<For> Run(std::int32_t count, Body step, Body final) {
    auto loop = std::shared_ptr<For>(new For(count, std::move(step), std::move(final)));
    loop->Next();
    return loop;
  }

  std::int32_t Index() const { return index_; }
  std::int32_t Count() const { return count_; }
  bool Finished() const { return finished_; }
  void Advance() {
    ++index_;
    Next();
  }

 private:
  For(std::int32_t count, Body step, Body final) : count_(count), step_(std::move(step)), final_(std::move(final)) {}

  void Next() {
    auto self = shared_from_this();
    if (index_ < count_) {
      step_(self);
    } else if (!finished_) {
      finished_ = true;
      final_(self);
    }
  }

  std::int32_t count_;
  std::int32_t index_ = 0;
  bool finished_ = false;
  Body step_;
  Body final_;
};

}  // namespace Inkora
