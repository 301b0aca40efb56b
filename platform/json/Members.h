#pragma once

#include <algorithm>
#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/json/Codec.h"
#include "platform/runtime/Ascii.h"

namespace Platform::Json {

// How a record's members meet JSON keys.
enum class Policy {
  // Keys match member names ignoring (ASCII) case; an exact match wins over a case-insensitive one.
  MemberName,
  // Keys are given per member and match exactly.
  ExplicitKeys,
  // Declared data-member names, matched exactly; the writer for records of this policy escapes
  // "/" as "\/" unless told otherwise (see Json.h).
  DataMembers,
};

// The order in which a read applies the document's members.
enum class ReadOrder {
  // As the document lists them.
  Document,
  // Base records' members before the record's own, each record's members in ordinal order of
  // their JSON keys, whatever the document's order: for records whose setters depend on members
  // read before them.
  OrdinalKeys,
};

// The JSON members of record T, in declaration order. A record lists them once in a static
// function, which Json::Serialize and Json::Deserialize find:
//
//   struct Entry {
//     std::optional<std::string> Key;
//     static const Platform::Json::Members<Entry>& JsonMembers();
//   };
//   const Platform::Json::Members<Entry>& Entry::JsonMembers() {
//     static const auto members = Platform::Json::Members<Entry>(Platform::Json::Policy::DataMembers)
//         .Field("Key", &Entry::Key);
//     return members;
//   }
//
// Reading applies the JSON members in document order (or as ReadIn says); keys without a member
// are skipped and members without a key keep their value. A value that does not fit fails the whole read with a
// JsonException naming its path. Writing writes every member in declaration order, nulls included.
template <class T>
class Members {
 public:
  explicit Members(Policy policy) : policy_(policy) {}

  Policy GetPolicy() const noexcept { return policy_; }

  Members& ReadIn(ReadOrder order) {
    readOrder_ = order;
    return *this;
  }

  // The members of base record B, in its order, before those listed next.
  template <class B>
    requires std::derived_from<T, B> && Record<B>
  Members& Base() {
    for (const auto& entry : B::JsonMembers().entries_) {
      Entry copy{entry.name, nullptr, nullptr, entry.level};
      level_ = std::max(level_, entry.level + 1);
      if (entry.read) copy.read = [read = entry.read](T& record, const Node& node) { read(record, node); };
      if (entry.write) copy.write = [write = entry.write](const T& record, Writer& writer) { write(record, writer); };
      entries_.push_back(std::move(copy));
    }
    return *this;
  }

  // Drops the members named `name` taken so far (from a base): a record whose own member of that
  // name hides the base's lists it after this.
  Members& Hide(std::string_view name) {
    std::erase_if(entries_, [name](const Entry& entry) { return entry.name == name; });
    return *this;
  }

  // A data member (of T or of a base of T) read and written under `name`.
  template <class C, class V>
    requires std::derived_from<T, C>
  Members& Field(std::string name, V C::*field) {
    entries_.push_back(Entry{
        std::move(name),
        [field](T& record, const Node& node) {
          if (node.IsNull() && !Codec<V>::Nullable) return;
          record.*field = Codec<V>::Read(node);
        },
        [field](const T& record, Writer& writer) { Codec<V>::Write(writer, record.*field); },
        level_,
    });
    return *this;
  }

  // A property read through its setter (so its side effects happen, in document order) and
  // written from its getter. A setter that refuses the value with one of the system's
  // exceptions fails the read like a value that does not fit.
  template <class C, class G, class S>
    requires std::derived_from<T, C> && std::same_as<std::remove_cvref_t<G>, std::remove_cvref_t<S>>
  Members& Property(std::string name, G (C::*get)() const, void (C::*set)(S)) {
    using V = std::remove_cvref_t<S>;
    entries_.push_back(Entry{
        std::move(name),
        [set](T& record, const Node& node) {
          if (node.IsNull() && !Codec<V>::Nullable) return;
          V value = Codec<V>::Read(node);
          try {
            (record.*set)(std::move(value));
          } catch (const JsonException&) {
            throw;
          } catch (const Runtime::Exception& error) {
            throw JsonException("The value was refused: " + error.Message(), std::current_exception());
          }
        },
        [get](const T& record, Writer& writer) { Codec<V>::Write(writer, (record.*get)()); },
        level_,
    });
    return *this;
  }

  // A computed member: written, never read.
  template <class C, class G>
    requires std::derived_from<T, C>
  Members& ReadOnly(std::string name, G (C::*get)() const) {
    using V = std::remove_cvref_t<G>;
    entries_.push_back(Entry{
        std::move(name),
        nullptr,
        [get](const T& record, Writer& writer) { Codec<V>::Write(writer, (record.*get)()); },
        level_,
    });
    return *this;
  }

  void ReadInto(const Node& object, T& record) const {
    if (object.GetKind() != Node::Kind::Object) object.Mismatch("an object");
    std::size_t count = object.MemberCount();
    std::vector<std::pair<const Entry*, std::size_t>> applied;
    applied.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      const Entry* entry = Find(object.MemberAt(i).first);
      if (entry && entry->read) applied.emplace_back(entry, i);
    }
    if (readOrder_ == ReadOrder::OrdinalKeys) {
      // Stable, so repeated keys of one member still apply in document order.
      std::stable_sort(applied.begin(), applied.end(), [](const auto& a, const auto& b) {
        if (a.first->level != b.first->level) return a.first->level < b.first->level;
        return a.first->name < b.first->name;
      });
    }
    for (const auto& [entry, index] : applied) {
      auto [key, value] = object.MemberAt(index);
      try {
        entry->read(record, value);
      } catch (JsonException& error) {
        error.PrependPath(key);
        throw;
      }
    }
  }

  // `exclude` names members left out (by their JSON names).
  void Write(Writer& writer, const T& record, const std::vector<std::string>& exclude = {}) const {
    writer.BeginObject();
    for (const auto& entry : entries_) {
      if (!entry.write || std::find(exclude.begin(), exclude.end(), entry.name) != exclude.end()) continue;
      writer.Key(entry.name);
      try {
        entry.write(record, writer);
      } catch (JsonException& error) {
        error.PrependPath(entry.name);
        throw;
      }
    }
    writer.EndObject();
  }

 private:
  template <class>
  friend class Members;

  struct Entry {
    std::string name;
    std::function<void(T&, const Node&)> read;
    std::function<void(const T&, Writer&)> write;
    // 0 for the deepest base's members, one more for each record derived from it.
    int level = 0;
  };

  const Entry* Find(std::string_view key) const noexcept {
    for (const auto& entry : entries_) {
      if (entry.name == key) return &entry;
    }
    if (policy_ == Policy::MemberName) {
      for (const auto& entry : entries_) {
        if (Runtime::Ascii::EqualsIgnoreCase(entry.name, key)) return &entry;
      }
    }
    return nullptr;
  }

  Policy policy_;
  ReadOrder readOrder_ = ReadOrder::Document;
  int level_ = 0;
  std::vector<Entry> entries_;
};

}  // namespace Platform::Json
