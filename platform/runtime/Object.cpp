/*
 * Gives objects a default text made from their run-time class name, and hands out the process-wide
 * tokens for events.
 */
#include "platform/runtime/Object.h"

#include <cxxabi.h>

#include <cstdlib>

namespace Platform::Runtime {

Object::~Object() = default;

std::string Object::ToString() const {
  // typeid of the dereferenced object gives the most derived class, not Object.
  std::string name = DemangledName(typeid(*this));
  // "A::B::C" becomes "C"; a name without "::" stays whole.
  if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
  return name;
}

std::string DemangledName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns a malloc buffer, hence std::free as the deleter. On failure the raw
  // name is returned.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

}  // namespace Platform::Runtime

#include "platform/runtime/Event.h"

namespace Platform::Runtime::detail {

std::int64_t NextEventToken() noexcept {
  static std::atomic<std::int64_t> next{0};
  // The first token is 1, so 0 is not given out at the start; the atomic increment keeps tokens
  // distinct across threads.
  return ++next;
}

}  // namespace Platform::Runtime::detail
