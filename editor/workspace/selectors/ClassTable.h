#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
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
// over rows that live as long as the program. Since a name is looked up once, an item's row
// depends on its run-time class alone: each class is decided once and then found by its type.
class ClassTable {
 public:
  explicit ClassTable(std::span<const ClassRow> rows);

  // The index of the first row whose class the item is of; none for any other item.
  std::optional<std::size_t> Find(const Platform::Runtime::Value& item) const;
  std::span<const ClassRow> Rows() const noexcept { return rows_; }

 private:
  std::optional<std::size_t> Decide(const Platform::Runtime::Object& object) const;

  std::span<const ClassRow> rows_;
  std::vector<std::unique_ptr<NamedClass>> classes_;
  mutable std::mutex mutex_;
  mutable std::unordered_map<const std::type_info*, std::optional<std::size_t>> decided_;
};

}  // namespace LumivaPro::DataTemplateSelectors
