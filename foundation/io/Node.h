#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>

#include "foundation/QuillonAliases.h"
#include "foundation/io/IKeyPredicateReadable.h"
#include "foundation/io/IKeyReadable.h"
#include "foundation/io/IKeyWritable.h"
#include "foundation/io/NodeOperationInfo.h"
#include "foundation/operation/IKeyOperationManager.h"
#include "foundation/operation/KeyOperationContainer.h"
#include "foundation/operation/KeyOperationQueue.h"
#include "foundation/operation/TaskExtension.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Value.h"

namespace Lumiva::IO {

// Three node classes share the name and differ in their number of type parameters:
//   Node<TKey, TValue, TSKey, TSValue, TOperationInfo>  abstract; a derived class converts
//   Node<TKey, TValue, TSKey, TSValue>                  converts through two function fields
//   Node<TKey, TValue>                                  the secondary source has the same types
// Values are held as given (reference types as std::shared_ptr); the default value is a miss.

namespace detail {

// Asks `source` unless the filter skips it; a source that passes filters on gets the filter too.
template <class K, class V>
Platform::Threading::Task<V> FilteredRead(const std::shared_ptr<IKeyReadable<K, V>>& source,
                                          const std::optional<K>& key, Platform::Threading::CancellationToken token,
                                          const SourcePredicate& predicate) {
  if (!source) return Platform::Threading::Task<V>::FromResult(V{});
  if (predicate && !predicate(dynamic_cast<const Platform::Runtime::Object*>(source.get())))
    return Platform::Threading::Task<V>::FromResult(V{});
  if (auto filtering = std::dynamic_pointer_cast<IKeyPredicateReadable<K, V>>(source))
    return filtering->GetObjectAsync(key, std::move(token), predicate);
  return source->GetObjectAsync(key, std::move(token));
}

// The status a source keeps for `key`, when it keeps any.
template <class K, class Source>
std::shared_ptr<Operation::OperationInfo> StatusOf(const std::shared_ptr<Source>& source,
                                                   const std::optional<K>& key) {
  auto manager = std::dynamic_pointer_cast<Operation::IKeyOperationManager<K, Operation::OperationInfo>>(source);
  return manager ? manager->GetOperationInfo(key) : nullptr;
}

}  // namespace detail

// Answers a key from its read source; on a miss it asks the secondary source, converts the answer,
// stores it into the read source and reads it back from there. Requests of one key run one at a
// time in arrival order, so a second request for a key being fetched finds it stored. Every
// failure of a running request gives the caller the default value. Create nodes with
// std::make_shared; set the sources and converters before the first request.
template <class TKey, class TValue, class TSKey, class TSValue, class TOperationInfo>
class Node<TKey, TValue, TSKey, TSValue, TOperationInfo>
    : public Platform::Runtime::Object,
      public IKeyReadable<TKey, TValue>,
      public IKeyPredicateReadable<TKey, TValue>,
      public Operation::IKeyOperationManager<TKey, TOperationInfo> {
  static_assert(std::is_base_of_v<NodeOperationInfo, TOperationInfo>, "a status derives from NodeOperationInfo");
  static_assert(std::is_default_constructible_v<TOperationInfo>, "a status has a constructor without arguments");

 public:
  using Key = std::optional<TKey>;
  using SecondaryKey = std::optional<TSKey>;
  using ReadSourcePtr = std::shared_ptr<IKeyReadable<TKey, TValue>>;
  using WriteSourcePtr = std::shared_ptr<IKeyWritable<TKey, TValue>>;
  using SecondarySourcePtr = std::shared_ptr<IKeyReadable<TSKey, TSValue>>;
  template <class T>
  using Task = Platform::Threading::Task<T>;
  using CancellationToken = Platform::Threading::CancellationToken;

  // Writes through into `readSource`, which must therefore be writable too.
  explicit Node(ReadSourcePtr readSource) : Node() {
    ReadSource(std::move(readSource));
    WriteThrough(true);
  }

  SecondarySourcePtr SecondaryReadSource() const {
    std::lock_guard lock(sourcesMutex_);
    return secondaryReadSource_;
  }
  void SecondaryReadSource(SecondarySourcePtr value) {
    std::lock_guard lock(sourcesMutex_);
    secondaryReadSource_ = std::move(value);
  }
  ReadSourcePtr ReadSource() const {
    std::lock_guard lock(sourcesMutex_);
    return readSource_;
  }
  WriteSourcePtr WriteSource() const {
    std::lock_guard lock(sourcesMutex_);
    return writeSource_;
  }

  bool WriteThrough() const { return WriteSource() != nullptr; }
  // True makes the read source the write source; a read source that is absent or not writable
  // fails with an argument error and changes nothing.
  void WriteThrough(bool value) {
    if (!value) {
      SetWriteSource(nullptr);
      return;
    }
    try {
      auto readSource = ReadSource();
      if (!readSource) throw Platform::Runtime::NullReferenceException("ReadSource == null");
      auto writable = std::dynamic_pointer_cast<IKeyWritable<TKey, TValue>>(readSource);
      if (!writable) throw Platform::Runtime::InvalidCastException("The read source cannot be written.");
      SetWriteSource(std::move(writable));
    } catch (...) {
      throw Platform::Runtime::ArgumentException("ReadSource must implement IKeyWritable<TKey, TValue>", {},
                                                 std::current_exception());
    }
  }

  Task<TValue> GetObjectAsync(const Key& key, CancellationToken token) override {
    return GetObjectAsync(key, std::move(token), nullptr);
  }

  // A token already cancelled ends the task cancelled; one cancelled later gives the default
  // value. A null key faults the task.
  Task<TValue> GetObjectAsync(const Key& key, CancellationToken token, SourcePredicate predicate) override {
    if (!key)
      return Task<TValue>::template FromException<TValue>(
          std::make_exception_ptr(Platform::Runtime::ArgumentNullException("key")));
    auto self = Self();
    return operationQueue_->template AddAsync<TValue>(
        key, RequestOperation, std::move(token),
        [self, key = *key, predicate = std::move(predicate)](CancellationToken queued) {
          return self->operationContainer_->template StartOperationAsync<TValue>(
              key, queued, [self, key, predicate](CancellationToken linked) {
                return Request(self, key, linked, predicate);
              });
        });
  }

 protected:
  // Creates the queue and the container only: no read source, no write-through.
  Node()
      : operationContainer_(std::make_shared<Container>()), operationQueue_(std::make_shared<Queue>()) {}

  void ReadSource(ReadSourcePtr value) {
    std::lock_guard lock(sourcesMutex_);
    readSource_ = std::move(value);
  }

  virtual Task<TSKey> ConvertFirstToSecondaryKeyAsync(TKey input, CancellationToken token) = 0;
  virtual Task<TValue> ConvertSecondaryToFirstValueAsync(TSValue input, CancellationToken token) = 0;

  // The running request's status, its InnerInfo refreshed from the source it works on.
  std::shared_ptr<Operation::OperationInfo> GetOperationStatus(const Key& key) const override {
    auto info = operationContainer_->GetOperationInfo(key);
    if (!info) return nullptr;
    if (info->State() == NodeOperationState::ReadingFromSecondarySource)
      RefreshFromSecondarySource(info->Key2().template As<SecondaryKey>(), *info);
    else
      RefreshFromReadSource(info->Key().template As<Key>(), *info);
    return info;
  }

 private:
  using Container = Operation::KeyOperationContainer<TKey, TOperationInfo>;
  using Queue = Operation::KeyOperationQueue<TKey, std::int32_t>;
  static constexpr std::int32_t RequestOperation = 0;

  std::shared_ptr<Node> Self() { return std::static_pointer_cast<Node>(shared_from_this()); }

  void SetWriteSource(WriteSourcePtr value) {
    std::lock_guard lock(sourcesMutex_);
    writeSource_ = std::move(value);
  }

  static bool IsDefault(const auto& value) { return QuillonAliases::IsDefault(value); }

  static Task<TValue> Request(std::shared_ptr<Node> self, TKey key, CancellationToken token,
                              SourcePredicate predicate) {
    token.ThrowIfCancellationRequested();
    std::shared_ptr<TOperationInfo> info = self->operationContainer_->GetOperationInfo(Key(key));
    // Gone only when the request was cancelled meanwhile; a private record keeps the steps simple.
    if (!info) info = std::make_shared<TOperationInfo>();

    TValue value = co_await self->ReadFromSource(key, token, *info, predicate);
    token.ThrowIfCancellationRequested();
    if (!IsDefault(value)) co_return value;

    TSKey secondaryKey = co_await self->ConvertFirstToSecondaryKeyAsync(key, token);
    token.ThrowIfCancellationRequested();
    TSValue secondaryValue = co_await self->ReadFromSecondarySource(secondaryKey, token, *info, predicate);
    token.ThrowIfCancellationRequested();
    if (IsDefault(secondaryValue)) co_return TValue{};

    TValue converted = co_await self->ConvertSecondaryToFirstValueAsync(std::move(secondaryValue), token);
    token.ThrowIfCancellationRequested();
    if (IsDefault(converted)) co_return converted;

    const bool stored = co_await Store(self, key, converted, token, info);
    if (!stored) co_return converted;
    token.ThrowIfCancellationRequested();
    TValue stocked = co_await self->ReadFromSource(key, token, *info, predicate);
    token.ThrowIfCancellationRequested();
    co_return stocked;
  }

  Task<TValue> ReadFromSource(const TKey& key, CancellationToken token, TOperationInfo& info,
                              const SourcePredicate& predicate) {
    info.State(info.State() == NodeOperationState::WritingToSource ? NodeOperationState::FinalizingReadingFromSource
                                                                   : NodeOperationState::ReadingFromSource);
    RefreshFromReadSource(Key(key), info);
    return detail::FilteredRead(ReadSource(), Key(key), std::move(token), predicate);
  }

  Task<TSValue> ReadFromSecondarySource(const TSKey& key, CancellationToken token, TOperationInfo& info,
                                        const SourcePredicate& predicate) {
    auto source = SecondaryReadSource();
    if (!source) return Task<TSValue>::FromResult(TSValue{});
    info.State(NodeOperationState::ReadingFromSecondarySource);
    info.Key2(Platform::Runtime::Value(key));
    return detail::FilteredRead(source, SecondaryKey(key), std::move(token), predicate);
  }

  // False when there is no write source.
  static Task<bool> Store(std::shared_ptr<Node> self, TKey key, TValue value, CancellationToken token,
                          std::shared_ptr<TOperationInfo> info) {
    auto writeSource = self->WriteSource();
    if (!writeSource) co_return false;
    info->State(NodeOperationState::WritingToSource);
    info->Key(Platform::Runtime::Value(key));
    co_await writeSource->SetObjectAsync(Key(key), std::move(value), std::move(token));
    co_return true;
  }

  void RefreshFromReadSource(const Key& key, NodeOperationInfo& info) const {
    info.InnerInfo(nullptr);
    info.InnerInfo(detail::StatusOf<TKey>(ReadSource(), key));
  }

  void RefreshFromSecondarySource(const SecondaryKey& key, NodeOperationInfo& info) const {
    info.InnerInfo(nullptr);
    info.InnerInfo(detail::StatusOf<TSKey>(SecondaryReadSource(), key));
  }

  std::shared_ptr<Container> operationContainer_;
  std::shared_ptr<Queue> operationQueue_;
  mutable std::mutex sourcesMutex_;
  SecondarySourcePtr secondaryReadSource_;
  ReadSourcePtr readSource_;
  WriteSourcePtr writeSource_;
};

// A node whose conversions are the two function fields. Set them before the first request; a
// request that reaches a missing one gives the default value.
template <class TKey, class TValue, class TSKey, class TSValue>
class Node<TKey, TValue, TSKey, TSValue> : public Node<TKey, TValue, TSKey, TSValue, NodeOperationInfo> {
  using Base = Node<TKey, TValue, TSKey, TSValue, NodeOperationInfo>;

 public:
  template <class T>
  using Task = Platform::Threading::Task<T>;
  using CancellationToken = Platform::Threading::CancellationToken;

  explicit Node(typename Base::ReadSourcePtr readSource) : Base(std::move(readSource)) {}

  Operation::AsyncConverter<TKey, TSKey> FirstToSecondaryKeyAsyncConverter;
  Operation::AsyncConverter<TSValue, TValue> SecondaryToFirstValueAsyncConverter;

 protected:
  Task<TSKey> ConvertFirstToSecondaryKeyAsync(TKey input, CancellationToken token) override {
    if (!FirstToSecondaryKeyAsyncConverter)
      throw Platform::Runtime::NullReferenceException("FirstToSecondaryKeyConverterAsync is null");
    return FirstToSecondaryKeyAsyncConverter(std::move(input), std::move(token));
  }
  Task<TValue> ConvertSecondaryToFirstValueAsync(TSValue input, CancellationToken token) override {
    if (!SecondaryToFirstValueAsyncConverter)
      throw Platform::Runtime::NullReferenceException("SecondaryToFirstValueConverterAsync is null");
    return SecondaryToFirstValueAsyncConverter(std::move(input), std::move(token));
  }
};

// A node whose secondary source has the node's own key and value types: both conversions are
// identities.
// The owner sets SecondaryReadSource after construction.
template <class TKey, class TValue>
class Node<TKey, TValue> : public Node<TKey, TValue, TKey, TValue> {
  using Base = Node<TKey, TValue, TKey, TValue>;

 public:
  explicit Node(typename Base::ReadSourcePtr readSource) : Base(std::move(readSource)) {
    this->FirstToSecondaryKeyAsyncConverter = KeyIdentity();
    this->SecondaryToFirstValueAsyncConverter = ValueIdentity();
  }

 private:
  template <class T>
  static const Operation::AsyncConverter<T, T>& Identity() {
    static const Operation::AsyncConverter<T, T> identity = [](T input, Platform::Threading::CancellationToken) {
      return Platform::Threading::Task<T>::FromResult(std::move(input));
    };
    return identity;
  }
  static const Operation::AsyncConverter<TKey, TKey>& KeyIdentity() { return Identity<TKey>(); }
  static const Operation::AsyncConverter<TValue, TValue>& ValueIdentity() { return Identity<TValue>(); }
};

}  // namespace Lumiva::IO
