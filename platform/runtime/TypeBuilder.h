#pragma once

// Registration of a type for reflection. Include only where types are registered.
//
// In the .cpp file that defines the class's out-of-line members (so that the registration is
// linked whenever the class is), at global scope:
//
//   PLATFORM_TYPE(Lumiva::Sample) {
//     type.Base<Lumiva::SampleBase>().Implements<Lumiva::ISample>().Attribute(Marker{});
//     type.Field("count_", &Lumiva::Sample::count_).NonPublic().Attribute(Saved{});
//     type.Property("Title", &Lumiva::Sample::Title, &Lumiva::Sample::Title);
//     type.Method("Reset", &Lumiva::Sample::Reset);
//     type.Method<void(int)>("Add", &Lumiva::Sample::Add);  // one overload, by its signature
//   }
//   PLATFORM_TYPE(Lumiva::Colour) { type.Member("Red", Lumiva::Colour::Red).Attribute(Tag{"r"}); }
//
// A class whose non-public members are registered puts PLATFORM_REFLECTION_ACCESS in its body.
// Names inside the braces are looked up from Platform::Runtime: qualify them, or add a
// using-declaration inside the braces.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/MemberInfo.h"
#include "platform/runtime/Type.h"
#include "platform/runtime/TypeData.h"
#include "platform/runtime/Value.h"

namespace Platform::Runtime {

namespace detail {

[[noreturn]] void ThrowCannotConvert(const Value& value, std::type_index target);
[[noreturn]] void ThrowTargetMismatch(const Object& target, std::type_index expected);
[[noreturn]] void ThrowParameterCountMismatch();
[[noreturn]] void ThrowInvocationFailure();

// Reads a member's or an argument's value out of its box, strictly.
template <class P>
P Unbox(const Value& value) {
  if constexpr (std::is_same_v<P, Value>) {
    return value;
  } else if constexpr (IsOptional<P>::value) {
    if (value.IsEmpty()) return std::nullopt;
    return P(Unbox<typename P::value_type>(value));
  } else if constexpr (ObjectPointer<P>::value) {
    if (value.IsEmpty()) return nullptr;
    if (!value.Is<P>()) ThrowCannotConvert(value, typeid(P));
    return value.As<P>();
  } else {
    if (value.IsEmpty()) {
      if constexpr (std::is_default_constructible_v<P>) return P{};
      else throw NullReferenceException();
    }
    if (auto stored = value.TryGet<P>()) return *stored;
    ThrowCannotConvert(value, typeid(P));
  }
}

template <class T, class O>
auto& TargetAs(O& target) {
  using Target = std::conditional_t<std::is_const_v<O>, const T, T>;
  if constexpr (std::is_base_of_v<T, Object>) {
    return static_cast<Target&>(target);
  } else {
    auto cast = dynamic_cast<Target*>(&target);
    if (!cast) ThrowTargetMismatch(target, typeid(T));
    return *cast;
  }
}

template <class... A>
struct TypeList {};

template <class Sig>
struct FunctionTraits;
template <class R, class... A>
struct FunctionTraits<R(A...)> {
  using Return = R;
  using Arguments = TypeList<A...>;
};
template <class R, class... A>
struct FunctionTraits<R(A...) const> : FunctionTraits<R(A...)> {};
template <class R, class... A>
struct FunctionTraits<R(A...) noexcept> : FunctionTraits<R(A...)> {};
template <class R, class... A>
struct FunctionTraits<R(A...) const noexcept> : FunctionTraits<R(A...)> {};

// Passes an unboxed argument the way the parameter takes it: by reference, or moved.
template <class A, class U>
decltype(auto) Pass(U& unboxed) {
  if constexpr (std::is_lvalue_reference_v<A>) return static_cast<A>(unboxed);
  else return static_cast<std::remove_cvref_t<A>&&>(unboxed);
}

// One argument of a call. A reference parameter takes the caller's own object when the box holds
// a std::reference_wrapper of it (how events hand their arguments to handlers found by name, so
// that a handler's Handled reaches the event); otherwise an unboxed copy.
template <class A>
class Argument {
 public:
  using P = std::remove_cvref_t<A>;
  using Referenced = std::remove_reference_t<A>;

  explicit Argument(const Value& value) {
    if constexpr (std::is_lvalue_reference_v<A>) {
      if (auto reference = value.TryGet<std::reference_wrapper<Referenced>>()) {
        pointer_ = &reference->get();
        return;
      }
      if constexpr (std::is_const_v<Referenced>) {
        if (auto reference = value.TryGet<std::reference_wrapper<P>>()) {
          pointer_ = &reference->get();
          return;
        }
      }
    }
    if constexpr (std::is_copy_constructible_v<P> || std::is_move_constructible_v<P>) {
      copy_.emplace(Unbox<P>(value));
      pointer_ = &*copy_;
    } else {
      ThrowCannotConvert(value, typeid(P));
    }
  }
  Argument(const Argument&) = delete;
  Argument& operator=(const Argument&) = delete;

  decltype(auto) Get() {
    if constexpr (std::is_lvalue_reference_v<A>) return static_cast<A>(*pointer_);
    else return static_cast<P&&>(*pointer_);
  }

 private:
  std::optional<P> copy_;
  Referenced* pointer_ = nullptr;
};

template <class R, class Self, class M, class... A, std::size_t... I>
Value CallWithArguments(Self& self, M method, [[maybe_unused]] const std::vector<Value>& arguments,
                        TypeList<A...>, std::index_sequence<I...>) {
  [[maybe_unused]] std::tuple<Argument<A>...> unboxed(arguments[I]...);
  try {
    if constexpr (std::is_void_v<R>) {
      (self.*method)(std::get<I>(unboxed).Get()...);
      return Value();
    } else {
      return Value((self.*method)(std::get<I>(unboxed).Get()...));
    }
  } catch (...) {
    ThrowInvocationFailure();
  }
}

template <class T>
constexpr TypeKind KindOf() {
  if constexpr (std::is_enum_v<T>) return TypeKind::Enum;
  else if constexpr (std::is_base_of_v<Object, T>) return TypeKind::Class;
  else return TypeKind::Interface;
}

}  // namespace detail

// Finishes one member: its access and its attributes.
class MemberBuilder {
 public:
  explicit MemberBuilder(MemberInfo& member) : member_(member) {}

  MemberBuilder& NonPublic() {
    member_.isPublic_ = false;
    return *this;
  }
  template <class A>
  MemberBuilder& Attribute(A attribute) {
    static_assert(std::is_base_of_v<::Platform::Runtime::Attribute, A>);
    member_.attributes_.push_back(std::make_shared<const A>(std::move(attribute)));
    return *this;
  }

 private:
  MemberInfo& member_;
};

template <class T>
class TypeBuilder {
  static_assert(std::is_enum_v<T> || std::is_polymorphic_v<T>,
                "registered types are enumerations, Object classes or interfaces");

 public:
  explicit TypeBuilder(detail::TypeData& data) : data_(data) {}

  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
    data_.base = typeid(B);
    return *this;
  }

  template <class... I>
  TypeBuilder& Implements() {
    static_assert((std::is_base_of_v<I, T> && ...));
    (data_.interfaces.push_back(typeid(I)), ...);
    return *this;
  }

  template <class A>
  TypeBuilder& Attribute(A attribute) {
    static_assert(std::is_base_of_v<::Platform::Runtime::Attribute, A>);
    data_.attributes.push_back(std::make_shared<const A>(std::move(attribute)));
    return *this;
  }

  // For classes without a public parameterless constructor; `factory` returns a shared_ptr.
  template <class F>
  TypeBuilder& Factory(F factory) {
    data_.factory = [factory]() -> std::shared_ptr<Object> { return factory(); };
    return *this;
  }

  template <class F, class C>
    requires(!std::is_function_v<F>)
  MemberBuilder Field(std::string name, F C::*field) {
    static_assert(std::is_base_of_v<C, T>);
    using Stored = std::remove_cv_t<F>;
    FieldInfo::Getter getter = [field](const Object& target) {
      return Value(detail::TargetAs<T>(target).*field);
    };
    FieldInfo::Setter setter;
    if constexpr (!std::is_const_v<F>) {
      setter = [field](Object& target, const Value& value) {
        auto& self = detail::TargetAs<T>(target);
        self.*field = detail::Unbox<Stored>(value);
      };
    }
    return Add(data_.fields, std::make_unique<FieldInfo>(&data_, std::move(name), typeid(Stored),
                                                         std::move(getter), std::move(setter)));
  }

  // Accessors in the usual style, `P Name() const` and `void Name(P)`: `&C::Name` twice.
  template <class R, class C>
  MemberBuilder Property(std::string name, R (C::*get)() const) {
    return AddProperty<std::remove_cvref_t<R>>(std::move(name), MakeGetter(get), {});
  }
  template <class R, class C, class A, class C2>
  MemberBuilder Property(std::string name, R (C::*get)() const, void (C2::*set)(A)) {
    using P = std::remove_cvref_t<R>;
    static_assert(std::is_same_v<P, std::remove_cvref_t<A>>,
                  "the getter and the setter disagree on the property's type");
    static_assert(std::is_base_of_v<C2, T>);
    PropertyInfo::Setter setter = [set](Object& target, const Value& value) {
      auto& self = detail::TargetAs<T>(target);
      P unboxed = detail::Unbox<P>(value);
      try {
        (self.*set)(std::move(unboxed));
      } catch (...) {
        detail::ThrowInvocationFailure();
      }
    };
    return AddProperty<P>(std::move(name), MakeGetter(get), std::move(setter));
  }

  // A read-only property computed by `get`, a callable taking the target as `const Object&` and
  // returning P; for getters that check their target themselves.
  template <class P, class F>
  MemberBuilder ComputedProperty(std::string name, F get) {
    PropertyInfo::Getter getter = [get](const Object& target) -> Value { return Value(P(get(target))); };
    return AddProperty<P>(std::move(name), std::move(getter), {});
  }

  // Answers member names that no registered property has, for this type and those derived from
  // it: `resolve(const Object& target, std::string_view name)` returns std::optional<Value>.
  template <class F>
  TypeBuilder& MemberResolver(F resolve) {
    data_.memberResolver = std::move(resolve);
    return *this;
  }

  // An overloaded method is picked by its signature: Method<int(int, int) const>("Add", &C::Add).
  template <class Sig, class C>
    requires std::is_function_v<Sig>
  MemberBuilder Method(std::string name, Sig C::*method) {
    static_assert(std::is_base_of_v<C, T>);
    using Traits = detail::FunctionTraits<Sig>;
    return AddMethod<typename Traits::Return>(std::move(name), method,
                                              typename Traits::Arguments{});
  }

  MemberBuilder Member(std::string name, T value)
    requires std::is_enum_v<T>
  {
    return Add(data_.enumMembers,
               std::make_unique<EnumMember>(&data_, std::move(name),
                                            static_cast<std::int64_t>(value), Value(value)));
  }

 private:
  template <class Info>
  MemberBuilder Add(std::vector<std::unique_ptr<Info>>& list, std::unique_ptr<Info> info) {
    list.push_back(std::move(info));
    return MemberBuilder(*list.back());
  }

  template <class R, class C>
  static PropertyInfo::Getter MakeGetter(R (C::*get)() const) {
    static_assert(std::is_base_of_v<C, T>);
    return [get](const Object& target) -> Value {
      const auto& self = detail::TargetAs<T>(target);
      try {
        return Value((self.*get)());
      } catch (...) {
        detail::ThrowInvocationFailure();
      }
    };
  }

  template <class P>
  MemberBuilder AddProperty(std::string name, PropertyInfo::Getter getter,
                            PropertyInfo::Setter setter) {
    return Add(data_.properties,
               std::make_unique<PropertyInfo>(&data_, std::move(name), typeid(P),
                                              std::move(getter), std::move(setter)));
  }

  template <class R, class M, class... A>
  MemberBuilder AddMethod(std::string name, M method, detail::TypeList<A...> arguments) {
    MethodInfo::Invoker invoker = [method, arguments](Object& target,
                                                      const std::vector<Value>& values) {
      if (values.size() != sizeof...(A)) detail::ThrowParameterCountMismatch();
      auto& self = detail::TargetAs<T>(target);
      return detail::CallWithArguments<R>(self, method, values, arguments,
                                          std::index_sequence_for<A...>{});
    };
    return Add(data_.methods,
               std::make_unique<MethodInfo>(
                   &data_, std::move(name), typeid(R),
                   std::vector<std::type_index>{std::type_index(typeid(A))...},
                   std::move(invoker)));
  }

  detail::TypeData& data_;
};

namespace detail {
template <class T>
bool Register() {
  return RegisterType(typeid(T), KindOf<T>(), [](TypeData& data) {
    if constexpr (!std::is_enum_v<T>) {
      data.isInstance = [](const Object& object) {
        if constexpr (std::is_base_of_v<T, Object>) return true;
        else return dynamic_cast<const T*>(&object) != nullptr;
      };
    }
    if constexpr (std::is_base_of_v<Object, T> && !std::is_abstract_v<T> &&
                  std::is_default_constructible_v<T>) {
      data.factory = []() -> std::shared_ptr<Object> { return std::make_shared<T>(); };
    }
    TypeBuilder<T> builder(data);
    TypeRegistration<T>::Describe(builder);
  });
}
}  // namespace detail

}  // namespace Platform::Runtime

#define PLATFORM_DETAIL_CONCAT_(a, b) a##b
#define PLATFORM_DETAIL_CONCAT(a, b) PLATFORM_DETAIL_CONCAT_(a, b)

// Registers a type; the braces that follow describe it through `type` (a TypeBuilder). Use at
// global scope, outside any namespace.
#define PLATFORM_TYPE(...)                                                                   \
  template <>                                                                                \
  struct Platform::Runtime::TypeRegistration<__VA_ARGS__> {                                  \
    static void Describe(::Platform::Runtime::TypeBuilder<__VA_ARGS__>& type);               \
  };                                                                                         \
  namespace {                                                                                \
  [[maybe_unused]] const bool PLATFORM_DETAIL_CONCAT(platformTypeRegistered_, __COUNTER__) = \
      ::Platform::Runtime::detail::Register<__VA_ARGS__>();                                  \
  }                                                                                          \
  void Platform::Runtime::TypeRegistration<__VA_ARGS__>::Describe(                           \
      [[maybe_unused]] ::Platform::Runtime::TypeBuilder<__VA_ARGS__>& type)
