/*
 * Checks what an observable list tells its handlers and when it refuses a change. Most tests start
 * from a fresh list with a Recorder attached, which turns property and collection notifications
 * into one log, so their order is compared along with their content. Property notifications come
 * before the collection one. The last tests cover changes made from inside a handler and reading
 * items through the boxed interface.
 */
#include "platform/runtime/ObservableCollection.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Platform::Runtime;

namespace {

using Strings = ObservableCollection<std::string>;

// Items arrive boxed, so each is unboxed as a string. No items give an empty text, and so does a
// single empty string.
std::string Join(const std::vector<Value>& items) {
  std::string text;
  for (const auto& item : items) text += (text.empty() ? "" : ",") + item.As<std::string>();
  return text;
}

const char* ActionName(NotifyCollectionChangedAction action) {
  // There is no default branch, so a compiler that checks enum switches can point out a missing
  // action.
  switch (action) {
    case NotifyCollectionChangedAction::Add: return "Add";
    case NotifyCollectionChangedAction::Remove: return "Remove";
    case NotifyCollectionChangedAction::Replace: return "Replace";
    case NotifyCollectionChangedAction::Move: return "Move";
    case NotifyCollectionChangedAction::Reset: return "Reset";
  }
  return "?";
}

// Records every notification of a collection as one line of text.
struct Recorder {
  // The handlers keep a pointer to this recorder, so it must stay in place and alive until the
  // last notification. They hold the list as a raw pointer, because a shared one stored inside the
  // list's own handlers would keep the list alive forever.
  explicit Recorder(const std::shared_ptr<Strings>& list) {
    list->PropertyChanged().add([this, list = list.get()](const std::shared_ptr<Object>& sender,
                                                           const PropertyChangedEventArgs& args) {
      EXPECT_EQ(sender.get(), list);
      log.push_back("property " + args.PropertyName());
    });
    list->CollectionChanged().add([this, list = list.get()](
                                      const std::shared_ptr<Object>& sender,
                                      const NotifyCollectionChangedEventArgs& args) {
      EXPECT_EQ(sender.get(), list);
      // The count is read while the notification runs, which shows that the list has already
      // changed by then.
      log.push_back(std::string(ActionName(args.Action())) + " new [" + Join(args.NewItems()) +
                    "] at " + std::to_string(args.NewStartingIndex()) + ", old [" +
                    Join(args.OldItems()) + "] at " + std::to_string(args.OldStartingIndex()) +
                    ", count " + std::to_string(list->Count()));
    });
  }
  std::vector<std::string> log;
};

std::vector<std::string> Contents(const Strings& list) { return list.Items(); }

TEST(ObservableCollectionTest, NotifiesEachChangeInOrderWithItsIndexes) {
  struct Case {
    const char* name;
    std::function<void(Strings&)> change;
    std::vector<std::string> contents;
    std::vector<std::string> log;
  };
  // Count is announced only when the size changes, so replacing and moving give just Item[]. An
  // index of -1 marks a side without items. The target of a move is the item's final position:
  // Move(0, 2) takes a out, leaving b and c, then puts it at 2 for b, c, a.
  const Case cases[] = {
      {"add", [](Strings& l) { l.Add("d"); }, {"a", "b", "c", "d"},
       {"property Count", "property Item[]", "Add new [d] at 3, old [] at -1, count 4"}},
      {"insert", [](Strings& l) { l.Insert(0, "z"); }, {"z", "a", "b", "c"},
       {"property Count", "property Item[]", "Add new [z] at 0, old [] at -1, count 4"}},
      {"remove", [](Strings& l) { EXPECT_TRUE(l.Remove("b")); }, {"a", "c"},
       {"property Count", "property Item[]", "Remove new [] at -1, old [b] at 1, count 2"}},
      {"remove absent", [](Strings& l) { EXPECT_FALSE(l.Remove("q")); }, {"a", "b", "c"}, {}},
      {"remove at", [](Strings& l) { l.RemoveAt(2); }, {"a", "b"},
       {"property Count", "property Item[]", "Remove new [] at -1, old [c] at 2, count 2"}},
      {"replace", [](Strings& l) { l.SetAt(1, "x"); }, {"a", "x", "c"},
       {"property Item[]", "Replace new [x] at 1, old [b] at 1, count 3"}},
      {"move down", [](Strings& l) { l.Move(0, 2); }, {"b", "c", "a"},
       {"property Item[]", "Move new [a] at 2, old [a] at 0, count 3"}},
      {"move up", [](Strings& l) { l.Move(2, 1); }, {"a", "c", "b"},
       {"property Item[]", "Move new [c] at 1, old [c] at 2, count 3"}},
      {"clear", [](Strings& l) { l.Clear(); }, {},
       {"property Count", "property Item[]", "Reset new [] at -1, old [] at -1, count 0"}},
  };
  for (const auto& c : cases) {
    auto list = std::make_shared<Strings>(std::vector<std::string>{"a", "b", "c"});
    Recorder recorder(list);
    c.change(*list);
    EXPECT_EQ(Contents(*list), c.contents) << c.name;
    EXPECT_EQ(recorder.log, c.log) << c.name;
  }
}

TEST(ObservableCollectionTest, RefusesBadIndexesWithoutChangingAnything) {
  // Valid indexes for three items are 0 to 2. Insert is tried at 4 because 3 is the end of the
  // list, where Add puts its item.
  const std::function<void(Strings&)> changes[] = {
      [](Strings& l) { l.Insert(4, "x"); },  [](Strings& l) { l.RemoveAt(3); },
      [](Strings& l) { l.SetAt(3, "x"); },   [](Strings& l) { l.Move(0, 3); },
      [](Strings& l) { l.Move(3, 0); },      [](Strings& l) { (void)l[3]; },
      [](Strings& l) { (void)l.GetAt(3); },
  };
  for (const auto& change : changes) {
    auto list = std::make_shared<Strings>(std::vector<std::string>{"a", "b", "c"});
    Recorder recorder(list);
    EXPECT_THROW(change(*list), ArgumentOutOfRangeException);
    EXPECT_EQ(Contents(*list), (std::vector<std::string>{"a", "b", "c"}));
    // The index must be checked before anything is announced, as even the property notifications
    // would show up here.
    EXPECT_TRUE(recorder.log.empty());
  }
}

TEST(ObservableCollectionTest, OnlyALoneHandlerMayChangeTheListWhileNotified) {
  auto list = std::make_shared<Strings>();
  // The count check ends the recursion: "first" makes the count 1 and triggers "echo", which makes
  // it 2. The list is captured by reference, so the handler does not keep it alive.
  list->CollectionChanged().add([&](const auto&, const NotifyCollectionChangedEventArgs& args) {
    if (args.Action() == NotifyCollectionChangedAction::Add && list->Count() == 1) list->Add("echo");
  });
  list->Add("first");
  EXPECT_EQ(Contents(*list), (std::vector<std::string>{"first", "echo"}));

  std::vector<std::string> secondSaw;
  list->CollectionChanged().add([&](const auto&, const NotifyCollectionChangedEventArgs& args) {
    secondSaw.push_back(Join(args.NewItems()));
  });
  // Emptying the list lets the next Add bring the count to 1 and set off the first handler again.
  // The reset carries no items, which is the one empty text the second handler records.
  list->Clear();
  // With two handlers connected, the first one's attempt to add "echo" throws. The error leaves
  // through the outer Add before the second handler is called, so that handler never hears of
  // "again".
  EXPECT_THROW(list->Add("again"), InvalidOperationException);
  // The change that was being notified stands; the handler's own change was refused.
  EXPECT_EQ(Contents(*list), (std::vector<std::string>{"again"}));
  EXPECT_EQ(secondSaw, (std::vector<std::string>{""}));
  // The count goes to 2 here, so the first handler makes no change of its own and two handlers
  // cause no refusal.
  list->Add("later");
  EXPECT_EQ(list->Count(), 2u);
}

TEST(ObservableCollectionTest, ReadsItemsAsBoxedValues) {
  auto list = std::make_shared<ObservableCollection<int>>(std::vector<int>{4, 5});
  // Through this interface items come back as boxed values, so the reader has to name the type to
  // get an int.
  IBindableVector& vector = *list;
  EXPECT_EQ(vector.Size(), 2u);
  EXPECT_EQ(vector.GetAt(1).As<int>(), 5);
  EXPECT_EQ(list->IndexOf(5), 1);
  // An absent item gives -1, so a result must be checked before it is used as an index.
  EXPECT_EQ(list->IndexOf(6), -1);
}

}  // namespace
