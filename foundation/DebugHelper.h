/*
 * Offers logging and assertion calls that compile to nothing or hand their argument back, and
 * DebugDesc overloads that describe values as text. Each container or value overload starts with
 * TypeLine, which is empty unless type information is asked for, and leaves the elements to
 * TextOf. TextOf picks its conversion at compile time from what the type supports.
 */
#pragma once

#include <exception>
#include <map>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/runtime/Object.h"

namespace Lumiva {

// Debug logging and assertions. In the shipped program they do nothing; only the text builders
// produce anything, for use under a debugger.
class DebugHelper {
 public:
  enum class LogType { Info = 0, Error = 1, Status = 2, Warning = 3, Net = 4, Xaml = 5 };

  static inline const std::string bugKey = "bugKeywp8Hello";
  static inline int bugIndex = 0;

  // Returns the very object passed in, so a call can wrap an expression. The reference to a
  // temporary is valid only until the end of the full expression, and the arguments are still
  // evaluated although nothing is logged.
  template <class T, class... Parameters>
  static const T& Log(const T& object, const Parameters&...) {
    return object;
  }
  template <class T>
  static const T& LogAnalytics(const T& object, LogType = LogType::Info) {
    return object;
  }

  // The result is false for a true condition too, so it says nothing about the condition.
  static bool Assert(bool, const std::string& = {}, const std::string& = {}, const std::string& = {},
                     int = 0) {
    return false;
  }
  static void Assert(const std::exception_ptr&, const std::string& = {}, const std::string& = {},
                     const std::string& = {}, int = 0) {}
  // Chosen for values passed with a message; the value comes back by reference, under the same
  // lifetime rule as in Log.
  template <class T>
  static const T& Assert(const T& value, const std::string&, const std::string& = {},
                         const std::string& = {}, int = 0) {
    return value;
  }

  static void DebugWriteLine(const std::string&) {}
  static void ShowDebugInfo(const std::string&, const std::string&) {}
  static void ChackForExeption() {}

  static int LineNumber(int line) { return line; }
  static std::string CallerMemberName(std::string member) { return member; }
  static std::string FileName(std::string path) { return path; }

  // file path + ":" + member name + ":" + line number
  static std::string LineInfo(const std::string& member, const std::string& file, int line);
  // The local time as "hh:mm:ss.fff" (12-hour) followed by " : ".
  static std::string GetTimeDesc();
  static std::string LogSystemInfo(bool full = false);

  // A literal nullptr would also convert to an exception_ptr; this exact match settles the call.
  static std::string DebugDesc(std::nullptr_t, bool = false) { return "null"; }
  static std::string DebugDesc(const std::exception_ptr& error, bool showTypeInfo = false);
  // Entries follow the map's key order, one per line. A map from "a" to 1 gives an opening bracket
  // line, a tab with "a : 1", and a closing bracket.
  template <class K, class V>
  static std::string DebugDesc(const std::map<K, V>& map, bool showTypeInfo = false) {
    std::ostringstream out;
    out << TypeLine(showTypeInfo, "Dictionary");
    if (map.empty()) return out.str() + "{empty}";
    out << "[\t\n";
    for (const auto& [key, value] : map) out << "\t" << TextOf(key) << " : " << TextOf(value) << "\n";
    out << "]";
    return out.str();
  }
  // Every item gets a leading tab and a trailing comma, the last one included: 1 and 2 become "{",
  // tab, "1,", tab, "2,}".
  template <class T>
  static std::string DebugDesc(const std::vector<T>& items, bool showTypeInfo = false) {
    std::ostringstream out;
    out << TypeLine(showTypeInfo, "List");
    if (items.empty()) return out.str() + "[empty]";
    out << "{";
    for (const auto& item : items) out << "\t" << TextOf(item) << ",";
    out << "}";
    return out.str();
  }
  // Takes whatever the more specialised overloads above do not match; overload resolution prefers
  // those for maps and vectors.
  template <class T>
  static std::string DebugDesc(const T& value, bool showTypeInfo = false) {
    return TypeLine(showTypeInfo, Platform::Runtime::DemangledName(typeid(T))) + TextOf(value);
  }

 private:
  static std::string TypeLine(bool showTypeInfo, const std::string& typeName) {
    return showTypeInfo ? "Type : " + typeName + "\n" : std::string();
  }
  // The branches are tried from top to bottom and the first that compiles wins, so a type with
  // both a stream operator and ToString is streamed. The last branch falls back to the type's
  // name, which lets element types without any text form compile.
  template <class T>
  static std::string TextOf(const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string>) {
      return std::string(value);
    } else if constexpr (requires(std::ostream& s) { s << value; }) {
      std::ostringstream out;
      out << value;
      return out.str();
    } else if constexpr (requires { value->ToString(); }) {
      // A pointer-like value is tested before use, so a null one gives "null".
      return value ? value->ToString() : std::string("null");
    } else {
      return Platform::Runtime::DemangledName(typeid(T));
    }
  }
};

}  // namespace Lumiva
