/*
 * Pairs a linked list of keys and entries, in insertion order, with a hash index from each key to
 * its list node, so lookup and removal need no scan. Both change together under one mutex. Loading
 * a folder goes through the same add path as a single addition.
 */
#include "foundation/io/MetaFileTable.h"

#include <exception>

#include "platform/runtime/Exceptions.h"

namespace Quillon::IO {

MetaFileTable::Entry MetaFileTable::GetMetaFile(const Key& key) const {
  if (!key || key->empty()) return nullptr;
  std::lock_guard lock(mutex_);
  auto found = index_.find(*key);
  return found == index_.end() ? nullptr : found->second->second;
}

bool MetaFileTable::TryAddMetaFile(const Key& key, Entry file) {
  if (!key) throw Platform::Runtime::ArgumentNullException("key");
  std::lock_guard lock(mutex_);
  if (auto found = index_.find(*key); found != index_.end()) {
    found->second->second = std::move(file);
    return false;
  }
  order_.emplace_back(*key, std::move(file));
  // List iterators stay valid while other nodes come and go, so the index can hold them.
  index_.emplace(*key, std::prev(order_.end()));
  return true;
}

bool MetaFileTable::Remove(const Key& key) {
  if (!key) return false;
  std::lock_guard lock(mutex_);
  auto found = index_.find(*key);
  if (found == index_.end()) return false;
  // The node goes first, since erasing the index entry would invalidate `found`.
  order_.erase(found->second);
  index_.erase(found);
  return true;
}

bool MetaFileTable::Remove(const Key& key, const Entry& expected) {
  if (!key) return false;
  std::lock_guard lock(mutex_);
  auto found = index_.find(*key);
  // Compares pointers, not contents: an entry replaced since the caller's lookup stays.
  if (found == index_.end() || found->second->second != expected) return false;
  order_.erase(found->second);
  index_.erase(found);
  return true;
}

std::vector<std::string> MetaFileTable::GetTableKeys() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> keys;
  keys.reserve(order_.size());
  for (const auto& [key, entry] : order_) keys.push_back(key);
  return keys;
}

std::vector<MetaFileTable::Entry> MetaFileTable::GetMetaFiles() const {
  std::lock_guard lock(mutex_);
  std::vector<Entry> entries;
  entries.reserve(order_.size());
  for (const auto& [key, entry] : order_) entries.push_back(entry);
  return entries;
}

std::int32_t MetaFileTable::Count() const {
  std::lock_guard lock(mutex_);
  return static_cast<std::int32_t>(order_.size());
}

Platform::Threading::Task<void> MetaFileTable::CreateMetaTable(std::string directoryPath) {
  auto files = co_await Lumiva::IO::MetaFile::GetMetaFiles(std::move(directoryPath)).ConfigureAwait(false);
  // Locks once per file, so other calls can interleave. This runs after the await, so the table
  // must outlive the task.
  for (auto& file : files) TryAddMetaFile(file->Key, file);
}

}  // namespace Quillon::IO
