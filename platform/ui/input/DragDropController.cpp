/*
 * Carries one drag from its start to the source's completion, with drag_ as the shared state: null
 * means that no drag is running. TryStart fills it, Update moves it between drop targets and
 * records what the current one accepts, and End or Cancel empties it. Event handlers run in the
 * middle of these methods and may end the drag, so code that goes on after raising an event checks
 * drag_ again. Elements are held weakly, so a drag doesn't keep its source or target alive.
 */
#include "platform/ui/input/DragDropController.h"

#include "platform/threading/Task.h"
#include "platform/ui/core/UIElement.h"
#include "platform/ui/input/DragEventArgs.h"
#include "platform/ui/input/InputRoute.h"
#include "platform/ui/window/Window.h"

namespace Platform::UI {

namespace {

// One operation out of those the target accepted and the source allows: the one the source asked
// for when it is among them, else the least destructive.
DataPackageOperation Resolve(DataPackageOperation accepted, DataPackageOperation allowed,
                             DataPackageOperation requested) {
  // With accepted Copy|Move, allowed Move|Link and no request, only Move is possible: None is
  // skipped, Copy fails the mask test and Move is returned. Without the None check an empty
  // request would match at once, since masking with zero gives zero.
  auto possible = accepted & allowed;
  for (auto op : {requested, DataPackageOperation::Copy, DataPackageOperation::Move, DataPackageOperation::Link})
    if (op != DataPackageOperation::None && (possible & op) == op) return op;
  return DataPackageOperation::None;
}

}  // namespace

DragDropController::DragDropController(Window& window, std::function<std::shared_ptr<UIElement>(Point)> hitTarget)
    : window_(window), hitTarget_(std::move(hitTarget)) {}

DragDropController::~DragDropController() = default;

bool DragDropController::IsShown(const std::shared_ptr<UIElement>& element) const {
  return InputRoute::IsShown(element, window_);
}

std::optional<DragDropController::View> DragDropController::Current() const {
  if (!drag_) return std::nullopt;
  View view;
  view.position = drag_->position;
  view.acceptedOperation = drag_->accepted;
  // Without a current target there is no visual, and the view keeps its defaults: an empty caption
  // and everything visible.
  if (drag_->visual) {
    view.caption = drag_->visual->Caption();
    view.captionVisible = drag_->visual->IsCaptionVisible();
    view.glyphVisible = drag_->visual->IsGlyphVisible();
    view.contentVisible = drag_->visual->IsContentVisible();
  }
  return view;
}

bool DragDropController::TryStart(const std::shared_ptr<UIElement>& pressed, Point pressPosition,
                                  std::uint32_t pointerId, Point position) {
  if (!IsShown(pressed)) return false;
  std::shared_ptr<UIElement> source;
  for (const auto& element : InputRoute::From(pressed)) {
    if (element->IsDragSourceFor(pressed)) {
      source = element;
      break;
    }
  }
  if (!source) return false;
  // The handler gets the place of the press, while the drag itself begins at the pointer's present
  // position.
  DragStartingEventArgs args(pressPosition);
  args.OriginalSource(pressed);
  source->OnDragStarting(pressed, args);
  // The handler may have taken the source out of the window, so it is checked again. drag_ is
  // still untouched here, and a refusal leaves nothing to undo.
  if (args.Cancel() || !IsShown(source)) return false;

  auto drag = std::make_unique<Drag>();
  drag->pointerId = pointerId;
  drag->source = source;
  drag->data = args.Data()->GetView();
  drag->allowed = args.AllowedOperations();
  drag->position = position;
  drag_ = std::move(drag);
  return true;
}

// The nearest element on the route that allows drops is the target, so moving between children of
// one drop area doesn't change it.
std::shared_ptr<UIElement> DragDropController::DropTarget(const std::shared_ptr<UIElement>& hit) const {
  for (const auto& element : InputRoute::From(hit))
    if (element->AllowDrop()) return element;
  return nullptr;
}

void DragDropController::RaiseDrag(const std::shared_ptr<UIElement>& target, DragEventArgs& args, DragEventKind kind) {
  args.OriginalSource(target);
  auto route = InputRoute::From(target);
  switch (kind) {
    case DragEventKind::Enter:
      return InputRoute::Raise(route, args, &UIElement::DragEnter, &UIElement::OnDragEnter, &UIElement::AllowDrop);
    case DragEventKind::Over:
      return InputRoute::Raise(route, args, &UIElement::DragOver, &UIElement::OnDragOver, &UIElement::AllowDrop);
    case DragEventKind::Leave:
      return InputRoute::Raise(route, args, &UIElement::DragLeave, &UIElement::OnDragLeave, &UIElement::AllowDrop);
    case DragEventKind::Drop:
      return InputRoute::Raise(route, args, &UIElement::Drop, &UIElement::OnDrop, &UIElement::AllowDrop);
  }
}

// A move to a new target raises leave on the old one and enter on the new one; over starts with
// the next call that finds the same target. Needs a running drag, as drag_ is read without a
// check.
void DragDropController::Update(Point position) {
  drag_->position = position;
  auto target = DropTarget(hitTarget_(position));
  auto current = drag_->target.lock();
  if (current && !IsShown(current)) {
    // A target taken out of the window hears no leave; it simply stops being one.
    drag_->target.reset();
    drag_->visual.reset();
    drag_->accepted = DataPackageOperation::None;
    current = nullptr;
  }
  if (target != current) {
    LeaveTarget();
    // The DragLeave handler may have cancelled the drag, which empties drag_.
    if (!drag_ || !target) return;
    drag_->target = target;
    drag_->visual = std::make_shared<DragUIOverride>();
    // A new target starts from None, so it has to accept an operation itself; nothing carries over
    // from the one before.
    DragEventArgs args(drag_->data, drag_->allowed, DataPackageOperation::None, drag_->visual, position);
    RaiseDrag(target, args, DragEventKind::Enter);
    // Masking keeps a target from accepting more than the source offers: Copy|Move against an
    // allowed Copy leaves Copy.
    if (drag_) drag_->accepted = args.AcceptedOperation() & drag_->allowed;
    return;
  }
  if (!target) return;
  // Over starts from the operation accepted last, so a handler that set it in DragEnter need not
  // repeat it on each move.
  DragEventArgs args(drag_->data, drag_->allowed, drag_->accepted, drag_->visual, position);
  RaiseDrag(target, args, DragEventKind::Over);
  if (drag_) drag_->accepted = args.AcceptedOperation() & drag_->allowed;
}

void DragDropController::LeaveTarget() {
  // The target's state is cleared before the event is raised, so a DragLeave handler that asks for
  // the current drag already sees no accepted operation.
  auto target = drag_->target.lock();
  drag_->target.reset();
  drag_->visual.reset();
  drag_->accepted = DataPackageOperation::None;
  if (!IsShown(target)) return;
  DragEventArgs args(drag_->data, drag_->allowed, DataPackageOperation::None, nullptr, drag_->position);
  RaiseDrag(target, args, DragEventKind::Leave);
}

void DragDropController::Cancel() {
  if (!drag_) return;
  // This must come before drag_ is moved out, because LeaveTarget reads the target and the data
  // from it.
  LeaveTarget();
  auto drag = std::move(drag_);
  if (auto source = drag->source.lock()) source->OnDragCompleted(DataPackageOperation::None);
}

void DragDropController::End(Point position) {
  // A release where the pointer already was skips the update, and the drop relies on the operation
  // accepted last. Otherwise the target is brought up to date first, and its handlers may end the
  // drag.
  if (position.X != drag_->position.X || position.Y != drag_->position.Y) Update(position);
  if (!drag_) return;
  auto target = drag_->target.lock();
  if (!IsShown(target) || drag_->accepted == DataPackageOperation::None) return Cancel();
  // Emptying drag_ before the event means that IsActive is already false while Drop handlers run.
  auto drag = std::move(drag_);
  // The arguments are shared because FinishDrop holds them until the deferrals complete, after
  // this method may have returned. A Drop handler that sets no operation leaves the one accepted
  // during the move.
  auto args = std::make_shared<DragEventArgs>(drag->data, drag->allowed, drag->accepted, nullptr, position);
  RaiseDrag(target, *args, DragEventKind::Drop);
  FinishDrop(std::move(args), drag->source);
}

// The source hears the outcome once the target's deferrals are done.
Threading::Task<void> DragDropController::FinishDrop(std::shared_ptr<DragEventArgs> args, std::weak_ptr<UIElement> source) {
  // The method is static and owns its arguments, so the wait doesn't depend on the controller or
  // on a later drag. The result is read only afterwards, since a deferred handler may still change
  // it.
  co_await args->WhenDeferralsCompleted();
  auto result = Resolve(args->AcceptedOperation(), args->AllowedOperations(), args->DataView()->RequestedOperation());
  if (auto element = source.lock()) element->OnDragCompleted(result);
}

}  // namespace Platform::UI
