/*
 * Checks how a WeakEvent holds its subscribers. The tests add handlers together with a shared_ptr
 * to a listener, call Invoke, and read either the listener's own record or a counter the handler
 * captured by reference. The handlers sit in the listener's data and the event keeps only a weak
 * reference, so a listener's lifetime decides when its handlers stop. ItemCount shows what the
 * event still holds, dead entries included, until an Invoke sweeps them.
 */
#include "foundation/WeakEvent.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Lumiva;

namespace {

class Listener : public Platform::Runtime::Object, public IWeakEventListener {
 public:
  std::vector<std::string> calls;
  void OnA(const EventHandler<int>::Sender&, const int& v) { calls.push_back("A" + std::to_string(v)); }
  void OnB(const EventHandler<int>::Sender&, const int& v) { calls.push_back("B" + std::to_string(v)); }
};

}  // namespace

TEST(WeakEventTest, ACollectedListenerIsNoLongerCalledAndIsSweptOut) {
  WeakEvent<int> event;
  int calls = 0;
  {
    auto listener = std::make_shared<Listener>();
    // Capturing only the counter lets it outlive the listener, so the second Invoke can show that
    // nothing ran.
    event.Add(listener, EventHandler<int>([&](auto&, const int&) { ++calls; }));
    event.Invoke(nullptr, 1);
  }
  EXPECT_EQ(event.ItemCount(), 1u) << "the dead reference stays until the next sweep";
  event.Invoke(nullptr, 2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(event.ItemCount(), 0u);
}

TEST(WeakEventTest, TheSameHandlerAddedTwiceIsCalledTwice) {
  WeakEvent<int> event;
  auto listener = std::make_shared<Listener>();
  auto handler = EventHandler<int>::Bind(listener, &Listener::OnA);
  event.Add(listener, handler);
  event.Add(listener, handler);
  event.Invoke(nullptr, 1);
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"A1", "A1"}));
}

TEST(WeakEventTest, RemovingOneHandlerTakesTheListenerOutAltogether) {
  WeakEvent<int> event;
  auto listener = std::make_shared<Listener>();
  event.Add(listener, EventHandler<int>::Bind(listener, &Listener::OnA));
  event.Add(listener, EventHandler<int>::Bind(listener, &Listener::OnB));
  // This second Bind is a new object, so Remove has to match by target and method, not by
  // identity.
  event.Remove(listener, EventHandler<int>::Bind(listener, &Listener::OnA));
  event.Invoke(nullptr, 1);
  EXPECT_TRUE(listener->calls.empty());
  EXPECT_EQ(listener->WeakEventListenerData()->size(), 1u) << "only the named handler leaves the data";
}

TEST(WeakEventTest, AFailingHandlerEndsTheInvocationQuietly) {
  WeakEvent<int> event;
  auto listener = std::make_shared<Listener>();
  int after = 0;
  // The throwing handler has to be added first: the counter staying at 0 is what shows that later
  // handlers are skipped.
  event.Add(listener, EventHandler<int>([](auto&, const int&) { throw std::runtime_error("x"); }));
  event.Add(listener, EventHandler<int>([&](auto&, const int&) { ++after; }));
  EXPECT_NO_THROW(event.Invoke(nullptr, 1));
  EXPECT_EQ(after, 0);
}

TEST(WeakEventTest, HandlersOfAnotherEventAreNotCalled) {
  WeakEvent<int> first, second;
  auto listener = std::make_shared<Listener>();
  first.Add(listener, EventHandler<int>::Bind(listener, &Listener::OnA));
  second.Add(listener, EventHandler<int>::Bind(listener, &Listener::OnB));
  first.Invoke(nullptr, 1);
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"A1"}));
}

TEST(WeakEventTest, AHandlerMaySubscribeOnTheSameThreadWhileTheEventRuns) {
  WeakEvent<int> event;
  auto listener = std::make_shared<Listener>();
  int inner = 0;
  event.Add(listener, EventHandler<int>([&](auto&, const int&) {
              event.Add(listener, EventHandler<int>([&](auto&, const int&) { ++inner; }));
            }));
  // Whether a handler added during a run joins that same run is left open, hence the lower bound
  // below. At the latest the second Invoke reaches the one added by the first, giving at least 1.
  event.Invoke(nullptr, 1);
  event.Invoke(nullptr, 2);
  EXPECT_GE(inner, 1);
}

TEST(WeakEventTest, BoundHandlersDoNotKeepTheirListenerAlive) {
  WeakEvent<int> event;
  std::weak_ptr<Listener> weak;
  {
    auto listener = std::make_shared<Listener>();
    weak = listener;
    event.Add(listener, EventHandler<int>::Bind(listener, &Listener::OnA));
  }
  // The event is still in scope here, so a strong pointer kept by the bound handler would show up
  // as a listener that has not expired.
  EXPECT_TRUE(weak.expired());
}
