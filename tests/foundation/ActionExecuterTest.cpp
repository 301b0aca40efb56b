/*
 * Checks that an executer turns the methods a delegated object's class registers into actions,
 * looks them up by name whatever the case, and calls them with a list of values. The sample
 * classes append to a log or a counter, so a test can see which method ran, in what order and with
 * which arguments. What reflection sees comes from the PLATFORM_TYPE blocks, not from the class
 * bodies. Failed lookups and failed calls both surface as ActionExecuterException, and the message
 * and inner exception tell them apart. The last test puts a manager on top, which keeps a history
 * of successful actions.
 */
#include "foundation/actionsystem/ActionExecuter.h"

#include <gtest/gtest.h>

#include "foundation/actionsystem/ActionExecuterException.h"
#include "foundation/actionsystem/ActionManager.h"
#include "platform/runtime/TypeBuilder.h"

using namespace Platform::Runtime;
using namespace Lumiva::ActionSystem;

namespace ActionSamples {

class Canvas : public Object {
 public:
  virtual void Clear() { log += "canvas clear;"; }
  void Reset() { log += "reset;"; }
  std::string log;
};

// DrawLine, Fill, Explode and Sketch are new here and become actions. Clear overrides a Canvas
// method and Reset is merely inherited, so neither does, although both are registered.
class Painter : public Canvas {
  PLATFORM_REFLECTION_ACCESS;

 public:
  void DrawLine(int from, int to) { log += "line " + std::to_string(from) + "-" + std::to_string(to) + ";"; }
  std::string Fill(const std::string& colour) { return log += "fill " + colour + ";"; }
  void Clear() override { log += "painter clear;"; }
  void Explode() { throw InvalidOperationException("boom"); }

 private:
  void Sketch() { log += "sketch;"; }
};

// Two names that differ only in case fold to the same key, so an executer over this class cannot
// be built.
class CaseTwins : public Object {
 public:
  void Go() {}
  void GO() {}
};

class Overloads : public Object {
 public:
  void Go(int) {}
  void Go(std::string) {}
};

// An executer that is its own target: its actions are the methods its class adds to
// ActionExecuter.
class Robot : public ActionExecuter {
 public:
  void Walk(int steps) { walked += steps; }
  int walked = 0;
};

// Has no PLATFORM_TYPE block on purpose, so that construction over it is refused.
class Unregistered : public Object {};

}  // namespace ActionSamples

using namespace ActionSamples;

PLATFORM_TYPE(ActionSamples::Canvas) {
  type.Base<Object>();
  type.Method("Clear", &Canvas::Clear);
  type.Method("Reset", &Canvas::Reset);
}

PLATFORM_TYPE(ActionSamples::Painter) {
  type.Base<Canvas>();
  type.Method("DrawLine", &Painter::DrawLine);
  type.Method("Fill", &Painter::Fill);
  type.Method("Clear", &Painter::Clear);
  type.Method("Explode", &Painter::Explode);
  // NonPublic marks the method as private for reflection, yet the first test still performs it:
  // visibility does not keep a method from being an action.
  type.Method("Sketch", &Painter::Sketch).NonPublic();
}

PLATFORM_TYPE(ActionSamples::CaseTwins) {
  type.Base<Object>();
  type.Method("Go", &CaseTwins::Go);
  type.Method("GO", &CaseTwins::GO);
}

PLATFORM_TYPE(ActionSamples::Overloads) {
  type.Base<Object>();
  // The signature is spelled out because the address of an overloaded method is ambiguous without
  // it.
  type.Method<void(int)>("Go", &Overloads::Go);
  type.Method<void(std::string)>("Go", &Overloads::Go);
}

PLATFORM_TYPE(ActionSamples::Robot) {
  type.Base<ActionExecuter>();
  type.Method("Walk", &Robot::Walk);
}

namespace {

// Rethrows the inner exception because an exception_ptr can only be examined by catching it. Gives
// null for another type. The inner exception must exist, and the returned pointer owns nothing, so
// callers keep the outer error alive while they use it.
template <class Inner>
const Inner* InnerAs(const Exception& error) {
  try {
    std::rethrow_exception(error.InnerException());
  } catch (const Inner& inner) {
    return &inner;
  } catch (...) {
  }
  return nullptr;
}

// Returns the caught exception by value so that it outlives the catch block. If the action
// succeeds, the test is marked failed and an empty exception lets the caller carry on; exceptions
// of other types escape.
ActionExecuterException Failure(IActionExecuter& executer, const std::string& action,
                                const std::vector<Value>& arguments = {}) {
  try {
    executer.PerformAction(action, arguments);
  } catch (const ActionExecuterException& error) {
    return error;
  }
  ADD_FAILURE() << action << " did not fail";
  return ActionExecuterException("", "", {});
}

TEST(ActionExecuterTest, FindsActionsWhateverTheCase) {
  auto painter = std::make_shared<Painter>();
  ActionExecuter executer(painter);
  for (const char* name : {"DrawLine", "drawline", "DRAWLINE", "dRaWlInE"})
    executer.PerformAction(name, {1, 2});
  executer.PerformAction("SKETCH", {});
  EXPECT_EQ(painter->log, "line 1-2;line 1-2;line 1-2;line 1-2;sketch;");
  EXPECT_EQ(executer.DelegatedObject(), painter);
}

TEST(ActionExecuterTest, InheritedAndOverridingMethodsAreNotActions) {
  auto painter = std::make_shared<Painter>();
  ActionExecuter executer(painter);
  for (const char* name : {"Clear", "Reset", "ToString", "PerformAction", "nothing"}) {
    auto error = Failure(executer, name, {std::string("arg")});
    EXPECT_STREQ(error.what(), "Action not found") << name;
    EXPECT_EQ(error.Action(), name);
    ASSERT_EQ(error.ActionParams().size(), 1u);
    // Data is keyed by the action name as the caller spelled it, and the entry holds the argument
    // list.
    EXPECT_EQ(error.Data().at(name).front().As<std::string>(), "arg");
    EXPECT_NE(InnerAs<KeyNotFoundException>(error), nullptr) << name;
  }
  EXPECT_EQ(painter->log, "");
}

TEST(ActionExecuterTest, FailingCallsAreReportedAsCantExecute) {
  auto painter = std::make_shared<Painter>();
  ActionExecuter executer(painter);

  auto thrown = Failure(executer, "explode");
  EXPECT_STREQ(thrown.what(), "Can't execute");
  EXPECT_EQ(thrown.Action(), "explode");
  // An exception from the method body is wrapped twice: "boom" sits in a
  // TargetInvocationException, which sits in the ActionExecuterException. Argument errors below
  // have one layer less, because the method was never entered.
  auto invocation = InnerAs<TargetInvocationException>(thrown);
  ASSERT_NE(invocation, nullptr);
  EXPECT_EQ(MessageOf(invocation->InnerException()), "boom");

  auto missingArgument = Failure(executer, "DrawLine", {1});
  EXPECT_STREQ(missingArgument.what(), "Can't execute");
  EXPECT_NE(InnerAs<ArgumentException>(missingArgument), nullptr);

  auto wrongArgument = Failure(executer, "Fill", {3});
  EXPECT_STREQ(wrongArgument.what(), "Can't execute");
  EXPECT_NE(InnerAs<InvalidCastException>(wrongArgument), nullptr);
  EXPECT_EQ(painter->log, "");
}

TEST(ActionExecuterTest, NamesThatCollideFailConstruction) {
  try {
    ActionExecuter executer(std::make_shared<CaseTwins>());
    ADD_FAILURE();
  } catch (const ArgumentException& error) {
    // The key in the message is lower case, which shows that names are folded before they are
    // stored.
    EXPECT_STREQ(error.what(), "An item with the same key has already been added. Key: go");
  }
  EXPECT_THROW(ActionExecuter(std::make_shared<Overloads>()), ArgumentException);
  EXPECT_THROW(ActionExecuter(std::make_shared<Unregistered>()), ArgumentException);
  EXPECT_THROW(ActionExecuter(nullptr), ArgumentNullException);
}

TEST(ActionExecuterTest, ASubclassActsOnItself) {
  auto robot = ActionExecuter::Create<Robot>();
  robot->PerformAction("walk", {3});
  robot->PerformAction("WALK", {4});
  EXPECT_EQ(robot->walked, 7);
  EXPECT_EQ(robot->DelegatedObject(), robot);
  // PerformAction is inherited from ActionExecuter, so a subclass cannot perform it as an action,
  // even with fitting arguments.
  EXPECT_STREQ(Failure(*robot, "PerformAction", {std::string("walk"), std::vector<Value>{}}).what(),
               "Action not found");

  // Built without Create, it reads its actions on the first one.
  auto plain = std::make_shared<Robot>();
  plain->PerformAction("Walk", {1});
  EXPECT_EQ(plain->walked, 1);
}

TEST(ActionManagerTest, RecordsOnlyTheActionsThatSucceeded) {
  auto painter = std::make_shared<Painter>();
  ActionManager manager;
  // With no executer set there is nothing to perform the action on, and the call throws instead of
  // recording.
  EXPECT_THROW(manager.PerformAction("DrawLine", {1, 2}), NullReferenceException);
  manager.ActionExecuter(std::make_shared<ActionExecuter>(painter));

  manager.PerformAction("DrawLine", {1, 2});
  EXPECT_THROW(manager.PerformAction("Erase", {}), ActionExecuterException);
  EXPECT_THROW(manager.PerformAction("Explode", {}), ActionExecuterException);
  manager.PerformAction("fill", {std::string("red")});
  manager.AddAction("Fill", {std::string("blue")});  // recorded, not performed

  const auto& history = manager.ExecutedMethods();
  // Three entries remain: DrawLine, fill and the added Fill. Erase was not found and Explode
  // threw, so neither left a trace.
  ASSERT_EQ(history.size(), 3u);
  EXPECT_EQ(history[0].Action(), "DrawLine");
  EXPECT_EQ(history[0].ParamsObjects(), (std::vector<Value>{1, 2}));
  // The history keeps the caller's spelling, not the registered name "Fill".
  EXPECT_EQ(history[1].Action(), "fill");
  EXPECT_EQ(history[1].ParamsObjects().front().As<std::string>(), "red");
  EXPECT_EQ(history[2].ParamsObjects().front().As<std::string>(), "blue");
  EXPECT_EQ(painter->log, "line 1-2;fill red;");
}

}  // namespace
