#pragma once

#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"
#include "platform/threading/Clock.h"
#include "platform/threading/Task.h"
#include "platform/ui/core/Rect.h"
#include "platform/ui/rendering/Region.h"
#include "platform/ui/core/Size.h"
#include "platform/ui/input/VirtualKey.h"
#include "platform/ui/window/WindowEventArgs.h"

namespace Platform::Threading {
class Dispatcher;
class DispatcherTimer;
}  // namespace Platform::Threading

namespace Platform::UI {

class AnimationTicker;
class CoreCursor;
class DamageTracker;
class DisplayInformation;
class InputManager;
class PopupRoot;
class UIElement;

// The top of an element tree: what the desktop host shows and feeds input into, or what a test
// drives headless. It lays its content out over its whole size, delivers the life-cycle events,
// owns the input state (Input()) and produces frames: Rendering fires every FrameInterval on the
// dispatcher's clock while it has handlers, or whenever the host calls RenderFrame.
//
// A window belongs to the dispatcher thread that created it.
class Window : public Runtime::Object {
  struct Token {};

 public:
  // The calling thread's current window becomes this one when it has none.
  static std::shared_ptr<Window> Create(Size size = {1280, 720});
  Window(Token, Size size);
  ~Window() override;

  // The calling thread's window: the last activated, else the first created.
  static std::shared_ptr<Window> Current();

  std::shared_ptr<UIElement> Content() const { return content_; }
  // Fails with an invalid-operation error for an element that already has a parent.
  void Content(std::shared_ptr<UIElement> content);
  Rect Bounds() const { return {0, 0, size_.Width, size_.Height}; }
  // The host's report of a new size: raises SizeChanged and lays the content out again.
  void Resize(Size size);
  void Activate();
  bool Visible() const noexcept { return visible_; }

  // Asks CloseRequested's handlers, waits for their deferrals, and closes unless one of them
  // refused; true when the window is closed.
  Threading::Task<bool> RequestCloseAsync();
  // Closes at once: the content is taken away (Unloaded follows) and Closed is raised.
  void Close();
  bool IsClosed() const noexcept { return closed_; }

  InputManager& Input() { return *input_; }
  // The scale of the display the window is shown on; the host updates it.
  const std::shared_ptr<DisplayInformation>& Display() const noexcept { return display_; }
  // The pointer's shape over the window, an arrow at first; null hides the pointer.
  const std::shared_ptr<CoreCursor>& PointerCursor() const noexcept { return pointerCursor_; }
  void PointerCursor(std::shared_ptr<CoreCursor> cursor);
  CoreVirtualKeyStates GetKeyState(VirtualKey key) const;

  // Runs the layout pass now: measure and arrange what is invalid, then SizeChanged, LayoutUpdated,
  // Loaded and Unloaded, again until nothing is left. Fails with an invalid-operation error when
  // handlers keep invalidating layout.
  void UpdateLayout();
  // Lays out, then raises Rendering.
  void RenderFrame();
  Threading::Milliseconds FrameInterval() const noexcept { return frameInterval_; }
  void FrameInterval(Threading::Milliseconds interval);
  // A host that paces frames by its display takes over from the frame timer: while FramesWanted()
  // holds it calls RenderFrame once a frame, and FramesWantedChanged tells it when that changes.
  // While such a window is shown, its frames also drive the thread's storyboards, and a running
  // storyboard wants frames; an endless one rests once its frame moved values but changed nothing
  // the window draws (it animates something hidden), until the window is damaged again or a
  // storyboard begins. An idle window then asks for no frames at all.
  void PaceFramesExternally();
  bool FramesWanted() const;
  Runtime::Event<const std::shared_ptr<Runtime::Object>&, const Runtime::EventArgs&> FramesWantedChanged;
  // The time on the dispatcher's clock.
  Threading::Milliseconds Now() const;

  // The trees input and hit testing look at, bottom first: the content, then the popup layer
  // while something is open there.
  std::vector<std::shared_ptr<UIElement>> VisualRoots() const;
  // The same one by one, without a list, for each frame's drawing.
  void ForEachVisualRoot(const std::function<void(UIElement&)>& visit) const;
  // The layer above the content that open popups, flyouts and dialogs live in.
  PopupRoot& Popups() { return *popups_; }

  // What lies over the page: one while anything is open in the popup layer, and one for each
  // overlay handle alive (the shell's root presenter and the pages' in-window dialogs take them).
  // A native view over the window (a web view) hides while it is above 0.
  int OverlayCount() const noexcept { return overlays_; }
  // Counts one overlay for as long as the returned handle lives; user-interface thread.
  std::shared_ptr<void> AddOverlay();
  Runtime::Event<const std::shared_ptr<Runtime::Object>&, const Runtime::EventArgs&> OverlayCountChanged;

  // Lays out, then gives the area, in view coordinates on whole pixels inside the window, whose
  // drawing changed since the last call (all of it at first and after a resize), and starts a new
  // one. What lies outside it is drawn as it was.
  Region TakeDamage();

  // An event whose handlers start and stop the frame timer.
  class RenderingEvent {
   public:
    using Handler = std::function<void(const std::shared_ptr<Runtime::Object>&, const RenderingEventArgs&)>;
    Runtime::EventToken add(Handler handler);
    void remove(Runtime::EventToken token);
    bool HasHandlers() const { return event_.HasHandlers(); }

   private:
    friend class Window;
    explicit RenderingEvent(Window& window) : window_(window) {}
    Window& window_;
    Runtime::Event<const std::shared_ptr<Runtime::Object>&, const RenderingEventArgs&> event_;
  };

  Runtime::Event<const std::shared_ptr<Runtime::Object>&, const WindowSizeChangedEventArgs&> SizeChanged;
  Runtime::Event<const std::shared_ptr<Runtime::Object>&, CloseRequestedEventArgs&> CloseRequested;
  Runtime::Event<const std::shared_ptr<Runtime::Object>&, const Runtime::EventArgs&> Closed;
  // For the host, which presents the window.
  Runtime::Event<const std::shared_ptr<Runtime::Object>&, const Runtime::EventArgs&> Activated;
  // After the focused element's routed key events, whatever has the focus.
  Runtime::Event<const std::shared_ptr<Runtime::Object>&, KeyEventArgs&> KeyDown;
  Runtime::Event<const std::shared_ptr<Runtime::Object>&, KeyEventArgs&> KeyUp;
  // An Escape that no open dialog, flyout or light-dismiss popup and no focused element took, or
  // the pointer's back button.
  Runtime::Event<const std::shared_ptr<Runtime::Object>&, BackRequestedEventArgs&> BackRequested;
  // For the host, which shows the new shape.
  Runtime::Event<const std::shared_ptr<Runtime::Object>&, const Runtime::EventArgs&> PointerCursorChanged;
  RenderingEvent Rendering{*this};
  // The damaged area stopped being empty; raised once until TakeDamage, after the layout pass.
  Runtime::Event<const std::shared_ptr<Runtime::Object>&, const Runtime::EventArgs&> RenderRequested;

 private:
  friend class InputManager;
  friend class PopupRoot;
  friend class UIElement;

  void VerifyAccess() const;
  void ScheduleLayout();
  void QueueLoadedChange(std::shared_ptr<UIElement> element);
  void QueueSizeChanged(std::shared_ptr<UIElement> element, Size previousSize);
  void OnSubtreeDetached(UIElement& root);
  void RaiseLayoutUpdated();
  void UpdateFrameTimer();
  void UpdateAnimationPacing();
  void InvalidateDrawing(UIElement& element);
  void SettleDamage();
  void WakeStoryboards();
  void ChangeOverlays(int delta);
  void OnPopupLayersChanged();

  std::weak_ptr<Threading::Dispatcher> dispatcher_;
  std::shared_ptr<Threading::IClock> clock_;
  std::thread::id owner_;
  Size size_;
  std::shared_ptr<UIElement> content_;
  std::shared_ptr<PopupRoot> popups_;
  std::unique_ptr<InputManager> input_;
  std::shared_ptr<DisplayInformation> display_;
  std::shared_ptr<CoreCursor> pointerCursor_;
  bool visible_ = false;
  bool closed_ = false;
  bool layoutScheduled_ = false;
  bool inLayout_ = false;
  std::vector<std::shared_ptr<UIElement>> loadedChanges_;
  std::vector<std::pair<std::shared_ptr<UIElement>, Size>> sizeChanges_;
  Threading::Milliseconds frameInterval_{16};
  std::shared_ptr<Threading::DispatcherTimer> frameTimer_;
  bool externalFrames_ = false;
  bool framesWanted_ = false;
  // The storyboards' ticker, while this window's frames pace it.
  std::shared_ptr<AnimationTicker> ticker_;
  Runtime::EventToken tickerRunning_{};
  std::unique_ptr<DamageTracker> damage_;
  // RenderRequested was raised for the present damage.
  bool renderRequested_ = false;
  // Damage was found since the present frame began.
  bool damagedInFrame_ = false;
  // The running storyboards animate only what is not drawn; their frames rest.
  bool storyboardsHidden_ = false;
  std::size_t runningStoryboards_ = 0;
  int overlays_ = 0;
  // Held while the popup layer is not empty.
  std::shared_ptr<void> popupOverlay_;
};

}  // namespace Platform::UI
