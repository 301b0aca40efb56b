#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/graphics/Types.h"
#include "platform/host/HostWindow.h"
#include "platform/host/WheelAccumulator.h"
#include "platform/host/detail/GLibCallback.h"
#include "platform/runtime/Event.h"
#include "platform/ui/rendering/Region.h"

namespace Platform::Graphics {
class Bitmap;
}
namespace Platform::UI {
class ElementRenderer;
class UIElement;
}

namespace Platform::Host {

// The state behind a HostWindow; HostWindow.cpp builds the window and paints it, HostInput.cpp
// turns the desktop's input into the element tree's.
struct HostWindow::Impl {
  Impl(std::shared_ptr<UI::Window> window, Options options);
  ~Impl();

  // Null once the platform window is gone.
  std::shared_ptr<UI::Window> Target() const { return window.lock(); }
  // A guarded handler of `signal` whose data is this state.
  template <class F>
  void Connect(gpointer instance, const char* signal, F handler) {
    signalIds.push_back(detail::ConnectGuarded(instance, signal, handler, this));
  }

  // ---- window, scale, painting (HostWindow.cpp)
  void Present();
  void OnClosed();
  void OnDestroyed();
  void OnSizeAllocated(int width, int height);
  void OnScaleChanged();
  void AskToClose();
  void ShowCursor();
  // Marks an area (view pixels) for drawing into the back buffer and painting.
  void Damage(const UI::Region& area);
  void DamageAll();
  void TakeDamage();
  void OnDraw(cairo_t* cr);
  void RenderDamage();
  void UpdateFrames();

  // ---- input (HostInput.cpp)
  void ConnectInput();
  bool OnButton(GdkEventButton* event);
  bool OnMotion(GdkEventMotion* event);
  bool OnLeave(GdkEventCrossing* event);
  bool OnScroll(GdkEventScroll* event);
  bool OnTouch(GdkEventTouch* event);
  bool OnKey(GdkEventKey* event);
  void OnGrabBroken();
  void OnFocusOut();
  void ReportModifiers(guint state);
  void FollowTextFocus();
  void PlaceInputMethodCursor();

  std::weak_ptr<UI::Window> window;
  Options options;
  GtkWidget* toplevel = nullptr;
  // Holds the drawing area and, over it, the native views placed over elements.
  GtkWidget* overlay = nullptr;
  GtkWidget* area = nullptr;
  GtkIMContext* inputMethod = nullptr;
  std::vector<gulong> signalIds;
  std::vector<std::function<void()>> disconnect;

  int scale = 1;
  int width = 0;   // view pixels
  int height = 0;
  std::string cursorName = "default";
  // A close request is under way; shared with its continuation, which may outlive the window.
  std::shared_ptr<bool> closing = std::make_shared<bool>(false);
  bool closed = false;
  // The desktop destroyed the GTK window.
  bool destroyed = false;

  std::unique_ptr<UI::ElementRenderer> renderer;
  // Premultiplied BGRA in device pixels, the window's size.
  std::shared_ptr<Graphics::Bitmap> backBuffer;
  // Not yet drawn into the back buffer, in view pixels.
  UI::Region pendingDamage;
  std::uint64_t paintedPixels = 0;
  std::uint64_t paintCount = 0;
  guint tickId = 0;

  std::set<guint16> keysTakenByInputMethod;
  bool inputMethodFocused = false;
  // The text control the input method works for: a composition never moves to another.
  std::weak_ptr<UI::UIElement> textFocus;
  std::map<GdkEventSequence*, std::uint32_t> touches;
  std::uint32_t nextTouchId = 10;
  bool mouseHeld = false;
  bool penBarrel = false;
  WheelAccumulator wheel;
  WheelAccumulator sidewaysWheel{UI::Orientation::Horizontal};
};

}  // namespace Platform::Host
