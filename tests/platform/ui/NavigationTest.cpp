/*
 * Drives a Frame through navigations and checks the pages it builds, its two history stacks and
 * the order in which events arrive. The sample pages and the frame's Navigated handler append to
 * one shared journal, so a single vector comparison proves the order across objects. Static
 * switches make a page refuse to be left or fail to be built, because the frame creates the pages
 * itself and a test has no instance to configure beforehand. The fixture resets the journal and
 * the switches before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/navigation/Frame.h"
#include "platform/ui/navigation/NavigationEventArgs.h"
#include "platform/ui/navigation/Page.h"
#include "tests/platform/ui/UiTest.h"

using namespace Platform::UI;
using Platform::Runtime::Type;
using Platform::Runtime::Value;

namespace NavigationSamples {

// Pages and the fixture's handler write here, and it outlives a single test, so SetUp has to clear
// it.
inline std::vector<std::string> journal;

// Copes with the parameter kinds the tests pass: empty, string or int. An int comes out in
// decimal, so 42 becomes "42"; another type would reach As<int>().
std::string Describe(const Value& parameter) {
  if (parameter.IsEmpty()) return "none";
  if (auto text = parameter.TryGet<std::string>()) return *text;
  return std::to_string(parameter.As<int>());
}

const char* ModeName(NavigationMode mode) {
  switch (mode) {
    case NavigationMode::New:
      return "new";
    case NavigationMode::Back:
      return "back";
    case NavigationMode::Forward:
      return "forward";
    default:
      return "refresh";
  }
}

// A page that writes what happens to it into the journal.
class JournalPage : public Page {
 public:
  // Holds the name of the page that vetoes leaving. It is static so that it can be set without
  // reaching into the page on show; once cleared it equals neither "home" nor "detail", and both
  // can be left.
  inline static std::string refusingToLeave;
  Value parameter;

 protected:
  explicit JournalPage(std::string name) : name_(std::move(name)) {}

  void OnNavigatedTo(const NavigationEventArgs& args) override {
    parameter = args.Parameter();
    // The entry joins name, parameter and mode: detail reached by a new navigation with 42 gives
    // "to detail 42 new".
    journal.push_back("to " + name_ + " " + Describe(args.Parameter()) + " " + ModeName(args.NavigationMode()));
  }
  void OnNavigatingFrom(NavigatingCancelEventArgs& args) override {
    journal.push_back("leaving " + name_);
    // The answer is written on each attempt, true or false. The "leaving" entry is made before it,
    // so it appears even for a refused navigation, while "left" needs the navigation to go ahead.
    args.Cancel(refusingToLeave == name_);
  }
  void OnNavigatedFrom(const NavigationEventArgs&) override { journal.push_back("left " + name_); }

 private:
  std::string name_;
};

class HomePage : public JournalPage {
 public:
  HomePage() : JournalPage("home") {}
};

class DetailPage : public JournalPage {
 public:
  DetailPage() : JournalPage("detail") {}
};

// Throws while it is being constructed, which puts the failure inside the frame's own page
// building. It derives from Page directly and so leaves no journal entries of its own.
class FlakyPage : public Page {
 public:
  inline static bool fail = false;
  FlakyPage() {
    if (fail) throw Platform::Runtime::InvalidOperationException("cannot build the page");
  }
};

// An element that is registered as a type but has no Page among its registered bases; navigating
// to it must fail with an ArgumentException.
class NotAPage : public UserControl {};

}  // namespace NavigationSamples

// Each registration names the direct base, so HomePage reaches Page through JournalPage.
PLATFORM_TYPE(NavigationSamples::JournalPage) { type.Base<Platform::UI::Page>(); }
PLATFORM_TYPE(NavigationSamples::HomePage) { type.Base<NavigationSamples::JournalPage>(); }
PLATFORM_TYPE(NavigationSamples::DetailPage) { type.Base<NavigationSamples::JournalPage>(); }
PLATFORM_TYPE(NavigationSamples::FlakyPage) { type.Base<Platform::UI::Page>(); }
PLATFORM_TYPE(NavigationSamples::NotAPage) { type.Base<Platform::UI::UserControl>(); }

namespace {

using namespace NavigationSamples;

class NavigationTest : public Lumiva::Testing::UiTest {
 protected:
  // The base fixture is set up first, then the static state that an earlier test may have changed
  // is reset, and only then is the frame built and shown.
  void SetUp() override {
    UiTest::SetUp();
    journal.clear();
    JournalPage::refusingToLeave.clear();
    FlakyPage::fail = false;
    frame = std::make_shared<Frame>();
    frame->Navigated.add([](const auto&, const NavigationEventArgs& args) {
      journal.push_back("navigated " + std::string(args.SourcePageType().ShortName()));
    });
    Show(frame);
  }

  // Gives null when the frame shows a page of another type, which is why the tests assert the
  // result before they use it.
  template <class P>
  std::shared_ptr<P> Current() const {
    return std::dynamic_pointer_cast<P>(frame->Content().As<std::shared_ptr<UIElement>>());
  }

  std::shared_ptr<Frame> frame;
};

// Walks one history from first visit to dropped forward stack; each step depends on the stacks
// left by the one before.
TEST_F(NavigationTest, NavigationPassesItsParameterAndKeepsAWayBack) {
  ASSERT_TRUE(frame->Navigate<HomePage>(std::string("start")));
  auto home = Current<HomePage>();
  ASSERT_TRUE(home);
  EXPECT_EQ(home->parameter.As<std::string>(), "start");
  EXPECT_EQ(home->Frame(), frame);
  EXPECT_EQ(frame->CurrentSourcePageType(), Type::Of<HomePage>());
  EXPECT_FALSE(frame->CanGoBack());

  ASSERT_TRUE(frame->Navigate<DetailPage>(42));
  ASSERT_TRUE(frame->Navigate(Type::Of<DetailPage>(), 43));
  // Per visit the old page is asked, then told it was left, then Navigated is raised, and last the
  // new page hears of its arrival. Going from detail 42 to detail 43 runs the whole sequence, so
  // the same page type with a new parameter is a visit of its own.
  EXPECT_EQ(journal, (std::vector<std::string>{"navigated HomePage", "to home start new",                     //
                                               "leaving home", "left home", "navigated DetailPage", "to detail 42 new",  //
                                               "leaving detail", "left detail", "navigated DetailPage", "to detail 43 new"}));
  // The old page loses its frame at once. Its loaded state is looked at only after the dispatcher
  // has drained.
  EXPECT_EQ(home->Frame(), nullptr);
  dispatcher->RunUntilIdle();
  EXPECT_FALSE(home->IsLoaded());
  EXPECT_TRUE(Current<DetailPage>()->IsLoaded());

  // The oldest entry comes first, and the current page, detail 43, is not among them.
  ASSERT_EQ(frame->BackStackDepth(), 2u);
  EXPECT_EQ(frame->BackStack()[0].SourcePageType, Type::Of<HomePage>());
  EXPECT_EQ(frame->BackStack()[1].Parameter.As<int>(), 42);
  // The stack can be edited in place: with detail 42 gone, the next GoBack lands on home.
  frame->BackStack().pop_back();  // forget detail 42
  EXPECT_EQ(frame->BackStackDepth(), 1u);

  journal.clear();
  frame->GoBack();
  auto back = Current<HomePage>();
  ASSERT_TRUE(back);
  EXPECT_NE(back, home) << "every visit builds a new page";
  EXPECT_EQ(back->parameter.As<std::string>(), "start");
  EXPECT_FALSE(frame->CanGoBack());
  ASSERT_TRUE(frame->CanGoForward());
  EXPECT_EQ(frame->ForwardStack().back().Parameter.As<int>(), 43);

  frame->GoForward();
  EXPECT_EQ(Current<DetailPage>()->parameter.As<int>(), 43);
  EXPECT_EQ(frame->BackStackDepth(), 1u);
  frame->GoBack();
  frame->Navigate<DetailPage>(44);
  EXPECT_FALSE(frame->CanGoForward()) << "a new navigation drops the way forward";
  frame->GoForward();  // nothing to go forward to: no change
  EXPECT_EQ(Current<DetailPage>()->parameter.As<int>(), 44);
  // The journal was cleared before the first GoBack and each visit writes four lines, so index 3
  // is the arrival of GoBack and index 7 that of GoForward.
  EXPECT_EQ(journal[3], "to home start back");
  EXPECT_EQ(journal[7], "to detail 43 forward");
}

TEST_F(NavigationTest, FailedOrCancelledNavigationsChangeNothing) {
  // Built while the switch is still off, so that a FlakyPage entry lies on the back stack for
  // GoBack to trip over later.
  ASSERT_TRUE(frame->Navigate<FlakyPage>());
  ASSERT_TRUE(frame->Navigate<HomePage>(1));
  auto home = Current<HomePage>();

  std::vector<std::string> failures;
  auto token = frame->NavigationFailed.add([&](const auto&, NavigationFailedEventArgs& args) {
    failures.push_back(std::string(args.SourcePageType().ShortName()) + ": " +
                       Platform::Runtime::TypeNameOf(args.Exception()));
    // Marking the failure handled turns it into a false result from Navigate; further down, with
    // this handler removed, the same failure is thrown to the caller.
    args.Handled(true);
  });
  FlakyPage::fail = true;
  EXPECT_FALSE(frame->Navigate<FlakyPage>());
  // Going back builds the page anew, which fails too and gives the second entry. The back stack
  // must keep its entry and the forward stack stay empty.
  frame->GoBack();
  EXPECT_FALSE(frame->Navigate<NotAPage>());
  EXPECT_EQ(failures, (std::vector<std::string>{"FlakyPage: InvalidOperationException",
                                                "FlakyPage: InvalidOperationException",
                                                "NotAPage: ArgumentException"}));
  EXPECT_EQ(Current<HomePage>(), home);
  EXPECT_EQ(frame->BackStackDepth(), 1u);
  EXPECT_FALSE(frame->CanGoForward());

  frame->NavigationFailed.remove(token);
  EXPECT_THROW(frame->Navigate<FlakyPage>(), Platform::Runtime::InvalidOperationException);
  EXPECT_THROW(frame->Navigate(Type()), Platform::Runtime::ArgumentNullException);

  // The first veto comes from the page being left. For the second the page answers false again, so
  // the refusal comes from the Navigating handler alone.
  JournalPage::refusingToLeave = "home";
  EXPECT_FALSE(frame->Navigate<DetailPage>());
  JournalPage::refusingToLeave.clear();
  auto veto = frame->Navigating.add([](const auto&, NavigatingCancelEventArgs& args) { args.Cancel(true); });
  EXPECT_FALSE(frame->Navigate<DetailPage>());
  frame->Navigating.remove(veto);
  EXPECT_EQ(Current<HomePage>(), home);
  EXPECT_EQ(home->Frame(), frame);
  EXPECT_EQ(frame->BackStackDepth(), 1u);
}

}  // namespace
