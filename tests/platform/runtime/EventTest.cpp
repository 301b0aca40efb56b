/*
 * Checks how an event keeps and calls its handlers. They run in the order they were added, and the
 * token returned by add is what remove takes to find one again.
 */
#include "platform/runtime/Event.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using Platform::Runtime::Event;
using Platform::Runtime::EventToken;

TEST(EventTest, HandlersRunInOrderAndRemovedOnesStop) {
  Event<int> event;
  std::vector<int> calls;
  auto first = event.add([&](int v) { calls.push_back(v); });
  event.add([&](int v) { calls.push_back(v * 10); });
  event(1);
  event.remove(first);
  event(2);
  EXPECT_EQ(calls, (std::vector<int>{1, 10, 20}));
}

TEST(EventTest, InvocationUsesTheSnapshotTakenWhenItStarts) {
  Event<> event;
  std::vector<std::string> calls;
  // Both are declared ahead of the handlers because the first lambda holds them by reference and
  // reads them when the event runs, after both are assigned.
  EventToken self, second;
  self = event.add([&] {
    calls.push_back("self");
    event.remove(self);
    event.remove(second);
    event.add([&] { calls.push_back("added"); });
  });
  second = event.add([&] { calls.push_back("second"); });
  event();
  // The second handler was removed before its turn yet still runs, while the added one waits for
  // the next call.
  EXPECT_EQ(calls, (std::vector<std::string>{"self", "second"}));
  calls.clear();
  event();
  EXPECT_EQ(calls, (std::vector<std::string>{"added"}));
}

TEST(EventTest, AFailingHandlerStopsTheRestAndReachesTheCaller) {
  Event<> event;
  int after = 0;
  event.add([] { throw std::runtime_error("boom"); });
  event.add([&] { ++after; });
  EXPECT_THROW(event(), std::runtime_error);
  EXPECT_EQ(after, 0);
}

TEST(EventTest, TokensAreUniqueAndRemovingAnUnknownOneIsHarmless) {
  Event<> event1, event2;
  auto a = event1.add([] {});
  auto b = event2.add([] {});
  EXPECT_NE(a, b);
  event1.remove(b);
  EXPECT_TRUE(event1.HasHandlers());
  event1.remove(a);
  EXPECT_FALSE(event1.HasHandlers());
}
