#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "editor/workspace/selectors/NamedClass.h"
#include "platform/runtime/Value.h"

namespace LumivaPro::DataTemplateSelectors {

// One rule of a class table: items of the class (or of a class derived from it) get the template
// property named `templateName`.
struct ClassRow {
  std::string_view className;
  std::string_view templateName;
};

// Rules tested in order, the first class the item is of winning. Define one at namespace scope,
// over rows that live as long as the program.
class ClassTable {
 public:
  explicit ClassTable(std::span<const ClassRow> rows);

  // The index of the first row whose class the item is of; none for any other item.
  std::optional<std::size_t> Find(const Platform::Runtime::Value& item) const;
  std::span<const ClassRow> Rows() const noexcept { return rows_; }

 private:
  std::span<const ClassRow> rows_;
  std::vector<std::unique_ptr<NamedClass>> classes_;
};

}  // namespace LumivaPro::DataTemplateSelectors
