/*
 * Shows a tree of nodes as the flat item list that ListViewBase works with. RefreshNodes walks the
 * roots and the children of expanded nodes, then edits Items() until it matches. Expansion is kept
 * on both node and container: a change on the container is passed to the node, whose callback
 * updates the container, raises the events and refreshes. Drops rearrange the node lists
 * themselves, and the rows follow from the next refresh.
 */
#include "platform/ui/lists/TreeView.h"

#include <functional>
#include <set>

#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

using Runtime::Value;

PLATFORM_UI_PROPERTY(TreeViewNode, Value, Content, PropertyMetadata())
PLATFORM_UI_PROPERTY(TreeViewNode, bool, IsExpanded, PropertyMetadata(false))
PLATFORM_UI_PROPERTY(TreeViewItem, bool, IsExpanded, PropertyMetadata(false))

namespace {

std::shared_ptr<TreeViewNode> NodeOf(const Value& item) {
  // Yields null for an item that holds no object or an object that is no node. ItemOf stores nodes
  // as Runtime::Object pointers because that is the exact type tested here.
  if (!item.Is<std::shared_ptr<Runtime::Object>>()) return nullptr;
  return std::dynamic_pointer_cast<TreeViewNode>(item.As<std::shared_ptr<Runtime::Object>>());
}

Value ItemOf(const std::shared_ptr<TreeViewNode>& node) {
  return Value(std::static_pointer_cast<Runtime::Object>(node));
}

}  // namespace

void TreeViewItem::OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) {
  ListViewItem::OnPropertyChanged(args);
  if (&args.Property() != &IsExpandedProperty()) return;
  // Setting the node leads to OnNodeExpandedChanged, which sets this container in turn; both then
  // hold the same value. Without a TreeView as TemplatedParent, or without a node, the change
  // stays local.
  if (auto tree = std::dynamic_pointer_cast<TreeView>(TemplatedParent()))
    if (auto node = tree->NodeFromContainer(*this)) node->IsExpanded(IsExpanded());
}

Runtime::Type TreeViewItem::DefaultStyleKey() const { return Runtime::Type::Of<TreeViewItem>(); }

TreeView::TreeView() {
  AllowDrop(true);
  CanDragItems(true);
  CanReorderItems(true);
}

TreeView::~TreeView() {
  // Nodes can outlive the tree when others hold them, so the callback is taken off those still
  // alive.
  for (auto& [raw, entry] : watched_)
    if (auto node = entry.first.lock()) node->UnregisterPropertyChangedCallback(TreeViewNode::IsExpandedProperty(), entry.second);
}

std::shared_ptr<UIElement> TreeView::GetContainerForItemOverride() { return std::make_shared<TreeViewItem>(); }

std::shared_ptr<TreeViewNode> TreeView::NodeFromContainer(const UIElement& container) const {
  auto item = ItemFromContainer(container);
  return item ? NodeOf(*item) : nullptr;
}

void TreeView::PrepareContainerForItemOverride(const std::shared_ptr<DependencyObject>& element, const Value& item) {
  ListViewBase::PrepareContainerForItemOverride(element, item);
  auto container = std::dynamic_pointer_cast<TreeViewItem>(element);
  auto node = NodeOf(item);
  if (!container || !node) return;
  // The item template shows the node's content, not the node.
  container->Content(node->Content());
  // The node is the authority here: a container being prepared takes over its state, whatever it
  // held before.
  container->IsExpanded(node->IsExpanded());
}

void TreeView::Watch(const std::shared_ptr<TreeViewNode>& node) {
  if (watched_.count(node.get())) return;
  // The tree owns its nodes and each node holds this callback, so a strong pointer in it would
  // form a cycle that keeps both alive.
  std::weak_ptr<TreeView> weak = std::static_pointer_cast<TreeView>(shared_from_this());
  auto token = node->RegisterPropertyChangedCallback(TreeViewNode::IsExpandedProperty(),
                                                     [weak](DependencyObject& sender, const DependencyProperty&) {
                                                       if (auto self = weak.lock()) self->OnNodeExpandedChanged(static_cast<TreeViewNode&>(sender));
                                                     });
  watched_[node.get()] = {node, token};
}

void TreeView::OnNodeExpandedChanged(TreeViewNode& node) {
  auto shared = std::static_pointer_cast<TreeViewNode>(node.shared_from_this());
  auto self = weak_from_this().lock();
  // Expanding comes before the refresh, so a handler can still fill in Children() and have them
  // appear at once. Collapsed comes after it, when the child rows are gone.
  if (node.IsExpanded()) Expanding(self, TreeViewExpandingEventArgs(shared));
  if (auto container = std::dynamic_pointer_cast<TreeViewItem>(ContainerFromItem(ItemOf(shared))))
    container->IsExpanded(node.IsExpanded());
  RefreshNodes();
  if (!node.IsExpanded()) Collapsed(self, TreeViewCollapsedEventArgs(shared));
}

void TreeView::RefreshNodes() {
  std::vector<std::shared_ptr<TreeViewNode>> shown;
  std::function<void(const std::shared_ptr<TreeViewNode>&)> walk = [&](const std::shared_ptr<TreeViewNode>& node) {
    if (!node) return;
    Watch(node);
    shown.push_back(node);
    if (node->IsExpanded())
      for (const auto& child : node->Children()) walk(child);
  };
  for (const auto& root : roots_) walk(root);
  // Change only what differs, so nodes that stay keep their containers and selection.
  std::set<TreeViewNode*> wanted;
  for (const auto& node : shown) wanted.insert(node.get());
  auto& items = Items();
  std::size_t i = 0;
  // Expanding A in the rows A B, with children a1 and a2, keeps A, inserts a1 and a2 because B is
  // still wanted later, then matches B. Collapsing removes a1 and a2 as unwanted. A node that
  // changed place is inserted at the new one, and its old row is dropped when the walk reaches it
  // past the end of shown.
  while (i < shown.size() || i < items.Size()) {
    if (i < items.Size()) {
      auto current = NodeOf(items[i]);
      if (i < shown.size() && current == shown[i]) {
        ++i;
        continue;
      }
      if (!current || !wanted.count(current.get())) {
        items.RemoveAt(i);
        continue;
      }
    }
    if (i < shown.size()) {
      items.Insert(i, ItemOf(shown[i]));
      ++i;
    } else {
      items.RemoveAt(i);
    }
  }
}

Size TreeView::MeasureOverride(Size availableSize) {
  // The node lists are plain vectors that announce no changes, so they are compared here, before
  // the base class measures the rows.
  RefreshNodes();
  return ListViewBase::MeasureOverride(availableSize);
}

std::vector<std::shared_ptr<TreeViewNode>>* TreeView::SiblingsOf(const TreeViewNode& node) {
  std::function<std::vector<std::shared_ptr<TreeViewNode>>*(std::vector<std::shared_ptr<TreeViewNode>>&)> find =
      [&](std::vector<std::shared_ptr<TreeViewNode>>& list) -> std::vector<std::shared_ptr<TreeViewNode>>* {
    // Searches depth first, through collapsed nodes too. The result points at the real list, so
    // callers can edit the tree through it.
    for (auto& entry : list) {
      if (entry.get() == &node) return &list;
      if (entry)
        if (auto* found = find(entry->Children())) return found;
    }
    return nullptr;
  };
  return find(roots_);
}

bool TreeView::MoveDraggedItems(const std::vector<Value>& items, std::size_t index) {
  // An index at or past the row count means no target, and the node goes to the end of the roots.
  auto target = index < ItemCount() ? NodeOf(ItemAt(index)) : nullptr;
  bool moved = false;
  for (const auto& item : items) {
    auto node = NodeOf(item);
    auto* from = node ? SiblingsOf(*node) : nullptr;
    if (!from || node == target) continue;
    // A node cannot go below itself.
    bool inside = false;
    std::function<void(const TreeViewNode&)> check = [&](const TreeViewNode& at) {
      for (const auto& child : at.Children()) {
        if (child == target) inside = true;
        if (child && !inside) check(*child);
      }
    };
    if (target) check(*node);
    if (inside) continue;
    auto position = std::find(from->begin(), from->end(), node);
    // Taken before the erase, which invalidates the iterator; the local node pointer keeps the
    // node alive while no list holds it.
    auto oldIndex = static_cast<std::size_t>(position - from->begin());
    from->erase(position);
    auto* to = target ? SiblingsOf(*target) : &roots_;
    // Looked up after the erase. Among A B C D, dropping A on C finds C at 1, and since A came
    // from 0 the place becomes 2: B C A D. Dropping D on B inserts at 1: A D B C.
    auto at = target ? static_cast<std::size_t>(std::find(to->begin(), to->end(), target) - to->begin()) : to->size();
    // Moving down among the same siblings lands after the target, as in a flat list.
    if (target && to == from && oldIndex <= at) ++at;
    to->insert(to->begin() + static_cast<std::ptrdiff_t>(at), node);
    moved = true;
  }
  if (moved) RefreshNodes();
  return moved;
}

void TreeView::OnContainerTapped(UIElement& container) {
  auto item = ItemFromContainer(container);
  if (!item) return;
  ItemInvoked(weak_from_this().lock(), TreeViewItemInvokedEventArgs(*item));
  ListViewBase::OnContainerTapped(container);
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::TreeViewNode) {
  using namespace Platform::UI;
  type.Base<DependencyObject>();
  RegisterProperty(type, TreeViewNode::ContentProperty(), &TreeViewNode::Content, &TreeViewNode::Content);
  RegisterProperty(type, TreeViewNode::IsExpandedProperty(), &TreeViewNode::IsExpanded, &TreeViewNode::IsExpanded);
}

PLATFORM_TYPE(Platform::UI::TreeViewItem) {
  using namespace Platform::UI;
  type.Base<ListViewItem>();
  RegisterProperty(type, TreeViewItem::IsExpandedProperty(), &TreeViewItem::IsExpanded, &TreeViewItem::IsExpanded);
}

PLATFORM_TYPE(Platform::UI::TreeView) {
  using namespace Platform::UI;
  type.Base<ListViewBase>();
}
