/*
 * Holds a window's content and popup layer and drives their layout, damage, frames and closing on
 * the thread that created it. Changes invalidate layout and post one low-priority pass;
 * UpdateLayout works until nothing is pending and then settles the damage, which raises
 * RenderRequested once until TakeDamage collects it. Frames run through RenderFrame, called by the
 * window's own timer or, after PaceFramesExternally, by the host, which learns from
 * FramesWantedChanged when to start and stop.
 */
#include "platform/ui/window/Window.h"

#include <cmath>

#include "platform/runtime/Exceptions.h"
#include "platform/threading/Dispatcher.h"
#include "platform/threading/DispatcherTimer.h"
#include "platform/ui/animation/AnimationTicker.h"
#include "platform/ui/input/CoreCursor.h"
#include "platform/ui/rendering/DamageTracker.h"
#include "platform/ui/window/DisplayInformation.h"
#include "platform/ui/input/InputManager.h"
#include "platform/ui/popups/PopupRoot.h"
#include "platform/ui/core/UIElement.h"
#include "platform/ui/core/VisualTreeHelper.h"

namespace Platform::UI {

namespace {

// Weak, so that being current does not keep a window alive.
thread_local std::weak_ptr<Window> t_current;

// Handlers that keep invalidating layout would otherwise loop forever.
constexpr int kMaxLayoutPasses = 250;

void CheckSize(Size size) {
  if (!std::isfinite(size.Width) || !std::isfinite(size.Height) || size.Width < 0 || size.Height < 0)
    throw Runtime::ArgumentException("A window size must be finite and not negative.", "size");
}

}  // namespace

std::shared_ptr<Window> Window::Create(Size size) {
  auto window = std::make_shared<Window>(Token{}, size);
  // Only a thread's first living window becomes current here; later ones must be activated.
  if (!t_current.lock()) t_current = window;
  return window;
}

Window::Window(Token, Size size)
    : owner_(std::this_thread::get_id()),
      size_(size),
      input_(std::make_unique<InputManager>(*this)),
      damage_(std::make_unique<DamageTracker>(*this)) {
  CheckSize(size);
  damage_->AddAll();
  if (auto dispatcher = Threading::Dispatcher::ForCurrentThread()) {
    dispatcher_ = dispatcher;
    clock_ = dispatcher->Clock();
  } else {
    clock_ = Threading::Clock::Current();
  }
  // Nothing to queue yet: the layer is empty, and layout scheduling needs the finished window.
  popups_ = std::make_shared<PopupRoot>();
  popups_->window_ = this;
  display_ = std::make_shared<DisplayInformation>();
  pointerCursor_ = std::make_shared<CoreCursor>(CoreCursorType::Arrow, 0);
}

Window::~Window() {
  if (frameTimer_) frameTimer_->Stop();
  if (ticker_) {
    // The handler captures this and the thread's ticker can outlive the window, so it has to be
    // removed here.
    ticker_->RunningChanged.remove(tickerRunning_);
    ticker_->RemovePacer();
  }
  // No events while the window goes away: the content simply stops being shown.
  std::function<void(UIElement&)> forget = [&](UIElement& element) {
    // Others may still hold these elements, and the plain pointer would dangle once the window is
    // gone.
    element.window_ = nullptr;
    element.drawingPending_ = false;
    element.drawnArea_ = {};
    for (const auto& child : element.children_) forget(*child);
  };
  if (content_) forget(*content_);
  forget(*popups_);
}

std::shared_ptr<Window> Window::Current() { return t_current.lock(); }

std::shared_ptr<void> Window::AddOverlay() {
  VerifyAccess();
  ChangeOverlays(1);
  std::weak_ptr<Window> weak = std::static_pointer_cast<Window>(shared_from_this());
  // The result is a token whose deleter lowers the count when the last copy goes. It holds the
  // window weakly, so it may outlast it. The char only makes the pointer non-null, so that the
  // token tests as true.
  return std::shared_ptr<void>(new char(0), [weak](void* held) {
    delete static_cast<char*>(held);
    if (auto window = weak.lock()) window->ChangeOverlays(-1);
  });
}

void Window::ChangeOverlays(int delta) {
  overlays_ += delta;
  OverlayCountChanged(shared_from_this(), Runtime::EventArgs{});
}

// One token stands for the whole popup layer: two open popups raise the overlay count by 1, not 2,
// and it falls when the last one closes.
void Window::OnPopupLayersChanged() {
  if (popups_->Empty()) {
    popupOverlay_.reset();
  } else if (!popupOverlay_) {
    popupOverlay_ = AddOverlay();
  }
}

void Window::PointerCursor(std::shared_ptr<CoreCursor> cursor) {
  VerifyAccess();
  if (cursor == pointerCursor_) return;
  pointerCursor_ = std::move(cursor);
  PointerCursorChanged(shared_from_this(), {});
}

void Window::VerifyAccess() const {
  if (owner_ != std::this_thread::get_id())
    throw Runtime::InvalidOperationException("The window belongs to another thread; reach it through its dispatcher.");
}

Threading::Milliseconds Window::Now() const { return clock_->Now(); }

void Window::Content(std::shared_ptr<UIElement> content) {
  VerifyAccess();
  if (content == content_) return;
  if (content && (content->parent_ || content->window_))
    throw Runtime::InvalidOperationException("The element is already the child of another element.");
  auto previous = std::move(content_);
  content_ = std::move(content);
  // The new content is already in place here, so code that runs during the detaching finds the new
  // root, not the old one.
  if (previous) {
    damage_->Forget(*previous);
    previous->DetachFromWindow();
    OnSubtreeDetached(*previous);
  }
  if (content_) {
    content_->RefreshInheritedValues();
    content_->AttachToWindow(this);
    InvalidateDrawing(*content_);
    content_->InvalidateMeasure();
  }
  ScheduleLayout();
}

void Window::Resize(Size size) {
  VerifyAccess();
  CheckSize(size);
  if (size == size_) return;
  size_ = size;
  // What was cut at the old edges is worked out again.
  damage_->AddAll();
  if (content_) InvalidateDrawing(*content_);
  InvalidateDrawing(*popups_);
  if (content_) content_->InvalidateMeasure();
  popups_->InvalidateMeasure();
  // Size and invalid layout are recorded before the handlers run, so one that calls UpdateLayout
  // already gets the new size.
  SizeChanged(shared_from_this(), WindowSizeChangedEventArgs(size));
  ScheduleLayout();
}

void Window::Activate() {
  VerifyAccess();
  visible_ = true;
  t_current = std::static_pointer_cast<Window>(shared_from_this());
  // Needs visible_ set first, as pacing depends on it.
  UpdateAnimationPacing();
  Activated(shared_from_this(), Runtime::EventArgs{});
}

Threading::Task<bool> Window::RequestCloseAsync() {
  VerifyAccess();
  // Lives in the coroutine's frame and keeps the window alive for as long as a deferral is held.
  auto self = std::static_pointer_cast<Window>(shared_from_this());
  if (closed_) co_return true;
  CloseRequestedEventArgs args;
  CloseRequested(self, args);
  co_await args.WhenDeferralsCompleted();
  // Read only after the deferrals, so a handler may decide during its own asynchronous work.
  if (args.Handled()) co_return false;
  self->Close();
  co_return true;
}

void Window::Close() {
  VerifyAccess();
  if (closed_) return;
  // Set first: a nested Close returns at once, and the updates below find that no frames are
  // wanted any more.
  closed_ = true;
  visible_ = false;
  UpdateAnimationPacing();
  UpdateFrameTimer();
  // Owners hear of it first, so that no caller is left waiting on something that cannot close.
  for (const auto& layer : popups_->Layers()) {
    if (layer.end) layer.end();
    popups_->Close(*layer.element);
  }
  Content(nullptr);
  // Delivers what the detaching has queued before Closed is raised, instead of in a later posted
  // pass.
  UpdateLayout();
  Closed(shared_from_this(), Runtime::EventArgs{});
}

CoreVirtualKeyStates Window::GetKeyState(VirtualKey key) const { return input_->GetKeyState(key); }

std::vector<std::shared_ptr<UIElement>> Window::VisualRoots() const {
  std::vector<std::shared_ptr<UIElement>> roots;
  if (content_) roots.push_back(content_);
  if (!popups_->Empty()) roots.push_back(popups_);
  return roots;
}

void Window::ForEachVisualRoot(const std::function<void(UIElement&)>& visit) const {
  if (content_) visit(*content_);
  if (!popups_->Empty()) visit(*popups_);
}

void Window::ScheduleLayout() {
  // A running pass loops until no work is left, so it needs no post. Without a living dispatcher
  // nothing is posted at all, and layout runs only when UpdateLayout is called.
  if (layoutScheduled_ || inLayout_) return;
  auto dispatcher = dispatcher_.lock();
  if (!dispatcher) return;
  layoutScheduled_ = true;
  dispatcher->Post(Threading::DispatcherPriority::Low, [weak = weak_from_this()] {
    if (auto self = std::static_pointer_cast<Window>(weak.lock())) {
      // Cleared before the pass, so that an exception from it does not block later scheduling.
      self->layoutScheduled_ = false;
      self->UpdateLayout();
    }
  });
}

void Window::QueueLoadedChange(std::shared_ptr<UIElement> element) {
  loadedChanges_.push_back(std::move(element));
  ScheduleLayout();
}

void Window::QueueSizeChanged(std::shared_ptr<UIElement> element, Size previousSize) {
  sizeChanges_.emplace_back(std::move(element), previousSize);
}

void Window::OnSubtreeDetached(UIElement&) { input_->OnSubtreeDetached(); }

void Window::UpdateLayout() {
  VerifyAccess();
  if (inLayout_) return;
  inLayout_ = true;
  // Clears the flag on an exception too; otherwise each later pass would return at once.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{inLayout_};

  // One kind of work per round, highest first, until none is left: handlers of each may create
  // work of any kind again.
  bool layoutUpdatedDue = false;
  // Each continue goes back to the top, so layout a handler invalidated is redone before lower
  // work. For new content whose handlers add nothing: round 0 lays out and reports sizes, round 1
  // raises LayoutUpdated, round 2 delivers loaded changes, round 3 finds nothing and leaves.
  for (int round = 0;; ++round) {
    if (round == kMaxLayoutPasses)
      throw Runtime::InvalidOperationException("Layout cycle detected. Layout could not complete.");
    if (content_ && (!content_->IsMeasureValid() || !content_->IsArrangeValid())) {
      content_->Measure(size_);
      content_->Arrange(Rect(Point(), size_));
      layoutUpdatedDue = true;
    }
    if (!popups_->IsMeasureValid() || !popups_->IsArrangeValid()) {
      popups_->Measure(size_);
      popups_->Arrange(Rect(Point(), size_));
      layoutUpdatedDue = true;
    }
    if (!sizeChanges_.empty()) {
      // The list is taken out first, because handlers may queue more and would disturb the
      // iteration. An entry whose element is back at its recorded size is skipped.
      auto changes = std::exchange(sizeChanges_, {});
      for (const auto& [element, previous] : changes)
        if (element->RenderSize() != previous) element->OnRenderSizeChanged(previous, element->RenderSize());
      continue;
    }
    if (layoutUpdatedDue) {
      layoutUpdatedDue = false;
      RaiseLayoutUpdated();
      continue;
    }
    if (!loadedChanges_.empty()) {
      auto changes = std::exchange(loadedChanges_, {});
      // The state is worked out at delivery, not when queued: an element attached and detached
      // again in between is reported as not loaded.
      for (const auto& element : changes) element->SetLoadedState(element->window_ != nullptr);
      continue;
    }
    break;
  }
  SettleDamage();
}

void Window::InvalidateDrawing(UIElement& element) {
  damage_->Invalidate(element);
  ScheduleLayout();
}

void Window::SettleDamage() {
  damage_->Settle();
  if (damage_->IsEmpty() || closed_) return;
  damagedInFrame_ = true;
  // New damage means something drawn has changed, so storyboards that were denied frames get them
  // again.
  WakeStoryboards();
  if (renderRequested_) return;
  renderRequested_ = true;
  RenderRequested(shared_from_this(), Runtime::EventArgs{});
}

Region Window::TakeDamage() {
  VerifyAccess();
  // The caller is about to draw: no request for what it takes now.
  renderRequested_ = true;
  UpdateLayout();
  // Covers a call from inside a layout pass, where UpdateLayout returns at once without settling.
  damage_->Settle();
  // Lowered only after all settling, so that just the damage that comes later raises a new
  // request.
  renderRequested_ = false;
  return damage_->Take();
}

void Window::RaiseLayoutUpdated() {
  // Collected with shared ownership before any call, since a handler may change the tree or drop
  // an element.
  std::vector<std::shared_ptr<UIElement>> elements;
  for (const auto& root : {content_, std::static_pointer_cast<UIElement>(popups_)}) {
    if (!root) continue;
    elements.push_back(root);
    auto below = VisualTreeHelper::GetDescendants(*root, TreeOrder::PreOrder);
    elements.insert(elements.end(), below.begin(), below.end());
  }
  for (const auto& element : elements) element->OnLayoutUpdated();
}

void Window::RenderFrame() {
  VerifyAccess();
  if (closed_) return;
  damagedInFrame_ = false;
  // Storyboards move before layout, so that layout works with their new values and Rendering
  // handlers see the finished result.
  bool moved = ticker_ && ticker_->Tick();
  UpdateLayout();
  Rendering.event_(shared_from_this(), RenderingEventArgs(Now()));
  // A frame that moved nothing (a pause between key frames) tells nothing about what is drawn.
  if (moved && !damagedInFrame_ && !storyboardsHidden_) {
    // Storyboards moved but the frame found no damage, so what they animate is not being drawn.
    // They stop asking for frames until damage appears or another storyboard begins.
    storyboardsHidden_ = true;
    UpdateFrameTimer();
  }
}

void Window::WakeStoryboards() {
  if (!storyboardsHidden_) return;
  storyboardsHidden_ = false;
  UpdateFrameTimer();
}

void Window::FrameInterval(Threading::Milliseconds interval) {
  VerifyAccess();
  if (interval.count() <= 0) throw Runtime::ArgumentOutOfRangeException("interval");
  frameInterval_ = interval;
  // Only a running timer has to be restarted; a stopped one gets the new interval at its next
  // start.
  if (frameTimer_ && frameTimer_->IsEnabled()) {
    frameTimer_->Stop();
    UpdateFrameTimer();
  }
}

void Window::PaceFramesExternally() {
  VerifyAccess();
  externalFrames_ = true;
  // Stopped here because UpdateFrameTimer, once frames are external, returns before it reaches the
  // timer.
  if (frameTimer_) frameTimer_->Stop();
  UpdateAnimationPacing();
  UpdateFrameTimer();
}

bool Window::FramesWanted() const {
  if (closed_) return false;
  if (Rendering.HasHandlers()) return true;
  if (!ticker_ || ticker_->RunningCount() == 0) return false;
  // Hidden storyboards still get frames while HasEndingStoryboards holds.
  return ticker_->HasEndingStoryboards() || !storyboardsHidden_;
}

void Window::UpdateAnimationPacing() {
  // Before the window is shown and after it closes no frames come: the timer drives the
  // storyboards then.
  bool pacing = externalFrames_ && visible_ && !closed_ && !dispatcher_.expired();
  // ticker_ itself records whether the window is pacing. Returning when nothing changes keeps each
  // AddPacer matched by one RemovePacer.
  if (pacing == (ticker_ != nullptr)) return;
  storyboardsHidden_ = false;
  if (pacing) {
    ticker_ = AnimationTicker::ForCurrentThread();
    ticker_->AddPacer();
    // The base for telling a start from an end: going from 2 to 3 running clears
    // storyboardsHidden_, going from 3 to 2 leaves it.
    runningStoryboards_ = ticker_->RunningCount();
    tickerRunning_ = ticker_->RunningChanged.add([this] {
      // A storyboard that begins may animate what is drawn: it gets a frame to find out.
      if (ticker_->RunningCount() > runningStoryboards_) storyboardsHidden_ = false;
      runningStoryboards_ = ticker_->RunningCount();
      UpdateFrameTimer();
    });
  } else {
    ticker_->RunningChanged.remove(tickerRunning_);
    ticker_->RemovePacer();
    ticker_.reset();
  }
  UpdateFrameTimer();
}

void Window::UpdateFrameTimer() {
  bool wanted = FramesWanted();
  if (externalFrames_) {
    if (wanted != framesWanted_) {
      // Stored before the event, so that a handler leading back here does not raise it again for
      // the same change.
      framesWanted_ = wanted;
      FramesWantedChanged(shared_from_this(), Runtime::EventArgs{});
    }
    return;
  }
  if (!wanted) {
    if (frameTimer_) frameTimer_->Stop();
    return;
  }
  if (!frameTimer_) {
    auto dispatcher = dispatcher_.lock();
    if (!dispatcher) return;
    frameTimer_ = std::make_shared<Threading::DispatcherTimer>(dispatcher);
    // The window owns the timer, so a strong capture would form a cycle that keeps both alive.
    frameTimer_->Tick.add([weak = weak_from_this()] {
      if (auto self = std::static_pointer_cast<Window>(weak.lock())) self->RenderFrame();
    });
  }
  if (!frameTimer_->IsEnabled()) {
    frameTimer_->Interval(frameInterval_);
    frameTimer_->Start();
  }
}

Runtime::EventToken Window::RenderingEvent::add(Handler handler) {
  window_.VerifyAccess();
  auto token = event_.add(std::move(handler));
  // The first handler may be what makes frames wanted, so this follows the add.
  window_.UpdateFrameTimer();
  return token;
}

void Window::RenderingEvent::remove(Runtime::EventToken token) {
  window_.VerifyAccess();
  event_.remove(token);
  // Must follow the removal, since HasHandlers decides whether frames go on.
  window_.UpdateFrameTimer();
}

}  // namespace Platform::UI
