/*
 * Checks helpers for looping over sequences, filling and reading maps, testing for default values
 * and building resize addresses. The loops come in pairs: the Try forms carry on after an element
 * fails, while the others stop and pass the failure to the caller, and the async forms also wait
 * for each element's task before they go on. The tests record the visited elements, so both the
 * order and the stopping point can be compared.
 */
#include "foundation/QuillonAliases.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/support/DispatcherTest.h"

using Lumiva::QuillonAliases;
using Platform::Threading::Task;

class QuillonAliasesTest : public Lumiva::Testing::DispatcherTest {};

TEST_F(QuillonAliasesTest, TryPerformActionCallsEveryListenerWhilePerformActionStopsAtAFailure) {
  std::vector<int> listeners{1, 2, 3};
  std::vector<int> called;
  auto action = std::function<void(const int&)>([&](const int& v) {
    // Recorded before the throw, so the failing element is in the list too: 1, 2, 3 for the Try
    // form and 1, 2 for the strict one.
    called.push_back(v);
    if (v == 2) throw std::runtime_error("second fails");
  });

  EXPECT_NO_THROW(QuillonAliases::TryPerformAction(listeners, action));
  EXPECT_EQ(called, (std::vector<int>{1, 2, 3}));

  called.clear();
  EXPECT_THROW(QuillonAliases::PerformAction(listeners, action), std::runtime_error);
  EXPECT_EQ(called, (std::vector<int>{1, 2}));
}

TEST_F(QuillonAliasesTest, NullActionsAndNullSequences) {
  const std::vector<int>* none = nullptr;
  std::function<void(const int&)> noAction;
  // A null action makes both calls do nothing, even with a null source. The source is reported
  // only when there is an action to run, as the call below shows.
  EXPECT_NO_THROW(QuillonAliases::TryPerformAction(none, noAction));
  EXPECT_NO_THROW(QuillonAliases::PerformAction(none, noAction));
  try {
    QuillonAliases::PerformAction(none, std::function<void(const int&)>([](const int&) {}));
    FAIL();
  } catch (const Platform::Runtime::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "source");
  }
}

TEST_F(QuillonAliasesTest, TheLoopWorksOnACopySoTheActionMayChangeTheSource) {
  std::vector<int> source{1, 2};
  int calls = 0;
  QuillonAliases::PerformAction(source, std::function<void(const int&)>([&](const int&) {
                                  ++calls;
                                  // Growing the vector can move its elements, which would break a
                                  // loop running over it directly. The source ends with four
                                  // elements, but only the two it began with are visited.
                                  source.push_back(0);
                                }));
  EXPECT_EQ(calls, 2);
}

TEST_F(QuillonAliasesTest, AsyncLoopsAwaitEachElementInTurn) {
  Platform::Threading::TaskCompletionSource<void> first;
  std::vector<int> seen;
  auto loop = QuillonAliases::TryPerformActionAsync<int>(
      {1, 2, 3}, [&](const int& v) -> Task<void> {
        seen.push_back(v);
        // This task stays open, which holds the loop at the first element until SetResult is
        // called.
        if (v == 1) return first.GetTask();
        if (v == 2) return Task<>::FromException(std::make_exception_ptr(std::runtime_error("2")));
        return Task<>::CompletedTask();
      });
  EXPECT_EQ(seen, (std::vector<int>{1}));
  first.SetResult();
  // SetResult runs the rest of the loop before it returns, so no waiting is needed. The failed
  // task of 2 is passed over and 3 still gets its turn.
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(loop.IsCompletedSuccessfully());

  seen.clear();
  auto strict = QuillonAliases::PerformActionAsync<int>({1, 2, 3}, [&](const int& v) -> Task<void> {
    seen.push_back(v);
    if (v == 2) return Task<>::FromException(std::make_exception_ptr(std::runtime_error("2")));
    return Task<>::CompletedTask();
  });
  // No task here is left open, so the loop has already ended at its second element when the call
  // returns.
  EXPECT_TRUE(strict.IsFaulted());
  strict.Exception();
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST_F(QuillonAliasesTest, DictionaryHelpers) {
  std::map<std::string, int> map{{"a", 1}};
  // The result tells whether the key was there before: false for the new "b", true for "a", whose
  // value is replaced.
  EXPECT_FALSE(QuillonAliases::AddOrUpdate(map, std::string("b"), 2));
  EXPECT_TRUE(QuillonAliases::AddOrUpdate(map, std::string("a"), 10));
  EXPECT_EQ(map["a"], 10);

  std::map<std::string, int> source{{"a", 100}, {"c", 3}};
  EXPECT_EQ(QuillonAliases::Add(map, source, false), 1) << "only the new key";
  EXPECT_EQ(map["a"], 10);
  // The count covers entries written, not just new ones: with overwriting on, "a" and "c" both
  // count, although "c" already held 3.
  EXPECT_EQ(QuillonAliases::Add(map, source, true), 2);
  EXPECT_EQ(map["a"], 100);

  EXPECT_EQ(QuillonAliases::GetValueOrDefault(map, std::optional<std::string>()), 0);
  EXPECT_EQ(QuillonAliases::GetValueOrDefault(map, std::string("c")), 3);
  EXPECT_EQ(QuillonAliases::GetValueOrDefault(map, std::string("zz")), 0);
  // The entry under 0 is there on purpose: getting an empty string for it shows that a default key
  // is not looked up.
  std::map<int, std::string> byNumber{{0, "zero"}, {1, "one"}};
  EXPECT_EQ(QuillonAliases::GetValueOrDefault(byNumber, 0), "") << "a default key gives the default";
  EXPECT_EQ(QuillonAliases::GetValueOrDefault(byNumber, 1), "one");
}

TEST_F(QuillonAliasesTest, SmallHelpers) {
  EXPECT_TRUE(QuillonAliases::IsDefault(std::shared_ptr<int>()));
  EXPECT_TRUE(QuillonAliases::IsDefault(0));
  EXPECT_TRUE(QuillonAliases::IsNotDefault(std::string("x")));
  const std::vector<int>* none = nullptr;
  // A null sequence counts as empty and does not throw.
  EXPECT_FALSE(QuillonAliases::Any(none));
  EXPECT_FALSE(QuillonAliases::Any(std::vector<int>{}));
  EXPECT_TRUE(QuillonAliases::Any(std::map<int, int>{{1, 1}}));

  std::vector<std::string> items{"a", "b"};
  std::vector<std::pair<int, std::string>> enumerated;
  for (const auto& item : QuillonAliases::Enumerate(items)) enumerated.emplace_back(item.Index(), item.Value());
  EXPECT_EQ(enumerated, (std::vector<std::pair<int, std::string>>{{0, "a"}, {1, "b"}}));

  int calls = 0;
  // An empty function is skipped, so callers need no check of their own.
  QuillonAliases::SafeInvoke(nullptr);
  QuillonAliases::SafeInvoke([&] { ++calls; });
  EXPECT_EQ(calls, 1);
}

TEST_F(QuillonAliasesTest, ResizeUrl) {
  // The base is taken from the helper, so the test fixes only its final slash and the parameters
  // after it, including their order.
  auto base = QuillonAliases::ResizeBaseAddress();
  EXPECT_EQ(base.back(), '/');
  EXPECT_EQ(QuillonAliases::ResizeUrl("a.jpg", 2, "fit", 80),
            base + "?url=a.jpg&r=2&to=fit&q=80&progressive=1");
  // An address cannot smuggle parameters of its own into the request.
  EXPECT_EQ(QuillonAliases::ResizeUrl("https://x.org/a b.jpg?r=9&q=1", 400, "max", 80),
            base + "?url=https%3A%2F%2Fx.org%2Fa%20b.jpg%3Fr%3D9%26q%3D1&r=400&to=max&q=80&progressive=1");
}
