#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/runtime/Attribute.h"
#include "platform/runtime/Value.h"

namespace Platform::Runtime {

class Type;
class MemberBuilder;

namespace detail {
struct TypeData;
}

// A registered member of a type. Members live as long as the process; pointers to them stay valid.
class MemberInfo {
 public:
  MemberInfo(const MemberInfo&) = delete;
  MemberInfo& operator=(const MemberInfo&) = delete;
  virtual ~MemberInfo();

  const std::string& Name() const noexcept { return name_; }
  Type DeclaringType() const;
  bool IsPublic() const noexcept { return isPublic_; }

  const AttributeList& Attributes() const noexcept { return attributes_; }
  template <class A>
  const A* GetCustomAttribute() const {
    return detail::FirstAttribute<A>(attributes_);
  }
  template <class A>
  std::vector<const A*> GetCustomAttributes() const {
    return detail::AllAttributes<A>(attributes_);
  }
  template <class A>
  bool IsDefined() const {
    return GetCustomAttribute<A>() != nullptr;
  }

 protected:
  MemberInfo(const detail::TypeData* declaringType, std::string name);

 private:
  friend class MemberBuilder;
  const detail::TypeData* declaringType_;
  std::string name_;
  bool isPublic_ = true;
  AttributeList attributes_;
};

// A field or a property: a value read and written through reflection. A value that is not of
// the member's type fails with an invalid-cast error; null written to a member that cannot be
// null stores its default value.
class ValueMemberInfo : public MemberInfo {
 public:
  using Getter = std::function<Value(const Object&)>;
  using Setter = std::function<void(Object&, const Value&)>;

  ValueMemberInfo(const detail::TypeData* declaringType, std::string name,
                  std::type_index valueType, Getter getter, Setter setter);

  std::type_index ValueType() const noexcept { return valueType_; }
  std::string ValueTypeName() const;
  bool CanRead() const noexcept { return static_cast<bool>(getter_); }
  bool CanWrite() const noexcept { return static_cast<bool>(setter_); }
  Value GetValue(const Object& target) const;
  void SetValue(Object& target, const Value& value) const;

 protected:
  [[noreturn]] virtual void ThrowNotReadable() const = 0;
  [[noreturn]] virtual void ThrowNotWritable() const = 0;

 private:
  std::type_index valueType_;
  Getter getter_;
  Setter setter_;
};

class FieldInfo final : public ValueMemberInfo {
 public:
  using ValueMemberInfo::ValueMemberInfo;

 private:
  [[noreturn]] void ThrowNotReadable() const override;
  [[noreturn]] void ThrowNotWritable() const override;
};

// Failures inside the property's own accessors arrive wrapped in a TargetInvocationException.
class PropertyInfo final : public ValueMemberInfo {
 public:
  using ValueMemberInfo::ValueMemberInfo;

 private:
  [[noreturn]] void ThrowNotReadable() const override;
  [[noreturn]] void ThrowNotWritable() const override;
};

// An instance method. Its text, "<return type> <name>(<parameter types>)", tells an override
// (same text as the base's method) from a new method or an overload.
class MethodInfo final : public MemberInfo {
 public:
  using Invoker = std::function<Value(Object&, const std::vector<Value>&)>;

  MethodInfo(const detail::TypeData* declaringType, std::string name, std::type_index returnType,
             std::vector<std::type_index> parameterTypes, Invoker invoker);

  std::type_index ReturnType() const noexcept { return returnType_; }
  const std::vector<std::type_index>& ParameterTypes() const noexcept { return parameterTypes_; }
  const std::string& ToString() const noexcept { return text_; }

  // Wrong argument count: argument error; an argument of the wrong type: invalid-cast error;
  // a failure of the method itself: TargetInvocationException holding it. Void methods return null.
  Value Invoke(Object& target, const std::vector<Value>& arguments = {}) const;

 private:
  std::type_index returnType_;
  std::vector<std::type_index> parameterTypes_;
  std::string text_;
  Invoker invoker_;
};

class EnumMember final : public MemberInfo {
 public:
  EnumMember(const detail::TypeData* declaringType, std::string name, std::int64_t number,
             Value boxed);

  std::int64_t Number() const noexcept { return number_; }
  // The member as a value of its enumeration type.
  const Value& Boxed() const noexcept { return boxed_; }

 private:
  std::int64_t number_;
  Value boxed_;
};

}  // namespace Platform::Runtime
