/*
 * Keeps each object's property values in a vector of entries, one slot per value source, and reads
 * the strongest slot present or else the property's default. Writes funnel into ChangeSource,
 * which edits one source, compares the effective value before and after, and calls NotifyChanged
 * only when it really differs. NotifyChanged then runs the virtual hook, the redraw links, the
 * children that inherit, the property's own callback and finally this object's listeners. Animated
 * values carry an owner number in a side list, and drawing links are raw pointers that both ends
 * keep in step.
 */
#include "platform/ui/core/DependencyObject.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/threading/Dispatcher.h"

namespace Platform::UI {

using Runtime::Value;

namespace {

// Value equality, except that NaN equals NaN: an unset size (NaN) set again is no change.
bool SameValue(const Value& a, const Value& b) {
  // Both sides must hold a double for this test; a double beside a float falls through to the
  // plain comparison at the end.
  if (auto x = a.TryGet<double>(), y = b.TryGet<double>(); x && y && std::isnan(*x) && std::isnan(*y))
    return true;
  if (auto x = a.TryGet<float>(), y = b.TryGet<float>(); x && y && std::isnan(*x) && std::isnan(*y))
    return true;
  return a == b;
}

// The object a property value holds, when it is one that can change what is drawn.
DependencyObject* DrawingObjectIn(const Value& value) {
  // The shared pointer taken here goes away on return, so the raw result is good only while the
  // value or another holder keeps the object alive.
  auto object = value.TryGet<std::shared_ptr<Runtime::Object>>();
  return object ? dynamic_cast<DependencyObject*>(object->get()) : nullptr;
}

// Counts up before returning, so the first token is 1 and 0 is never handed out early on. Atomic
// because objects on different threads draw from the same counter.
std::int64_t NextListenerToken() {
  static std::atomic<std::int64_t> next{0};
  return ++next;
}

}  // namespace

// Without a dispatcher, owner_ keeps the default thread id, which HasThreadAccess takes as free
// for any thread.
DependencyObject::DependencyObject() {
  if (auto dispatcher = Threading::Dispatcher::ForCurrentThread()) {
    dispatcher_ = dispatcher;
    owner_ = std::this_thread::get_id();
  }
}

// Links hold one entry per use, so a source used by two properties is listed twice on both sides.
// The first loop takes out one matching user per source entry; the second erases all mentions of
// this object at once, and a repeated user then simply has none left.
DependencyObject::~DependencyObject() {
  if (!drawingLinks_) return;
  for (auto* source : drawingLinks_->sources) {
    auto& users = source->drawingLinks_->users;
    users.erase(std::find(users.begin(), users.end(), this));
  }
  for (auto* user : drawingLinks_->users) std::erase(user->drawingLinks_->sources, this);
}

std::shared_ptr<Threading::Dispatcher> DependencyObject::Dispatcher() const { return dispatcher_.lock(); }

bool DependencyObject::HasThreadAccess() const {
  return owner_ == std::thread::id() || owner_ == std::this_thread::get_id();
}

void DependencyObject::VerifyAccess() const {
  if (!HasThreadAccess())
    throw Runtime::InvalidOperationException(
        "The object belongs to another thread; reach it through its dispatcher.");
}

DependencyObject::Entry* DependencyObject::FindEntry(const DependencyProperty& property) {
  return const_cast<Entry*>(std::as_const(*this).FindEntry(property));
}

// The search stops at the first entry whose index is not smaller, which need not be the right one:
// with indexes 2, 5 and 9 stored, looking for 7 lands on 9, and the pointer check turns that into
// null.
const DependencyObject::Entry* DependencyObject::FindEntry(const DependencyProperty& property) const {
  auto found = std::lower_bound(entries_.begin(), entries_.end(), property.Index(),
                                [](const Entry& entry, std::size_t index) { return entry.property->Index() < index; });
  return found != entries_.end() && found->property == &property ? &*found : nullptr;
}

// Bits are tested from the strongest source down. With Local and Inherited present (bits 1 and 3),
// bit 0 fails and values[1] is returned, leaving the inherited value stored but hidden.
const Value& DependencyObject::EffectiveValue(const DependencyProperty& property) const {
  if (const auto* entry = FindEntry(property)) {
    for (std::size_t source = 0; source < kSources; ++source)
      if (entry->present & (1u << source)) return entry->values[source];
  }
  return property.DefaultValue();
}

bool DependencyObject::HasValueFrom(const DependencyProperty& property) const {
  const auto* entry = FindEntry(property);
  return entry && entry->present != 0;
}

Value DependencyObject::GetValue(const DependencyProperty& property) const {
  VerifyAccess();
  return EffectiveValue(property);
}

void DependencyObject::SetValue(const DependencyProperty& property, Value value) {
  VerifyAccess();
  if (!property.IsValidValue(value))
    throw Runtime::ArgumentException("A value of type '" + value.TypeName() +
                                         "' cannot be stored in the property '" + property.Name() + "'.",
                                     "value");
  // Must come before ChangeSource: an override that throws here leaves the store and any held
  // animation as they were.
  OnPropertyChanging(property, value);
  ChangeSource(property, ValueSource::Local, &value, HeldAnimation::Dropped);
}

// Drops a held animated value too, even when no local value was set, so the property falls back to
// its style, inherited or default value.
void DependencyObject::ClearValue(const DependencyProperty& property) {
  VerifyAccess();
  ChangeSource(property, ValueSource::Local, nullptr, HeldAnimation::Dropped);
}

// The pointer reaches into the vector, so it is good only until a slot is added or erased.
DependencyObject::AnimatedSlot* DependencyObject::FindAnimatedSlot(const DependencyProperty& property) const {
  if (!animated_) return nullptr;
  for (auto& slot : *animated_)
    if (slot.property == &property) return &slot;
  return nullptr;
}

// A later owner takes the slot over, after which the earlier owner's hold and clear calls do
// nothing. The new value starts as not held, so a local value set meanwhile stays hidden under it.
void DependencyObject::SetAnimatedValue(const DependencyProperty& property, Value value, std::uint64_t owner) {
  VerifyAccess();
  if (!property.IsValidValue(value))
    throw Runtime::ArgumentException("A value of type '" + value.TypeName() +
                                         "' cannot be stored in the property '" + property.Name() + "'.",
                                     "value");
  if (auto* slot = FindAnimatedSlot(property)) {
    slot->owner = owner;
    slot->held = false;
  } else {
    if (!animated_) animated_ = std::make_unique<std::vector<AnimatedSlot>>();
    animated_->push_back({&property, owner, false});
  }
  ChangeSource(property, ValueSource::Animation, &value);
}

// Changes only the flag; the value stays in effect until ChangeSource meets the flag on the next
// local write or clear.
void DependencyObject::HoldAnimatedValue(const DependencyProperty& property, std::uint64_t owner) {
  VerifyAccess();
  if (auto* slot = FindAnimatedSlot(property); slot && slot->owner == owner) slot->held = true;
}

void DependencyObject::ClearAnimatedValue(const DependencyProperty& property, std::uint64_t owner) {
  VerifyAccess();
  auto* slot = FindAnimatedSlot(property);
  if (!slot || slot->owner != owner) return;
  std::erase_if(*animated_, [&](const AnimatedSlot& s) { return s.property == &property; });
  ChangeSource(property, ValueSource::Animation, nullptr);
}

std::uint64_t DependencyObject::AnimatedValueOwner(const DependencyProperty& property) const {
  VerifyAccess();
  auto* slot = FindAnimatedSlot(property);
  return slot ? slot->owner : 0;
}

// Starts at 1 to step over Animation, which is source 0.
Value DependencyObject::GetAnimationBaseValue(const DependencyProperty& property) const {
  VerifyAccess();
  if (const auto* entry = FindEntry(property)) {
    for (std::size_t source = 1; source < kSources; ++source)
      if (entry->present & (1u << source)) return entry->values[source];
  }
  return property.DefaultValue();
}

// Counts up before returning, so owners start at 1 and 0 can mean that no animated value is set.
std::uint64_t DependencyObject::NewAnimationOwner() {
  static std::atomic<std::uint64_t> next{0};
  return ++next;
}

// Tests the present bit rather than the value, since a stored null must come back as a value and
// not as nothing.
std::optional<Value> DependencyObject::ReadLocalValue(const DependencyProperty& property) const {
  VerifyAccess();
  const auto* entry = FindEntry(property);
  if (!entry || !(entry->present & (1u << static_cast<unsigned>(ValueSource::Local)))) return std::nullopt;
  return entry->values[static_cast<std::size_t>(ValueSource::Local)];
}

// Stores the value as given, with no thread check, type check or OnPropertyChanging call; the
// caller has to see to those.
void DependencyObject::SetSourceValue(const DependencyProperty& property, ValueSource source, Value value) {
  ChangeSource(property, source, &value);
}

void DependencyObject::ClearSourceValue(const DependencyProperty& property, ValueSource source) {
  ChangeSource(property, source, nullptr);
}

// A null `value` pointer clears the source, while a pointer to an empty value stores null. With 10
// from Style and 20 from Local, clearing Local compares 20 with 10 and reports one change.
void DependencyObject::ChangeSource(const DependencyProperty& property, ValueSource source,
                                    const Value* value, HeldAnimation heldAnimation) {
  // A held animated value must not hide what the application sets after it.
  bool dropAnimation = false;
  if (heldAnimation == HeldAnimation::Dropped) {
    if (auto* slot = FindAnimatedSlot(property); slot && slot->held) {
      std::erase_if(*animated_, [&](const AnimatedSlot& s) { return s.property == &property; });
      dropAnimation = true;
    }
  }
  Entry* entry = FindEntry(property);
  if (!entry) {
    if (!value) return;
    // Inserting at the lower bound keeps the entries sorted by index, which FindEntry's binary
    // search relies on. It may move the others, so older entry pointers end here.
    auto at = std::lower_bound(entries_.begin(), entries_.end(), property.Index(),
                               [](const Entry& e, std::size_t index) { return e.property->Index() < index; });
    entry = &*entries_.insert(at, Entry{&property, {}, 0});
  }
  // Copied before any slot is edited, and while a held animated value is still stored. With 5 held
  // over a local 1, setting 3 compares 5 with 3 and raises a single change.
  Value oldValue = EffectiveValue(property);
  auto slot = static_cast<std::size_t>(source);
  if (value) {
    entry->values[slot] = *value;
    entry->present |= static_cast<std::uint8_t>(1u << slot);
  } else {
    // Lets go of whatever object the slot held; the bit below is what marks the source as absent.
    entry->values[slot] = Value();
    entry->present &= static_cast<std::uint8_t>(~(1u << slot));
  }
  if (dropAnimation) {
    constexpr auto animation = static_cast<std::size_t>(ValueSource::Animation);
    entry->values[animation] = Value();
    entry->present &= static_cast<std::uint8_t>(~(1u << animation));
  }
  // `entry` is invalid after this, so the new value is looked up again by property.
  if (entry->present == 0) entries_.erase(entries_.begin() + (entry - entries_.data()));
  Value newValue = EffectiveValue(property);
  // A write under a stronger source, such as a style value below a local one, is stored but tells
  // nobody.
  if (!SameValue(oldValue, newValue)) NotifyChanged(property, std::move(oldValue), std::move(newValue));
}

void DependencyObject::NotifyChanged(const DependencyProperty& property, Value oldValue, Value newValue) {
  DependencyPropertyChangedEventArgs args(property, std::move(oldValue), std::move(newValue));
  OnPropertyChanged(args);
  if (HasFlag(property.Metadata().Options, PropertyOptions::AffectsRender)) {
    LinkDrawing(property, args.OldValue(), args.NewValue());
    InvalidateDrawing();
  }
  if (property.Inherits()) {
    // When no source is left here, children drop their inherited value instead of storing this
    // object's default. A child with a stronger value of its own sees no effective change, so the
    // spread stops there.
    bool provides = HasValueFrom(property);
    ForEachInheritanceChild([&](DependencyObject& child) {
      if (provides) child.SetSourceValue(property, ValueSource::Inherited, args.NewValue());
      else child.ClearSourceValue(property, ValueSource::Inherited);
    });
  }
  if (property.Metadata().Changed) property.Metadata().Changed(*this, args);
  if (listeners_) {
    // Callbacks are copied out first because one may register or unregister listeners. One removed
    // during this round is still called if it was already copied.
    std::vector<DependencyPropertyChangedCallback> callbacks;
    for (const auto& listener : *listeners_)
      if (listener.property == &property) callbacks.push_back(listener.callback);
    for (const auto& callback : callbacks) callback(*this, property);
  }
}

void DependencyObject::LinkDrawing(const DependencyProperty& property, const Value& oldValue,
                                   const Value& newValue) {
  if (auto* old = DrawingObjectIn(oldValue)) UnlinkDrawingSource(*old);
  // A default is one object shared by every owner, on any thread: it is not watched.
  auto* now = DrawingObjectIn(newValue);
  if (!now || now == DrawingObjectIn(property.DefaultValue())) return;
  LinkDrawingSource(*now);
}

// Adds one entry on each side per call, so an object used twice stays linked after one use ends.
// The pointers keep nothing alive; the destructor removes them.
void DependencyObject::LinkDrawingSource(DependencyObject& source) {
  if (!drawingLinks_) drawingLinks_ = std::make_unique<DrawingLinks>();
  if (!source.drawingLinks_) source.drawingLinks_ = std::make_unique<DrawingLinks>();
  drawingLinks_->sources.push_back(&source);
  source.drawingLinks_->users.push_back(this);
}

// Removes a single pair, and does nothing when `source` was not linked.
void DependencyObject::UnlinkDrawingSource(DependencyObject& source) {
  if (!drawingLinks_) return;
  auto& sources = drawingLinks_->sources;
  if (auto at = std::find(sources.begin(), sources.end(), &source); at != sources.end()) {
    sources.erase(at);
    auto& users = source.drawingLinks_->users;
    users.erase(std::find(users.begin(), users.end(), this));
  }
}

void DependencyObject::InvalidateDrawing() {
  if (!drawingLinks_) return;
  // By index: a user may relink while it hears of the change.
  for (std::size_t i = 0; i < drawingLinks_->users.size(); ++i) drawingLinks_->users[i]->InvalidateDrawing();
}

void DependencyObject::OnPropertyChanging(const DependencyProperty&, const Value&) {}

void DependencyObject::OnPropertyChanged(const DependencyPropertyChangedEventArgs&) {}

// Takes only what the parent gets from a real source; for the rest the inherited slot is cleared
// and this object's weaker values or the default show.
void DependencyObject::RefreshInheritedValues() {
  const DependencyObject* parent = InheritanceParent();
  for (const auto* property : DependencyProperty::InheritableProperties()) {
    if (parent && parent->HasValueFrom(*property)) SetSourceValue(*property, ValueSource::Inherited, parent->EffectiveValue(*property));
    else ClearSourceValue(*property, ValueSource::Inherited);
  }
}

std::int64_t DependencyObject::RegisterPropertyChangedCallback(const DependencyProperty& property,
                                                               DependencyPropertyChangedCallback callback) {
  VerifyAccess();
  // Refused here, as calling an empty function would otherwise throw later, in the middle of a
  // change.
  if (!callback) throw Runtime::ArgumentNullException("callback");
  if (!listeners_) listeners_ = std::make_unique<std::vector<Listener>>();
  auto token = NextListenerToken();
  listeners_->push_back({&property, token, std::move(callback)});
  return token;
}

// Property and token must both match; an unknown pair is ignored.
void DependencyObject::UnregisterPropertyChangedCallback(const DependencyProperty& property, std::int64_t token) {
  VerifyAccess();
  if (!listeners_) return;
  std::erase_if(*listeners_, [&](const Listener& listener) {
    return listener.property == &property && listener.token == token;
  });
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::DependencyObject) {}
