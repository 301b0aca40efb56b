#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/runtime/Object.h"
#include "platform/runtime/Value.h"
#include "platform/ui/core/DependencyProperty.h"

namespace Platform::Threading {
class Dispatcher;
}

namespace Platform::UI {

// Called after a property of one object changed; see RegisterPropertyChangedCallback.
using DependencyPropertyChangedCallback =
    std::function<void(DependencyObject& sender, const DependencyProperty& property)>;

template <class>
class DrawingCollection;

// An object whose properties live in a store keyed by DependencyProperty, with defaults, values
// inherited from the tree, change callbacks and per-object change listeners (what bindings hook).
//
// An object created on a thread that owns a dispatcher belongs to that thread: reading or writing
// its properties elsewhere fails with an invalid-operation error. One created where no dispatcher
// runs (a worker building a brush) is free to use anywhere. Create objects with std::make_shared.
class DependencyObject : public Runtime::Object {
 public:
  DependencyObject();
  ~DependencyObject() override;
  DependencyObject(const DependencyObject&) = delete;
  DependencyObject& operator=(const DependencyObject&) = delete;

  // The effective value: the local value, else the style's, else the inherited one, else the
  // default.
  Runtime::Value GetValue(const DependencyProperty& property) const;
  template <class T>
  T GetValue(const DependencyProperty& property) const {
    VerifyAccess();
    if constexpr (std::is_same_v<T, Runtime::Value>) return EffectiveValue(property);
    else return EffectiveValue(property).As<T>();
  }
  // A value that is not of the property's type fails with an argument error and changes nothing.
  void SetValue(const DependencyProperty& property, Runtime::Value value);
  void ClearValue(const DependencyProperty& property);
  // The local value, or nothing when none is set (null is a value).
  std::optional<Runtime::Value> ReadLocalValue(const DependencyProperty& property) const;

  // The animation layer, above the local value. `owner` names the animation or visual state that
  // wrote a value, so that only it removes the value again. A held value (an animation that
  // stopped or fills, a visual state's setter) gives way to the next local value or ClearValue.
  void SetAnimatedValue(const DependencyProperty& property, Runtime::Value value, std::uint64_t owner);
  void HoldAnimatedValue(const DependencyProperty& property, std::uint64_t owner);
  // Nothing when another owner has written the value since.
  void ClearAnimatedValue(const DependencyProperty& property, std::uint64_t owner);
  // 0 when no animated value is set.
  std::uint64_t AnimatedValueOwner(const DependencyProperty& property) const;
  // The effective value without the animation layer.
  Runtime::Value GetAnimationBaseValue(const DependencyProperty& property) const;
  static std::uint64_t NewAnimationOwner();

  // `callback` runs after every real change of `property` on this object; the token removes it.
  std::int64_t RegisterPropertyChangedCallback(const DependencyProperty& property,
                                               DependencyPropertyChangedCallback callback);
  void UnregisterPropertyChangedCallback(const DependencyProperty& property, std::int64_t token);

  // The dispatcher of the thread that owns the object; null for a free object.
  std::shared_ptr<Threading::Dispatcher> Dispatcher() const;
  bool HasThreadAccess() const;

 protected:
  // Sources of a value, strongest first. Style holds what the element's style setters give, over
  // its default style's.
  enum class ValueSource : std::uint8_t { Animation = 0, Local = 1, Style = 2, Inherited = 3 };

  // Fails with an invalid-operation error off the owning thread.
  void VerifyAccess() const;

  // Without a copy; valid until the next change of the object's values.
  const Runtime::Value& EffectiveValue(const DependencyProperty& property) const;
  // True when any source other than the default provides the value.
  bool HasValueFrom(const DependencyProperty& property) const;
  void SetSourceValue(const DependencyProperty& property, ValueSource source, Runtime::Value value);
  void ClearSourceValue(const DependencyProperty& property, ValueSource source);

  // Before a new local value is stored; throwing refuses it with nothing changed.
  virtual void OnPropertyChanging(const DependencyProperty& property, const Runtime::Value& newValue);
  // After the effective value changed, before the property's and the listeners' callbacks.
  virtual void OnPropertyChanged(const DependencyPropertyChangedEventArgs& args);

  // Where inherited values come from and go to: the element tree.
  virtual DependencyObject* InheritanceParent() const { return nullptr; }
  virtual void ForEachInheritanceChild(const std::function<void(DependencyObject&)>&) {}
  // Takes every inheritable value from InheritanceParent(), or drops them without a parent.
  void RefreshInheritedValues();

  // What the object draws, or lends others to draw with (a brush, a transform, a picture),
  // changed. The base passes it on to every object holding this one in a property marked
  // AffectsRender; an element redraws its area.
  virtual void InvalidateDrawing();
  // For objects held in a collection rather than a property: while linked, a change to what
  // `source` draws reaches this object as if `source` sat in a property marked AffectsRender.
  void LinkDrawingSource(DependencyObject& source);
  void UnlinkDrawingSource(DependencyObject& source);

 private:
  template <class>
  friend class DrawingCollection;

  static constexpr std::size_t kSources = 4;

  struct Entry {
    const DependencyProperty* property;
    std::array<Runtime::Value, kSources> values;
    std::uint8_t present = 0;  // one bit per ValueSource
  };
  struct AnimatedSlot {
    const DependencyProperty* property;
    std::uint64_t owner;
    bool held;
  };
  struct Listener {
    const DependencyProperty* property;
    std::int64_t token;
    DependencyPropertyChangedCallback callback;
  };

  Entry* FindEntry(const DependencyProperty& property);
  const Entry* FindEntry(const DependencyProperty& property) const;
  // A held animated value gives way to a local value that the application sets after it.
  enum class HeldAnimation { Kept, Dropped };
  void ChangeSource(const DependencyProperty& property, ValueSource source, const Runtime::Value* value,
                    HeldAnimation heldAnimation = HeldAnimation::Kept);
  AnimatedSlot* FindAnimatedSlot(const DependencyProperty& property) const;
  void NotifyChanged(const DependencyProperty& property, Runtime::Value oldValue,
                     Runtime::Value newValue);
  void LinkDrawing(const DependencyProperty& property, const Runtime::Value& oldValue,
                   const Runtime::Value& newValue);

  // Who holds whom through properties that affect drawing, kept on both sides so that whichever
  // goes first unlinks itself. Null for the many objects that take part in no drawing.
  struct DrawingLinks {
    std::vector<DependencyObject*> users;
    std::vector<DependencyObject*> sources;
  };

  std::vector<Entry> entries_;  // sorted by property index
  std::unique_ptr<std::vector<Listener>> listeners_;
  std::unique_ptr<std::vector<AnimatedSlot>> animated_;
  std::unique_ptr<DrawingLinks> drawingLinks_;
  std::weak_ptr<Threading::Dispatcher> dispatcher_;
  std::thread::id owner_;
};

}  // namespace Platform::UI
