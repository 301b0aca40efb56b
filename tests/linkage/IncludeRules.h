#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Lumiva::Testing {

struct IncludeViolation {
  std::string file;  // from the source root
  int line = 0;
  std::string included;
  std::string rule;
};

// The direction of includes in the libraries whose arrows only go down: the platform layer,
// foundation and strings, the engine and the shell. Each may include its own folder and those
// below it, never one above: the layers run platform < foundation, strings < engine < shell <
// analytics < network < editor/document < editor/workspace < catalogues < start < pages < app.
// Inside the platform layer each module includes only the modules it links; inside the engine,
// corvane < core < brushes. Includes of anything else (system and generated headers) are not
// judged.
class IncludeRules {
 public:
  static std::vector<IncludeViolation> Check(const std::filesystem::path& root);
};

}  // namespace Lumiva::Testing
