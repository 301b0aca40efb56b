/*
 * Builds the debug texts that are not templates: source positions, clock times, a system banner
 * and descriptions of exceptions. ClockText supplies the time for both GetTimeDesc and
 * LogSystemInfo, and DebugDesc calls itself to follow a chain of inner exceptions.
 */
#include "foundation/DebugHelper.h"

#include <chrono>
#include <ctime>
#include <iomanip>

#include "platform/runtime/Exceptions.h"

namespace Lumiva {

namespace {
// Seconds and milliseconds come from one clock reading, so they belong together. The padding turns
// 45 ms into .045, and 15:07:09 reads 03:07:09.
std::string ClockText() {
  auto now = std::chrono::system_clock::now();
  auto seconds = std::chrono::system_clock::to_time_t(now);
  auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  std::ostringstream out;
  out << std::put_time(&local, "%I:%M:%S") << '.' << std::setw(3) << std::setfill('0') << millis;
  return out.str();
}
}  // namespace

std::string DebugHelper::LineInfo(const std::string& member, const std::string& file, int line) {
  return file + ":" + member + ":" + std::to_string(line);
}

std::string DebugHelper::GetTimeDesc() { return ClockText() + " : "; }

std::string DebugHelper::LogSystemInfo(bool) {
  try {
    const std::string slashes(66, '/');
    std::string text = "\n";
    text += "                           SystemInfo                             \n";
    text += slashes + "\n";
    text += "Time : " + ClockText() + "\n";
    text += slashes + "\n";
    return text;
  } catch (...) {
    return "";
  }
}

// An exception_ptr shows its content only when rethrown, so it is thrown and caught here. Other
// exception types leave inner null, and the recursion ends there with "null". An exception with
// one inner exception thus nests a second full block after "InnerException =".
std::string DebugHelper::DebugDesc(const std::exception_ptr& error, bool showTypeInfo) {
  if (!error) return "null";
  std::string text = TypeLine(showTypeInfo, Platform::Runtime::TypeNameOf(error));
  std::exception_ptr inner;
  try {
    std::rethrow_exception(error);
  } catch (const Platform::Runtime::Exception& e) {
    inner = e.InnerException();
  } catch (...) {
  }
  text += "Message = " + Platform::Runtime::MessageOf(error) + "\n";
  text += "InnerException =\t" + DebugDesc(inner, showTypeInfo) + "\n";
  text += "HelpLink = \n";
  text += "Data =\t{empty}\n";
  text += "Source = \n";
  text += "StackTrace = ";
  return text;
}

}  // namespace Lumiva
