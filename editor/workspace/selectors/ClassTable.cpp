#include "editor/workspace/selectors/ClassTable.h"

#include <string>

namespace LumivaPro::DataTemplateSelectors {

ClassTable::ClassTable(std::span<const ClassRow> rows) : rows_(rows) {
  for (const auto& row : rows_) classes_.push_back(std::make_unique<NamedClass>(std::string(row.className)));
}

std::optional<std::size_t> ClassTable::Find(const Platform::Runtime::Value& item) const {
  const auto* object = ObjectOf(item);
  if (!object) return std::nullopt;
  for (std::size_t row = 0; row < classes_.size(); ++row)
    if (classes_[row]->Matches(*object)) return row;
  return std::nullopt;
}

}  // namespace LumivaPro::DataTemplateSelectors
