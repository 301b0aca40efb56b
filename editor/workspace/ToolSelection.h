#pragma once

#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include "editor/workspace/ToolModelBase.h"

namespace LumivaPro::EditorStartedContext::Contexts {

using ToolList = std::vector<std::shared_ptr<Editor::ToolModelBase>>;

// The tools of a list that pass a test, in the list's order, found anew each time it is walked.
// It shares the list, so it never outlives what it filters.
class ToolSelection {
 public:
  using Test = std::function<bool(const Editor::ToolModelBase&)>;

  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::shared_ptr<Editor::ToolModelBase>;
    using difference_type = std::ptrdiff_t;
    using pointer = const value_type*;
    using reference = const value_type&;

    Iterator() = default;
    reference operator*() const { return *at_; }
    pointer operator->() const { return &*at_; }
    Iterator& operator++() {
      ++at_;
      Skip();
      return *this;
    }
    Iterator operator++(int) {
      auto before = *this;
      ++*this;
      return before;
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.at_ == b.at_; }

   private:
    friend class ToolSelection;
    Iterator(ToolList::const_iterator at, ToolList::const_iterator end, const Test* test)
        : at_(at), end_(end), test_(test) {
      Skip();
    }
    void Skip() {
      while (at_ != end_ && !(*at_ && (*test_)(**at_))) ++at_;
    }
    ToolList::const_iterator at_;
    ToolList::const_iterator end_;
    const Test* test_ = nullptr;
  };

  ToolSelection(std::shared_ptr<const ToolList> tools, Test test) : tools_(std::move(tools)), test_(std::move(test)) {}

  Iterator begin() const { return Iterator(tools_->begin(), tools_->end(), &test_); }
  Iterator end() const { return Iterator(tools_->end(), tools_->end(), &test_); }
  // The tools that pass now.
  ToolList ToList() const { return ToolList(begin(), end()); }

 private:
  std::shared_ptr<const ToolList> tools_;
  Test test_;
};

}  // namespace LumivaPro::EditorStartedContext::Contexts
