/*
 * Runs a dispatcher's queue from GLib's default main context through two sources, one for ordinary
 * work and one that also takes idle work, and turns the end signals into a flag. RunUntil iterates
 * the context; GLib asks Ready and Check whether there is work and then calls Dispatch for a slice
 * of it. An error caught at a callback's edge is rethrown from RunUntil after the iteration. The
 * constructor changes the calling thread's signal mask, so the destructor must run on the same
 * thread to restore it.
 */
#include "platform/host/MainLoop.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <signal.h>

#include <array>
#include <string>

#include "platform/host/detail/GLibCallback.h"
#include "platform/host/detail/HeldDispatcherWork.h"
#include "platform/runtime/DiagnosticTrace.h"
#include "platform/threading/Dispatcher.h"

namespace Platform::Host {

namespace {

using Threading::DispatcherPriority;
using Clock = std::chrono::steady_clock;

// The signal mask and the handlers are both built from this list, so they cover the same signals.
constexpr std::array<int, 3> kEndSignals{SIGTERM, SIGHUP, SIGINT};
// Below GTK's drawing (GDK_PRIORITY_REDRAW) and its input, above its own idle work.
constexpr int kWorkPriority = G_PRIORITY_HIGH_IDLE + 30;
// GLib serves smaller numbers first: redraw is at 120, ordinary work at 130, default idle at 200
// and this at 300.
constexpr int kIdleWorkPriority = G_PRIORITY_LOW;

// GLib allocates this by size and treats it as a GSource: base must stay first, and the other
// members must need no constructor or destructor. The pointers are borrowed from the MainLoop.
struct DispatchSource {
  GSource base;
  Threading::Dispatcher* dispatcher;
  DispatcherPriority lowest;
  std::chrono::steady_clock::duration* longest;
};

gboolean Ready(GSource* source, gint* timeout) {
  auto* self = reinterpret_cast<DispatchSource*>(source);
  // No time limit of its own: the poll may sleep until another source or the dispatcher's wakeup
  // ends it.
  if (timeout) *timeout = -1;
  if (detail::HeldDispatcherWork::OnThisThread()) return FALSE;
  return self->dispatcher->HasWork(self->lowest);
}

// Asked again after the poll, since work may have been posted meanwhile.
gboolean Check(GSource* source) { return Ready(source, nullptr); }

gboolean Dispatch(GSource* source, GSourceFunc, gpointer) {
  auto* self = reinterpret_cast<DispatchSource*>(source);
  auto start = Clock::now();
  bool idle = self->lowest == DispatcherPriority::Idle;
  for (;;) {
    // Idle work gives way as soon as the desktop has an event for us.
    if (idle && gdk_events_pending()) break;
    if (!self->dispatcher->RunOne(self->lowest)) break;
    // Checked only between items, so one long item can overrun the limit: with items of 3 ms the
    // slice ends after the third, at 9 ms. What is left waits for another pass of the loop.
    if (Clock::now() - start >= MainLoop::SliceLimit) break;
  }
  *self->longest = std::max(*self->longest, Clock::now() - start);
  return G_SOURCE_CONTINUE;
}

// A slice that failed keeps its source: the dispatcher's next work is another matter.
GSourceFuncs g_dispatchFuncs{
    detail::Guarded<FALSE>([](GSource* source, gint* timeout) -> gboolean { return Ready(source, timeout); }),
    detail::Guarded<FALSE>([](GSource* source) -> gboolean { return Check(source); }),
    detail::Guarded<G_SOURCE_CONTINUE>([](GSource* source, GSourceFunc callback, gpointer data) -> gboolean {
      return Dispatch(source, callback, data);
    }),
    nullptr, nullptr, nullptr};

// The caller owns the returned reference besides the one the context holds, and must both destroy
// and unref the source.
GSource* NewDispatchSource(Threading::Dispatcher* dispatcher, DispatcherPriority lowest, int priority,
                           std::chrono::steady_clock::duration* longest) {
  auto* source = reinterpret_cast<DispatchSource*>(g_source_new(&g_dispatchFuncs, sizeof(DispatchSource)));
  source->dispatcher = dispatcher;
  source->lowest = lowest;
  source->longest = longest;
  g_source_set_priority(&source->base, priority);
  g_source_set_name(&source->base, "dispatcher");
  g_source_attach(&source->base, nullptr);
  return &source->base;
}

sigset_t EndSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kEndSignals) sigaddset(&set, signal);
  return set;
}

}  // namespace

struct MainLoop::Sources {
  GSource* work = nullptr;
  GSource* idle = nullptr;
  std::array<guint, kEndSignals.size()> signals{};
  sigset_t previousMask;
};

MainLoop::MainLoop(std::shared_ptr<Threading::Dispatcher> dispatcher)
    : dispatcher_(std::move(dispatcher)), sources_(std::make_unique<Sources>()) {
  sources_->work = NewDispatchSource(dispatcher_.get(), DispatcherPriority::Low, kWorkPriority, &longestSlice_);
  sources_->idle = NewDispatchSource(dispatcher_.get(), DispatcherPriority::Idle, kIdleWorkPriority, &longestSlice_);
  // Work posted while the loop sleeps in its poll would otherwise go unnoticed until some other
  // event.
  dispatcher_->SetWakeup([] { g_main_context_wakeup(nullptr); });
  for (std::size_t at = 0; at < kEndSignals.size(); ++at) {
    struct Handler {
      MainLoop* loop;
      int signal;
    };
    // Owned by the GLib source, whose destroy notification deletes it when the signal source is
    // removed.
    auto* handler = new Handler{this, kEndSignals[at]};
    sources_->signals[at] = g_unix_signal_add_full(
        G_PRIORITY_HIGH, kEndSignals[at],
        detail::Guarded<G_SOURCE_CONTINUE>([](gpointer data) -> gboolean {
          auto* handler = static_cast<Handler*>(data);
          if (!handler->loop->sessionEnded_)
            Runtime::DiagnosticTrace::Write("process: the session is ending (signal " + std::to_string(handler->signal) + ")");
          handler->loop->sessionEnded_ = true;
          return G_SOURCE_CONTINUE;
        }),
        handler, detail::Guarded([](gpointer data) { delete static_cast<Handler*>(data); }));
  }
  // GLib's handlers are installed: the signals may now reach this thread.
  auto set = EndSignals();
  pthread_sigmask(SIG_UNBLOCK, &set, &sources_->previousMask);
}

MainLoop::~MainLoop() {
  // Restored before the handlers go: GLib then resets the signals to their default action, which
  // ends the process.
  pthread_sigmask(SIG_SETMASK, &sources_->previousMask, nullptr);
  for (auto id : sources_->signals) g_source_remove(id);
  dispatcher_->SetWakeup(nullptr);
  for (auto* source : {sources_->work, sources_->idle}) {
    g_source_destroy(source);
    g_source_unref(source);
  }
}

void MainLoop::Wake() { g_main_context_wakeup(nullptr); }

void MainLoop::RunUntil(const std::function<bool()>& done, Clock::time_point deadline) {
  bool timedOut = false;
  guint timer = 0;
  if (deadline != Clock::time_point::max()) {
    // Rounded down to whole milliseconds: with less than one left, it returns without asking done
    // or running an event.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return;
    timer = g_timeout_add(static_cast<guint>(left), detail::Guarded<G_SOURCE_REMOVE>([](gpointer flag) -> gboolean {
      *static_cast<bool*>(flag) = true;
      return G_SOURCE_REMOVE;
    }), &timedOut);
  }
  // The time-out points at this frame: it goes with it, however the wait ends.
  struct Stop {
    guint& timer;
    bool& timedOut;
    ~Stop() {
      // A timer that fired has already removed itself, and its id is no longer valid.
      if (timer && !timedOut) g_source_remove(timer);
    }
  } stop{timer, timedOut};
  while (!done() && !timedOut) {
    g_main_context_iteration(nullptr, TRUE);
    // What a callback could not let unwind through GLib, and nobody handled, goes on from here.
    if (auto error = detail::TakeEscapedError()) std::rethrow_exception(error);
  }
}

}  // namespace Platform::Host
