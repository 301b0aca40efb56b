/*
 * Implements the reflected members of a type: fields, properties, methods and enumeration members.
 * Each member holds callables given to it at construction, and reading, writing or invoking it
 * forwards to them. An empty getter or setter marks a value as not readable or not writable, and
 * the derived class then chooses which exception is thrown.
 */
#include "platform/runtime/MemberInfo.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Type.h"

namespace Platform::Runtime {

MemberInfo::MemberInfo(const detail::TypeData* declaringType, std::string name)
    : declaringType_(declaringType), name_(std::move(name)) {}

MemberInfo::~MemberInfo() = default;

Type MemberInfo::DeclaringType() const { return Type(declaringType_); }

ValueMemberInfo::ValueMemberInfo(const detail::TypeData* declaringType, std::string name,
                                 std::type_index valueType, Getter getter, Setter setter)
    : MemberInfo(declaringType, std::move(name)),
      valueType_(valueType),
      getter_(std::move(getter)),
      setter_(std::move(setter)) {}

std::string ValueMemberInfo::ValueTypeName() const { return Type::NameOf(valueType_); }

Value ValueMemberInfo::GetValue(const Object& target) const {
  // ThrowNotReadable does not return, so an empty getter is not called. Without this check
  // std::function would throw its own bad_function_call.
  if (!getter_) ThrowNotReadable();
  return getter_(target);
}

void ValueMemberInfo::SetValue(Object& target, const Value& value) const {
  if (!setter_) ThrowNotWritable();
  setter_(target, value);
}

void FieldInfo::ThrowNotReadable() const { throw InvalidOperationException("Cannot read the field."); }

void FieldInfo::ThrowNotWritable() const {
  throw InvalidOperationException("Cannot set a constant field.");
}

// A property reports a missing accessor as an argument error, where a field reports an invalid
// operation; callers that catch one kind will miss the other.
void PropertyInfo::ThrowNotReadable() const {
  throw ArgumentException("Property get method not found.");
}

void PropertyInfo::ThrowNotWritable() const {
  throw ArgumentException("Property set method not found.");
}

MethodInfo::MethodInfo(const detail::TypeData* declaringType, std::string name,
                       std::type_index returnType, std::vector<std::type_index> parameterTypes,
                       Invoker invoker)
    : MemberInfo(declaringType, std::move(name)),
      returnType_(returnType),
      parameterTypes_(std::move(parameterTypes)),
      invoker_(std::move(invoker)) {
  // Built from the members, because the constructor's parameters have already been moved from.
  // Names R, M, A and B give "R M(A, B)", and no parameters give "R M()".
  text_ = Type::NameOf(returnType_) + " " + Name() + "(";
  for (std::size_t i = 0; i < parameterTypes_.size(); ++i) {
    if (i > 0) text_ += ", ";
    text_ += Type::NameOf(parameterTypes_[i]);
  }
  text_ += ")";
}

Value MethodInfo::Invoke(Object& target, const std::vector<Value>& arguments) const {
  return invoker_(target, arguments);
}

EnumMember::EnumMember(const detail::TypeData* declaringType, std::string name,
                       std::int64_t number, Value boxed)
    : MemberInfo(declaringType, std::move(name)), number_(number), boxed_(std::move(boxed)) {}

}  // namespace Platform::Runtime
