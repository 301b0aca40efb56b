#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/runtime/Object.h"

namespace Platform::UI {

// The names of one markup file or one template instance. It refers to its elements weakly: the
// tree owns them, and a root may carry its own scope.
class NameScope {
 public:
  struct Position {
    int Line = 0;
    int Column = 0;
  };

  // A name used twice in one scope fails with an argument error. `where` is the element's place in
  // its markup file, for messages about it.
  void Register(const std::string& name, const std::shared_ptr<Runtime::Object>& element, Position where);
  void Register(const std::string& name, const std::shared_ptr<Runtime::Object>& element) {
    Register(name, element, Position{0, 0});
  }
  std::shared_ptr<Runtime::Object> Find(std::string_view name) const;
  bool Empty() const noexcept { return names_.empty(); }
  // Where the named element stands in its file; the scope's root when the name is unknown.
  Position PositionOf(std::string_view name) const;
  void RootPosition(Position where) { root_ = where; }

 private:
  struct Entry {
    std::weak_ptr<Runtime::Object> element;
    Position where;
  };
  std::unordered_map<std::string, Entry> names_;
  Position root_;
};

// Markup objects that look names up after the load (storyboards, visual states) take the scope of
// the file or template that declared them.
class INameScopeUser {
 public:
  virtual ~INameScopeUser() = default;
  virtual void UseNameScope(std::shared_ptr<NameScope> scope) = 0;
};

}  // namespace Platform::UI
