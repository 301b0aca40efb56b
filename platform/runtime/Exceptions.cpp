/*
 * Builds the message text of each exception class, and reads the message and type name back out of
 * a captured exception of whatever type. A constructor settles its text first and passes it up to
 * Exception, which stores it with the optional inner error for what() to return. MessageOf and
 * TypeNameOf work on an exception_ptr: they rethrow it and let the matching catch clause decide
 * the answer.
 */
#include "platform/runtime/Exceptions.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace Platform::Runtime {

namespace {

// The suffix becomes part of the stored message, so what() shows it too: "Bad size" with "width"
// gives "Bad size (Parameter 'width')". An empty name leaves the message as it is.
std::string WithParameter(std::string message, const std::string& paramName) {
  if (!paramName.empty()) message += " (Parameter '" + paramName + "')";
  return message;
}

// Template arguments go before the namespace is cut, because they may hold "::" themselves:
// "app::Failure<app::Disk>" becomes "app::Failure", then "Failure". Cutting at the last "::" first
// would leave "Disk>".
std::string ShortClassName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns a buffer from malloc, so it must be released with free, not delete.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  // When demangling fails, the raw type_info name is used instead.
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  if (auto template_start = name.find('<'); template_start != std::string::npos)
    name.erase(template_start);
  if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
  return name;
}

}  // namespace

// The type name is fixed text, and derived classes here pass a message of their own.
Exception::Exception() : message_("Exception of type 'Exception' was thrown.") {}
Exception::Exception(std::string message, std::exception_ptr inner)
    : message_(std::move(message)), inner_(std::move(inner)) {}

ArgumentException::ArgumentException()
    : Exception("Value does not fall within the expected range.") {}
// The base is initialised before paramName_, so WithParameter reads the name before it is moved
// into the member.
ArgumentException::ArgumentException(std::string message, std::string paramName,
                                     std::exception_ptr inner)
    : Exception(WithParameter(std::move(message), paramName), std::move(inner)),
      paramName_(std::move(paramName)) {}

// ArgumentException adds the parameter suffix, so the text passed from here must not name the
// parameter again.
ArgumentNullException::ArgumentNullException(std::string paramName)
    : ArgumentException("Value cannot be null.", std::move(paramName)) {}
ArgumentNullException::ArgumentNullException(std::string paramName, std::string message)
    : ArgumentException(std::move(message), std::move(paramName)) {}

ArgumentOutOfRangeException::ArgumentOutOfRangeException(std::string paramName)
    : ArgumentException("Specified argument was out of the range of valid values.",
                        std::move(paramName)) {}
// The name comes first and the message second, the reverse of ArgumentException. Both are strings,
// so swapped arguments still compile.
ArgumentOutOfRangeException::ArgumentOutOfRangeException(std::string paramName,
                                                         std::string message)
    : ArgumentException(std::move(message), std::move(paramName)) {}

InvalidOperationException::InvalidOperationException()
    : Exception("Operation is not valid due to the current state of the object.") {}
InvalidOperationException::InvalidOperationException(std::string message, std::exception_ptr inner)
    : Exception(std::move(message), std::move(inner)) {}

NotSupportedException::NotSupportedException() : Exception("Specified method is not supported.") {}
NotSupportedException::NotSupportedException(std::string message, std::exception_ptr inner)
    : Exception(std::move(message), std::move(inner)) {}

NotImplementedException::NotImplementedException()
    : Exception("The method or operation is not implemented.") {}
NotImplementedException::NotImplementedException(std::string message)
    : Exception(std::move(message)) {}

NullReferenceException::NullReferenceException()
    : Exception("Object reference not set to an instance of an object.") {}
NullReferenceException::NullReferenceException(std::string message)
    : Exception(std::move(message)) {}

InvalidCastException::InvalidCastException() : Exception("Specified cast is not valid.") {}
InvalidCastException::InvalidCastException(std::string message, std::exception_ptr inner)
    : Exception(std::move(message), std::move(inner)) {}

KeyNotFoundException::KeyNotFoundException()
    : Exception("The given key was not present in the dictionary.") {}
KeyNotFoundException::KeyNotFoundException(std::string message) : Exception(std::move(message)) {}

FormatException::FormatException()
    : Exception("One of the identified items was in an invalid format.") {}
FormatException::FormatException(std::string message, std::exception_ptr inner)
    : Exception(std::move(message), std::move(inner)) {}

NotConfiguredException::NotConfiguredException(std::string message)
    : InvalidOperationException(std::move(message)) {}

ObjectDisposedException::ObjectDisposedException(std::string objectName)
    : ObjectDisposedException(std::move(objectName), "Cannot access a disposed object.") {}
// The name is read for the message before objectName_ takes it, as the base is built first.
// "Cache" adds a second line, "Object name: 'Cache'."; an empty name adds nothing.
ObjectDisposedException::ObjectDisposedException(std::string objectName, std::string message)
    : InvalidOperationException(objectName.empty()
                                    ? std::move(message)
                                    : std::move(message) + "\nObject name: '" + objectName + "'."),
      objectName_(std::move(objectName)) {}

TimeoutException::TimeoutException() : Exception("The operation has timed out.") {}
TimeoutException::TimeoutException(std::string message) : Exception(std::move(message)) {}

IOException::IOException() : Exception("I/O error occurred.") {}
IOException::IOException(std::string message, std::exception_ptr inner)
    : Exception(std::move(message), std::move(inner)) {}

FileNotFoundException::FileNotFoundException() : IOException("Unable to find the specified file.") {}
// The file name is kept only for FileName(); it isn't added to the message.
FileNotFoundException::FileNotFoundException(std::string message, std::string fileName)
    : IOException(std::move(message)), fileName_(std::move(fileName)) {}

DirectoryNotFoundException::DirectoryNotFoundException()
    : IOException("Attempted to access a path that is not on the disk.") {}
DirectoryNotFoundException::DirectoryNotFoundException(std::string message)
    : IOException(std::move(message)) {}

UnauthorizedAccessException::UnauthorizedAccessException()
    : Exception("Attempted to perform an unauthorized operation.") {}
UnauthorizedAccessException::UnauthorizedAccessException(std::string message)
    : Exception(std::move(message)) {}

HttpRequestException::HttpRequestException()
    : Exception("An error occurred while sending the request.") {}
// The status is stored apart from the message, so a caller that wants it in the text must write it
// there.
HttpRequestException::HttpRequestException(std::string message, int statusCode,
                                           std::exception_ptr inner)
    : Exception(std::move(message), std::move(inner)), statusCode_(statusCode) {}

// The message is the same for every failure; the actual cause is reached through InnerException().
TargetInvocationException::TargetInvocationException(std::exception_ptr inner)
    : Exception("Exception has been thrown by the target of an invocation.", std::move(inner)) {}

AggregateException::AggregateException(std::vector<std::exception_ptr> inner)
    : AggregateException("One or more errors occurred.", std::move(inner)) {}
// InnerException() gives the first error of the list, or null for an empty list, while
// InnerExceptions() gives them all. The front element is copied into the base before the vector is
// moved into inner_list_.
AggregateException::AggregateException(std::string message, std::vector<std::exception_ptr> inner)
    : Exception(std::move(message), inner.empty() ? nullptr : inner.front()),
      inner_list_(std::move(inner)) {}

// An exception_ptr can't be inspected directly, hence the rethrow. Null gives an empty string, and
// the result is a copy because the text of what() belongs to the exception.
std::string MessageOf(const std::exception_ptr& error) {
  if (!error) return {};
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    // Reached for a thrown value outside std::exception, such as an int.
    return "Unknown exception";
  }
}

// The clause for Exception must stay ahead of the one for std::exception, its base, or TypeName()
// would never be asked.
std::string TypeNameOf(const std::exception_ptr& error) {
  if (!error) return {};
  try {
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    return std::string(e.TypeName());
  } catch (const std::exception& e) {
    // typeid on the reference gives the dynamic type, so a std::runtime_error yields
    // "runtime_error".
    return ShortClassName(typeid(e));
  } catch (...) {
    return "Exception";
  }
}

}  // namespace Platform::Runtime
