/*
 * Reads a binding path from left to right into a flat list of steps, without looking at any object
 * or type. The flag expectStep carries the grammar between rounds: it is set at the start and
 * after a dot, and cleared by a step. Text that breaks the grammar ends in an argument error
 * quoting the path as passed in.
 */
#include "platform/ui/markup/PropertyPath.h"

#include "platform/runtime/Ascii.h"
#include "platform/runtime/Exceptions.h"

namespace Platform::UI {

namespace {

[[noreturn]] void ThrowBadPath(std::string_view path) {
  throw Runtime::ArgumentException("The binding path \"" + std::string(path) + "\" is not valid.", "path");
}

}  // namespace

std::vector<PropertyPathStep> ParsePropertyPath(std::string_view path) {
  std::vector<PropertyPathStep> steps;
  std::string_view rest = Runtime::Ascii::Trim(path);
  if (rest.empty() || rest == ".") return steps;
  bool expectStep = true;
  while (!rest.empty()) {
    char c = rest.front();
    if (c == '.') {
      if (expectStep) ThrowBadPath(path);
      expectStep = true;
      rest.remove_prefix(1);
    } else if (c == '[') {
      // An index may open the path or follow a step directly, so expectStep is not tested. The
      // first ']' closes it, so index text cannot contain one.
      auto end = rest.find(']');
      if (end == std::string_view::npos) ThrowBadPath(path);
      std::string_view index = Runtime::Ascii::Trim(rest.substr(1, end - 1));
      if (index.empty()) ThrowBadPath(path);
      steps.push_back({PropertyPathStep::Kind::Index, std::string(index), {}});
      rest.remove_prefix(end + 1);
      expectStep = false;
    } else if (c == '(') {
      if (!expectStep) ThrowBadPath(path);
      auto end = rest.find(')');
      if (end == std::string_view::npos) ThrowBadPath(path);
      std::string_view inner = Runtime::Ascii::Trim(rest.substr(1, end - 1));
      // "(Grid.Row)" splits at the last dot into owner "Grid" and name "Row"; an empty half is
      // refused.
      auto dot = inner.rfind('.');
      if (dot == std::string_view::npos || dot == 0 || dot + 1 == inner.size()) ThrowBadPath(path);
      steps.push_back({PropertyPathStep::Kind::Attached, std::string(inner.substr(dot + 1)), std::string(inner.substr(0, dot))});
      rest.remove_prefix(end + 1);
      expectStep = false;
    } else {
      if (!expectStep) ThrowBadPath(path);
      std::size_t end = 0;
      while (end < rest.size() && (Runtime::Ascii::IsAlphanumeric(rest[end]) || rest[end] == '_')) ++end;
      // Without this, a character such as a stray ']' would leave the loop stuck, as nothing is
      // consumed.
      if (end == 0) ThrowBadPath(path);
      steps.push_back({PropertyPathStep::Kind::Member, std::string(rest.substr(0, end)), {}});
      rest.remove_prefix(end);
      expectStep = false;
    }
  }
  if (expectStep) ThrowBadPath(path);
  return steps;
}

}  // namespace Platform::UI
