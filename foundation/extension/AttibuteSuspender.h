#pragma once

#include <exception>
#include <map>
#include <string>
#include <vector>

#include "platform/runtime/MemberInfo.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Type.h"
#include "platform/runtime/Value.h"

namespace Lumiva::Extension::Attibute {

// Keeps the members of an object that carry a marker attribute in a dictionary under their names,
// and puts them back, for instance across a suspension. A member that fails adds its error to the
// returned list and the others go on; an empty list means that every member was copied.
class AttibuteSuspender {
 public:
  using Dictionary = std::map<std::string, Platform::Runtime::Value>;
  using Errors = std::vector<std::exception_ptr>;

  template <class TSuspendAttribute>
  static Errors SaveRuntimeFeilds(const Platform::Runtime::Object& thisObject,
                                  Dictionary& dictionary) {
    return Save(thisObject, Fields(thisObject, &IsMarked<TSuspendAttribute>), dictionary);
  }
  template <class TSuspendAttribute>
  static Errors SaveRuntimeProperties(const Platform::Runtime::Object& thisObject,
                                      Dictionary& dictionary) {
    return Save(thisObject, Properties(thisObject, &IsMarked<TSuspendAttribute>), dictionary);
  }
  template <class TSuspendAttribute>
  static Errors LoadRuntimeFields(Platform::Runtime::Object& thisObject,
                                  const Dictionary& dictionary) {
    return Load(thisObject, Fields(thisObject, &IsMarked<TSuspendAttribute>), dictionary);
  }
  template <class TSuspendAttribute>
  static Errors LoadRuntimeProperties(Platform::Runtime::Object& thisObject,
                                      const Dictionary& dictionary) {
    return Load(thisObject, Properties(thisObject, &IsMarked<TSuspendAttribute>), dictionary);
  }

  // The methods of `type` that its base type does not have (an override has the text of the
  // method it overrides), in the type's order, each text once.
  static std::vector<const Platform::Runtime::MethodInfo*> GetTypeRuntimeMethods(
      Platform::Runtime::Type type);

  // The T attribute of the element's class (or of a base class), or null.
  template <class T>
  static const T* FirstAttribute(const Platform::Runtime::Object* element) {
    if (!element) return nullptr;
    Platform::Runtime::Type type = Platform::Runtime::Type::Of(*element);
    return type ? type.GetCustomAttribute<T>() : nullptr;
  }

 private:
  using Members = std::vector<const Platform::Runtime::ValueMemberInfo*>;
  using Filter = bool (*)(const Platform::Runtime::MemberInfo&);

  template <class A>
  static bool IsMarked(const Platform::Runtime::MemberInfo& member) {
    return member.IsDefined<A>();
  }

  static Members Fields(const Platform::Runtime::Object& thisObject, Filter filter);
  static Members Properties(const Platform::Runtime::Object& thisObject, Filter filter);
  static Errors Save(const Platform::Runtime::Object& thisObject, const Members& members,
                     Dictionary& dictionary);
  static Errors Load(Platform::Runtime::Object& thisObject, const Members& members,
                     const Dictionary& dictionary);
};

}  // namespace Lumiva::Extension::Attibute
