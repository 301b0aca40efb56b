// The pages a user meets first. Targets, on one core: the sign-in page from its navigation to its
// first drawn frame under 50 ms; the preferences overlay from its opening to its drawn frame under
// 16 ms; the profile checks on a 2,048-character hostile e-mail address under 10 ms; a merged page
// of 30 + 30 free-to-edit photos appended on the user-interface thread under 4 ms; sharing a
// 4000 × 3000 picture as PNG at the dialog's default size to a server on loopback under 1 s;
// 10,000 view changes of the incremental list under 1 ms in all; the start screen from its navigation to
// its first drawn frame, the backend answering at once, under 50 ms; an explorer switch to its view's
// first drawn frame under 50 ms (the sticker view with 30 stickers, the mask view with three
// categories, the filter and collage views); a page of 30 templates appended to the shown template view and
// drawn under 8 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/BenchFolders.h"
#include "bench/support/CameraPicture.h"
#include "network/records/DepositPhotoContent.h"
#include "network/records/UnsplashPhotoContent.h"
#include "pages/Views/FreeToEditPhotosView.h"
#include "platform/imaging/BitmapEncoder.h"
#include "platform/imaging/BitmapFrame.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/storage/AppConfig.h"
#include "platform/ui/media/BitmapImage.h"
#include "shell/AppModel.h"
#include "start/chooser/PhotoStreamMerge.h"
#include "start/share/ShareScreenViewModel.h"
#include "tests/support/HttpTestServer.h"
#include "pages/Views/ApplicationSettingsView.h"
#include "pages/Views/LoginRegisterView.h"
#include "pages/Views/SinglePaneLandingView.h"
#include "platform/graphics/Bitmap.h"
#include "platform/runtime/ObservableCollection.h"
#include "platform/ui/lists/ScrollViewer.h"
#include "shell/controls/CustomIncrementalListView.h"
#include "catalogues/explorers/CollageTemplateExplorerViewModel.h"
#include "catalogues/explorers/LutEffectExplorerViewModel.h"
#include "catalogues/explorers/MaskExplorerViewModel.h"
#include "catalogues/explorers/StickerExplorerViewModel.h"
#include "catalogues/shop/ShopManager.h"
#include "catalogues/shop/ShopPackageSource.h"
#include "catalogues/explorers/TemplateExplorerViewModel.h"
#include "editor/document/ResourceContext.h"
#include "editor/workspace/LutEffectManager.h"
#include "network/paging/PagingRequestController.h"
#include "network/records/EffectSettingsCategory.h"
#include "pages/Views/ElementExplorers/CollageTemplateExplorerView.h"
#include "pages/Views/ElementExplorers/ContainerHooks.h"
#include "pages/Views/ElementExplorers/LutEffectExplorerView.h"
#include "pages/Views/ElementExplorers/MaskExplorerView.h"
#include "pages/Views/ElementExplorers/StickerExplorerView.h"
#include "start/RecentItemsManager.h"
#include "pages/Views/ElementExplorers/TemplateExplorerView.h"
#include "platform/imaging/WriteableBitmap.h"
#include "platform/net/NetworkInformation.h"
#include "platform/ui/layout/Grid.h"
#include "platform/runtime/ServiceCollection.h"
#include "platform/runtime/Type.h"
#include "platform/threading/Dispatcher.h"
#include "platform/ui/navigation/Frame.h"
#include "platform/ui/rendering/ElementRenderer.h"
#include "platform/ui/window/Window.h"
#include "shell/ServiceLocator.h"
#include "shell/services/CommonServices.h"
#include "shell/services/MessageService.h"
#include "start/preferences/UserSettingsViewModel.h"

namespace {

using namespace Platform::UI;

// A 1280 × 720 window on this thread's dispatcher, with the service locator configured.
struct Scene {
  Scene() {
    LumivaPro::ServiceLocator::Configure(services);
    dispatcher = Platform::Threading::Dispatcher::CreateForCurrentThread();
    window = Window::Create({1280, 720});
    target = Platform::Graphics::Bitmap::Create({1280, 720});
  }
  // Lays out and draws one frame, with a renderer that has kept nothing, as a first frame is.
  void Draw() {
    window->UpdateLayout();
    ElementRenderer renderer;
    renderer.Draw(*window, target, 1);
  }

  Lumiva::Bench::BenchFolders folders;
  Platform::Runtime::ServiceCollection services;
  std::shared_ptr<Platform::Threading::Dispatcher> dispatcher;
  std::shared_ptr<Window> window;
  std::shared_ptr<Platform::Graphics::Bitmap> target;
};

// Kept to the end of the process: an element tree must not outlive its thread's dispatcher.
Scene& TheScene() {
  static Scene* scene = new Scene;
  return *scene;
}

// The shell model the backend client reads, made once for the run.
void EnsureShellModel() {
  try {
    ::AppModel::AppModel::CurrentModel();
  } catch (const Platform::Runtime::Exception&) {
    ::AppModel::AppModel::Init(std::make_shared<Platform::Runtime::Object>(), Platform::Runtime::PlatformKind::Windows);
  }
}

// The backend at `baseUrl` while it lives.
class BackendConfig {
 public:
  BackendConfig(Scene& scene, const std::string& baseUrl) : data_(scene.folders.Root() / "data") {
    std::filesystem::create_directories(data_);
    std::ofstream(data_ / "config.json") << R"({"Backend": {"BaseUrl": ")" << baseUrl << R"(/"}})";
    Platform::Storage::AppConfig::Reload();
  }
  ~BackendConfig() {
    std::filesystem::remove(data_ / "config.json");
    Platform::Storage::AppConfig::Reload();
  }
  BackendConfig(const BackendConfig&) = delete;
  BackendConfig& operator=(const BackendConfig&) = delete;

 private:
  std::filesystem::path data_;
};

void BM_SignInPageToFirstFrame(benchmark::State& state) {
  auto& scene = TheScene();
  for (auto _ : state) {
    auto frame = std::make_shared<Frame>();
    scene.window->Content(frame);
    frame->Navigate(Platform::Runtime::Type::Of<LumivaPro::Views::LoginRegisterView>());
    scene.Draw();
    state.PauseTiming();
    scene.window->Content(nullptr);
    scene.dispatcher->RunUntilIdle();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SignInPageToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_PreferencesOverlayToFrame(benchmark::State& state) {
  auto& scene = TheScene();
  auto settings = std::make_shared<Lumiva::ViewModels::ApplicationSettingsViewModel>(
      std::make_shared<Lumiva::Services::CommonServices>(std::make_shared<Lumiva::Services::MessageService>()));
  for (auto _ : state) {
    auto view = LumivaPro::Views::ApplicationSettingsView::Create();
    view->ViewModel(settings);
    scene.window->Content(view);
    scene.Draw();
    state.PauseTiming();
    scene.window->Content(nullptr);
    scene.dispatcher->RunUntilIdle();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PreferencesOverlayToFrame)->Unit(benchmark::kMillisecond);

void BM_ProfileChecksOnAHostileEmail(benchmark::State& state) {
  auto& scene = TheScene();
  auto profile = std::make_shared<Lumiva::ViewModels::AppSettingsExplorers::UserSettingsViewModel>();
  auto& model = *profile->Model();
  model.UserName("anna_k");
  model.Name("Anna");
  std::string hostile = "a@";
  while (hostile.size() + 3 < 2048) hostile += "a.";
  hostile += "a!!";
  model.Email(hostile);
  // The first failure's message stays open; later ones are dropped, as a second dialog is.
  for (auto _ : state) benchmark::DoNotOptimize(profile->Validate());
  scene.dispatcher->RunUntilIdle();
}
BENCHMARK(BM_ProfileChecksOnAHostileEmail)->Unit(benchmark::kMillisecond);

// The list's own work per view change, at the end of content whose height no longer changes: the
// scroll viewer reports a change of its view each time (the viewer's own move is not counted).
void BM_IncrementalListViewChanges(benchmark::State& state) {
  auto& scene = TheScene();
  auto list = std::make_shared<LumivaPro::UserControls::StraggeredView::CustomIncrementalListView>();
  list->Height(200);
  list->VerticalAlignment(VerticalAlignment::Top);
  auto rows = std::make_shared<Platform::Runtime::ObservableCollection<Platform::Runtime::Value>>();
  for (int i = 0; i < 40; ++i) rows->Add(Platform::Runtime::Value(std::to_string(i)));
  list->ItemsSource(Platform::Runtime::Value(std::static_pointer_cast<Platform::Runtime::Object>(rows)));
  scene.window->Content(list);
  scene.window->UpdateLayout();
  auto viewer = list->ScrollHost();
  const double end = viewer->ScrollableHeight();
  int requests = 0;
  list->MoreItemsRequested().add([&](const auto&, const auto&) { ++requests; });
  viewer->ChangeView(std::nullopt, end, std::nullopt);
  const std::shared_ptr<Platform::Runtime::Object> sender = viewer;
  const ScrollViewerViewChangedEventArgs change(false);
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) viewer->ViewChanged(sender, change);
  }
  benchmark::DoNotOptimize(requests);
  scene.window->Content(nullptr);
  scene.dispatcher->RunUntilIdle();
}
BENCHMARK(BM_IncrementalListViewChanges)->Unit(benchmark::kMillisecond);

// A first page of each stock source, as the free-to-edit browser receives them.
struct StockPages {
  StockPages() {
    for (int i = 0; i < 30; ++i) {
      auto stock = std::make_shared<LumivaPro::Network::UnsplashPhotoContent>();
      stock->PhotoUrl("https://photos.example/u" + std::to_string(i) + ".jpg");
      stock->PreviewUrl = "https://photos.example/u" + std::to_string(i) + "-s.jpg";
      first.push_back(stock);
      auto mixed = std::make_shared<LumivaPro::Network::DepositPhotoContent>();
      mixed->Type = "photo";
      mixed->Url = "https://photos.example/d" + std::to_string(i) + ".jpg";
      second.push_back(mixed);
    }
  }
  // Merges both into `list`.
  template <class List>
  void MergeInto(List& list) const {
    using State = Lumiva::ViewModels::PhotoStreamMerge::SourceState;
    Lumiva::ViewModels::PhotoStreamMerge merge;
    merge.Merge(first, State::MayDeliverMore, second, State::MayDeliverMore, list);
  }

  std::vector<std::shared_ptr<LumivaPro::Network::UnsplashPhotoContent>> first;
  std::vector<std::shared_ptr<LumivaPro::Network::DepositPhotoContent>> second;
};

// The merge appended to the browser's list on the user-interface thread, with one listener as the
// shown list has.
void BM_FreeToEditMergedPageAppended_30_30(benchmark::State& state) {
  TheScene();
  const StockPages pages;
  std::size_t seen = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto list = std::make_shared<Lumiva::ViewModels::FreeToEditViewModel::PhotoList>();
    list->CollectionChanged().add([&seen](const auto&, const auto&) { ++seen; });
    state.ResumeTiming();
    pages.MergeInto(*list);
  }
  if (seen != 60 * static_cast<std::size_t>(state.iterations())) state.SkipWithError("the merged page is not 60 photos");
}
BENCHMARK(BM_FreeToEditMergedPageAppended_30_30)->Unit(benchmark::kMicrosecond);

// The same page into the shown free-to-edit view, laid out with its 60 new cells (no goal of its
// own: the cells' templates and containers are the list's cost).
void BM_FreeToEditMergedPageShown_30_30(benchmark::State& state) {
  auto& scene = TheScene();
  auto model = std::make_shared<Lumiva::ViewModels::FreeToEditViewModel>(
      std::make_shared<Lumiva::Services::CommonServices>(std::make_shared<Lumiva::Services::MessageService>()));
  model->VisualState("VisualState2");
  auto view = LumivaPro::Views::FreeToEditPhotosView::Create();
  view->FTEViewModel(model);
  view->Width(1280);
  scene.window->Content(view);
  scene.window->UpdateLayout();
  const StockPages pages;
  // The thumbnails arrive later, as over the network: the page's cost is its own work.
  Platform::Threading::TaskCompletionSource<std::vector<std::uint8_t>> never;
  auto previousLoader = BitmapImage::RegisterImageLoader([&never](const std::string&) { return never.GetTask(); });
  for (auto _ : state) {
    state.PauseTiming();
    model->Collection(std::make_shared<Lumiva::ViewModels::FreeToEditViewModel::PhotoList>());
    scene.window->UpdateLayout();
    state.ResumeTiming();
    pages.MergeInto(*model->Collection());
    scene.window->UpdateLayout();
  }
  if (model->Collection()->Count() != 60) state.SkipWithError("the merged page is not 60 photos");
  scene.window->Content(nullptr);
  scene.dispatcher->RunUntilIdle();
  BitmapImage::RegisterImageLoader(std::move(previousLoader));
}
BENCHMARK(BM_FreeToEditMergedPageShown_30_30)->Unit(benchmark::kMillisecond);

void BM_ShareA4000x3000PictureAsPng(benchmark::State& state) {
  auto& scene = TheScene();
  EnsureShellModel();
  Lumiva::Testing::HttpTestServer server;
  server.Handle("POST", "/photos/add.json", [](const Lumiva::Testing::RecordedRequest&, httplib::Response& reply) {
    reply.set_content(R"({"status":"success"})", "application/json");
  });
  BackendConfig backend(scene, server.BaseUrl());
  const auto data = scene.folders.Root() / "data";
  const Platform::Imaging::PixelBuffer picture = Lumiva::Bench::CameraPicture(4000, 3000);
  Platform::Imaging::BitmapFrame frame;
  frame.Pixels = std::as_const(picture).View();
  Platform::Imaging::BitmapEncoder::EncodeToFile(data / "flattened.png", Platform::Imaging::ImageFormat::Png, frame);
  auto model = std::make_shared<Lumiva::ViewModels::ShareScreenViewModel>();
  model->SourceImage(std::make_shared<Lumiva::IO::VFile>("flattened.png"));
  model->ImageQuality(std::make_shared<LumivaPro::Models::ImageQuality>(LumivaPro::Editor::CanvasSize(4000, 3000)));
  // The dialog's default: the share of the area that fits 4,194,304 pixels.
  model->ImageQuality()->CalculateSize(static_cast<float>(419430400.0 / 12000000.0));
  for (auto _ : state) {
    auto shared = model->Share();
    scene.dispatcher->RunUntil(shared);
    if (!shared.Result()) state.SkipWithError("the upload was not taken");
  }
}
BENCHMARK(BM_ShareA4000x3000PictureAsPng)->Unit(benchmark::kMillisecond);

void BM_LandingPageToFirstFrame(benchmark::State& state) {
  auto& scene = TheScene();
  EnsureShellModel();
  // The backend answers every list the start screen asks for at once, with nothing.
  Lumiva::Testing::HttpTestServer server;
  for (const char* path : {"/photos/unsplash/search", "/photos/mixed/freetoedit/search.json", "/templates/ratios/all_sizes"})
    server.Handle("GET", path, [](const Lumiva::Testing::RecordedRequest&, httplib::Response& reply) {
      reply.set_content(R"({"status":"success","response":[],"metadata":{"next_page":null}})", "application/json");
    });
  BackendConfig backend(scene, server.BaseUrl());
  for (auto _ : state) {
    auto frame = std::make_shared<Frame>();
    scene.window->Content(frame);
    frame->Navigate(Platform::Runtime::Type::Of<LumivaPro::Views::SinglePaneLandingView>());
    scene.Draw();
    state.PauseTiming();
    scene.window->Content(nullptr);
    scene.dispatcher->RunUntilIdle();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LandingPageToFirstFrame)->Unit(benchmark::kMillisecond);

// The explorer panel as the editor shows it: a narrow column of the window.
constexpr double kExplorerPanelWidth = 296;

// Every picture address the panel asks for arrives later, as over the network: a frame's cost is
// the panel's own work.
class PicturesArriveLater {
 public:
  PicturesArriveLater()
      : previous_(BitmapImage::RegisterImageLoader([this](const std::string&) { return never_.GetTask(); })) {}
  ~PicturesArriveLater() { BitmapImage::RegisterImageLoader(std::move(previous_)); }
  PicturesArriveLater(const PicturesArriveLater&) = delete;
  PicturesArriveLater& operator=(const PicturesArriveLater&) = delete;

 private:
  Platform::Threading::TaskCompletionSource<std::vector<std::uint8_t>> never_;
  BitmapImage::ImageLoader previous_;
};

// An explorer switch: the panel's previous view leaves, the new one is made from its template,
// bound to its explorer (loaded already, as it is for the editor visit) and shown, up to its first
// drawn frame.
// `shows`, when given, also checks what the last view shows.
template <class View, class Explorer>
void SwitchToExplorerView(benchmark::State& state, const std::shared_ptr<Explorer>& explorer, std::size_t shownItems,
                          const std::function<bool(const View&)>& shows = {}) {
  auto& scene = TheScene();
  auto panel = std::make_shared<Grid>();
  panel->Width(kExplorerPanelWidth);
  panel->HorizontalAlignment(HorizontalAlignment::Left);
  scene.window->Content(panel);
  std::size_t shown = 0;
  bool showsAll = true;
  for (auto _ : state) {
    state.PauseTiming();
    panel->Children().Clear();
    scene.window->UpdateLayout();
    scene.dispatcher->RunUntilIdle();
    state.ResumeTiming();
    auto view = View::Create();
    view->ViewModel(explorer);
    panel->Children().Append(view);
    scene.window->UpdateLayout();
    scene.dispatcher->RunUntilIdle();
    scene.Draw();
    shown = view->ParentListView()->ItemCount();
    if (shows) {
      state.PauseTiming();
      showsAll = shows(*view);
      state.ResumeTiming();
    }
  }
  if (shown != shownItems || !showsAll) state.SkipWithError("the view does not show the explorer's lists");
  scene.window->Content(nullptr);
  scene.dispatcher->RunUntilIdle();
}

// The filter view with three categories of ten filters whose thumbnails are made already: the
// switch's pictures are all at hand, as cached previews are.
void BM_ExplorerSwitchToFirstFrame_Filters_3x10(benchmark::State& state) {
  TheScene();
  using LumivaPro::Network::EffectSettingsCategory;
  using LumivaPro::Network::EffectSettingsItem;
  auto explorer = std::make_shared<LumivaPro::ViewModels::ItemsExplorers::LutEffectExplorerViewModel>(
      LumivaPro::Editor::LutEffectManager::Create());
  auto categories = std::make_shared<LumivaPro::ViewModels::ItemsExplorers::LutEffectExplorerViewModel::CategoryList::element_type>();
  for (int c = 0; c < 3; ++c) {
    auto category = std::make_shared<EffectSettingsCategory>();
    category->effects = std::make_shared<Platform::Runtime::ObservableCollection<std::shared_ptr<EffectSettingsItem>>>();
    for (int i = 0; i < 10; ++i) {
      auto effect = std::make_shared<EffectSettingsItem>();
      effect->title = "Filter " + std::to_string(c * 10 + i);
      auto thumbnail = std::make_shared<Platform::Imaging::WriteableBitmap>(120, 120);
      for (std::uint32_t y = 0; y < 120; ++y)
        for (std::uint32_t x = 0; x < 120; ++x) {
          auto* pixel = thumbnail->PixelBuffer().Row(y) + 4 * x;
          pixel[0] = static_cast<std::uint8_t>(x * 2);
          pixel[1] = static_cast<std::uint8_t>(y * 2);
          pixel[2] = static_cast<std::uint8_t>(c * 80 + i * 8);
          pixel[3] = 255;
        }
      effect->Thumbnail(std::move(thumbnail));
      category->effects->Add(std::move(effect));
    }
    categories->Add(std::move(category));
  }
  explorer->LutEffectCategory(categories);
  SwitchToExplorerView<LumivaPro::Views::ElementExplorers::LutEffectExplorerView>(state, explorer, 3);
}
BENCHMARK(BM_ExplorerSwitchToFirstFrame_Filters_3x10)->Unit(benchmark::kMillisecond);

// The collage-template view: its three categories of sixteen layouts, each tile drawing its layout.
void BM_ExplorerSwitchToFirstFrame_CollageLayouts_3(benchmark::State& state) {
  TheScene();
  Platform::Net::NetworkInformation::SetOverride(Platform::Net::NetworkConnectivityLevel::InternetAccess);
  auto explorer = std::make_shared<Lumiva::ViewModels::ItemsExplorers::CollageTemplateExplorerViewModel>();
  explorer->StartResource = std::make_shared<LumivaPro::Editor::GroupResource>();
  for (int k = 0; k < 2; ++k) {
    auto record = std::make_shared<Lumiva::EditorStartedContext::ResourceItems::ResourceContext>();
    if (k == 1) record->ItemVFile = std::make_shared<Lumiva::IO::VFile>("collage-photo.png");
    explorer->StartResource->ResourceItems.push_back(std::move(record));
  }
  auto loading = explorer->LoadAsync();
  TheScene().dispatcher->RunUntil(loading);
  SwitchToExplorerView<LumivaPro::Views::ElementExplorers::CollageTemplateExplorerView>(state, explorer, 3);
  Platform::Net::NetworkInformation::SetOverride(std::nullopt);
}
BENCHMARK(BM_ExplorerSwitchToFirstFrame_CollageLayouts_3)->Unit(benchmark::kMillisecond);

// The sticker and mask explorers as an editor visit has them: loaded from a backend on loopback
// (the Discover search, the shop's one package of each) with the recents' store open, and their
// pictures at hand: every picture address gives its bytes at once, as the download cache does.
class ExplorerBackend {
 public:
  explicit ExplorerBackend(Scene& scene)
      : png_(EncodedTile()),
        backend_(scene, server_.BaseUrl()),
        previousLoader_(BitmapImage::RegisterImageLoader([this](const std::string&) {
          return Platform::Threading::TaskFactory::FromResult(png_);
        })) {
    EnsureShellModel();
    Platform::Net::NetworkInformation::SetOverride(Platform::Net::NetworkConnectivityLevel::InternetAccess);
    scene.dispatcher->RunUntil(Lumiva::AppManager::Recents::RecentItemsManager::Init());
    Lumiva::AppManager::IShopPackageSource::Current(
        std::make_shared<Lumiva::AppManager::ShopPackageSource>(std::make_shared<Lumiva::AppManager::ShopManager>()));
  }
  ~ExplorerBackend() {
    Lumiva::AppManager::IShopPackageSource::Current(nullptr);
    Platform::Net::NetworkInformation::SetOverride(std::nullopt);
    BitmapImage::RegisterImageLoader(std::move(previousLoader_));
  }
  ExplorerBackend(const ExplorerBackend&) = delete;
  ExplorerBackend& operator=(const ExplorerBackend&) = delete;

  void Answer(const std::string& path, std::string body) {
    server_.Handle("GET", path, [body = std::move(body)](const Lumiva::Testing::RecordedRequest&, httplib::Response& reply) {
      reply.set_content(body, "application/json");
    });
  }
  // A shop category of one package whose `count` items are pictures on the server.
  void AnswerShopPackage(const std::string& category, const std::string& uid, int count) {
    std::string items;
    for (int i = 0; i < count; ++i) {
      const std::string url = Url("/" + uid + "/" + std::to_string(i));
      items += std::string(i ? "," : "") + R"({"id":")" + std::to_string(i) + R"(","url":")" + url +
               R"(.png","preview_url":")" + url + R"(_p.png"})";
    }
    Answer("/shop/categories/" + category, R"({"status":"success","response":[{"type":")" + category +
                                               R"(","shop_item_uid":")" + uid + R"(","name":"Shop","items":[)" + items +
                                               "]}]}");
  }
  std::string Url(const std::string& path) const { return server_.BaseUrl() + path; }

 private:
  static std::vector<std::uint8_t> EncodedTile() {
    const Platform::Imaging::PixelBuffer tile = Lumiva::Bench::CameraPicture(120, 120);
    Platform::Imaging::BitmapFrame frame;
    frame.Pixels = std::as_const(tile).View();
    return Platform::Imaging::BitmapEncoder::Encode(Platform::Imaging::ImageFormat::Png, frame);
  }

  std::vector<std::uint8_t> png_;
  Lumiva::Testing::HttpTestServer server_;
  BackendConfig backend_;
  BitmapImage::ImageLoader previousLoader_;
};

// The sticker view: Discover with its first page of 30 stickers fetched at the tool's first
// showing, and the shop's sticker package.
void BM_ExplorerSwitchToFirstFrame_Stickers_30(benchmark::State& state) {
  auto& scene = TheScene();
  ExplorerBackend backend(scene);
  std::string found;
  for (int i = 0; i < Lumiva::ViewModels::ItemsExplorers::StickerExplorerViewModel::DiscoverPageSize; ++i)
    found += std::string(i ? "," : "") + R"({"id":"s)" + std::to_string(i) + R"(","url":")" +
             backend.Url("/s" + std::to_string(i) + ".png") + R"("})";
  backend.Answer("/stickers/mixed/freetoedit/search.json",
                 R"({"status":"success","response":[)" + found + R"(],"metadata":{"next_page":null}})");
  backend.AnswerShopPackage("stickers", "spack", 4);
  auto explorer = std::make_shared<Lumiva::ViewModels::ItemsExplorers::StickerExplorerViewModel>();
  using View = LumivaPro::Views::ElementExplorers::StickerExplorerView;
  auto discovered = [](const View& view) {
    const auto lists = LumivaPro::Views::ElementExplorers::PartsInContainers<ListViewBase>(*view.ParentListview(),
                                                                                           "DiscoverStickers");
    return lists.empty() ? std::size_t{0} : lists.front().element->ItemCount();
  };
  {
    // The tool's first showing loads the explorer and fetches Discover's first page.
    auto first = View::Create();
    first->ViewModel(explorer);
    scene.window->Content(first);
    scene.dispatcher->RunUntil([&] {
      scene.window->UpdateLayout();
      return discovered(*first) == 30;
    }, std::chrono::seconds(10));
    scene.window->Content(nullptr);
    scene.dispatcher->RunUntilIdle();
  }
  SwitchToExplorerView<View>(state, explorer, 2, std::function<bool(const View&)>([&](const View& view) {
                               return discovered(view) == 30;
                             }));
}
BENCHMARK(BM_ExplorerSwitchToFirstFrame_Stickers_30)->Unit(benchmark::kMillisecond);

// The mask view: its two packaged categories and the shop's mask package.
void BM_ExplorerSwitchToFirstFrame_Masks_3(benchmark::State& state) {
  auto& scene = TheScene();
  ExplorerBackend backend(scene);
  backend.AnswerShopPackage("masks", "mpack", 4);
  auto explorer = std::make_shared<Lumiva::ViewModels::ItemsExplorers::MaskExplorerViewModel>();
  auto loading = explorer->LoadAsync();
  scene.dispatcher->RunUntil(loading);
  SwitchToExplorerView<LumivaPro::Views::ElementExplorers::MaskExplorerView>(state, explorer, 3);
}
BENCHMARK(BM_ExplorerSwitchToFirstFrame_Masks_3)->Unit(benchmark::kMillisecond);

// A page of 30 templates arriving in the editor's template view: appended to the shown list on the
// user-interface thread, laid out with its new cells and drawn into the window's frame.
void BM_TemplatePageAppendedAndDrawn_30(benchmark::State& state) {
  auto& scene = TheScene();
  const PicturesArriveLater pictures;
  // The view's own listing at its showing finds no network and leaves the list to the bench.
  Platform::Net::NetworkInformation::SetOverride(Platform::Net::NetworkConnectivityLevel::None);
  using Lumiva::ViewModels::ItemsExplorers::TemplateExplorerViewModel;
  auto explorer = std::make_shared<TemplateExplorerViewModel>();
  explorer->IsTemplateExplorer(true);
  auto view = LumivaPro::Views::ElementExplorers::TemplateExplorerView::Create();
  view->ViewModel(explorer);
  view->Width(kExplorerPanelWidth);
  view->HorizontalAlignment(HorizontalAlignment::Left);
  scene.window->Content(view);
  scene.window->UpdateLayout();
  scene.dispatcher->RunUntilIdle();
  std::vector<std::shared_ptr<LumivaPro::Network::Template>> page;
  for (int i = 0; i < 30; ++i) {
    auto item = std::make_shared<LumivaPro::Network::Template>();
    item->Id = "t" + std::to_string(i);
    item->PreviewUrl = "https://cdn.example/templates/" + std::to_string(i) + ".jpg";
    page.push_back(item);
  }
  auto controller = std::make_shared<LumivaPro::Network::PagingRequestController>(
      [](LumivaPro::Network::IRequestController&) { return std::string("/templates"); });
  ElementRenderer renderer;
  renderer.Draw(*scene.window, scene.target, 1);
  for (auto _ : state) {
    state.PauseTiming();
    explorer->Templates(std::make_shared<TemplateExplorerViewModel::TemplateList::element_type>(controller, 30));
    scene.window->UpdateLayout();
    scene.dispatcher->RunUntilIdle();
    renderer.Draw(*scene.window, scene.target, 1);
    state.ResumeTiming();
    for (const auto& item : page) explorer->Templates()->Add(item);
    scene.window->UpdateLayout();
    renderer.Draw(*scene.window, scene.target, 1);
  }
  if (view->ParentListView()->ItemCount() != 30) state.SkipWithError("the page is not 30 templates");
  scene.window->Content(nullptr);
  scene.dispatcher->RunUntilIdle();
  Platform::Net::NetworkInformation::SetOverride(std::nullopt);
}
BENCHMARK(BM_TemplatePageAppendedAndDrawn_30)->Unit(benchmark::kMillisecond);

}  // namespace
