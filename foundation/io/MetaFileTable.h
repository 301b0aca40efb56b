#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/io/MetaFile.h"
#include "platform/threading/Task.h"

namespace Quillon::IO {

// A disk cache's keys and their entries, in memory. The cache calls it from operations of many
// keys at once, on pool threads, so every call takes the table's lock, and what it hands out are
// copies; no file is touched under the lock. Entries keep the order they were added in, and a
// replaced entry keeps its place. The entries themselves are never changed once added: a change
// is a new entry put in place of the old one.
class MetaFileTable {
 public:
  using Entry = std::shared_ptr<Lumiva::IO::MetaFile>;
  using Key = std::optional<std::string>;

  // Null for a null, empty or unknown key.
  Entry GetMetaFile(const Key& key) const;
  // Puts `file` under `key`: true when the key was new, false when an entry was replaced. A null
  // key fails with an argument-null error.
  bool TryAddMetaFile(const Key& key, Entry file);
  // True when an entry was removed; a null key removes nothing.
  bool Remove(const Key& key);
  // Removes the entry of `key` only while it is still `expected`.
  bool Remove(const Key& key, const Entry& expected);
  std::vector<std::string> GetTableKeys() const;
  std::vector<Entry> GetMetaFiles() const;
  std::int32_t Count() const;

  // Adds the usable entries of a cache folder, each under its own key; a key read twice keeps
  // the entry read last. The table is not cleared first.
  Platform::Threading::Task<void> CreateMetaTable(std::string directoryPath);

 private:
  using Order = std::list<std::pair<std::string, Entry>>;

  mutable std::mutex mutex_;
  Order order_;
  std::unordered_map<std::string, Order::iterator> index_;
};

}  // namespace Quillon::IO
