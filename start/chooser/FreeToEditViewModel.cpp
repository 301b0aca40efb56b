/*
 * Loads photos from two paged stock sources and merges them into one shown list. First loads and
 * searches replace both sources through RequestBoth, while further pages go through FetchPage on
 * the existing ones; MixedPhotoCollection then moves photos into the list. Each source keeps its
 * fetched items with the outcome of its last fetch, which decides whether the merge may still
 * expect more from it. A generation number stops older work from merging after a newer search, and
 * a count of running fetches drives the loading flag.
 */
#include "start/chooser/FreeToEditViewModel.h"

#include <exception>
#include <random>
#include <utility>
#include <vector>

#include "network/accounts/Tandem.h"
#include "network/paging/PagingRequestController.h"
#include "network/requests/LumivaRequestUrlConstructor.h"
#include "network/requests/RequestPropertyMap.h"
#include "platform/runtime/TypeBuilder.h"

namespace Lumiva::ViewModels {

using LumivaPro::Network::LumivaRequestUrlConstructor;
using LumivaPro::Network::PagingRequestController;
using LumivaPro::Network::RequestPropertyMap;
using Platform::Threading::TaskFactory;
using State = PhotoStreamMerge::SourceState;

namespace {

// Sets the paging parameter names both sources share; the properties passed in hold what differs
// between them.
std::shared_ptr<PagingRequestController> StockPhotoController(LumivaPro::Network::GetUrlDelegate url,
                                                              std::shared_ptr<RequestPropertyMap> properties) {
  auto controller = std::make_shared<PagingRequestController>(std::move(url));
  controller->RequestProperties(std::move(properties));
  controller->PageSizeKey = "limit";
  controller->OffsetKey = "offset";
  return controller;
}

// The mixed source reshuffles by this factor; it stays the same for every page of one list.
std::string ShuffleFactor() {
  std::random_device seed;
  std::mt19937 generator(seed());
  return std::to_string(std::uniform_int_distribution<int>(300, 319)(generator));
}

// A missing source, a last fetch that was empty or unanswered, and a list with no more items all
// count as exhausted. If one source delivers 30 photos and the other gives no reply, the merge is
// told to expect nothing further from the second.
template <class T>
State StateOf(const T& source) {
  if (!source || source->lastFetchEmpty || !source->items->HasMoreItems()) return State::Exhausted;
  return State::MayDeliverMore;
}

}  // namespace

FreeToEditViewModel::FreeToEditViewModel(std::shared_ptr<Services::ICommonServices> commonServices)
    : ChooserItemViewModel(std::move(commonServices)), collection_(std::make_shared<PhotoList>()) {}

FreeToEditViewModel::~FreeToEditViewModel() = default;

// Works only while a shared_ptr owns the object, so it must not be called from the constructor.
// The coroutines hold the result so that the model outlives their waits.
std::shared_ptr<FreeToEditViewModel> FreeToEditViewModel::Self() {
  return std::static_pointer_cast<FreeToEditViewModel>(ChooserItemViewModel::shared_from_this());
}

void FreeToEditViewModel::Collection(std::shared_ptr<PhotoList> value) {
  if (value == collection_) return;
  collection_ = std::move(value);
  NotifyPropertyChanged("Collection");
}

std::shared_ptr<FreeToEditViewModel::UnsplashList> FreeToEditViewModel::UnsplashPhotoCollection() const {
  return unsplash_ ? unsplash_->items : nullptr;
}

std::shared_ptr<FreeToEditViewModel::DepositList> FreeToEditViewModel::DepositPhotoCollection() const {
  return deposit_ ? deposit_->items : nullptr;
}

void FreeToEditViewModel::SelectedItem(Photo value) {
  // The property changes before the event is raised, so a handler reads the new selection.
  // Clearing the selection raises no event.
  SetProperty(selectedItem_, value, "SelectedItem");
  if (!value) return;
  auto args = std::make_shared<LumivaPro::Explorers::PhotoSelectedEventArgs>();
  args->Url = value->PhotoUrl();
  photoSelected_(std::move(args));
}

// The typed text wins over the page's filter, and a fixed word stands in when both are empty. With
// filter "cats", an empty text gives "cats" and the text "dogs" gives "dogs".
std::string FreeToEditViewModel::UnsplashQuery(const std::string& queryText) const {
  if (!queryText.empty()) return queryText;
  if (Filter() && !Filter()->empty()) return *Filter();
  return "photos";
}

// The order is the same as for the other source, but with neither text nor filter there is no
// query, and the request then carries no "q" at all.
std::optional<std::string> FreeToEditViewModel::DepositQuery(const std::string& queryText) const {
  if (!queryText.empty()) return queryText;
  if (Filter() && !Filter()->empty()) return Filter();
  return std::nullopt;
}

FreeToEditViewModel::Task FreeToEditViewModel::UnsplashPhotoRequest(std::string queryText) {
  auto properties = std::make_shared<RequestPropertyMap>(
      RequestPropertyMap{{"page", "1"}, {"q", UnsplashQuery(queryText)}});
  auto source = std::make_shared<UnsplashSource>();
  source->items = std::make_shared<UnsplashList>(
      StockPhotoController(&LumivaRequestUrlConstructor::GetUnsplashPhotosUrl, std::move(properties)), PageSize);
  // The new source takes its place before its fetch starts. A fetch still running for the old one
  // holds that source itself, so its late photos land in the old list and not in this one.
  unsplash_ = source;
  NotifyPropertyChanged("UnsplashPhotoCollection");
  return FetchPage(std::move(source));
}

FreeToEditViewModel::Task FreeToEditViewModel::DepositPhotosRequest(std::string queryText) {
  auto properties = std::make_shared<RequestPropertyMap>(RequestPropertyMap{
      {"image_offset", "0"}, {"shop_offset", "0"}, {"repeat_value", "3"}, {"shuffle_factor", ShuffleFactor()}});
  if (auto query = DepositQuery(queryText)) properties->Add("q", *query);
  auto source = std::make_shared<DepositSource>();
  source->items = std::make_shared<DepositList>(
      StockPhotoController(&LumivaRequestUrlConstructor::GetDepositPhotosUrl, std::move(properties)), PageSize);
  deposit_ = source;
  NotifyPropertyChanged("DepositPhotoCollection");
  return FetchPage(std::move(source));
}

// Only the source's own list grows here; its photos reach Collection at the next merge.
FreeToEditViewModel::Task FreeToEditViewModel::LoadMoreItems(std::shared_ptr<UnsplashList> collection) {
  return FetchPageOf(unsplash_, std::move(collection));
}

FreeToEditViewModel::Task FreeToEditViewModel::LoadMoreItems(std::shared_ptr<DepositList> collection) {
  return FetchPageOf(deposit_, std::move(collection));
}

template <class T>
FreeToEditViewModel::Task FreeToEditViewModel::FetchPageOf(
    const std::shared_ptr<Source<T>>& current,
    std::shared_ptr<LumivaPro::Catalogues::IncrementalLoadingCollectionV2<T>> collection) {
  // The current source's list keeps its own record of its fetches; any other list is paged alone.
  if (current && current->items == collection) return FetchPage(current);
  // This temporary source lasts as long as the fetch, so its outcome flags never affect the merge.
  auto source = std::make_shared<Source<T>>();
  source->items = std::move(collection);
  return FetchPage(std::move(source));
}

// Fetches of both sources overlap, so they are counted: the count goes 0, 1, 2, 1, 0 and loading
// is switched off only by the last to end.
void FreeToEditViewModel::FetchStarted() {
  ++runningFetches_;
  IsLoading(true);
}

void FreeToEditViewModel::FetchEnded() {
  if (--runningFetches_ == 0) IsLoading(false);
}

template <class T>
FreeToEditViewModel::Task FreeToEditViewModel::FetchPage(std::shared_ptr<Source<T>> source) {
  auto self = Self();
  if (!source || !source->items) co_return;
  self->FetchStarted();
  // The guard is declared after self and so is destroyed before it, while the model is still
  // alive. It also runs when the fetch throws, which keeps the count balanced.
  struct EndOfFetch {
    FreeToEditViewModel* model;
    ~EndOfFetch() { model->FetchEnded(); }
  } end{self.get()};
  auto fetch = source->items->GetPagedItems();
  auto page = co_await fetch;
  // A readable page without photos sets both flags; no page at all sets only lastFetchEmpty. If
  // the wait throws, both keep their values from the fetch before.
  source->lastFetchReplied = page.has_value();
  source->lastFetchEmpty = !page || page->empty();
  if (page)
    for (auto& item : *page) source->items->Add(std::move(item));
}

FreeToEditViewModel::Task FreeToEditViewModel::InitFreeToEditIfNeeded() {
  if (loaded_) return TaskFactory::CompletedTask();
  if (initInFlight_) return *initInFlight_;
  auto init = InitAsync();
  // A load that ended before it first waited has nothing left to share.
  if (!init.IsCompleted()) initInFlight_ = init;
  return init;
}

FreeToEditViewModel::Task FreeToEditViewModel::InitAsync() {
  auto self = Self();
  // Taken before the first wait, to tell afterwards whether a search began in the meantime.
  const auto generation = self->generation_;
  self->loaded_ = true;
  // A load again after a failed one starts the merge over its new sources.
  self->merge_.Reset();
  self->Collection(std::make_shared<PhotoList>());
  bool fetched = false;
  std::exception_ptr failure;
  try {
    auto both = self->RequestBoth(std::string());
    fetched = co_await both;
  } catch (...) {
    // The exception is held back so that the load's state is settled before it is passed on to the
    // caller.
    failure = std::current_exception();
  }
  self->initInFlight_.reset();
  // Offline or failed, the next call loads again.
  self->loaded_ = fetched && !failure && self->unsplash_ && self->unsplash_->lastFetchReplied && self->deposit_ &&
                  self->deposit_->lastFetchReplied;
  if (failure) std::rethrow_exception(failure);
  // A search begun during this load has raised generation_ and does its own merge, so this one is
  // skipped. Offline on a first load there are no sources yet, and the merge does nothing.
  if (generation == self->generation_) self->MixedPhotoCollection();
}

// When offline it returns before either source is replaced. True means only that the requests were
// made; lastFetchReplied tells whether a source answered.
Platform::Threading::Task<bool> FreeToEditViewModel::RequestBoth(std::string text) {
  auto self = Self();
  // One no-network message for both sources, not one each.
  auto online = LumivaPro::Network::Tandem::IsInternet();
  if (!co_await online) co_return false;
  std::vector<Task> both;
  // Neither request is awaited before the other is made, so the slower source does not hold back
  // the start of the other.
  both.push_back(self->DepositPhotosRequest(text));
  both.push_back(self->UnsplashPhotoRequest(text));
  auto all = TaskFactory::WhenAll(std::move(both));
  co_await all;
  co_return true;
}

FreeToEditViewModel::Task FreeToEditViewModel::LoadMoreItems() {
  auto self = Self();
  const auto generation = self->generation_;
  auto online = LumivaPro::Network::Tandem::IsInternet();
  if (!co_await online) co_return;
  std::vector<Task> both;
  // Before the first request both sources are null, and FetchPage then ends without fetching.
  both.push_back(self->FetchPage(self->deposit_));
  both.push_back(self->FetchPage(self->unsplash_));
  auto all = TaskFactory::WhenAll(std::move(both));
  co_await all;
  if (generation == self->generation_) self->MixedPhotoCollection();
}

void FreeToEditViewModel::MixedPhotoCollection() {
  // One source alone is not merged; its photos wait in its list until the other source exists.
  if (!unsplash_ || !deposit_) return;
  merge_.Merge(unsplash_->items->Items(), StateOf(unsplash_), deposit_->items->Items(), StateOf(deposit_),
               *collection_);
}

// The merge is reset together with the lists because it starts over on them. The shown Collection
// keeps its photos until it is replaced.
void FreeToEditViewModel::ResetPhoto() {
  if (unsplash_) unsplash_->items->Clear();
  if (deposit_) deposit_->items->Clear();
  merge_.Reset();
}

FreeToEditViewModel::Task FreeToEditViewModel::Search(std::string text) {
  auto self = Self();
  // If search A takes 1 and search B takes 2 while A waits, A finds 1 != 2 on resuming and leaves
  // the shown list to B.
  const auto generation = ++self->generation_;
  self->ResetPhoto();
  auto both = self->RequestBoth(std::move(text));
  co_await both;
  if (generation != self->generation_) co_return;
  // The merge starts again over the new lists, which replaced those ResetPhoto emptied.
  self->merge_.Reset();
  // When offline the sources stay as ResetPhoto left them, so the new list is empty.
  self->Collection(std::make_shared<PhotoList>());
  self->MixedPhotoCollection();
}

}  // namespace Lumiva::ViewModels

PLATFORM_TYPE(Lumiva::ViewModels::FreeToEditViewModel) {
  using M = Lumiva::ViewModels::FreeToEditViewModel;
  type.Base<Lumiva::ViewModels::ChooserItemViewModel>();
  type.Property("Collection", &M::Collection, &M::Collection);
  type.Property("SelectedItem", &M::SelectedItem, &M::SelectedItem);
  type.Property("TextSearchBox", &M::TextSearchBox, &M::TextSearchBox);
  type.Property("IsAdvanced", static_cast<bool (M::*)() const>(&M::IsAdvanced),
                static_cast<void (M::*)(bool)>(&M::IsAdvanced));
}
