#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/ui/lists/ListViewBase.h"

namespace Platform::UI {

// One node of a tree view: its content, its children and whether they show. The children are read
// at the tree's next layout pass.
class TreeViewNode : public DependencyObject {
 public:
  Runtime::Value Content() const;
  void Content(Runtime::Value value);
  bool IsExpanded() const;
  void IsExpanded(bool value);
  static const DependencyProperty& ContentProperty();
  static const DependencyProperty& IsExpandedProperty();

  std::vector<std::shared_ptr<TreeViewNode>>& Children() noexcept { return children_; }
  const std::vector<std::shared_ptr<TreeViewNode>>& Children() const noexcept { return children_; }
  bool HasChildren() const noexcept { return !children_.empty(); }

 private:
  std::vector<std::shared_ptr<TreeViewNode>> children_;
};

class TreeViewItem : public ListViewItem {
 public:
  bool IsExpanded() const;
  void IsExpanded(bool value);
  static const DependencyProperty& IsExpandedProperty();

 protected:
  void OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) override;
  Runtime::Type DefaultStyleKey() const override;
};

class TreeViewExpandingEventArgs : public Runtime::EventArgs {
 public:
  explicit TreeViewExpandingEventArgs(std::shared_ptr<TreeViewNode> node) : node_(std::move(node)) {}
  const std::shared_ptr<TreeViewNode>& Node() const noexcept { return node_; }

 private:
  std::shared_ptr<TreeViewNode> node_;
};

class TreeViewCollapsedEventArgs : public Runtime::EventArgs {
 public:
  explicit TreeViewCollapsedEventArgs(std::shared_ptr<TreeViewNode> node) : node_(std::move(node)) {}
  const std::shared_ptr<TreeViewNode>& Node() const noexcept { return node_; }

 private:
  std::shared_ptr<TreeViewNode> node_;
};

class TreeViewItemInvokedEventArgs : public Runtime::EventArgs {
 public:
  explicit TreeViewItemInvokedEventArgs(Runtime::Value invoked) : invoked_(std::move(invoked)) {}
  // The node that was tapped.
  const Runtime::Value& InvokedItem() const noexcept { return invoked_; }

 private:
  Runtime::Value invoked_;
};

// Shows RootNodes as a list, each expanded node followed by its children, one container per shown
// node. A tap raises ItemInvoked, then selects the node (single selection). Expanding and
// collapsing go through IsExpanded of the node or of its container. Nodes can be dragged and
// reordered from the start (AllowDrop, CanDragItems and CanReorderItems are on): a node dropped on
// another takes its place among that node's siblings, one dropped below the last row ends the
// roots.
class TreeView : public ListViewBase {
 public:
  TreeView();
  ~TreeView() override;

  std::vector<std::shared_ptr<TreeViewNode>>& RootNodes() noexcept { return roots_; }

  // The node a container shows; null for none.
  std::shared_ptr<TreeViewNode> NodeFromContainer(const UIElement& container) const;
  // Brings the shown list up to date with the nodes now (layout does it too).
  void RefreshNodes();

  Runtime::Event<const std::shared_ptr<Runtime::Object>&, const TreeViewExpandingEventArgs&> Expanding;
  Runtime::Event<const std::shared_ptr<Runtime::Object>&, const TreeViewCollapsedEventArgs&> Collapsed;
  Runtime::Event<const std::shared_ptr<Runtime::Object>&, const TreeViewItemInvokedEventArgs&> ItemInvoked;

  void OnContainerTapped(UIElement& container) override;

 protected:
  std::shared_ptr<UIElement> GetContainerForItemOverride() override;
  void PrepareContainerForItemOverride(const std::shared_ptr<DependencyObject>& element, const Runtime::Value& item) override;
  Size MeasureOverride(Size availableSize) override;
  bool MoveDraggedItems(const std::vector<Runtime::Value>& items, std::size_t index) override;

 private:
  void Watch(const std::shared_ptr<TreeViewNode>& node);
  void OnNodeExpandedChanged(TreeViewNode& node);
  // The list holding `node`: the roots or its parent's children; null when the tree has no such node.
  std::vector<std::shared_ptr<TreeViewNode>>* SiblingsOf(const TreeViewNode& node);

  std::vector<std::shared_ptr<TreeViewNode>> roots_;
  std::map<TreeViewNode*, std::pair<std::weak_ptr<TreeViewNode>, std::int64_t>> watched_;
};

}  // namespace Platform::UI
