/*
 * Checks the copying of marked members between an object and a dictionary keyed by member name. An
 * attribute type given as template argument selects the members, and fields and properties go
 * through separate save and load calls. A member that fails does not stop the pass: its exception
 * joins the returned list, and an empty list means that nothing failed. Page and EditorPage supply
 * private, inherited, read-only and throwing members, and their PLATFORM_TYPE blocks say which
 * carry the mark. The remaining tests cover listing a type's own methods, comparing methods and
 * reading class attributes.
 */
#include "foundation/extension/AttibuteSuspender.h"

#include <gtest/gtest.h>

#include "foundation/extension/MethodInfoEqualityComparer.h"
#include "platform/runtime/TypeBuilder.h"

using namespace Platform::Runtime;
using Lumiva::Extension::Attibute::AttibuteSuspender;
using Lumiva::Extension::Attibute::MethodInfoEqualityComparer;

namespace SuspenderSamples {

// Carries no data; its presence on a member is what selects that member for saving and loading.
struct Suspend : Attribute {};
struct Label : Attribute {
  explicit Label(std::string text) : text(std::move(text)) {}
  std::string text;
};

class Page : public Object {
  PLATFORM_REFLECTION_ACCESS;

 public:
  int A = 1;
  int Unmarked = 5;
  // Getter and setter share a name, as the other pairs here do, and are registered together as one
  // property.
  std::string Title() const { return title_; }
  void Title(std::string value) { title_ = std::move(value); }
  int Zoom() const { return zoom_; }
  void Zoom(int value) { zoom_ = value; }
  int Revision() const { return 3; }
  std::string Broken() const { throw InvalidOperationException("cannot read"); }
  std::string B() const { return b_; }

 private:
  std::string b_ = "b";
  std::string title_ = "title";
  int zoom_ = 100;
};

class EditorPage : public Page {
  PLATFORM_REFLECTION_ACCESS;

 public:
  double Scale() const { return scale_; }
  std::string ToString() const override { return "editor"; }
  void Refresh() {}

 private:
  double scale_ = 1.5;
};

}  // namespace SuspenderSamples

using namespace SuspenderSamples;

// The order of registration matters: the failing-load test expects the error for Zoom before the
// one for Revision.
PLATFORM_TYPE(SuspenderSamples::Page) {
  type.Base<Object>().Attribute(Label("page"));
  type.Field("A", &Page::A).Attribute(Suspend{});
  // The key is the registered name, so this field is saved under "b_", underscore included.
  type.Field("b_", &Page::b_).NonPublic().Attribute(Suspend{});
  type.Field("Unmarked", &Page::Unmarked);
  type.Property("Title", &Page::Title, &Page::Title).Attribute(Suspend{});
  type.Property("Zoom", &Page::Zoom, &Page::Zoom).Attribute(Suspend{});
  // Registered with a getter alone, like Revision, so loading cannot set it; reading it throws,
  // which the failing-save test relies on.
  type.Property("Broken", &Page::Broken).Attribute(Suspend{});
  type.Property("Revision", &Page::Revision).Attribute(Suspend{});
}

PLATFORM_TYPE(SuspenderSamples::EditorPage) {
  type.Base<Page>();
  type.Field("scale_", &EditorPage::scale_).NonPublic().Attribute(Suspend{});
  // Registered although it overrides a method of Object, so that the method tests have an override
  // to leave out and to compare.
  type.Method("ToString", &EditorPage::ToString);
  type.Method("Refresh", &EditorPage::Refresh);
}

namespace {

// Puts type name and message together, so one comparison checks the kind, the text and the order
// of the errors.
std::vector<std::string> Messages(const AttibuteSuspender::Errors& errors) {
  std::vector<std::string> messages;
  for (const auto& error : errors) messages.push_back(TypeNameOf(error) + ": " + MessageOf(error));
  return messages;
}

TEST(AttibuteSuspenderTest, SavingReplacesExistingKeysAndAddsTheOthers) {
  EditorPage page;
  page.A = 42;
  AttibuteSuspender::Dictionary dictionary{{"A", 7}, {"Other", std::string("kept")}};

  EXPECT_TRUE(AttibuteSuspender::SaveRuntimeFeilds<Suspend>(page, dictionary).empty());

  // Four keys: A is overwritten, b_ and scale_ are added, and Other stays untouched.
  EXPECT_EQ(dictionary.size(), 4u);
  EXPECT_EQ(dictionary.at("A").As<int>(), 42);
  EXPECT_EQ(dictionary.at("b_").As<std::string>(), "b");       // private, inherited
  EXPECT_EQ(dictionary.at("scale_").As<double>(), 1.5);        // private, declared
  EXPECT_EQ(dictionary.at("Other").As<std::string>(), "kept");  // not the object's
  EXPECT_EQ(dictionary.count("Unmarked"), 0u);
}

TEST(AttibuteSuspenderTest, LoadingLeavesMembersWithoutAKeyUnchanged) {
  EditorPage page;
  AttibuteSuspender::Dictionary dictionary{{"Zoom", 150}, {"Unmarked", 9}};

  // One dictionary serves both passes. The property pass ignores the key "Unmarked" and the field
  // pass ignores "Zoom", and neither counts a key it does not use as an error.
  EXPECT_TRUE(AttibuteSuspender::LoadRuntimeProperties<Suspend>(page, dictionary).empty());
  EXPECT_TRUE(AttibuteSuspender::LoadRuntimeFields<Suspend>(page, dictionary).empty());

  EXPECT_EQ(page.Zoom(), 150);
  EXPECT_EQ(page.Title(), "title");
  EXPECT_EQ(page.Unmarked, 5);  // has a key but no mark
}

TEST(AttibuteSuspenderTest, AFailingMemberIsRecordedAndTheOthersStillLoad) {
  EditorPage page;
  AttibuteSuspender::Dictionary fields{
      {"A", std::string("text")}, {"b_", std::string("loaded")}, {"scale_", 2.5}};
  auto errors = AttibuteSuspender::LoadRuntimeFields<Suspend>(page, fields);
  EXPECT_EQ(Messages(errors),
            (std::vector<std::string>{
                "InvalidCastException: Object of type 'std::string' cannot be converted to type 'int'."}));
  // A failed conversion leaves the old value in place, while b_ and scale_, which come after A,
  // are still loaded.
  EXPECT_EQ(page.A, 1);
  EXPECT_EQ(page.B(), "loaded");
  EXPECT_EQ(page.Scale(), 2.5);

  // Errors come in member order: here a wrong type first, then a property without a setter.
  AttibuteSuspender::Dictionary properties{
      {"Title", std::string("new")}, {"Zoom", 2.0}, {"Revision", 4}};
  // Values are not narrowed: the double 2.0 is refused for an int property even though it is a
  // whole number. Broken has no setter either, but without a key it is not attempted and adds no
  // error.
  errors = AttibuteSuspender::LoadRuntimeProperties<Suspend>(page, properties);
  EXPECT_EQ(Messages(errors),
            (std::vector<std::string>{
                "InvalidCastException: Object of type 'double' cannot be converted to type 'int'.",
                "ArgumentException: Property set method not found."}));
  EXPECT_EQ(page.Title(), "new");
}

TEST(AttibuteSuspenderTest, AFailingReadIsRecordedAndTheOthersStillSave) {
  EditorPage page;
  AttibuteSuspender::Dictionary dictionary;
  auto errors = AttibuteSuspender::SaveRuntimeProperties<Suspend>(page, dictionary);
  // Asserted rather than expected, because front() on an empty list would be undefined.
  ASSERT_EQ(errors.size(), 1u);
  try {
    std::rethrow_exception(errors.front());
  } catch (const TargetInvocationException& error) {
    EXPECT_EQ(MessageOf(error.InnerException()), "cannot read");
  }
  // Title, Zoom and Revision are saved; Broken gets no entry. Revision shows that a property needs
  // no setter to be saved.
  EXPECT_EQ(dictionary.size(), 3u);
  EXPECT_EQ(dictionary.at("Title").As<std::string>(), "title");
  EXPECT_EQ(dictionary.at("Revision").As<int>(), 3);
}

TEST(AttibuteSuspenderTest, RefusesObjectsOfUnregisteredClasses) {
  // Derives from a registered class but has no registration of its own. The call throws instead of
  // falling back to Page, so A stays 1 despite the key with 3.
  struct Unregistered : Page {};
  Unregistered object;
  AttibuteSuspender::Dictionary dictionary{{"A", 3}};
  EXPECT_THROW(AttibuteSuspender::SaveRuntimeFeilds<Suspend>(object, dictionary), ArgumentException);
  EXPECT_THROW(AttibuteSuspender::LoadRuntimeFields<Suspend>(object, dictionary), ArgumentException);
  EXPECT_EQ(object.A, 1);
}

TEST(AttibuteSuspenderTest, TypeRuntimeMethodsAreOnlyTheNewOnes) {
  auto methods = AttibuteSuspender::GetTypeRuntimeMethods(Type::Of<EditorPage>());
  // EditorPage registers ToString and Refresh, but the first overrides a method of Object, leaving
  // one. Page registers fields and properties alone, which gives zero.
  ASSERT_EQ(methods.size(), 1u);
  EXPECT_EQ(methods.front()->ToString(), "void Refresh()");
  EXPECT_EQ(AttibuteSuspender::GetTypeRuntimeMethods(Type::Of<Page>()).size(), 0u);
  EXPECT_EQ(AttibuteSuspender::GetTypeRuntimeMethods(Type::Of<Object>()).size(), 1u);
  EXPECT_THROW(AttibuteSuspender::GetTypeRuntimeMethods(Type()), ArgumentNullException);
}

TEST(AttibuteSuspenderTest, MethodsCompareByTheirText) {
  MethodInfoEqualityComparer comparer;
  const MethodInfo* base = Type::Of<Object>().GetMethods("ToString").front();
  const MethodInfo* override = Type::Of<EditorPage>().GetMethods("ToString").front();
  const MethodInfo* refresh = Type::Of<EditorPage>().GetMethods("Refresh").front();
  // The two are separate MethodInfo objects, so the equality below must come from their text and
  // not from their addresses.
  ASSERT_NE(base, override);
  EXPECT_TRUE(comparer.Equals(base, override));
  EXPECT_EQ(comparer.GetHashCode(base), comparer.GetHashCode(override));
  EXPECT_FALSE(comparer.Equals(base, refresh));
  EXPECT_FALSE(comparer.Equals(base, nullptr));
  EXPECT_TRUE(comparer.Equals(nullptr, nullptr));
}

TEST(AttibuteSuspenderTest, FirstAttributeReadsTheObjectsClass) {
  EditorPage page;
  ASSERT_NE(AttibuteSuspender::FirstAttribute<Label>(&page), nullptr);
  // The label is registered on Page while the object is an EditorPage, so the lookup also reaches
  // attributes of base classes.
  EXPECT_EQ(AttibuteSuspender::FirstAttribute<Label>(&page)->text, "page");
  EXPECT_EQ(AttibuteSuspender::FirstAttribute<Suspend>(&page), nullptr);  // only on members
  EXPECT_EQ(AttibuteSuspender::FirstAttribute<Label>(nullptr), nullptr);
}

}  // namespace
