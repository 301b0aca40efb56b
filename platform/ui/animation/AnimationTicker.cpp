/*
 * Keeps a list of running storyboards and calls each one's OnFrame when its next frame is due.
 * Schedule sets a single clock timer for the earliest due time; when it fires, OnFrame is posted
 * to the dispatcher, serves the due storyboards and schedules again. While at least one pacer is
 * registered no timer is set, and the pacer's calls to Tick take its place.
 */
#include "platform/ui/animation/AnimationTicker.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/Exceptions.h"
#include "platform/threading/Dispatcher.h"
#include "platform/ui/animation/Storyboard.h"

namespace Platform::UI {

namespace {
thread_local std::shared_ptr<AnimationTicker> t_ticker;
thread_local std::weak_ptr<Threading::Dispatcher> t_tickerDispatcher;

constexpr std::int64_t kFramesPerSecond = 60;
}  // namespace

std::shared_ptr<AnimationTicker> AnimationTicker::ForCurrentThread() {
  auto dispatcher = Threading::Dispatcher::ForCurrentThread();
  if (!dispatcher) throw Runtime::InvalidOperationException("Animations run on a thread with a dispatcher.");
  // A thread that has since got another dispatcher gets a new ticker. The weak pointer lets the
  // old dispatcher go and then compares as null.
  if (!t_ticker || t_tickerDispatcher.lock() != dispatcher) {
    t_ticker = std::make_shared<AnimationTicker>(dispatcher);
    t_tickerDispatcher = dispatcher;
  }
  return t_ticker;
}

AnimationTicker::AnimationTicker(std::shared_ptr<Threading::Dispatcher> dispatcher)
    : dispatcher_(dispatcher), clock_(dispatcher->Clock()) {}

AnimationTicker::~AnimationTicker() { CancelTimer(); }

Threading::Milliseconds AnimationTicker::Now() const { return clock_->Now(); }

Threading::Milliseconds AnimationTicker::Entry::GridDue() const {
  // Integer division rounded up: frames 1, 2 and 3 fall 17, 34 and 50 ms after the start.
  return start + Threading::Milliseconds((frame * 1000 + kFramesPerSecond - 1) / kFramesPerSecond);
}

Threading::Milliseconds AnimationTicker::Entry::Due() const {
  auto grid = GridDue();
  // An end at 110 ms comes before frame 7 at 117 ms, so the extra frame falls at 110.
  return end && *end < grid ? *end : grid;
}

void AnimationTicker::Add(const std::shared_ptr<Storyboard>& storyboard, Threading::Milliseconds start) {
  // Adding a running storyboard again restarts its entry instead of giving it two.
  Erase(*storyboard);
  std::optional<Threading::Milliseconds> end;
  // An endless storyboard gets no end. A fractional length is rounded up, so the last frame never
  // comes before the end.
  if (double length = storyboard->EndTime(); std::isfinite(length))
    end = start + Threading::Milliseconds(static_cast<std::int64_t>(std::ceil(length)));
  entries_.push_back({storyboard, start, 1, end});
  Schedule();
  RunningChanged();
}

// The timer is left alone: if it fires with nothing due, OnFrame just schedules again.
void AnimationTicker::Remove(const Storyboard& storyboard) {
  auto count = entries_.size();
  Erase(storyboard);
  if (entries_.size() != count) RunningChanged();
}

bool AnimationTicker::HasEndingStoryboards() const noexcept {
  return std::any_of(entries_.begin(), entries_.end(), [](const Entry& entry) { return entry.end.has_value(); });
}

void AnimationTicker::Erase(const Storyboard& storyboard) {
  std::erase_if(entries_, [&](const Entry& entry) { return entry.storyboard.get() == &storyboard; });
}

void AnimationTicker::AddPacer() {
  // Pacers are counted, so the timer rests from the first one added until the last one is removed.
  if (pacers_++ == 0) CancelTimer();
}

void AnimationTicker::RemovePacer() {
  if (pacers_ > 0 && --pacers_ == 0) Schedule();
}

void AnimationTicker::CancelTimer() {
  if (timer_) clock_->Cancel(*timer_);
  timer_.reset();
  timerDue_.reset();
}

bool AnimationTicker::Tick() {
  auto now = clock_->Now();
  std::vector<std::shared_ptr<Storyboard>> running;
  for (auto& entry : entries_) {
    running.push_back(entry.storyboard);
    // Should the timer take over again, it goes on from here.
    while (entry.GridDue() <= now) ++entry.frame;
  }
  bool moved = false;
  // OnFrame stands first in the expression because, after `moved ||`, the storyboards behind the
  // first that moved would be skipped.
  for (const auto& storyboard : running) moved = storyboard->OnFrame(now) || moved;
  return moved;
}

void AnimationTicker::Schedule() {
  if (entries_.empty() || pacers_ > 0) return;
  auto due = std::min_element(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
               return a.Due() < b.Due();
             })->Due();
  // A timer that fires early enough is kept, since OnFrame passes over entries not yet due.
  if (timer_ && timerDue_ && *timerDue_ <= due) return;
  CancelTimer();
  std::weak_ptr<AnimationTicker> weak = weak_from_this();
  std::weak_ptr<Threading::Dispatcher> dispatcher = dispatcher_;
  timerDue_ = due;
  timer_ = clock_->Schedule(due, [weak, dispatcher] {
    // The clock's callback only posts, so storyboards run from the dispatcher's queue. The weak
    // pointers turn a late callback into nothing once ticker or dispatcher is gone.
    if (auto target = dispatcher.lock())
      target->Post(Threading::DispatcherPriority::Normal, [weak] {
        if (auto self = weak.lock()) self->OnFrame();
      });
  });
}

void AnimationTicker::OnFrame() {
  timer_.reset();
  timerDue_.reset();
  auto now = clock_->Now();
  // Collected first, because a storyboard's frame can change entries_ and would break a loop over
  // it.
  std::vector<std::shared_ptr<Storyboard>> due;
  for (auto& entry : entries_) {
    if (entry.Due() > now) continue;
    due.push_back(entry.storyboard);
    // Frames missed while the thread was busy are skipped, not replayed.
    while (entry.GridDue() <= now) ++entry.frame;
  }
  // A storyboard's frame may end it, or begin or stop others.
  for (const auto& storyboard : due) storyboard->OnFrame(now);
  Schedule();
}

}  // namespace Platform::UI
