/*
 * Collects the messages of an error and those nested in it by rethrowing each one to find the
 * next.
 */
#include "shell/extensions/GenericExtension.h"

#include "platform/runtime/Exceptions.h"

namespace Lumiva::Extensions {

namespace {

// Rethrowing is how a stored error's type is learned. Null, for a type that carries no inner
// error, ends the caller's loop.
std::exception_ptr InnerOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const Platform::Runtime::Exception& e) {
    return e.InnerException();
  } catch (const std::nested_exception& e) {
    return e.nested_ptr();
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

std::string GenericExtension::GetAllMessages(const std::exception_ptr& exception) {
  std::string messages;
  for (auto error = exception; error; error = InnerOf(error)) {
    if (error != exception) messages += "\r\n";
    messages += Platform::Runtime::MessageOf(error);
  }
  return messages;
}

}  // namespace Lumiva::Extensions
