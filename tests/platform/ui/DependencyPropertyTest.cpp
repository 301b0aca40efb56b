/*
 * Checks how dependency properties are registered, stored, announced and looked up, mostly through
 * a sample owner that logs its own changes. Property values go in through setters, and the tests
 * compare three views of the result: the effective value, the log kept by the metadata callback,
 * and a listener registered on one object. Registered properties outlive the test that made them,
 * so they are held in static references and compared by address. The last test works from a second
 * thread to show which objects are tied to the thread that made them.
 */
#include "platform/ui/core/DependencyProperty.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Type.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/layout/Border.h"
#include "platform/ui/core/Colors.h"
#include "platform/ui/core/DependencyObject.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "tests/support/DispatcherTest.h"

using namespace Platform::UI;
using Platform::Runtime::Value;

namespace UiSamples {

// A sample owner: a level with a default and a change callback that records every change.
class Gauge : public DependencyObject {
 public:
  // The static local makes registration happen on the first call and hands out the same object
  // afterwards. That is why the tests can compare properties by address. The callback casts the
  // owner to Gauge without a check, so the property must be set on Gauge objects.
  static const DependencyProperty& LevelProperty() {
    static const auto& property = DependencyProperty::Register<double>(
        "Level", typeid(Gauge), PropertyMetadata(1.5, [](DependencyObject& owner, const DependencyPropertyChangedEventArgs& args) {
          static_cast<Gauge&>(owner).changes.push_back({args.OldValue().As<double>(), args.NewValue().As<double>()});
        }));
    return property;
  }
  // Registered with type Value and no metadata, so it takes a value of any type, null included,
  // and has no callback: setting it adds nothing to `changes`.
  static const DependencyProperty& NoteProperty() {
    static const auto& property = DependencyProperty::Register<Value>("Note", typeid(Gauge));
    return property;
  }
  double Level() const { return GetValue<double>(LevelProperty()); }
  void Level(double value) { SetValue(LevelProperty(), value); }

  struct Change {
    double from;
    double to;
  };
  // Holds one entry per callback, in call order, so its size is the number of changes announced so
  // far.
  std::vector<Change> changes;
};

}  // namespace UiSamples

PLATFORM_TYPE(UiSamples::Gauge) {
  type.Base<Platform::UI::DependencyObject>();
  // Called for its side effect: it registers the property while the type is being described, so
  // that a lookup by type and name finds "Level" even when no Gauge has used it yet.
  UiSamples::Gauge::LevelProperty();
  type.Property("Level", &UiSamples::Gauge::Level, &UiSamples::Gauge::Level);
}

namespace {

using UiSamples::Gauge;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class DependencyPropertyTest : public Lumiva::Testing::DispatcherTest {};

TEST_F(DependencyPropertyTest, ChangeCallbackFiresOncePerRealChangeOfTheEffectiveValue) {
  struct Step {
    const char* what;
    std::function<void(Gauge&)> act;
    bool fires;
    double effective;
  };
  // The steps build on one another: each starts from the value the one before left. Starting at
  // the default 1.5, the running count of changes is 1, 1, 2, 2, 3, 3, 3, 3. Setting or clearing a
  // local value that equals the default announces nothing, because the effective value stays 1.5.
  const Step steps[] = {
      {"set a new value", [](Gauge& g) { g.Level(2); }, true, 2},
      {"set the same value", [](Gauge& g) { g.Level(2); }, false, 2},
      {"set NaN", [](Gauge& g) { g.Level(kNaN); }, true, kNaN},
      {"set NaN again", [](Gauge& g) { g.Level(kNaN); }, false, kNaN},
      {"clear back to the default", [](Gauge& g) { g.ClearValue(Gauge::LevelProperty()); }, true, 1.5},
      {"clear again", [](Gauge& g) { g.ClearValue(Gauge::LevelProperty()); }, false, 1.5},
      {"set the default value", [](Gauge& g) { g.Level(1.5); }, false, 1.5},
      {"clear the value equal to the default", [](Gauge& g) { g.ClearValue(Gauge::LevelProperty()); }, false, 1.5},
  };
  auto gauge = std::make_shared<Gauge>();
  int listened = 0;
  auto token = gauge->RegisterPropertyChangedCallback(Gauge::LevelProperty(), [&](DependencyObject& sender, const DependencyProperty& property) {
    EXPECT_EQ(&sender, gauge.get());
    EXPECT_EQ(&property, &Gauge::LevelProperty());
    ++listened;
  });
  std::size_t expected = 0;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.act(*gauge);
    if (step.fires) ++expected;
    // Fatal on a mismatch, because the entries are read by index after the loop.
    ASSERT_EQ(gauge->changes.size(), expected);
    EXPECT_EQ(listened, static_cast<int>(expected));
    // NaN compares unequal to itself, so EXPECT_EQ would fail on the right answer. For the same
    // reason a plain comparison inside the property would announce "set NaN again" as a change.
    if (std::isnan(step.effective)) EXPECT_TRUE(std::isnan(gauge->Level()));
    else EXPECT_EQ(gauge->Level(), step.effective);
  }
  EXPECT_EQ(gauge->changes[0].from, 1.5);
  EXPECT_EQ(gauge->changes[0].to, 2);
  // The third change is the clear: the old value is the NaN set before it, the new one the
  // default.
  EXPECT_TRUE(std::isnan(gauge->changes[2].from));
  EXPECT_EQ(gauge->changes[2].to, 1.5);

  // The token removes just this listener. Setting 9 is the fourth change in the metadata
  // callback's log, while the listener's count stays at 3.
  gauge->UnregisterPropertyChangedCallback(Gauge::LevelProperty(), token);
  gauge->Level(9);
  EXPECT_EQ(listened, 3);
  EXPECT_EQ(gauge->changes.size(), 4u);
}

TEST_F(DependencyPropertyTest, LocalValueTellsNullFromUnsetAndRefusesValuesOfAnotherType) {
  auto gauge = std::make_shared<Gauge>();
  // The result has two levels: no optional means no local value was set, while an optional holding
  // an empty Value means null was set on purpose.
  EXPECT_FALSE(gauge->ReadLocalValue(Gauge::NoteProperty()).has_value());
  gauge->SetValue(Gauge::NoteProperty(), nullptr);
  ASSERT_TRUE(gauge->ReadLocalValue(Gauge::NoteProperty()).has_value());
  EXPECT_TRUE(gauge->ReadLocalValue(Gauge::NoteProperty())->IsEmpty());
  gauge->SetValue(Gauge::NoteProperty(), std::string("any value fits an object property"));
  EXPECT_EQ(gauge->GetValue(Gauge::NoteProperty()).As<std::string>(), "any value fits an object property");

  gauge->Level(3);
  // There is no conversion from int to double: the 4 is refused, and so is null for a value type.
  // Both calls throw before anything is stored, so the level stays 3 and the log holds the one
  // change from 1.5 to 3.
  EXPECT_THROW(gauge->SetValue(Gauge::LevelProperty(), 4), Platform::Runtime::ArgumentException);  // an int
  EXPECT_THROW(gauge->SetValue(Gauge::LevelProperty(), nullptr), Platform::Runtime::ArgumentException);
  EXPECT_EQ(gauge->Level(), 3);
  EXPECT_EQ(gauge->changes.size(), 1u);
}

TEST_F(DependencyPropertyTest, RegistrationRefusesDuplicatesAndDefaultsOfAnotherType) {
  // A type local to this test, so its property names cannot collide with those registered for
  // another owner.
  struct Owner {};
  // Static so that a repeated run in the same process does not register "Count" again, which would
  // throw as the duplicate below does.
  static const auto& count = DependencyProperty::Register<int>("Count", typeid(Owner), PropertyMetadata(0));
  EXPECT_THROW(DependencyProperty::Register<int>("Count", typeid(Owner), PropertyMetadata(1)),
               Platform::Runtime::ArgumentException);
  EXPECT_EQ(count.DefaultValue().As<int>(), 0);
  // The default 1 is an int and the property a double, so the registration is refused instead of
  // converting it.
  EXPECT_THROW(DependencyProperty::Register<double>("Ratio", typeid(Owner), PropertyMetadata(1)),
               Platform::Runtime::ArgumentException);
  // An empty default of a value type is the type's own default.
  static const auto& total = DependencyProperty::Register<int>("Total", typeid(Owner));
  EXPECT_EQ(total.DefaultValue().As<int>(), 0);
}

TEST_F(DependencyPropertyTest, AttachedPropertiesLiveOnAnyObjectAndRegisteredTypesAreReachableByName) {
  auto brush = std::make_shared<SolidColorBrush>(Colors::Red());
  // A brush is no child of a grid, yet it can carry the row: the value is stored on the object it
  // is set on. The column was not set and reads as its default, 0.
  Grid::SetRow(*brush, 2);
  EXPECT_EQ(Grid::GetRow(*brush), 2);
  EXPECT_EQ(Grid::GetColumn(*brush), 0);

  using Platform::Runtime::Type;
  auto borderType = Type::FindByName("Platform::UI::Border");
  ASSERT_TRUE(borderType);
  // The lookup also searches base types: Width belongs to FrameworkElement and Visibility to
  // UIElement, but both are found from Border. Row is not, because Border does not derive from
  // Grid, even though the property may be attached to a border.
  EXPECT_EQ(DependencyProperty::Find(borderType, "Width"), &FrameworkElement::WidthProperty());
  EXPECT_EQ(DependencyProperty::Find(borderType, "Visibility"), &UIElement::VisibilityProperty());
  EXPECT_EQ(DependencyProperty::Find(Type::FindByName("Platform::UI::Grid"), "Row"), &Grid::RowProperty());
  EXPECT_EQ(DependencyProperty::Find(Type::Of<Gauge>(), "Level"), &Gauge::LevelProperty());
  EXPECT_EQ(DependencyProperty::Find(borderType, "Row"), nullptr);
  EXPECT_TRUE(Grid::RowProperty().IsAttached());

  // What markup will do: create an element by name, then set a property by name.
  auto created = borderType.CreateInstance();
  borderType.GetProperty("Width")->SetValue(*created, 40.0);
  borderType.GetProperty("Visibility")->SetValue(*created, Visibility::Collapsed);
  auto border = std::dynamic_pointer_cast<Border>(created);
  ASSERT_TRUE(border);
  EXPECT_EQ(border->Width(), 40);
  EXPECT_EQ(border->Visibility(), Visibility::Collapsed);
  EXPECT_EQ(Type::FindByName("Platform::UI::Visibility").GetEnumMember("Collapsed")->Boxed().As<Visibility>(),
            Visibility::Collapsed);
}

TEST_F(DependencyPropertyTest, ObjectsBelongToTheDispatcherThreadThatCreatedThem) {
  auto border = std::make_shared<Border>();
  std::shared_ptr<SolidColorBrush> freeBrush;
  std::exception_ptr setFailure, getFailure, addFailure;
  // Failures are caught inside the thread, since an exception that leaves a thread's function ends
  // the process. Each call has its own try block, so one refusal does not keep the next from being
  // tested.
  std::thread worker([&] {
    try {
      border->Width(10);
    } catch (...) {
      setFailure = std::current_exception();
    }
    try {
      (void)border->Width();
    } catch (...) {
      getFailure = std::current_exception();
    }
    try {
      border->Child(std::make_shared<Border>());
    } catch (...) {
      addFailure = std::current_exception();
    }
    freeBrush = std::make_shared<SolidColorBrush>(Colors::Blue());  // no dispatcher here
  });
  // After the join the main thread can read the captured exceptions and the brush without a race.
  worker.join();
  for (const auto& failure : {setFailure, getFailure, addFailure}) {
    ASSERT_TRUE(failure);
    EXPECT_THROW(std::rethrow_exception(failure), Platform::Runtime::InvalidOperationException);
  }
  // The refused calls changed nothing: the width is still NaN, its unset value, and there is no
  // child.
  EXPECT_TRUE(std::isnan(border->Width()));
  EXPECT_EQ(border->Child(), nullptr);
  // Made on a thread with no dispatcher, the brush belongs to no thread and can be changed from
  // this one, unlike the border.
  freeBrush->Color(Colors::Green());
  EXPECT_EQ(freeBrush->Color(), Colors::Green());
  EXPECT_EQ(freeBrush->Dispatcher(), nullptr);
}

}  // namespace
