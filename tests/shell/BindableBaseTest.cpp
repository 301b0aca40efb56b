/*
 * Checks when a property set through BindableBase raises PropertyChanged and what the notification
 * carries. Sample opens SetProperty to the tests and offers fields that compare in different ways.
 * The fixture records senders and names for its own model, while the table test listens to a new
 * Sample for each case.
 */
#include "shell/BindableBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using Lumiva::BindableBase;
using Platform::Runtime::Object;
using Platform::Runtime::PropertyChangedEventArgs;

namespace {

struct Tag {
  std::string text;
  // Two Tag objects with the same text are equal, which the equal-record case below depends on.
  friend bool operator==(const Tag&, const Tag&) = default;
};

class Sample : public BindableBase {
 public:
  template <class T, class U>
  bool Set(T& field, U&& value, const std::string& name) {
    return SetProperty(field, std::forward<U>(value), name);
  }
  int number = 0;
  double ratio = std::numeric_limits<double>::quiet_NaN();
  std::string title = "a";
  std::shared_ptr<Tag> tag = std::make_shared<Tag>(Tag{"x"});
  std::shared_ptr<Object> owner = std::make_shared<Object>();
};

class BindableBaseTest : public ::testing::Test {
 protected:
  BindableBaseTest() {
    model->PropertyChanged().add([this](const std::shared_ptr<Object>& sender,
                                        const PropertyChangedEventArgs& args) {
      senders.push_back(sender.get());
      names.push_back(args.PropertyName());
    });
  }
  std::shared_ptr<Sample> model = std::make_shared<Sample>();
  std::vector<const Object*> senders;
  std::vector<std::string> names;
};

}  // namespace

TEST_F(BindableBaseTest, SetPropertyNotifiesOnlyARealChange) {
  struct Case {
    std::string name;
    std::function<bool(Sample&)> set;
    bool changes;
  };
  // Pointers are compared by what they point to when the class has ==, so a new Tag "x" over Tag
  // "x" is no change; Object has none, so a new one is a change. Not-a-number counts as equal to
  // itself here, although == on doubles says otherwise; without that, setting it again would
  // notify each time.
  std::vector<Case> cases = {
      {"the same number", [](Sample& m) { return m.Set(m.number, 0, "Number"); }, false},
      {"another number", [](Sample& m) { return m.Set(m.number, 5, "Number"); }, true},
      {"an equal but distinct text", [](Sample& m) { return m.Set(m.title, std::string("a"), "Title"); }, false},
      {"another text", [](Sample& m) { return m.Set(m.title, "b", "Title"); }, true},
      {"not-a-number over not-a-number",
       [](Sample& m) { return m.Set(m.ratio, std::nan(""), "Ratio"); }, false},
      {"a number over not-a-number", [](Sample& m) { return m.Set(m.ratio, 0.5, "Ratio"); }, true},
      {"an equal record in another object",
       [](Sample& m) { return m.Set(m.tag, std::make_shared<Tag>(Tag{"x"}), "Tag"); }, false},
      {"a different record", [](Sample& m) { return m.Set(m.tag, std::make_shared<Tag>(Tag{"y"}), "Tag"); }, true},
      {"another object of a class without equality",
       [](Sample& m) { return m.Set(m.owner, std::make_shared<Object>(), "Owner"); }, true},
  };
  for (const auto& c : cases) {
    // A case may leave a new value behind, and the expectations count from the initial ones, so no
    // Sample is reused.
    auto fresh = std::make_shared<Sample>();
    std::vector<std::string> raised;
    fresh->PropertyChanged().add([&](auto&, const PropertyChangedEventArgs& args) {
      raised.push_back(args.PropertyName());
    });
    EXPECT_EQ(c.set(*fresh), c.changes) << c.name;
    EXPECT_EQ(raised.size(), c.changes ? 1u : 0u) << c.name;
  }
}

TEST_F(BindableBaseTest, NotificationsCarryTheModelAndTheName) {
  model->Set(model->number, 7, "Number");
  // Raises a notification although no field is set, hence the second entry from the same sender.
  model->NotifyChanges();
  EXPECT_EQ(model->number, 7);
  EXPECT_EQ(names, (std::vector<std::string>{"Number", ""}));
  EXPECT_EQ(senders, (std::vector<const Object*>{model.get(), model.get()}));
}
