#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Platform::UI {

class DependencyProperty;

// One step of a binding path: a member by name, an index ("[2]", "[key]") or an attached
// property ("(Grid.Row)"), which names its owner type.
struct PropertyPathStep {
  enum class Kind { Member, Index, Attached };
  Kind kind = Kind::Member;
  std::string name;       // member name, index text, or the attached property's name
  std::string ownerType;  // attached: the owner's type name as written
};

// "A.B[2].(Grid.Row)"; "" and "." are the source itself. A malformed path fails with an argument
// error.
std::vector<PropertyPathStep> ParsePropertyPath(std::string_view path);

}  // namespace Platform::UI
