/*
 * Keeps the process-wide table of reflected types and answers queries on their names, bases,
 * interfaces and members. Registration stores the id, name and kind with a describe callback; the
 * first query that needs more goes through Data, which runs the callback once for that type. A
 * Type is a thin pointer to a table entry, and entries are neither moved nor removed, so it can be
 * copied and kept freely. Inherited lists are computed at each call by walking BaseType, the most
 * derived type first.
 */
#include "platform/runtime/Type.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/TypeData.h"

namespace Platform::Runtime {

namespace {

using detail::TypeData;

// byId owns the entries, and unique_ptr keeps their addresses fixed when the map rehashes. The
// keys of byName are views into the entries' own names, so a name must not change after
// registration.
struct Registry {
  std::mutex mutex;
  std::unordered_map<std::type_index, std::unique_ptr<TypeData>> byId;
  std::unordered_map<std::string_view, const TypeData*> byName;

  // Never destroyed: destructors of other statics may still ask for types at exit.
  static Registry& Instance() {
    // Created on first use, so types can be registered from static initializers in whatever order
    // these run.
    static auto* registry = new Registry();
    return *registry;
  }
};

// The search resumes after the inserted text, so a replacement that contains `from` is not
// replaced again. With "::" to ".", "A::B::C" becomes "A.B::C", the search goes on at 2 and finds
// the next at 3. `from` must not be empty, or the loop would not end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

Attribute::~Attribute() = default;

namespace detail {

// The entry is built before the lock is taken, which keeps demangling outside it. A repeated id
// leaves the first registration in place and drops the new entry; of two ids with the same name,
// the first keeps the name. `describe` is stored but not run here. The result is true in either
// case.
bool RegisterType(std::type_index id, TypeKind kind, TypeData::Describe describe) {
  auto& registry = Registry::Instance();
  auto data = std::make_unique<TypeData>(id, Type::NameOf(id), kind, describe);
  std::lock_guard lock(registry.mutex);
  auto [entry, added] = registry.byId.emplace(id, std::move(data));
  if (added) registry.byName.emplace(entry->second->name, entry->second.get());
  return true;
}

void ThrowCannotConvert(const Value& value, std::type_index target) {
  std::string source = value.IsEmpty() ? std::string("null") : Type::NameOf(value.Type());
  throw InvalidCastException("Object of type '" + source + "' cannot be converted to type '" +
                             Type::NameOf(target) + "'.");
}

void ThrowTargetMismatch(const Object&, std::type_index) {
  throw ArgumentException("Object does not match target type.");
}

void ThrowParameterCountMismatch() { throw ArgumentException("Parameter count mismatch."); }

// Has to be called from inside a catch handler: elsewhere std::current_exception gives null and
// there is no cause to wrap.
void ThrowInvocationFailure() { throw TargetInvocationException(std::current_exception()); }

}  // namespace detail

Type Type::Of(std::type_index id) {
  auto& registry = Registry::Instance();
  std::lock_guard lock(registry.mutex);
  auto found = registry.byId.find(id);
  return found == registry.byId.end() ? Type() : Type(found->second.get());
}

Type Type::Of(const Object& object) { return Of(std::type_index(typeid(object))); }

// Matches the exact text NameOf produces, with "::" between the parts; the dotted form of FullName
// is not found.
Type Type::FindByName(std::string_view name) {
  auto& registry = Registry::Instance();
  std::lock_guard lock(registry.mutex);
  auto found = registry.byName.find(name);
  return found == registry.byName.end() ? Type() : Type(found->second);
}

std::string Type::NameOf(std::type_index id) {
  int status = 0;
  // __cxa_demangle allocates with malloc, hence std::free as the deleter. If demangling fails, the
  // raw name is used.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(id.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : id.name();
  // The full string type must be replaced before the bare "std::__cxx11::" prefix below: stripping
  // the prefix first would leave text this pattern no longer matches.
  ReplaceAll(name, "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >",
             "std::string");
  ReplaceAll(name, "std::basic_string_view<char, std::char_traits<char> >", "std::string_view");
  ReplaceAll(name, "std::__cxx11::", "std::");
  return name;
}

const TypeData& Type::Data() const {
  if (!data_) throw InvalidOperationException("The type is not registered for reflection.");
  // The registry's mutex is not held here, so a callback may look up other types. It must not ask
  // for the details of its own type, as entering call_once again on the same flag would deadlock.
  // A callback that throws leaves the flag unset, and the next query runs it again. The entries
  // are created non-const, which makes writing through the const_cast valid.
  std::call_once(data_->described, [data = const_cast<TypeData*>(data_)] { data->describe(*data); });
  return *data_;
}

// Reads only what registration stored, so it does not run the describe callback.
const std::string& Type::Name() const {
  if (!data_) throw InvalidOperationException("The type is not registered for reflection.");
  return data_->name;
}

std::string Type::FullName() const {
  std::string name = Name();
  ReplaceAll(name, "::", ".");
  return name;
}

std::string_view Type::ShortName() const {
  std::string_view name = Name();
  // Namespaces are looked for only before the template arguments. In "A::Box<B::C>" the '<' is at
  // 6 and the last "::" before it at 1, so the result starts at 3: "Box<B::C>". The view points
  // into the table entry and outlives this Type.
  auto end = std::min(name.find('<'), name.size());
  auto colon = name.substr(0, end).rfind("::");
  return colon == std::string_view::npos ? name : name.substr(colon + 2);
}

std::type_index Type::Id() const {
  // Called for its check: it throws when this is no type, before data_ is read.
  Name();
  return data_->id;
}

TypeKind Type::Kind() const {
  Name();
  return data_->kind;
}

// A base that was described but never registered also gives no type, so walks up the chain end
// there.
Type Type::BaseType() const {
  const auto& data = Data();
  return data.base ? Of(*data.base) : Type();
}

std::vector<Type> Type::Interfaces() const {
  std::vector<Type> result;
  // A lambda cannot name itself, so it receives itself as an argument to recurse into the
  // interfaces' own bases.
  auto collect = [&result](auto& self, Type type) -> void {
    for (Type current = type; current; current = current.BaseType()) {
      for (auto id : current.Data().interfaces) {
        Type found = Of(id);
        // The result doubles as the visited set: an interface reached by two paths is listed once
        // and not walked again. An unregistered one is skipped together with whatever it extends.
        if (!found || std::find(result.begin(), result.end(), found) != result.end()) continue;
        result.push_back(found);
        self(self, found);
      }
    }
  };
  collect(collect, *this);
  return result;
}

bool Type::IsAssignableFrom(Type other) const {
  if (!other || !data_) return false;
  if (other == *this) return true;
  // Interfaces are not on the BaseType chain, so they are searched in the collected list; classes
  // are found by the walk below.
  if (IsInterface()) {
    auto interfaces = other.Interfaces();
    return std::find(interfaces.begin(), interfaces.end(), *this) != interfaces.end();
  }
  for (Type base = other.BaseType(); base; base = base.BaseType())
    if (base == *this) return true;
  return false;
}

bool Type::IsInstanceOfType(const Object& object) const {
  const auto& data = Data();
  // Asks the type's own check about the object rather than looking up the object's class; a type
  // without a check answers false.
  return data.isInstance && data.isInstance(object);
}

bool Type::CanCreateInstance() const { return static_cast<bool>(Data().factory); }

std::shared_ptr<Object> Type::CreateInstance() const {
  const auto& data = Data();
  if (!data.factory)
    throw NotSupportedException("No parameterless constructor defined for type '" + data.name +
                                "'.");
  return data.factory();
}

const AttributeList& Type::DeclaredAttributes() const { return Data().attributes; }

namespace {

template <class Info>
std::vector<const Info*> Pointers(const std::vector<std::unique_ptr<Info>>& list) {
  // The pointers do not own the members; they remain valid because the table entries holding them
  // are never destroyed.
  std::vector<const Info*> result;
  result.reserve(list.size());
  for (const auto& info : list) result.push_back(info.get());
  return result;
}

template <class Info>
const Info* MemberNamed(const std::vector<const Info*>& list, std::string_view name) {
  // The first match wins. As inherited lists start with the most derived type, a redeclared name
  // gives the nearest declaration.
  auto found = std::find_if(list.begin(), list.end(),
                            [name](const Info* info) { return info->Name() == name; });
  return found == list.end() ? nullptr : *found;
}

}  // namespace

std::vector<const FieldInfo*> Type::DeclaredFields() const { return Pointers(Data().fields); }

std::vector<const FieldInfo*> Type::GetFields() const {
  // Called for its check: without it, no type would skip the loop and look like a type without
  // fields.
  Data();
  std::vector<const FieldInfo*> result;
  for (Type type = *this; type; type = type.BaseType()) {
    auto declared = type.DeclaredFields();
    // Fields are not merged by name: a base field hidden by a derived one is listed too, after it.
    result.insert(result.end(), declared.begin(), declared.end());
  }
  return result;
}

const FieldInfo* Type::GetField(std::string_view name) const {
  return MemberNamed(GetFields(), name);
}

std::vector<const PropertyInfo*> Type::DeclaredProperties() const {
  return Pointers(Data().properties);
}

std::vector<const PropertyInfo*> Type::GetProperties() const {
  Data();
  std::vector<const PropertyInfo*> result;
  std::unordered_set<std::string_view> seen;
  for (Type type = *this; type; type = type.BaseType())
    for (const auto* property : type.DeclaredProperties())
      if (seen.insert(property->Name()).second) result.push_back(property);
  return result;
}

const PropertyInfo* Type::GetProperty(std::string_view name) const {
  return MemberNamed(GetProperties(), name);
}

std::vector<std::string> Type::MemberNames() const {
  std::vector<std::string> names;
  for (const auto* property : GetProperties()) names.push_back(property->Name());
  return names;
}

std::optional<Value> Type::ResolveMember(const Object& target, std::string_view name) const {
  if (const auto* property = GetProperty(name)) return property->GetValue(target);
  // The nearest resolver decides alone: if it answers nullopt, those of the bases further up are
  // not asked.
  for (Type type = *this; type; type = type.BaseType())
    if (const auto& resolver = type.Data().memberResolver) return resolver(target, name);
  return std::nullopt;
}

bool Type::HasMemberResolver() const {
  for (Type type = *this; type; type = type.BaseType())
    if (type.Data().memberResolver) return true;
  return false;
}

std::vector<const MethodInfo*> Type::DeclaredMethods() const { return Pointers(Data().methods); }

std::vector<const MethodInfo*> Type::GetMethods() const {
  Data();
  std::vector<const MethodInfo*> result;
  // Keyed on the method's text instead of its name, so that overloads with different texts are all
  // kept.
  std::unordered_set<std::string_view> seen;
  for (Type type = *this; type; type = type.BaseType())
    for (const auto* method : type.DeclaredMethods())
      if (seen.insert(method->ToString()).second) result.push_back(method);
  return result;
}

std::vector<const MethodInfo*> Type::GetMethods(std::string_view name) const {
  auto all = GetMethods();
  std::erase_if(all, [name](const MethodInfo* method) { return method->Name() != name; });
  return all;
}

std::vector<const EnumMember*> Type::EnumMembers() const { return Pointers(Data().enumMembers); }

const EnumMember* Type::GetEnumMember(std::string_view name) const {
  return MemberNamed(EnumMembers(), name);
}

const EnumMember* Type::GetEnumMember(std::int64_t number) const {
  // Only exact values match: with members 1 and 2, the combination 3 gives null.
  for (const auto& member : Data().enumMembers)
    if (member->Number() == number) return member.get();
  return nullptr;
}

}  // namespace Platform::Runtime

// Describes the root class, so types whose registered base chain reaches Object list ToString
// among their inherited methods.
PLATFORM_TYPE(Platform::Runtime::Object) {
  type.Method("ToString", &Platform::Runtime::Object::ToString);
}
