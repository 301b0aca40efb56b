/*
 * Keeps a tree of typed settings in memory and mirrors it to a JSON file. The Kinds table ties
 * each stored type to a name, a test, a writer and a reader; WriteNode and ReadNode walk the tree
 * with its help. Load fills the tree once, in the constructor. After that, public methods take the
 * mutex, reach a container through its path, and make changes through Apply, which persists the
 * whole tree or rolls the change back.
 */
#include "platform/storage/SettingsStore.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <type_traits>

#include "platform/json/Document.h"
#include "platform/json/Node.h"
#include "platform/json/Writer.h"
#include "platform/runtime/DiagnosticTrace.h"
#include "platform/runtime/Exceptions.h"
#include "platform/security/Guid.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DamagedFile.h"
#include "platform/storage/FileErrors.h"

namespace Platform::Storage::detail {

namespace fs = std::filesystem;
using Runtime::Value;
using TimePoint = std::chrono::system_clock::time_point;

namespace {

// ---- value kinds: how each stored type is written and read back ----

template <class T>
bool Holds(const Value& value) {
  return value.Is<T>();
}

// The branch is chosen at compile time, so a UInt64 above the signed 64-bit maximum never passes
// through a signed type.
template <class T>
void WriteInteger(Json::Writer& writer, const Value& value) {
  if constexpr (std::is_signed_v<T>)
    writer.Integer(value.As<T>());
  else
    writer.Unsigned(value.As<T>());
}

// The limits of T go to the node's getter, for example -128 and 127 for Int8, so the range asked
// for is that of the stored type and not of 64 bits.
template <class T>
Value ReadInteger(const Json::Node& node) {
  if constexpr (std::is_signed_v<T>)
    return static_cast<T>(node.GetInteger(std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
  else
    return static_cast<T>(node.GetUnsigned(std::numeric_limits<T>::max()));
}

// JSON has no text for infinities and NaN; they are kept as strings.
template <class T>
void WriteFloating(Json::Writer& writer, const Value& value) {
  T number = value.As<T>();
  if (std::isnan(number))
    writer.String("NaN");
  else if (std::isinf(number))
    writer.String(number > 0 ? "Infinity" : "-Infinity");
  else
    writer.Number(number);
}

// Accepts a JSON number or one of the three strings WriteFloating produces. Any other string ends
// in Mismatch, which must not return, since no value is left to give back.
template <class T>
Value ReadFloating(const Json::Node& node) {
  if (node.GetKind() != Json::Node::Kind::String) return static_cast<T>(node.GetDouble());
  const auto& text = node.GetString();
  if (text == "NaN") return std::numeric_limits<T>::quiet_NaN();
  if (text == "Infinity") return std::numeric_limits<T>::infinity();
  if (text == "-Infinity") return -std::numeric_limits<T>::infinity();
  node.Mismatch("a number");
}

// Stored as a count of nanoseconds whatever the clock's own tick is: one second after the epoch is
// 1000000000.
void WriteDateTime(Json::Writer& writer, const Value& value) {
  auto time = value.As<TimePoint>();
  writer.Integer(std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count());
}

Value ReadDateTime(const Json::Node& node) {
  auto nanoseconds = std::chrono::nanoseconds(node.GetInteger(std::numeric_limits<std::int64_t>::min(),
                                                              std::numeric_limits<std::int64_t>::max()));
  // Where the clock ticks more coarsely than a nanosecond, the cast drops the remainder.
  return TimePoint(std::chrono::duration_cast<TimePoint::duration>(nanoseconds));
}

// One row of the table. `Name` is written to the file, so renaming a kind makes existing entries
// of that kind unreadable, and ReadValue then skips them.
struct Kind {
  const char* Name;
  bool (*Holds)(const Value&);
  void (*Write)(Json::Writer&, const Value&);
  Value (*Read)(const Json::Node&);
};

// Supporting another type takes one more row here: KindOf, ReadValue and IsSupportedSetting all
// search this table. The lambdas capture nothing, which lets them convert to plain function
// pointers.
const Kind Kinds[] = {
    {"String", Holds<std::string>,
     [](Json::Writer& writer, const Value& value) { writer.String(value.As<std::string>()); },
     [](const Json::Node& node) -> Value { return node.GetString(); }},
    {"Boolean", Holds<bool>, [](Json::Writer& writer, const Value& value) { writer.Bool(value.As<bool>()); },
     [](const Json::Node& node) -> Value { return node.GetBool(); }},
    {"Int8", Holds<std::int8_t>, WriteInteger<std::int8_t>, ReadInteger<std::int8_t>},
    {"UInt8", Holds<std::uint8_t>, WriteInteger<std::uint8_t>, ReadInteger<std::uint8_t>},
    {"Int16", Holds<std::int16_t>, WriteInteger<std::int16_t>, ReadInteger<std::int16_t>},
    {"UInt16", Holds<std::uint16_t>, WriteInteger<std::uint16_t>, ReadInteger<std::uint16_t>},
    {"Int32", Holds<std::int32_t>, WriteInteger<std::int32_t>, ReadInteger<std::int32_t>},
    {"UInt32", Holds<std::uint32_t>, WriteInteger<std::uint32_t>, ReadInteger<std::uint32_t>},
    {"Int64", Holds<std::int64_t>, WriteInteger<std::int64_t>, ReadInteger<std::int64_t>},
    {"UInt64", Holds<std::uint64_t>, WriteInteger<std::uint64_t>, ReadInteger<std::uint64_t>},
    {"Single", Holds<float>, WriteFloating<float>, ReadFloating<float>},
    {"Double", Holds<double>, WriteFloating<double>, ReadFloating<double>},
    {"DateTime", Holds<TimePoint>, WriteDateTime, ReadDateTime},
    {"Guid", Holds<Security::Guid>,
     [](Json::Writer& writer, const Value& value) { writer.String(value.As<Security::Guid>().ToString()); },
     [](const Json::Node& node) -> Value { return Security::Guid::Parse(node.GetString()); }},
};

// Null means that no row holds the value's type.
const Kind* KindOf(const Value& value) {
  for (const auto& kind : Kinds)
    if (kind.Holds(value)) return &kind;
  return nullptr;
}

// ---- the file ----

std::optional<std::string> ReadWholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing file and one that cannot be opened look the same to the caller.
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  // Asks only about read errors on `in`. An empty file therefore gives an empty string and not
  // nullopt, which lets Load tell it from a missing file.
  if (in.bad()) return std::nullopt;
  return text.str();
}

// Appends to the full name instead of replacing the extension: "a.json" with ".tmp" gives
// "a.json.tmp". It stays in the same folder, so a rename between the two does not cross file
// systems.
fs::path WithSuffix(const fs::path& file, const char* suffix) {
  return file.parent_path() / (file.filename().string() + suffix);
}

}  // namespace

// ---- reading and writing the tree ----

namespace {

// A template because Node is a private type of SettingsStore: a free function cannot name it but
// can deduce it. An Int32 of 5 under "volume" is written as "volume": {"type": "Int32", "value":
// 5}.
template <class NodeT>
void WriteNode(Json::Writer& writer, const NodeT& node) {
  writer.BeginObject();
  writer.Key("values");
  writer.BeginObject();
  for (const auto& [key, value] : node.Values) {
    const Kind* kind = KindOf(value);
    if (!kind) continue;
    writer.Key(key);
    writer.BeginObject();
    writer.Key("type");
    writer.String(kind->Name);
    writer.Key("value");
    kind->Write(writer, value);
    writer.EndObject();
  }
  writer.EndObject();
  writer.Key("containers");
  writer.BeginObject();
  for (const auto& [name, child] : node.Containers) {
    writer.Key(name);
    WriteNode(writer, *child);
  }
  writer.EndObject();
  writer.EndObject();
}

// Gives nullopt for a missing member, an unknown type name or a reader that throws, so one bad
// entry does not cost the rest of the file.
std::optional<Value> ReadValue(const Json::Node& entry) {
  try {
    auto type = entry.Find("type");
    auto value = entry.Find("value");
    if (!type || !value) return std::nullopt;
    for (const auto& kind : Kinds)
      if (type->GetString() == kind.Name) return kind.Read(*value);
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

// Adds what it can read to `node`. Members that are not objects are passed over, and the call
// recurses for each child container.
template <class NodeT>
void ReadNode(const Json::Node& json, NodeT& node) {
  if (json.GetKind() != Json::Node::Kind::Object) return;
  if (auto values = json.Find("values"); values && values->GetKind() == Json::Node::Kind::Object) {
    for (std::size_t i = 0; i < values->MemberCount(); ++i) {
      auto [key, entry] = values->MemberAt(i);
      if (entry.GetKind() != Json::Node::Kind::Object) continue;
      if (auto value = ReadValue(entry)) node.Values[std::string(key)] = std::move(*value);
    }
  }
  if (auto containers = json.Find("containers"); containers && containers->GetKind() == Json::Node::Kind::Object) {
    for (std::size_t i = 0; i < containers->MemberCount(); ++i) {
      auto [name, child] = containers->MemberAt(i);
      if (child.GetKind() != Json::Node::Kind::Object) continue;
      auto loaded = std::make_unique<NodeT>();
      ReadNode(child, *loaded);
      node.Containers[std::string(name)] = std::move(loaded);
    }
  }
}

}  // namespace

// Lets a caller ask before Insert, which does not check the kind itself; WriteNode leaves values
// of other kinds out of the file.
bool IsSupportedSetting(const Value& value) { return KindOf(value) != nullptr; }

// ---- the store ----

std::shared_ptr<SettingsStore> SettingsStore::ForFile(const fs::path& file) {
  static std::mutex mutex;
  // Weak pointers let a store go away with its last user; the next request then loads the file
  // afresh. The path is the key as given, so callers share a store only when they spell the path
  // alike.
  static std::map<fs::path, std::weak_ptr<SettingsStore>> open;
  // Held while the store is built and loaded, so two threads cannot create two stores for the same
  // key.
  std::lock_guard lock(mutex);
  auto& slot = open[file];
  if (auto store = slot.lock()) return store;
  auto store = std::make_shared<SettingsStore>(file);
  slot = store;
  return store;
}

SettingsStore::SettingsStore(fs::path file) : file_(std::move(file)) { Load(); }

// Runs from the constructor, before any other thread can have the object, so it takes no lock.
void SettingsStore::Load() {
  fs::path temporary = WithSuffix(file_, ".tmp");
  // Gives a tree only when the text parses and has an object under "root". Missing text, a parse
  // error and a wrong shape all come back as nullopt.
  auto parse = [](const std::optional<std::string>& text) -> std::optional<Node> {
    if (!text) return std::nullopt;
    try {
      auto document = Json::Document::Parse(*text);
      if (document.IsEmpty() || document.Root().GetKind() != Json::Node::Kind::Object) return std::nullopt;
      auto tree = document.Root().Find("root");
      if (!tree || tree->GetKind() != Json::Node::Kind::Object) return std::nullopt;
      Node node;
      ReadNode(*tree, node);
      return node;
    } catch (const std::exception&) {
      return std::nullopt;
    }
  };
  std::error_code ignored;
  // Kept apart from the parsed result: no text means the file could not be read, while text
  // without a tree means it is damaged.
  auto mainText = ReadWholeFile(file_);
  if (auto main = parse(mainText)) {
    root_ = std::move(*main);
  } else {
    // The main file is missing or damaged. A whole temporary file is the last write that did not
    // get renamed; anything else starts empty, a damaged file kept aside for a person to look at.
    std::optional<fs::path> keptAs;
    // Must come before the rename below, which would otherwise replace the damaged file and lose
    // it.
    if (mainText) keptAs = SetAsideDamagedFile(file_);
    bool restored = false;
    if (auto pending = parse(ReadWholeFile(temporary))) {
      root_ = std::move(*pending);
      fs::rename(temporary, file_, ignored);
      restored = true;
    }
    // Only a damaged file is traced. A first start without a file, or a recovery where the main
    // file was missing, stays silent.
    if (mainText) {
      std::string what = restored ? "Settings were restored from their last write" : "Settings were reset";
      Runtime::DiagnosticTrace::Write(what + ": the damaged file " + file_.string() +
                                      (keptAs ? " was kept as " + keptAs->string() : " could not be kept"));
    }
  }
  // After a good load of the main file, a leftover temporary file is stale. The error code
  // overload lets this pass when nothing is there.
  fs::remove(temporary, ignored);
}

// Expects the caller to hold `mutex_`. The text is built completely before the file is touched, so
// a failure while serialising leaves the file as it was.
void SettingsStore::Persist() {
  Json::Writer writer;
  writer.BeginObject();
  writer.Key("format");
  writer.Integer(1);
  writer.Key("root");
  WriteNode(writer, root_);
  writer.EndObject();
  AtomicFile::Write(file_, writer.Text(), 0600);
}

// `change` runs outside the try block, so if it throws, `undo` is not called; it must leave the
// tree intact when it fails. Removing methods edit the tree first and pass an empty change, so
// only their undo does work here.
template <class Change, class Undo>
void SettingsStore::Apply(Change change, Undo undo) {
  change();
  try {
    Persist();
  } catch (...) {
    undo();
    // Rethrown after the rollback, so the caller sees the write error while memory again matches
    // the state before the call.
    throw;
  }
}

// The caller must hold `mutex_` for as long as it uses the reference. An empty path gives the
// root, and {"a", "b"} gives b inside a. Nothing is created on the way.
SettingsStore::Node& SettingsStore::Find(const Path& container) {
  Node* node = &root_;
  for (const auto& name : container) {
    auto found = node->Containers.find(name);
    if (found == node->Containers.end())
      throw Runtime::InvalidOperationException("The settings container \"" + name + "\" was deleted.");
    node = found->second.get();
  }
  return *node;
}

// Walks the path itself because Find throws for a missing container, and here that is an ordinary
// false.
bool SettingsStore::ContainerExists(const Path& container) {
  std::lock_guard lock(mutex_);
  Node* node = &root_;
  for (const auto& name : container) {
    auto found = node->Containers.find(name);
    if (found == node->Containers.end()) return false;
    node = found->second.get();
  }
  return true;
}

void SettingsStore::EnsureContainer(const Path& container) {
  std::lock_guard lock(mutex_);
  // The empty path names the root, which is always there.
  if (container.empty()) return;
  Path parentPath(container.begin(), container.end() - 1);
  // Only the last level is created: for {"a", "b"} with no "a", Find throws.
  Node& parent = Find(parentPath);
  const auto& name = container.back();
  if (parent.Containers.count(name)) return;
  Apply([&] { parent.Containers[name] = std::make_unique<Node>(); },
        [&] { parent.Containers.erase(name); });
}

// The root cannot be deleted, and a container already gone is no error, but a missing parent makes
// Find throw.
void SettingsStore::DeleteContainer(const Path& container) {
  std::lock_guard lock(mutex_);
  if (container.empty()) return;
  Path parentPath(container.begin(), container.end() - 1);
  Node& parent = Find(parentPath);
  auto found = parent.Containers.find(container.back());
  if (found == parent.Containers.end()) return;
  // Moving the pointer keeps the whole subtree alive, so undo can put it back without copying.
  std::unique_ptr<Node> removed = std::move(found->second);
  parent.Containers.erase(found);
  Apply([] {}, [&] { parent.Containers[container.back()] = std::move(removed); });
}

std::vector<std::string> SettingsStore::ContainerNames(const Path& container) {
  std::lock_guard lock(mutex_);
  std::vector<std::string> names;
  // The map is ordered, so names come out sorted and not in the order they were created.
  for (const auto& entry : Find(container).Containers) names.push_back(entry.first);
  return names;
}

// Returns a copy, since a reference would outlive the lock. A missing key gives nullopt, but a
// missing container throws.
std::optional<Value> SettingsStore::Lookup(const Path& container, const std::string& key) {
  std::lock_guard lock(mutex_);
  auto& values = Find(container).Values;
  auto found = values.find(key);
  if (found == values.end()) return std::nullopt;
  return found->second;
}

std::vector<std::string> SettingsStore::Keys(const Path& container) {
  std::lock_guard lock(mutex_);
  std::vector<std::string> keys;
  for (const auto& entry : Find(container).Values) keys.push_back(entry.first);
  return keys;
}

bool SettingsStore::Insert(const Path& container, const std::string& key, Value value) {
  std::lock_guard lock(mutex_);
  auto& values = Find(container).Values;
  auto found = values.find(key);
  std::optional<Value> previous;
  // Copied and not moved: if the assignment in the change throws, undo does not run and the old
  // value must still be in the map.
  if (found != values.end()) previous = found->second;
  Apply([&] { values[key] = std::move(value); },
        [&] {
          // Undo has two cases: a replaced value is put back, and a new key is erased so it does
          // not linger.
          if (previous)
            values[key] = std::move(*previous);
          else
            values.erase(key);
        });
  return previous.has_value();
}

bool SettingsStore::Remove(const Path& container, const std::string& key) {
  std::lock_guard lock(mutex_);
  auto& values = Find(container).Values;
  auto found = values.find(key);
  // Nothing changed, so the file is not rewritten.
  if (found == values.end()) return false;
  Value previous = std::move(found->second);
  values.erase(found);
  Apply([] {}, [&] { values[key] = std::move(previous); });
  return true;
}

// Empties only this container's own values; its child containers stay.
void SettingsStore::Clear(const Path& container) {
  std::lock_guard lock(mutex_);
  auto& values = Find(container).Values;
  if (values.empty()) return;
  std::map<std::string, Value> previous;
  // Swapping hands over the whole map without copying an entry, and undo is the same swap the
  // other way.
  previous.swap(values);
  Apply([] {}, [&] { values.swap(previous); });
}

}  // namespace Platform::Storage::detail
