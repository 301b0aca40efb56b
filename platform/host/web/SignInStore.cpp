/*
 * Gives blocking cookie calls on top of WebKit's asynchronous cookie manager. Each call passes
 * Await a start function, which runs on the desktop's thread, and the answer comes back through a
 * shared Answer. A caller on another thread sleeps on its condition variable; a caller on the
 * desktop's thread turns the main loop itself with ServeOnce, since WebKit's reply arrives through
 * that loop. The closures that receive the replies live on the heap from Hold until Callback runs
 * them.
 */
#include "platform/host/web/detail/SignInStore.h"

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

#include "platform/host/detail/GLibCallback.h"
#include "platform/host/detail/HeldDispatcherWork.h"
#include "platform/host/web/WebAuthenticationWindow.h"
#include "platform/host/web/detail/DesktopThread.h"
#include "platform/runtime/DiagnosticTrace.h"
#include "platform/runtime/Exceptions.h"

namespace Platform::Host::detail {

namespace {

using Clock = std::chrono::steady_clock;

// While the desktop's thread waits for the store it serves GTK's events and drawing and WebKit's
// messages, which all come at this priority or above, but not the dispatcher's work (MainLoop
// runs it below, and it is held for the wait): no application code runs inside a cookie call.
constexpr int kServedPriority = G_PRIORITY_HIGH_IDLE + 20;

// One turn of the default main context done by hand (prepare, query, poll, check, dispatch),
// because g_main_context_iteration cannot be limited to a priority. The poll lasts 100 ms at most,
// so Await gets to look at its deadline again.
void ServeOnce(Clock::time_point deadline) {
  GMainContext* context = g_main_context_default();
  // The calls below are allowed only to the thread that owns the context.
  if (!g_main_context_acquire(context)) return;
  HeldDispatcherWork held;
  gint ready = 0;
  g_main_context_prepare(context, &ready);
  std::vector<GPollFD> fds(16);
  gint timeout = -1;
  gint count;
  // The query returns how many descriptors it needs even when the array is too small: with 20
  // needed and 16 slots, the array grows to 20 and the query is repeated.
  while ((count = g_main_context_query(context, kServedPriority, &timeout, fds.data(), static_cast<gint>(fds.size()))) >
         static_cast<gint>(fds.size()))
    fds.resize(static_cast<std::size_t>(count));
  // Negative once the deadline has passed; the clamp below turns that into 0, so the poll does not
  // block.
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  // Work ready below the served priority makes the timeout 0; a short nap keeps that from spinning.
  gint limit = static_cast<gint>(std::clamp<long long>(left, 0, 100));
  // A timeout of -1 means no limit. With 5000 ms left the limit is 100, so -1 becomes 100 while 30
  // stays 30; with 40 ms left, -1 becomes 40.
  if (timeout < 0 || timeout > limit) timeout = limit;
  if (timeout == 0 && left > 0) timeout = 1;
  // The context's own poll function is used because a library may have replaced the default one.
  // Only the first count entries are filled, which can be fewer than the array holds.
  g_main_context_get_poll_func(context)(fds.data(), static_cast<guint>(count), timeout);
  // The check marks only sources at the served priority or above as ready, so the dispatch cannot
  // reach lower ones.
  if (g_main_context_check(context, kServedPriority, fds.data(), count)) g_main_context_dispatch(context);
  g_main_context_release(context);
}

// The slot between the callback that delivers and the thread that waits. Both hold it by shared
// pointer, so an answer that comes after the time limit still has somewhere to go.
template <class T>
struct Answer {
  std::mutex mutex;
  std::condition_variable arrived;
  std::optional<T> value;

  void Set(T given) {
    {
      std::lock_guard lock(mutex);
      value = std::move(given);
    }
    // Notified after the lock is released, so the woken thread does not run straight into a held
    // mutex.
    arrived.notify_all();
  }
};

// Runs `start` on the desktop's thread; it calls its argument once with the answer, which this
// waits for, at most StoreTimeLimit (then fails with `failure`).
template <class T>
T Await(std::thread::id desktop, const std::function<void(std::function<void(T)>)>& start, const char* failure) {
  auto answer = std::make_shared<Answer<T>>();
  // Set before the work starts: time spent queued for the desktop's thread counts against the
  // limit too.
  auto deadline = Clock::now() + WebAuthenticationWindow::StoreTimeLimit;
  auto deliver = [answer](T value) { answer->Set(std::move(value)); };
  if (std::this_thread::get_id() == desktop) {
    // Started directly: queued work could not run while this same thread is blocked waiting for
    // it.
    start(deliver);
    for (;;) {
      {
        // The lock must end before ServeOnce, which may dispatch the callback that calls Set on
        // this thread and locks the same mutex.
        std::lock_guard lock(answer->mutex);
        if (answer->value) return std::move(*answer->value);
      }
      // Tested after the value, so an answer that came in during the last turn is still returned.
      if (Clock::now() >= deadline) break;
      ServeOnce(deadline);
    }
  } else {
    // Both are captured by copy, since after a timeout this frame may be gone before the work
    // runs.
    RunOnDesktop([start, deliver] { start(deliver); });
    std::unique_lock lock(answer->mutex);
    // The predicate covers an answer that came before the wait began, and false wake-ups.
    if (answer->arrived.wait_until(lock, deadline, [&] { return answer->value.has_value(); }))
      return std::move(*answer->value);
  }
  Runtime::DiagnosticTrace::Write("web authentication: the cookie store did not answer in time");
  // Giving up does not cancel the operation: a deletion already started may still be carried out.
  throw Runtime::TimeoutException(failure);
}

// Takes only these four fields; a cookie's expiry and its Secure and HttpOnly marks are not
// carried over.
Net::BrokerCookie ToBroker(SoupCookie* cookie) {
  Net::BrokerCookie made;
  made.Name = soup_cookie_get_name(cookie);
  made.Value = soup_cookie_get_value(cookie);
  made.Domain = soup_cookie_get_domain(cookie);
  made.Path = soup_cookie_get_path(cookie);
  return made;
}

using CookieList = std::vector<SoupCookie*>;

// The cookies of a finished read, owned by the caller (free with FreeCookies); empty on failure.
CookieList TakeCookies(GList* list) {
  CookieList cookies;
  for (GList* item = list; item; item = item->next) cookies.push_back(static_cast<SoupCookie*>(item->data));
  // Frees the list's nodes only; the cookies now belong to the returned vector. A null list is
  // fine.
  g_list_free(list);
  return cookies;
}

void FreeCookies(const CookieList& cookies) {
  for (auto* cookie : cookies) soup_cookie_free(cookie);
}

// Fits a C++ closure to GIO's plain function pointer: the closure travels as the user data, and
// the unique pointer frees it after its single run.
template <class F>
struct Callback {
  static void Run(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<F> self(static_cast<F*>(data));
    (*self)(WEBKIT_COOKIE_MANAGER(source), result);
  }
  static GAsyncReadyCallback Function() {
    return Guarded([](GObject* source, GAsyncResult* result, gpointer data) { Run(source, result, data); });
  }
};

// Ownership passes to the asynchronous call, so every call needs a Hold of its own.
template <class F>
gpointer Hold(F function) {
  return new F(std::move(function));
}

}  // namespace

SignInStore::SignInStore(WebKitCookieManager* manager, std::thread::id desktop)
    : manager_(WEBKIT_COOKIE_MANAGER(g_object_ref(manager)), g_object_unref), desktop_(desktop) {}

std::vector<Net::BrokerCookie> SignInStore::Cookies(const std::string& address) {
  using Found = std::vector<Net::BrokerCookie>;
  // A copy for the closure, so that work running after a timeout does not depend on this object.
  auto manager = manager_;
  return Await<Found>(
      desktop_,
      [manager, address](std::function<void(Found)> deliver) {
        auto done = [deliver](WebKitCookieManager* source, GAsyncResult* result) {
          GError* error = nullptr;
          auto cookies = TakeCookies(webkit_cookie_manager_get_cookies_finish(source, result, &error));
          // A failed read is traced by error domain and code, then answered with an empty list
          // instead of an exception.
          if (error) {
            Runtime::DiagnosticTrace::Write("web authentication: the cookies could not be read (" +
                                            std::string(g_quark_to_string(error->domain)) + " " +
                                            std::to_string(error->code) + ")");
            g_error_free(error);
          }
          Found found;
          for (auto* cookie : cookies) found.push_back(ToBroker(cookie));
          FreeCookies(cookies);
          deliver(std::move(found));
        };
        webkit_cookie_manager_get_cookies(manager.get(), address.c_str(), nullptr, Callback<decltype(done)>::Function(),
                                          Hold(std::move(done)));
      },
      "The sign-in window's cookie store did not give the cookies in time.");
}

// Works in two stages: list all cookies, then delete each one that matches. The answer means that
// the work has finished, not that a cookie was there to delete.
void SignInStore::Delete(const Net::BrokerCookie& cookie) {
  auto manager = manager_;
  Await<bool>(
      desktop_,
      [manager, cookie](std::function<void(bool)> deliver) {
        // WebKit deletes a cookie equal in value too: the value is not part of what names one here.
        auto listed = [cookie, deliver](WebKitCookieManager* source, GAsyncResult* result) {
          auto cookies = TakeCookies(webkit_cookie_manager_get_all_cookies_finish(source, result, nullptr));
          CookieList named;
          for (auto* kept : cookies)
            if (cookie.Name == soup_cookie_get_name(kept) && cookie.Domain == soup_cookie_get_domain(kept) &&
                cookie.Path == soup_cookie_get_path(kept))
              named.push_back(kept);
          // Shared on the heap because the deletions finish after this callback has returned. With
          // three matches it goes 3, 2, 1, 0 and only the last one delivers; the callbacks all run
          // on the desktop's thread, so it needs no lock.
          auto left = std::make_shared<std::size_t>(named.size());
          if (named.empty()) deliver(true);
          for (auto* kept : named) {
            auto deleted = [left, deliver](WebKitCookieManager* source, GAsyncResult* result) {
              // The outcome is not examined: a failed deletion must count down too, or the caller
              // would wait until the time limit.
              webkit_cookie_manager_delete_cookie_finish(source, result, nullptr);
              if (--*left == 0) deliver(true);
            };
            webkit_cookie_manager_delete_cookie(source, kept, nullptr, Callback<decltype(deleted)>::Function(),
                                                Hold(std::move(deleted)));
          }
          // Frees the matches as well, since named only borrows its pointers from this list.
          FreeCookies(cookies);
        };
        webkit_cookie_manager_get_all_cookies(manager.get(), nullptr, Callback<decltype(listed)>::Function(),
                                              Hold(std::move(listed)));
      },
      "The sign-in window's cookie store did not delete the cookie in time.");
}

}  // namespace Platform::Host::detail
