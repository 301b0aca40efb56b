/*
 * Registers a small family of sample classes with the reflection system and reads them back. Each
 * PLATFORM_TYPE block describes one type's bases, interfaces, members and attributes through a
 * builder; the tests then find the type, inspect its descriptors and use them to read, write and
 * invoke on live objects. Values pass through the boxed Value class and are checked against the
 * member's type when used. The expected lists and counts mirror the blocks, so a change to a block
 * usually needs a change in the tests.
 */
#include "platform/runtime/Type.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/runtime/TypeBuilder.h"

using namespace Platform::Runtime;

namespace ReflectionSamples {

// Carries no data; the tests only ask whether it is present. Tag below has a text, so they can
// also tell which attribute was found.
struct Saved : Attribute {};
struct Tag : Attribute {
  explicit Tag(std::string text) : text(std::move(text)) {}
  std::string text;
};

class IWatcher {
 public:
  virtual ~IWatcher() = default;
};
// Dog names only IGuard in its registration, so it reaches IWatcher through this base, and reaches
// IPet through Animal.
class IGuard : public IWatcher {};
class IPet {
 public:
  virtual ~IPet() = default;
};

class Animal : public Object, public IPet {
  // Lets the registration block below take the address of the private name_.
  PLATFORM_REFLECTION_ACCESS;

 public:
  int legs = 4;
  std::string Name() const { return name_; }
  void Name(std::string value) { name_ = std::move(value); }
  int Age() const { return age_; }
  void Age(int value) {
    // Gives the tests a setter that fails by itself, as opposed to a write refused because of the
    // value's type.
    if (value < 0) throw ArgumentOutOfRangeException("value");
    age_ = value;
  }
  virtual std::string Speak() const { return "..."; }

 private:
  std::string name_ = "animal";
  int age_ = 1;
};

class Dog : public Animal, public IGuard {
  PLATFORM_REFLECTION_ACCESS;

 public:
  std::shared_ptr<Animal> friendAnimal;
  std::optional<std::string> nickname;
  // Being const, it provides a field that can be read through reflection but not written.
  const int id = 7;

  std::string Speak() const override { return "woof"; }
  int Add(int a, int b) const { return a + b; }
  // Adds the private barks_, which starts at 2, so the result shows that the call reached the
  // given object: 40 gives 42.
  int Add(int a) const { return a + barks_; }
  void Rename(const std::string& name) { Name(name); }
  void Fail() { throw InvalidOperationException("bad dog"); }
  int Barks() const { return barks_; }

 private:
  int barks_ = 2;
};

class Puppy : public Dog {};  // deliberately not registered
class Cat : public Animal {};

// The values leave a gap at 3, which the enum test uses as a number without a member.
enum class Colour { Red = 1, Green = 2, Blue = 4 };

}  // namespace ReflectionSamples

using namespace ReflectionSamples;

// An empty body is enough to make the type known; a class with no block at all, such as Puppy,
// yields an empty Type.
PLATFORM_TYPE(ReflectionSamples::IWatcher) {}
PLATFORM_TYPE(ReflectionSamples::IGuard) { type.Implements<IWatcher>(); }
PLATFORM_TYPE(ReflectionSamples::IPet) {}

PLATFORM_TYPE(ReflectionSamples::Animal) {
  type.Base<Object>().Implements<IPet>().Attribute(Tag("animal"));
  type.Field("legs", &Animal::legs);
  // A member pointer does not tell whether the member is private, so the block has to say it.
  type.Field("name_", &Animal::name_).NonPublic().Attribute(Saved{});
  // The same name is given twice because getter and setter are overloads; the parameter types of
  // Property pick the right one for each position.
  type.Property("Name", &Animal::Name, &Animal::Name).Attribute(Saved{});
  type.Property("Age", &Animal::Age, &Animal::Age);
  type.Method("Speak", &Animal::Speak);
}

PLATFORM_TYPE(ReflectionSamples::Dog) {
  type.Base<Animal>().Implements<IGuard>();
  // GetFields follows the order of registration, not of the class: barks_ is declared last in Dog
  // but comes first in the expected list.
  type.Field("barks_", &Dog::barks_).NonPublic();
  type.Field("friendAnimal", &Dog::friendAnimal);
  type.Field("nickname", &Dog::nickname);
  type.Field("id", &Dog::id);
  // Registered with a getter only, which makes the property read-only.
  type.Property("Barks", &Dog::Barks);
  type.Method("Speak", &Dog::Speak);
  // The name Add alone is ambiguous, so the signature, including its const, selects the overload.
  type.Method<int(int, int) const>("Add", &Dog::Add);
  type.Method<int(int) const>("Add", &Dog::Add);
  type.Method("Rename", &Dog::Rename);
  type.Method("Fail", &Dog::Fail);
}

PLATFORM_TYPE(ReflectionSamples::Cat) { type.Base<Animal>(); }

PLATFORM_TYPE(ReflectionSamples::Colour) {
  type.Member("Red", Colour::Red).Attribute(Tag("r"));
  type.Member("Green", Colour::Green).Attribute(Tag("g")).Attribute(Tag("g2"));
  type.Member("Blue", Colour::Blue);
}

namespace {

// Works for any descriptor that has Name(), and keeps the order given, so comparisons with its
// result check order as well as content.
template <class Info>
std::vector<std::string> Names(const std::vector<const Info*>& members) {
  std::vector<std::string> names;
  for (const auto* member : members) names.push_back(member->Name());
  return names;
}

std::string InnerMessage(const Exception& error) { return MessageOf(error.InnerException()); }

TEST(TypeTest, LooksUpByCppTypeByNameAndByObject) {
  Type dog = Type::Of<Dog>();
  ASSERT_TRUE(dog);
  EXPECT_EQ(dog.Name(), "ReflectionSamples::Dog");
  EXPECT_EQ(dog.ShortName(), "Dog");
  EXPECT_EQ(Type::FindByName("ReflectionSamples::Dog"), dog);
  EXPECT_EQ(Type::Of(*std::make_shared<Dog>()), dog);
  EXPECT_EQ(dog.BaseType(), Type::Of<Animal>());
  EXPECT_EQ(Type::Of<Animal>().BaseType(), Type::Of<Object>());
  EXPECT_FALSE(Type::Of<Object>().BaseType());

  // Lookup needs the full name; the short one finds nothing.
  EXPECT_FALSE(Type::FindByName("Dog"));
  EXPECT_FALSE(Type::Of<Puppy>());
  // An object of an unregistered class gives an empty Type, not that of its nearest registered
  // base.
  EXPECT_FALSE(Type::Of(*std::make_shared<Puppy>()));
  // An empty Type throws when queried instead of passing for a type without fields.
  EXPECT_THROW(Type().GetFields(), InvalidOperationException);
}

TEST(TypeTest, IsAQueriesFollowBasesAndInterfaces) {
  struct Case {
    Type target;
    Type candidate;
    bool assignable;
  };
  const Case cases[] = {
      {Type::Of<Dog>(), Type::Of<Dog>(), true},
      {Type::Of<Animal>(), Type::Of<Dog>(), true},
      {Type::Of<Object>(), Type::Of<Dog>(), true},
      {Type::Of<Dog>(), Type::Of<Animal>(), false},
      {Type::Of<Dog>(), Type::Of<Cat>(), false},
      {Type::Of<IPet>(), Type::Of<Dog>(), true},      // through the base class
      {Type::Of<IWatcher>(), Type::Of<Dog>(), true},  // through an interface's base
      {Type::Of<IWatcher>(), Type::Of<IGuard>(), true},
      {Type::Of<IGuard>(), Type::Of<Cat>(), false},
      {Type::Of<Object>(), Type::Of<IPet>(), false},
      {Type::Of<Dog>(), Type(), false},
  };
  for (const auto& c : cases) {
    // The last case has an empty candidate, so the message asks for its name only when there is
    // one.
    EXPECT_EQ(c.target.IsAssignableFrom(c.candidate), c.assignable)
        << c.target.Name() << " from " << (c.candidate ? c.candidate.Name() : "no type");
  }

  auto interfaces = Type::Of<Dog>().Interfaces();
  for (Type expected : {Type::Of<IGuard>(), Type::Of<IWatcher>(), Type::Of<IPet>()})
    EXPECT_NE(std::find(interfaces.begin(), interfaces.end(), expected), interfaces.end());
  // With all three expected interfaces found above, a size of 3 also proves that none is listed
  // twice, whichever path leads to it.
  EXPECT_EQ(interfaces.size(), 3u);
  EXPECT_TRUE(Type::Of<IGuard>().IsInterface());
}

TEST(TypeTest, InstancesOfUnregisteredClassesStillMatchTheirRegisteredAncestors) {
  auto puppy = std::make_shared<Puppy>();
  // Type::Of finds nothing for a Puppy object, so this answer cannot depend on the object's own
  // class being registered.
  EXPECT_TRUE(Type::Of<Dog>().IsInstanceOfType(*puppy));
  EXPECT_TRUE(Type::Of<IWatcher>().IsInstanceOfType(*puppy));
  EXPECT_TRUE(Type::Of<Object>().IsInstanceOfType(*puppy));
  EXPECT_FALSE(Type::Of<Cat>().IsInstanceOfType(*puppy));
  EXPECT_FALSE(Type::Of<IGuard>().IsInstanceOfType(*std::make_shared<Cat>()));
}

TEST(TypeTest, FieldsAndPropertiesIncludeInheritedAndNonPublicOnes) {
  Type dog = Type::Of<Dog>();
  // Dog's own four fields come first, then the two inherited from Animal.
  EXPECT_EQ(Names(dog.GetFields()),
            (std::vector<std::string>{"barks_", "friendAnimal", "nickname", "id", "legs", "name_"}));
  EXPECT_EQ(Names(dog.DeclaredFields()).size(), 4u);
  EXPECT_EQ(Names(dog.GetProperties()), (std::vector<std::string>{"Barks", "Name", "Age"}));

  const FieldInfo* name = dog.GetField("name_");
  ASSERT_NE(name, nullptr);
  EXPECT_FALSE(name->IsPublic());
  EXPECT_EQ(name->DeclaringType(), Type::Of<Animal>());
  EXPECT_EQ(name->ValueType(), std::type_index(typeid(std::string)));
  EXPECT_EQ(name->ValueTypeName(), "std::string");
  EXPECT_TRUE(name->IsDefined<Saved>());
  EXPECT_FALSE(dog.GetField("legs")->IsDefined<Saved>());
  EXPECT_EQ(dog.GetField("missing"), nullptr);
  EXPECT_EQ(dog.GetProperty("missing"), nullptr);

  Dog rex;
  // The descriptor was declared by Animal, yet it accepts a Dog, and it writes although the field
  // is private.
  name->SetValue(rex, std::string("rex"));
  EXPECT_EQ(rex.Name(), "rex");
  EXPECT_EQ(name->GetValue(rex).As<std::string>(), "rex");
  EXPECT_EQ(dog.GetProperty("Name")->GetValue(rex).As<std::string>(), "rex");
  dog.GetProperty("Age")->SetValue(rex, 5);
  EXPECT_EQ(rex.Age(), 5);
  EXPECT_EQ(dog.GetField("barks_")->GetValue(rex).As<int>(), 2);
}

TEST(TypeTest, WritesCheckTheValueStrictly) {
  Type dog = Type::Of<Dog>();
  auto rex = std::make_shared<Dog>();
  auto tom = std::make_shared<Cat>();

  struct Case {
    const char* member;
    Value value;
  };
  // Each write is refused and leaves the member as it was.
  const Case refused[] = {
      {"legs", std::string("four")},
      {"legs", std::int64_t{4}},
      {"legs", 4.0},
      {"name_", 12},
      {"nickname", 3},
  };
  // No conversion takes place, even where the number would fit: a 64-bit 4 and a 4.0 are both
  // refused for the int field legs. Comparing with the value read before shows that a refused
  // write changes nothing.
  for (const auto& c : refused) {
    const FieldInfo* field = dog.GetField(c.member);
    Value before = field->GetValue(*rex);
    EXPECT_THROW(field->SetValue(*rex, c.value), InvalidCastException) << c.member;
    EXPECT_EQ(field->GetValue(*rex), before) << c.member;
  }
  EXPECT_THROW(dog.GetProperty("Age")->SetValue(*rex, std::string("5")), InvalidCastException);
  EXPECT_EQ(rex->Age(), 1);
  try {
    dog.GetField("name_")->SetValue(*rex, 12);
  } catch (const InvalidCastException& error) {
    EXPECT_STREQ(error.what(), "Object of type 'int' cannot be converted to type 'std::string'.");
  }

  // Null stores the member's default; objects are checked against the member's class.
  dog.GetField("legs")->SetValue(*rex, Value());
  // The default is that of the type, 0 for an int, not the 4 from the class's initializer.
  EXPECT_EQ(rex->legs, 0);
  dog.GetField("nickname")->SetValue(*rex, std::string("Rexy"));
  EXPECT_EQ(rex->nickname, "Rexy");
  dog.GetField("nickname")->SetValue(*rex, Value());
  EXPECT_EQ(rex->nickname, std::nullopt);
  // An optional without a value reads back as an empty Value, so null makes the round trip.
  EXPECT_TRUE(dog.GetField("nickname")->GetValue(*rex).IsEmpty());
  dog.GetField("friendAnimal")->SetValue(*rex, tom);
  EXPECT_EQ(rex->friendAnimal, tom);
  EXPECT_THROW(dog.GetField("friendAnimal")->SetValue(*rex, std::make_shared<Object>()),
               InvalidCastException);
  // A plain Object is not an Animal; the refused write leaves the earlier pointer in place.
  EXPECT_EQ(rex->friendAnimal, tom);

  // Members that cannot be written, accessors that fail, and targets of another class.
  EXPECT_THROW(dog.GetField("id")->SetValue(*rex, 8), InvalidOperationException);
  // The exception types differ: a const field gives InvalidOperationException, a property without
  // a setter ArgumentException.
  EXPECT_THROW(dog.GetProperty("Barks")->SetValue(*rex, 3), ArgumentException);
  EXPECT_FALSE(dog.GetProperty("Barks")->CanWrite());
  try {
    // The value has the right type, so the setter runs and throws; callers see that exception
    // wrapped, with the original as the inner one.
    dog.GetProperty("Age")->SetValue(*rex, -1);
    ADD_FAILURE();
  } catch (const TargetInvocationException& error) {
    EXPECT_EQ(TypeNameOf(error.InnerException()), "ArgumentOutOfRangeException");
  }
  // A Cat has no barks_, so the target's class must be checked before the member is read.
  EXPECT_THROW(dog.GetField("barks_")->GetValue(*tom), ArgumentException);
}

TEST(TypeTest, MethodsCarrySignatureTextsAndOverloads) {
  Type dog = Type::Of<Dog>();
  std::vector<std::string> texts;
  for (const auto* method : dog.GetMethods()) texts.push_back(method->ToString());
  // Speak appears once, as the override hides Animal's version, and ToString comes last from
  // Object. Rename takes a const reference, but the text shows the plain type.
  EXPECT_EQ(texts, (std::vector<std::string>{"std::string Speak()", "int Add(int, int)",
                                             "int Add(int)", "void Rename(std::string)",
                                             "void Fail()", "std::string ToString()"}));
  EXPECT_EQ(dog.GetMethods("Speak").front()->DeclaringType(), dog);
  EXPECT_EQ(dog.GetMethods("Add").size(), 2u);
  EXPECT_EQ(dog.DeclaredMethods().size(), 5u);
}

TEST(TypeTest, InvokesWithAnArgumentArray) {
  Type dog = Type::Of<Dog>();
  auto rex = std::make_shared<Dog>();
  auto add = dog.GetMethods("Add");
  // Picks the overloads by parameter count, so the calls below do not depend on the order
  // GetMethods returns.
  const MethodInfo* addTwo = add[0]->ParameterTypes().size() == 2 ? add[0] : add[1];
  const MethodInfo* addOne = addTwo == add[0] ? add[1] : add[0];

  EXPECT_EQ(addTwo->Invoke(*rex, {2, 3}).As<int>(), 5);
  EXPECT_EQ(addOne->Invoke(*rex, {40}).As<int>(), 42);
  // A void method returns an empty Value.
  EXPECT_TRUE(dog.GetMethods("Rename").front()->Invoke(*rex, {std::string("max")}).IsEmpty());
  EXPECT_EQ(rex->Name(), "max");
  EXPECT_EQ(dog.GetMethods("Speak").front()->Invoke(*rex).As<std::string>(), "woof");
  EXPECT_EQ(dog.GetMethods("ToString").front()->Invoke(*rex).As<std::string>(), "Dog");

  // A wrong number of arguments or a target of the wrong class gives ArgumentException; an
  // argument of the wrong type gives InvalidCastException.
  EXPECT_THROW(addTwo->Invoke(*rex, {2}), ArgumentException);
  EXPECT_THROW(addTwo->Invoke(*rex, {2, std::string("3")}), InvalidCastException);
  EXPECT_THROW(addOne->Invoke(*std::make_shared<Cat>(), {1}), ArgumentException);
  try {
    dog.GetMethods("Fail").front()->Invoke(*rex);
    ADD_FAILURE();
  } catch (const TargetInvocationException& error) {
    EXPECT_EQ(InnerMessage(error), "bad dog");
  }
}

TEST(TypeTest, ClassAttributesAreInheritedOnRequest) {
  ASSERT_NE(Type::Of<Animal>().GetCustomAttribute<Tag>(), nullptr);
  EXPECT_EQ(Type::Of<Dog>().GetCustomAttribute<Tag>()->text, "animal");
  // Passing false limits the search to attributes registered on Dog itself, which has none; the
  // default also looks at the base class.
  EXPECT_EQ(Type::Of<Dog>().GetCustomAttribute<Tag>(false), nullptr);
  EXPECT_EQ(Type::Of<Animal>().GetCustomAttribute<Saved>(), nullptr);
}

TEST(TypeTest, EnumMembersCarryTheirOwnAttributes) {
  Type colour = Type::Of<Colour>();
  EXPECT_TRUE(colour.IsEnum());
  EXPECT_EQ(Names(colour.EnumMembers()), (std::vector<std::string>{"Red", "Green", "Blue"}));

  const EnumMember* red = EnumMemberOf(Colour::Red);
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->Name(), "Red");
  EXPECT_EQ(red->GetCustomAttribute<Tag>()->text, "r");
  // Attributes of the same type add up instead of replacing each other.
  EXPECT_EQ(EnumMemberOf(Colour::Green)->GetCustomAttributes<Tag>().size(), 2u);
  EXPECT_EQ(EnumMemberOf(Colour::Blue)->GetCustomAttribute<Tag>(), nullptr);
  // 3 is Red and Green combined, but the lookup wants an exact value and does not split it into
  // flags.
  EXPECT_EQ(EnumMemberOf(static_cast<Colour>(3)), nullptr);

  const EnumMember* green = colour.GetEnumMember("Green");
  EXPECT_EQ(green->Number(), 2);
  EXPECT_EQ(green->Boxed().As<Colour>(), Colour::Green);
  // Member names are matched with their case.
  EXPECT_EQ(colour.GetEnumMember("green"), nullptr);
}

TEST(TypeTest, CreatesInstancesByName) {
  auto created = Type::FindByName("ReflectionSamples::Dog").CreateInstance();
  // The instance comes back through a base pointer, as a lookup by name knows no C++ type at
  // compile time, so the cast confirms the real class.
  EXPECT_NE(std::dynamic_pointer_cast<Dog>(created), nullptr);
  EXPECT_FALSE(Type::Of<IPet>().CanCreateInstance());
  EXPECT_THROW(Type::Of<IPet>().CreateInstance(), NotSupportedException);
}

}  // namespace
