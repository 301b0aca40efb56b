/*
 * Has a photo drawn as a sketch by the AI service and dresses that sketch in the picked style for
 * the editor. Init fills the style tiles and, outside a quick start, the recent sketches and
 * packaged drawings. ItemSelected and QuickItemSelected queue on one gate and share sketchFile_,
 * so a further style can reuse the sketch without a new request. A packaged drawing or recent
 * sketch skips the service and goes through HandOverAsIs. These paths all build their records in
 * GetSketchGroupResource and await ItemSelectedHandler when one is set.
 */
#include "catalogues/explorers/SketchExplorerViewModel.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "catalogues/explorers/ExplorerHandOff.h"
#include "editor/document/CanvasSize.h"
#include "editor/document/LoadingScope.h"
#include "editor/document/ResourceSettings.h"
#include "editor/workspace/ai/StyleTransferRequests.h"
#include "foundation/LumivaConst.h"
#include "foundation/io/TempStream.h"
#include "network/ai/AIRequestManager.h"
#include "network/requests/LumivaRequestUrlConstructor.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/security/Guid.h"
#include "platform/storage/AppConfig.h"
#include "platform/storage/ConfigKeys.h"
#include "platform/threading/SemaphorePermit.h"
#include "platform/ui/core/Colors.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "shell/LogManager.h"
#include "shell/recents/IRecentItems.h"

namespace Lumiva::ViewModels::ItemsExplorers {

using EditorStartedContext::Contexts::ResourceSettings;
using LumivaPro::Editor::ResourceItemType;
using LumivaPro::Editor::SketchType;

namespace {

// Makes a new brush on each call, so a record's line and background settings do not share one
// object.
std::shared_ptr<Platform::UI::SolidColorBrush> SketchBrushOf(Platform::UI::Color color) {
  return std::make_shared<Platform::UI::SolidColorBrush>(color);
}

// One sketch layer's record with the settings every style starts from, in the order the sketch
// tool reads them.
ExplorerHandOff::Record SketchLayerRecord(std::shared_ptr<IO::VFile> file, SketchType type,
                                          const Platform::Security::Guid& groupId, std::int32_t horizontal) {
  // These are only starting values: GetSketchGroupResource overwrites some of them for a style and
  // adds others, such as Size. The group id comes from the caller so that the layers of one sketch
  // can share it.
  auto record = std::make_shared<EditorStartedContext::ResourceItems::ResourceContext>();
  record->Type = LumivaPro::Editor::ToolKind::SketchToolModel;
  record->ItemVFile = std::move(file);
  // The style is carried as text, because styles 1 to 4 have the same ResourceItemType.
  record->AdditionalInfo = LumivaPro::Editor::ToString(type);
  record->ResourceGroupId = groupId;
  record->ResourceItemType = ResourceItemType::Sketch;
  auto settings = std::make_shared<ResourceSettings>();
  settings->Item(ResourceSettings::BlendingMode, Platform::Runtime::Value(std::string("Normal")));
  settings->Item(ResourceSettings::Line, Platform::Runtime::Value(std::int32_t{15}));
  settings->Item(ResourceSettings::IsColor, Platform::Runtime::Value(true));
  settings->Item(ResourceSettings::LineColorBrush, Platform::Runtime::Value(SketchBrushOf(Platform::UI::Colors::White())));
  settings->Item(ResourceSettings::BackgroundColorBrush,
                 Platform::Runtime::Value(SketchBrushOf(Platform::UI::Colors::White())));
  settings->Item(ResourceSettings::Horizontal, Platform::Runtime::Value(horizontal));
  record->ResourceInitialSettings = std::move(settings);
  return record;
}

// Needs a settings object on each record, which SketchLayerRecord provides. For the two layers of
// Sketch3 both records get the value.
void SetOnEveryRecord(const LumivaPro::Editor::GroupResource& group, const char* key, Platform::Runtime::Value value) {
  for (const auto& record : group.ResourceItems) record->ResourceInitialSettings->Item(key, value);
}

// Clears DefaultOrRecent however a hand-off of a drawing or a recent sketch ends.
class DefaultOrRecentScope {
 public:
  explicit DefaultOrRecentScope(SketchExplorerViewModel& explorer) : explorer_(explorer) { explorer_.DefaultOrRecent(true); }
  ~DefaultOrRecentScope() { explorer_.DefaultOrRecent(false); }
  // A copy would clear the flag when it was destroyed, while the original scope was still running.
  DefaultOrRecentScope(const DefaultOrRecentScope&) = delete;
  DefaultOrRecentScope& operator=(const DefaultOrRecentScope&) = delete;

 private:
  SketchExplorerViewModel& explorer_;
};

}  // namespace

// Serves both as the list Init shows and as the list OnDefaultItemSelected accepts, so a drawing
// added here is offered and allowed at once.
const std::vector<std::string>& SketchExplorerViewModel::PackagedSketches() {
  static const std::vector<std::string> addresses = {
      "ms-appx:///Assets/Sketches/sketch-1.svg", "ms-appx:///Assets/Sketches/sketch-2.svg",
      "ms-appx:///Assets/Sketches/sketch-3.svg", "ms-appx:///Assets/Sketches/sketch-4.svg",
      "ms-appx:///Assets/Sketches/sketch-5.svg"};
  return addresses;
}

// Held in each coroutine's frame so the explorer lives until the work ends; it needs an explorer
// owned by a shared_ptr.
std::shared_ptr<SketchExplorerViewModel> SketchExplorerViewModel::Self() {
  return std::static_pointer_cast<SketchExplorerViewModel>(shared_from_this());
}

void SketchExplorerViewModel::SketchItems(ModelList value) { SetProperty(sketchItems_, std::move(value), "SketchItems"); }
void SketchExplorerViewModel::RecentsSketch(RecentList value) {
  SetProperty(recentsSketch_, std::move(value), "RecentsSketch");
}
void SketchExplorerViewModel::DefaultSketches(AddressList value) {
  SetProperty(defaultSketches_, std::move(value), "DefaultSketches");
}
void SketchExplorerViewModel::SourceImage(File value) { SetProperty(sourceImage_, std::move(value), "SourceImage"); }

SketchExplorerViewModel::Task SketchExplorerViewModel::InternalLoadAsync() { return Init(); }

SketchExplorerViewModel::Task SketchExplorerViewModel::Init() {
  auto self = Self();
  namespace Keys = Platform::Storage::ConfigKeys;
  const std::pair<SketchType, std::string_view> tiles[] = {
      {SketchType::Sketch1, Keys::CdnSketch1Preview}, {SketchType::Sketch2, Keys::CdnSketch2Preview},
      {SketchType::Sketch3, Keys::CdnSketch3Preview}, {SketchType::Sketch4, Keys::CdnSketch4Preview},
      {SketchType::Sketch5, Keys::CdnSketch5Preview}, {SketchType::Sketch6, Keys::CdnSketch6Preview}};
  const auto config = Platform::Storage::AppConfig::Current();
  auto items = std::make_shared<Platform::Runtime::ObservableCollection<std::shared_ptr<Model>>>();
  // The sixth style belongs to a quick start only.
  const std::size_t shown = self->isQuick_ ? 6 : 5;
  // Takes the table from its start: five tiles end at Sketch5, six at Sketch6. The quick-only
  // style therefore has to stay last, and the count may not exceed the table's six entries.
  for (std::size_t i = 0; i < shown; ++i) {
    auto tile = std::make_shared<Model>();
    tile->Type = tiles[i].first;
    // A preview not set in this deployment leaves the tile without a picture.
    if (config) tile->Url = config->GetString(tiles[i].second);
    items->Add(std::move(tile));
  }
  self->SketchItems(std::move(items));
  // A quick start ends with the tiles; its recents and packaged drawings are left unset.
  if (self->isQuick_) co_return;
  auto recents = self->ShowRecentPhoto();
  co_await recents;
  auto drawings = std::make_shared<Platform::Runtime::ObservableCollection<std::string>>();
  for (const auto& address : PackagedSketches()) drawings->Add(address);
  self->DefaultSketches(std::move(drawings));
}

SketchExplorerViewModel::Task SketchExplorerViewModel::ShowRecentPhoto() {
  auto self = Self();
  // Filled apart and set only at the end, so the previous list stays in place while the store is
  // read. Without a store the result is an empty list, not null.
  auto list = std::make_shared<Platform::Runtime::ObservableCollection<std::shared_ptr<AppManager::Recents::RecentItemData>>>();
  if (auto recents = AppManager::Recents::IRecentItems::Current()) {
    auto reading = recents->GetRecent(AppManager::Recents::RecentItemType::Sketch);
    const auto items = co_await reading;
    for (const auto& item : items) list->Add(item);
  }
  self->RecentsSketch(std::move(list));
}

// Gives a file or throws, never null. Callers can thus assign the result directly: when it throws,
// the assignment is not reached and sketchFile_ keeps its former value.
Platform::Threading::Task<SketchExplorerViewModel::File> SketchExplorerViewModel::SketchRequest(File file) {
  using LumivaPro::Network::AIRequestManager;
  if (!file) throw Platform::Runtime::InvalidOperationException("There is no photo to sketch.");
  const std::string photoId = Platform::Security::Guid::NewGuid().ToString();
  auto reducing = LumivaPro::Editor::StyleTransferRequests::ShrunkCopy(std::move(file), {});
  // The reduced copy is what goes to the service, not the photo passed in.
  auto reduced = co_await reducing;
  auto controller = AIRequestManager::CreateAIController("", &LumivaPro::Network::LumivaRequestUrlConstructor::GetSketchUrl,
                                                         Lumiva::LumivaConst::SketchToken, Lumiva::LumivaConst::MattingKey());
  AIRequestManager::GetRequestProperties(*controller, photoId);
  auto drawing = AIRequestManager::Instance()->AIGetPhoto(controller, reduced, {});
  auto sketch = co_await drawing;
  if (!sketch) throw Platform::Runtime::InvalidOperationException("The AI service gave no sketch of the photo.");
  // Marks the result as a sketch.
  sketch->Type(AppManager::Recents::ToString(AppManager::Recents::RecentItemType::Sketch));
  co_return sketch;
}

// Starts from one record with the common settings and lets the switch change what the style needs.
// The group has at least that one record, so StyleClick may use front() without a test.
Platform::Threading::Task<SketchExplorerViewModel::Group> SketchExplorerViewModel::GetSketchGroupResource(SketchType type,
                                                                                                          File file) {
  auto self = Self();
  const auto groupId = Platform::Security::Guid::NewGuid();
  // The file is copied in, not moved, because Sketch3 needs it again below for its second layer.
  auto first = SketchLayerRecord(file, type, groupId, -15);
  auto group = std::make_shared<LumivaPro::Editor::GroupResource>();
  group->ResourceItems.push_back(first);
  // The size is taken from the source photo, not from the sketch: a photo of 1200 by 800 gives a
  // CanvasSize of 1200 by 800. Without a source photo the setting is left out.
  if (self->sourceImage_) {
    auto measuring = self->sourceImage_->GetSize();
    const auto size = co_await measuring;
    first->ResourceInitialSettings->Item(
        ResourceSettings::Size,
        Platform::Runtime::Value(LumivaPro::Editor::CanvasSize(static_cast<float>(size.Width), static_cast<float>(size.Height))));
  }
  // Refers to the first record's own settings, so the changes in the switch reach the record
  // already in the group.
  auto& settings = *first->ResourceInitialSettings;
  const auto black = Platform::Runtime::Value(SketchBrushOf(Platform::UI::Colors::Black()));
  switch (type) {
    case SketchType::Sketch2:
      settings.Item(ResourceSettings::IsColor, Platform::Runtime::Value(false));
      settings.Item(ResourceSettings::LineColorBrush, black);
      break;
    case SketchType::Sketch3: {
      // The second layer draws over its own copy of the sketch, so the two never share a file.
      const std::string name = IO::TempStream::GenerateTempFilePath("sketch-" + Platform::Security::Guid::NewGuid().ToString() +
                                                                    file->FileExtension());
      auto copying = file->CopyFileAsync(name, Platform::Threading::CancellationToken::None());
      auto copy = co_await copying;
      // Sketch3 gives two records in one group, with the same group id and opposite Horizontal
      // values: -15 on the first and 15 on this one.
      group->ResourceItems.push_back(SketchLayerRecord(std::move(copy), SketchType::Sketch3, groupId, 15));
      break;
    }
    case SketchType::Sketch5:
      // This style changes the record type as well as the settings, whereas Sketch6 below changes
      // the type alone.
      first->ResourceItemType = ResourceItemType::SketchPolygon;
      settings.Item(ResourceSettings::IsColor, Platform::Runtime::Value(false));
      settings.Item(ResourceSettings::Dissolve, Platform::Runtime::Value(std::int32_t{3}));
      settings.Item(ResourceSettings::LineColorBrush, black);
      break;
    case SketchType::Sketch6:
      first->ResourceItemType = ResourceItemType::SketchBackground;
      break;
    case SketchType::Sketch1:
    case SketchType::Sketch4:
      break;
  }
  co_return group;
}

SketchExplorerViewModel::Task SketchExplorerViewModel::ItemSelected(std::shared_ptr<Model> model) {
  return OneClickAtATime(&SketchExplorerViewModel::StyleClick, std::move(model));
}

SketchExplorerViewModel::Task SketchExplorerViewModel::QuickItemSelected(std::shared_ptr<Model> model) {
  return OneClickAtATime(&SketchExplorerViewModel::QuickStyleClick, std::move(model));
}

// Runs either kind of click, given as a member pointer. A second click waits until the first has
// ended, its AI request included, and so finds the finished sketch instead of asking for another.
SketchExplorerViewModel::Task SketchExplorerViewModel::OneClickAtATime(Click click, std::shared_ptr<Model> model) {
  auto self = Self();
  auto gate = self->clicks_;
  co_await gate->WaitAsync();
  // Made only after the wait, so it stands for a turn really taken. Its end lets the next click
  // in, also after a failure.
  const Platform::Threading::SemaphorePermit permit(gate);
  try {
    auto running = ((*self).*click)(std::move(model));
    co_await running;
  } catch (...) {
    // A null model, a failed request or a throwing handler ends here as a log entry. The returned
    // task still completes normally, so callers cannot tell from it that the click failed.
    LumivaPro::Managers::LogManager::LogError(std::current_exception());
  }
}

SketchExplorerViewModel::Task SketchExplorerViewModel::StyleClick(std::shared_ptr<Model> model) {
  auto self = Self();
  if (!model) throw Platform::Runtime::ArgumentNullException("model");
  LumivaPro::Editor::LoadingScope loading;
  bool made = false;
  // The service is asked only after the source photo has changed. The flag is cleared after the
  // request has succeeded, so when the request throws, the next click tries again.
  if (self->isSourceImageChange_) {
    auto request = self->SketchRequest(self->sourceImage_);
    self->sketchFile_ = co_await request;
    made = true;
    self->isSourceImageChange_ = false;
  }
  // Reached without a sketch when no changed photo has been reported and none was drawn earlier.
  if (!self->sketchFile_) throw Platform::Runtime::InvalidOperationException("There is no sketch of the photo yet.");
  self->sketchFile_->Type(AppManager::Recents::ToString(AppManager::Recents::RecentItemType::Sketch));
  auto before = self->ShowRecentPhoto();
  co_await before;
  auto building = self->GetSketchGroupResource(model->Type, self->sketchFile_);
  auto group = co_await building;
  // True only for the click that had the sketch drawn. Picking Sketch1 on a new photo and then
  // Sketch2 gives true for the first group and false for the second.
  group->ResourceItems.front()->IsRecent = made;
  SetOnEveryRecord(*group, ResourceSettings::Stretch, Platform::Runtime::Value(std::string("UniformToFill")));
  if (self->ItemSelectedHandler) {
    auto handing = self->ItemSelectedHandler(group);
    co_await handing;
  }
  // Read again once the handler has finished, so the list takes in whatever the hand-off added to
  // the recents.
  auto after = self->ShowRecentPhoto();
  co_await after;
}

SketchExplorerViewModel::Task SketchExplorerViewModel::QuickStyleClick(std::shared_ptr<Model> model) {
  auto self = Self();
  if (!model) throw Platform::Runtime::ArgumentNullException("model");
  LumivaPro::Editor::LoadingScope loading;
  // Here the missing sketch decides, not isSourceImageChange_: the first quick click has the start
  // photo drawn and later ones reuse the result.
  if (!self->sketchFile_) {
    const auto& start = self->StartResource;
    // Each link down to the file is tested before use, so a missing resource, an empty group, a
    // null record and a record without a file all give the same error.
    if (!start || start->ResourceItems.empty() || !start->ResourceItems.front() ||
        !start->ResourceItems.front()->ItemVFile) {
      throw Platform::Runtime::InvalidOperationException("The quick sketch has no start photo.");
    }
    auto request = self->SketchRequest(start->ResourceItems.front()->ItemVFile);
    self->sketchFile_ = co_await request;
  }
  auto building = self->GetSketchGroupResource(model->Type, self->sketchFile_);
  auto group = co_await building;
  SetOnEveryRecord(*group, ResourceSettings::Stretch, Platform::Runtime::Value(std::string("UniformToFill")));
  if (self->ItemSelectedHandler) {
    auto handing = self->ItemSelectedHandler(group);
    co_await handing;
  }
}

// Does not pass through OneClickAtATime, so it does not wait for a running style click and its
// exceptions reach the caller. ResentItemSelected works the same way.
SketchExplorerViewModel::Task SketchExplorerViewModel::OnDefaultItemSelected(std::string address) {
  auto self = Self();
  const auto& packaged = PackagedSketches();
  // Only the listed drawings: any other address would read a file the explorer never offered.
  if (std::find(packaged.begin(), packaged.end(), address) == packaged.end()) {
    throw Platform::Runtime::ArgumentException("'" + address + "' is no packaged drawing.", "address");
  }
  LumivaPro::Editor::LoadingScope loading;
  auto handing = self->HandOverAsIs(std::make_shared<IO::VFile>(address, ""));
  co_await handing;
}

SketchExplorerViewModel::Task SketchExplorerViewModel::ResentItemSelected(
    std::shared_ptr<AppManager::Recents::RecentItemData> recent) {
  auto self = Self();
  if (!recent) throw Platform::Runtime::ArgumentNullException("recent");
  LumivaPro::Editor::LoadingScope loading;
  auto recents = AppManager::Recents::IRecentItems::Current();
  if (!recents) throw Platform::Runtime::InvalidOperationException("The recents are not open.");
  auto reading = recents->GetRecentDetail(recent, {});
  auto file = co_await reading;
  // An entry can still be in the list when its file can no longer be had, so this is tested before
  // anything is handed over.
  if (!file) throw Platform::Runtime::InvalidOperationException("The recent sketch is no longer kept.");
  auto handing = self->HandOverAsIs(std::move(file));
  co_await handing;
}

SketchExplorerViewModel::Task SketchExplorerViewModel::HandOverAsIs(File file) {
  auto self = Self();
  // Declared after self and so destroyed before it: the explorer it refers to still exists when
  // the flag is cleared. The flag is up both while the group is built and while the handler runs.
  DefaultOrRecentScope handing(*self);
  // Sketch1 adds nothing to the starting values, so the drawing goes out as one record whatever
  // style it once had. sketchFile_ is not touched, and a later style click still uses the photo's
  // own sketch.
  auto building = self->GetSketchGroupResource(SketchType::Sketch1, std::move(file));
  auto group = co_await building;
  SetOnEveryRecord(*group, ResourceSettings::IsNeedToScale, Platform::Runtime::Value(true));
  if (self->ItemSelectedHandler) {
    auto handler = self->ItemSelectedHandler(group);
    co_await handler;
  }
}

void SketchExplorerViewModel::Dispose() {
  // With the kept sketch gone, a later quick click would have to ask the service again.
  sketchFile_ = nullptr;
  SketchItems(nullptr);
  SourceImage(nullptr);
  recentsSketch_ = nullptr;
}

}  // namespace Lumiva::ViewModels::ItemsExplorers

PLATFORM_TYPE(Lumiva::ViewModels::ItemsExplorers::SketchExplorerViewModel) {
  type.Base<LumivaPro::Explorers::ItemExplorerViewModelBase>();
}
