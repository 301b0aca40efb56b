/*
 * Lists collage grids from two sources into one collection: first a category fetched from the
 * network, then the categories of a packaged JSON file. Init takes the start photo before anything
 * is listed, so a start without one fails without a request. Trouble with the network list is
 * logged and leaves that category out, while a failure to read the packaged file goes to whoever
 * awaits the load.
 */
#include "catalogues/explorers/CollageGridExplorerViewModel.h"

#include <array>
#include <exception>
#include <string>
#include <vector>

#include "network/replies/ReplyReading.h"
#include "network/requests/LumivaRequestUrlConstructor.h"
#include "network/requests/RequestController.h"
#include "platform/json/Json.h"
#include "platform/net/HttpResponseMessage.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "shell/JsonResourcesReader.h"
#include "strings/AppResources.h"

namespace Lumiva::ViewModels::ItemsExplorers {

using LumivaPro::Editor::CanvasSize;
using LumivaPro::Editor::CollageCategory;
using LumivaPro::Editor::CollageDetail;
using LumivaPro::Network::ReplyReading;

namespace {

// The body as text, read no further than `limit` bytes: a larger one is refused.
std::string GridListText(const std::shared_ptr<Platform::Storage::Stream>& stream, std::size_t limit) {
  if (!stream) return {};
  std::string text;
  std::array<std::uint8_t, 64 * 1024> buffer{};
  // The failure is held back so that the stream is closed on both paths before it goes on to the
  // caller.
  std::exception_ptr failure;
  try {
    for (std::size_t read; (read = stream->Read(buffer)) > 0;) {
      // Checked before appending, so the text never grows past the limit. With 4 MiB (4,194,304
      // bytes), 64 full buffers of 65,536 bytes just fit, and one more byte throws.
      if (text.size() + read > limit) {
        throw Platform::Runtime::FormatException("The collage grid list is larger than " +
                                                      std::to_string(limit) + " bytes; it is not read.");
      }
      text.append(reinterpret_cast<const char*>(buffer.data()), read);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  stream->Close();
  if (failure) std::rethrow_exception(failure);
  return text;
}

}  // namespace

std::shared_ptr<CollageGridExplorerViewModel> CollageGridExplorerViewModel::Self() {
  return std::static_pointer_cast<CollageGridExplorerViewModel>(shared_from_this());
}

CollageGridExplorerViewModel::Task CollageGridExplorerViewModel::Init() {
  // Init is no coroutine, so the exception is turned into a failed task by hand; otherwise it
  // would leave the call itself instead of the await.
  try {
    TakeSourceFile();
  } catch (...) {
    return Platform::Threading::TaskFactory::FromException<void>(std::current_exception());
  }
  // A new list for each load: GetCollageGrids only appends, so loading again into the old one
  // would show the categories twice.
  CollageItems(std::make_shared<CategoryList::element_type>());
  return GetCollageGrids();
}

CollageGridExplorerViewModel::Task CollageGridExplorerViewModel::GetCollageGrids() {
  auto self = Self();
  // The local reference fixes the list for the whole run; if the property is replaced during an
  // await, the grids still go into the list taken here.
  auto items = self->CollageItems();
  if (!items) {
    items = std::make_shared<CategoryList::element_type>();
    self->CollageItems(items);
  }
  // The packaged grids show whatever the content network says.
  auto fetch = NewGridsAsync();
  auto newGrids = co_await fetch;
  // Added before the packaged file is read, so the fetched category stands first and is already
  // listed while that read runs.
  if (newGrids) items->Add(std::move(newGrids));
  auto read = LumivaPro::Common::JsonResourcesReader::ReadFromFileAsync<std::vector<CollageCategory>>(
      "ms-appx:///Assets/jsons/Categories/CollageGrids.json");
  auto packaged = co_await read;
  for (auto& category : packaged) items->Add(std::make_shared<CollageCategory>(std::move(category)));
}

// Static, with nothing of the explorer in use across the awaits; it returns null for each failure
// caught below instead of throwing.
Platform::Threading::Task<CollageExplorerBase::CategoryPtr> CollageGridExplorerViewModel::NewGridsAsync() {
  auto controller =
      std::make_shared<LumivaPro::Network::RequestController>(&LumivaPro::Network::LumivaRequestUrlConstructor::GetCollageGridsUrl);
  controller->RequestProperties(std::make_shared<LumivaPro::Network::RequestPropertyMap>());
  std::shared_ptr<Platform::Net::HttpResponseMessage> response;
  try {
    Platform::Threading::CancellationToken none;
    auto send = controller->DoRequestAsync(none);
    response = co_await send;
  } catch (...) {
    // The request pipeline has logged it.
    co_return nullptr;
  }
  std::optional<std::vector<DetailPtr>> layouts;
  try {
    if (!response) throw Platform::Runtime::InvalidOperationException("The collage grid list gave no reply.");
    // Thrown into the surrounding try, so a bad status, an oversized body and unreadable JSON all
    // end in the same single log entry.
    if (!response->IsSuccessStatusCode()) std::rethrow_exception(ReplyReading::StatusFailure(*response));
    auto body = ReplyReading::BodyAsync(response);
    auto stream = co_await body;
    layouts = Platform::Json::Deserialize<std::vector<DetailPtr>>(GridListText(stream, MaxGridListBytes));
    if (!layouts) throw Platform::Runtime::FormatException("The collage grid list is null.");
  } catch (...) {
    ReplyReading::Log(ReplyReading::Describe(std::current_exception(), "collage grid list"));
    co_return nullptr;
  }
  auto category = std::make_shared<CollageCategory>();
  auto name = LocalizeRes::Resources::AppResources::GetString("New Grids");
  // Without a translation the lookup key itself serves as the English name.
  category->name = name ? std::string(*name) : std::string("New Grids");
  category->Details.emplace();
  for (auto& layout : *layouts) {
    // Null entries are dropped; a list that is empty or holds nothing else still gives a category,
    // with no layouts in it.
    if (!layout) continue;
    // Set on each fetched layout, replacing any size the reply may have brought.
    layout->ItemSize = CanvasSize(1024, 1024);
    category->Details->push_back(std::move(layout));
  }
  co_return category;
}

}  // namespace Lumiva::ViewModels::ItemsExplorers

PLATFORM_TYPE(Lumiva::ViewModels::ItemsExplorers::CollageGridExplorerViewModel) {
  type.Base<Lumiva::ViewModels::ItemsExplorers::CollageExplorerBase>();
}
