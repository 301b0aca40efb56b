/*
 * Copies marked members between an object and a dictionary by reflection, and lists the methods a
 * type adds to its base. Saving and loading both pick the members by the object's runtime class
 * and a filter, then handle them one at a time, collecting errors. Entries are found by member
 * name alone, so names must be distinct among members sharing a dictionary.
 */
#include "foundation/extension/AttibuteSuspender.h"

#include <unordered_set>

#include "foundation/QuillonAliases.h"
#include "foundation/extension/MethodInfoEqualityComparer.h"
#include "platform/runtime/Exceptions.h"

namespace Lumiva::Extension::Attibute {

using namespace Platform::Runtime;

namespace {

Type RuntimeTypeOf(const Object& thisObject) {
  Type type = Type::Of(thisObject);
  // This throws out of the whole save or load rather than joining the error list, because without
  // a type there are no members to go through.
  if (!type)
    throw ArgumentException("The class of the object is not registered for reflection.",
                            "thisObject");
  return type;
}

template <class Info>
std::vector<const ValueMemberInfo*> Select(const std::vector<const Info*>& members,
                                           bool (*filter)(const MemberInfo&)) {
  // Fields and properties are both collected as their common base, so one Save and one Load serve
  // the two.
  std::vector<const ValueMemberInfo*> selected;
  for (const auto* member : members)
    if (filter(*member)) selected.push_back(member);
  return selected;
}

}  // namespace

AttibuteSuspender::Members AttibuteSuspender::Fields(const Object& thisObject, Filter filter) {
  return Select(RuntimeTypeOf(thisObject).GetFields(), filter);
}

AttibuteSuspender::Members AttibuteSuspender::Properties(const Object& thisObject, Filter filter) {
  return Select(RuntimeTypeOf(thisObject).GetProperties(), filter);
}

AttibuteSuspender::Errors AttibuteSuspender::Save(const Object& thisObject, const Members& members,
                                                  Dictionary& dictionary) {
  Errors errors;
  for (const auto* member : members) {
    try {
      QuillonAliases::AddOrUpdate(dictionary, member->Name(), member->GetValue(thisObject));
    } catch (...) {
      // Keeps the exception for the caller to rethrow or inspect, while the loop goes on.
      errors.push_back(std::current_exception());
    }
  }
  return errors;
}

AttibuteSuspender::Errors AttibuteSuspender::Load(Object& thisObject, const Members& members,
                                                  const Dictionary& dictionary) {
  Errors errors;
  for (const auto* member : members) {
    try {
      auto found = dictionary.find(member->Name());
      // A member without an entry keeps its present value and counts as no error.
      if (found != dictionary.end()) member->SetValue(thisObject, found->second);
    } catch (...) {
      errors.push_back(std::current_exception());
    }
  }
  return errors;
}

std::vector<const MethodInfo*> AttibuteSuspender::GetTypeRuntimeMethods(Type type) {
  if (!type) throw ArgumentNullException("type");
  std::unordered_set<const MethodInfo*, MethodInfoEqualityComparer, MethodInfoEqualityComparer>
      excluded;
  if (Type base = type.BaseType()) {
    // Seeding the set with the base's methods makes them count as already taken. A type with no
    // base starts from an empty set.
    for (const auto* method : base.GetMethods()) excluded.insert(method);
  }
  std::vector<const MethodInfo*> methods;
  // Insertion succeeds only for a method equal to none before it. If the base has A and the type
  // lists A, B, B, the result is a single B.
  for (const auto* method : type.GetMethods())
    if (excluded.insert(method).second) methods.push_back(method);
  return methods;
}

}  // namespace Lumiva::Extension::Attibute
