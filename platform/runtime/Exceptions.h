#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Runtime {

// Base of every exception the system raises. The message is the full text a user or a log sees;
// TypeName() is the short class name (no namespace) that crash reports carry.
class Exception : public std::exception {
 public:
  Exception();
  explicit Exception(std::string message, std::exception_ptr inner = nullptr);

  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& Message() const noexcept { return message_; }
  std::exception_ptr InnerException() const noexcept { return inner_; }
  virtual std::string_view TypeName() const noexcept { return "Exception"; }

 protected:
  std::string message_;
  std::exception_ptr inner_;
};

#define PLATFORM_EXCEPTION_TYPE_NAME(Name) \
  std::string_view TypeName() const noexcept override { return #Name; }

class ArgumentException : public Exception {
 public:
  ArgumentException();
  explicit ArgumentException(std::string message, std::string paramName = {},
                             std::exception_ptr inner = nullptr);
  const std::string& ParamName() const noexcept { return paramName_; }
  PLATFORM_EXCEPTION_TYPE_NAME(ArgumentException)

 protected:
  std::string paramName_;
};

class ArgumentNullException : public ArgumentException {
 public:
  explicit ArgumentNullException(std::string paramName = {});
  ArgumentNullException(std::string paramName, std::string message);
  PLATFORM_EXCEPTION_TYPE_NAME(ArgumentNullException)
};

class ArgumentOutOfRangeException : public ArgumentException {
 public:
  explicit ArgumentOutOfRangeException(std::string paramName = {});
  ArgumentOutOfRangeException(std::string paramName, std::string message);
  PLATFORM_EXCEPTION_TYPE_NAME(ArgumentOutOfRangeException)
};

class InvalidOperationException : public Exception {
 public:
  InvalidOperationException();
  explicit InvalidOperationException(std::string message, std::exception_ptr inner = nullptr);
  PLATFORM_EXCEPTION_TYPE_NAME(InvalidOperationException)
};

class NotSupportedException : public Exception {
 public:
  NotSupportedException();
  explicit NotSupportedException(std::string message, std::exception_ptr inner = nullptr);
  PLATFORM_EXCEPTION_TYPE_NAME(NotSupportedException)
};

class NotImplementedException : public Exception {
 public:
  NotImplementedException();
  explicit NotImplementedException(std::string message);
  PLATFORM_EXCEPTION_TYPE_NAME(NotImplementedException)
};

class NullReferenceException : public Exception {
 public:
  NullReferenceException();
  explicit NullReferenceException(std::string message);
  PLATFORM_EXCEPTION_TYPE_NAME(NullReferenceException)
};

class InvalidCastException : public Exception {
 public:
  InvalidCastException();
  explicit InvalidCastException(std::string message, std::exception_ptr inner = nullptr);
  PLATFORM_EXCEPTION_TYPE_NAME(InvalidCastException)
};

class KeyNotFoundException : public Exception {
 public:
  KeyNotFoundException();
  explicit KeyNotFoundException(std::string message);
  PLATFORM_EXCEPTION_TYPE_NAME(KeyNotFoundException)
};

class FormatException : public Exception {
 public:
  FormatException();
  explicit FormatException(std::string message, std::exception_ptr inner = nullptr);
  PLATFORM_EXCEPTION_TYPE_NAME(FormatException)
};

// A setting a deployment fills (an optional service's address or key) is empty, so the request
// that needs it is not sent. It is no fault of the program: the logging facade notes it once in
// the diagnostic trace instead of reporting a crash.
class NotConfiguredException : public InvalidOperationException {
 public:
  explicit NotConfiguredException(std::string message);
  PLATFORM_EXCEPTION_TYPE_NAME(NotConfiguredException)
};

class ObjectDisposedException : public InvalidOperationException {
 public:
  explicit ObjectDisposedException(std::string objectName = {});
  ObjectDisposedException(std::string objectName, std::string message);
  const std::string& ObjectName() const noexcept { return objectName_; }
  PLATFORM_EXCEPTION_TYPE_NAME(ObjectDisposedException)

 private:
  std::string objectName_;
};

class TimeoutException : public Exception {
 public:
  TimeoutException();
  explicit TimeoutException(std::string message);
  PLATFORM_EXCEPTION_TYPE_NAME(TimeoutException)
};

class IOException : public Exception {
 public:
  IOException();
  explicit IOException(std::string message, std::exception_ptr inner = nullptr);
  PLATFORM_EXCEPTION_TYPE_NAME(IOException)
};

class FileNotFoundException : public IOException {
 public:
  FileNotFoundException();
  explicit FileNotFoundException(std::string message, std::string fileName = {});
  const std::string& FileName() const noexcept { return fileName_; }
  PLATFORM_EXCEPTION_TYPE_NAME(FileNotFoundException)

 private:
  std::string fileName_;
};

class DirectoryNotFoundException : public IOException {
 public:
  DirectoryNotFoundException();
  explicit DirectoryNotFoundException(std::string message);
  PLATFORM_EXCEPTION_TYPE_NAME(DirectoryNotFoundException)
};

class UnauthorizedAccessException : public Exception {
 public:
  UnauthorizedAccessException();
  explicit UnauthorizedAccessException(std::string message);
  PLATFORM_EXCEPTION_TYPE_NAME(UnauthorizedAccessException)
};

class HttpRequestException : public Exception {
 public:
  HttpRequestException();
  explicit HttpRequestException(std::string message, int statusCode = 0,
                                std::exception_ptr inner = nullptr);
  // The HTTP status of the reply, 0 when none arrived.
  int StatusCode() const noexcept { return statusCode_; }
  PLATFORM_EXCEPTION_TYPE_NAME(HttpRequestException)

 private:
  int statusCode_ = 0;
};

// Wraps a failure raised by a method called through reflection or a delegate list.
class TargetInvocationException : public Exception {
 public:
  explicit TargetInvocationException(std::exception_ptr inner);
  PLATFORM_EXCEPTION_TYPE_NAME(TargetInvocationException)
};

class AggregateException : public Exception {
 public:
  explicit AggregateException(std::vector<std::exception_ptr> inner);
  AggregateException(std::string message, std::vector<std::exception_ptr> inner);
  const std::vector<std::exception_ptr>& InnerExceptions() const noexcept { return inner_list_; }
  PLATFORM_EXCEPTION_TYPE_NAME(AggregateException)

 private:
  std::vector<std::exception_ptr> inner_list_;
};

// The message of any exception, whether or not it is one of ours.
std::string MessageOf(const std::exception_ptr& error);
// The short type name of any exception: ours by TypeName(), others by their demangled class name.
std::string TypeNameOf(const std::exception_ptr& error);

}  // namespace Platform::Runtime
