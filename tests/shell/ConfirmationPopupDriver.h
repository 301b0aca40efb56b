#pragma once

#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/threading/Task.h"
#include "shell/controls/ConfirmActionPopup.h"

namespace Lumiva::Testing {

// Plays the person at the confirmation popup while it lives: records each question shown (and on
// which thread), and answers it when the test presses a button, or at once with a preset answer.
class ConfirmationPopupDriver {
 public:
  using Popup = Lumiva::Controls::ConfirmActionPopup;
  using Answer = Popup::Answer;

  ConfirmationPopupDriver() {
    previous_ = Popup::SetPresenter([this](const Popup::Question& question) {
      std::lock_guard lock(mutex_);
      shown_.push_back(question);
      threads_.push_back(std::this_thread::get_id());
      Platform::Threading::TaskCompletionSource<Answer> source;
      if (preset_) source.SetResult(*preset_);
      else pending_ = source;
      return source.GetTask();
    });
  }
  ~ConfirmationPopupDriver() {
    if (pending_) pending_->TrySetResult(std::nullopt);
    Popup::SetPresenter(std::move(previous_));
  }
  ConfirmationPopupDriver(const ConfirmationPopupDriver&) = delete;
  ConfirmationPopupDriver& operator=(const ConfirmationPopupDriver&) = delete;

  // Every later question is answered with `answer` as soon as it is shown.
  void AnswerAlways(Answer answer) { preset_ = answer; }
  // Answers the question shown now: true confirm, false "no", nullopt cancel.
  void Press(Answer answer) {
    std::optional<Platform::Threading::TaskCompletionSource<Answer>> source;
    {
      std::lock_guard lock(mutex_);
      source.swap(pending_);
    }
    if (source) source->SetResult(answer);
  }
  std::vector<Popup::Question> Shown() const {
    std::lock_guard lock(mutex_);
    return shown_;
  }
  std::vector<std::thread::id> ShownOn() const {
    std::lock_guard lock(mutex_);
    return threads_;
  }

 private:
  mutable std::mutex mutex_;
  Popup::Presenter previous_;
  std::optional<Answer> preset_;
  std::optional<Platform::Threading::TaskCompletionSource<Answer>> pending_;
  std::vector<Popup::Question> shown_;
  std::vector<std::thread::id> threads_;
};

}  // namespace Lumiva::Testing
