/*
 * Checks a string-keyed dictionary that reports its changes through an event. The fixture
 * subscribes one handler before each test, and that handler writes down every event in `seen`. The
 * tests then compare this record with the calls they made, including calls that must stay silent.
 */
#include "foundation/collection/ObservableDictionary.h"

#include <gtest/gtest.h>

#include "platform/runtime/Exceptions.h"

using namespace Lumiva::Collection;
using Platform::Runtime::CollectionChange;
using Platform::Runtime::Value;

namespace {

struct Seen {
  CollectionChange change;
  std::string key;
  std::size_t countThen;
  bool senderIsDictionary;
};

class ObservableDictionaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dictionary->MapChanged().add([this](const std::shared_ptr<Platform::Runtime::Object>& sender,
                                        const Platform::Runtime::IMapChangedEventArgs<std::string>& args) {
      // The count is read while the event is being raised, which shows whether the map had already
      // changed by then.
      seen.push_back({args.CollectionChange(), args.Key(), dictionary->Count(), sender == dictionary});
    });
  }
  std::shared_ptr<ObservableDictionary> dictionary = std::make_shared<ObservableDictionary>();
  std::vector<Seen> seen;
};

}  // namespace

TEST_F(ObservableDictionaryTest, TheIndexerAlwaysRaisesItemChanged) {
  dictionary->Set("new", 1);
  dictionary->Set("new", 2);
  // The result tells whether the key was already there: true for "new", false for "other". The
  // event is ItemChanged either way, even for a new key.
  EXPECT_TRUE(dictionary->Insert("new", 3));
  EXPECT_FALSE(dictionary->Insert("other", 4));
  ASSERT_EQ(seen.size(), 4u);
  for (const auto& event : seen) EXPECT_EQ(event.change, CollectionChange::ItemChanged);
  EXPECT_TRUE(seen[0].senderIsDictionary);
  EXPECT_EQ(dictionary->Get("new").As<int>(), 3);
  EXPECT_THROW(dictionary->Get("absent"), Platform::Runtime::KeyNotFoundException);
}

TEST_F(ObservableDictionaryTest, AddAndRemoveRaiseOnlyWhenTheyChangeSomething) {
  dictionary->Add("a", 1);
  // A duplicate key throws, leaves the old value in place and raises nothing.
  EXPECT_THROW(dictionary->Add(ObservableDictionary::Pair{"a", 2}), Platform::Runtime::ArgumentException);
  // Removing a pair needs the value to match as well as the key, so "a" stays until its own value
  // 1 is given.
  EXPECT_FALSE(dictionary->Remove(ObservableDictionary::Pair{"a", 2}));
  EXPECT_FALSE(dictionary->Remove(ObservableDictionary::Pair{"a", Value()}));
  EXPECT_FALSE(dictionary->Remove("absent"));
  EXPECT_TRUE(dictionary->Contains(ObservableDictionary::Pair{"a", 1}));
  EXPECT_TRUE(dictionary->Remove(ObservableDictionary::Pair{"a", 1}));
  // A null pointer is stored as an empty value, which the pair below then matches.
  dictionary->Add("null", nullptr);
  EXPECT_TRUE(dictionary->Remove(ObservableDictionary::Pair{"null", Value()}));
  // An insertion and a removal for "a", then the same for "null"; the refused calls add nothing.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].change, CollectionChange::ItemInserted);
  EXPECT_EQ(seen[1].change, CollectionChange::ItemRemoved);
  EXPECT_EQ(seen[1].key, "a");
  EXPECT_FALSE(dictionary->IsReadOnly());
}

TEST_F(ObservableDictionaryTest, ClearRaisesOneRemovalPerKeyOnceTheMapIsEmpty) {
  for (const char* key : {"b", "a", "c"}) dictionary->Add(key, std::string(key));
  // Forgets the three insertions, so that just the events of Clear are counted.
  seen.clear();
  dictionary->Clear();
  ASSERT_EQ(seen.size(), 3u);
  for (const auto& event : seen) {
    EXPECT_EQ(event.change, CollectionChange::ItemRemoved);
    EXPECT_EQ(event.countThen, 0u);
  }
  // Removals follow key order, not the order of adding, which began with "b".
  EXPECT_EQ(seen[0].key, "a");
  seen.clear();
  dictionary->Clear();
  EXPECT_TRUE(seen.empty());
}

TEST_F(ObservableDictionaryTest, CopyToStopsAtTheEndOfTheArray) {
  for (const char* key : {"a", "b", "c", "d", "e"}) dictionary->Add(key, 0);
  std::vector<ObservableDictionary::Pair> array(4);
  // Starting at index 1 leaves three places, which take "a", "b" and "c"; "d" and "e" are dropped
  // without an error.
  dictionary->CopyTo(array, 1);
  EXPECT_EQ(array[0].first, "");
  EXPECT_EQ(array[1].first, "a");
  EXPECT_EQ(array[3].first, "c");
  EXPECT_THROW(dictionary->CopyTo(array, -1), Platform::Runtime::ArgumentOutOfRangeException);
  Value value;
  EXPECT_TRUE(dictionary->TryGetValue("e", value));
  EXPECT_FALSE(dictionary->TryGetValue("z", value));
  EXPECT_EQ(dictionary->Keys().size(), 5u);
}
