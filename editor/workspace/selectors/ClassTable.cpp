/*
 * Finds which row's class an object matches and remembers the answer by the object's runtime type,
 * with a mutex guarding that memory.
 */
#include "editor/workspace/selectors/ClassTable.h"

#include <string>

namespace LumivaPro::DataTemplateSelectors {

ClassTable::ClassTable(std::span<const ClassRow> rows) : rows_(rows) {
  // One entry per row in the same order, so a position here is also the row number that Find
  // returns.
  for (const auto& row : rows_) classes_.push_back(std::make_unique<NamedClass>(std::string(row.className)));
}

std::optional<std::size_t> ClassTable::Find(const Platform::Runtime::Value& item) const {
  const auto* object = ObjectOf(item);
  if (!object) return std::nullopt;
  // Two addresses may name one class across libraries; that only decides it twice.
  const std::type_info* type = &typeid(*object);
  {
    std::lock_guard lock(mutex_);
    if (auto found = decided_.find(type); found != decided_.end()) return found->second;
  }
  // Runs outside the lock, so two threads may decide the same type at once; emplace keeps the
  // first result.
  auto row = Decide(*object);
  std::lock_guard lock(mutex_);
  // A type without a row is stored too, which spares it another search.
  decided_.emplace(type, row);
  return row;
}

std::optional<std::size_t> ClassTable::Decide(const Platform::Runtime::Object& object) const {
  // The first match wins: if rows 1 and 3 both match, the answer is 1.
  for (std::size_t row = 0; row < classes_.size(); ++row)
    if (classes_[row]->Matches(object)) return row;
  return std::nullopt;
}

}  // namespace LumivaPro::DataTemplateSelectors
