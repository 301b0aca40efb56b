/*
 * Fetches the font packages on offer, installs the fonts of a chosen one and builds the list of
 * usable fonts. GetPackages lets one caller run the fetch through Offered and FetchPackages, while
 * the others wait on the same task. DownloadPackage writes the font files first, then appends the
 * package id to the text file that FetchPackages reads to leave installed packages out. The
 * package list, the pending fetch and the font list are shared by all instances under one mutex.
 * The font list changes only when GetCachedItems runs, so a new download shows there after the
 * next call.
 */
#include "catalogues/shop/FontsShopManager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>

#include "editor/document/DxHelper.h"
#include "editor/document/FontFileName.h"
#include "platform/runtime/Ascii.h"
#include "platform/runtime/Exceptions.h"
#include "platform/storage/ApplicationData.h"
#include "platform/storage/AtomicFile.h"
#include "platform/threading/Dispatcher.h"
#include "shell/LogManager.h"

namespace Lumiva::AppManager {

using LumivaPro::Editor::SettingItemHelper;
using Platform::Threading::CancellationToken;
using Platform::Threading::Dispatcher;
using Platform::Threading::Task;
using Platform::Threading::TaskCompletionSource;

namespace {

// The state the font shop shares across its instances for the run.
struct Shared {
  // Guards the three members below, but not the contents of the list that packages points to; this
  // file removes entries from that list through OnUiThread.
  std::mutex mutex;
  // Null means not fetched yet, which is what makes GetPackages start or join a fetch.
  FontsShopManager::PackageList packages;
  // Holds a task only while a fetch is running; Offered clears it on success and on failure.
  std::optional<Task<FontsShopManager::PackageList>> pending;
  FontsShopManager::Fonts localFonts;
  // "FontPackages.txt" has one writer at a time.
  std::mutex packagesFile;
};

Shared& State() {
  static Shared state;
  return state;
}

// Runs `work` on the dispatcher's thread and completes when it has run; at once without one.
Task<void> OnUiThread(const std::shared_ptr<Dispatcher>& dispatcher, std::function<void()> work) {
  // In this branch an exception from the work reaches the caller directly instead of through the
  // returned task.
  if (!dispatcher || dispatcher->HasThreadAccess()) {
    work();
    return Task<>::CompletedTask();
  }
  return dispatcher->RunAsync(Platform::Threading::DispatcherPriority::Normal, std::move(work));
}

// The argument must be relative, since joining an absolute path would replace the local folder.
std::filesystem::path LocalPath(const std::filesystem::path& relative) {
  return Platform::Storage::ApplicationData::LocalFolderPath() / relative;
}

}  // namespace

FontsShopManager::FontsShopManager() { InitMonoTypes(); }

// Fills the set of excluded ids. FilterFontPackages compares them whole and case-sensitively, so
// an id with different capitals is not excluded.
void FontsShopManager::InitMonoTypes() {
  _monoTypeFonts = {"package_bbq_font_pack", "package_school_font_pack", "package_baby_font_pack",
                    "package_simplified_chinese_font_pack", "package_st_pats_font_pack", "package_wedding_font_pack",
                    "package_awards_font_pack", "package_calligraphy_font_pack", "package_arcade_fonts",
                    "package_boldscript_fonts", "package_bookish_fonts", "package_celtic_fonts",
                    "package_chirography_fonts", "package_edgy_fonts", "package_futuristic_fonts",
                    "package_fancy_script_fonts", "package_fancy_scripts_mini_font_pack", "package_freehand_fonts",
                    "package_glitch_distortion_fonts", "package_graffiti_fonts", "package_handscript_fonts_vol_2",
                    "package_handwritten_fonts", "package_handwritten_fonts_vol_2", "package_haunted_fonts",
                    "package_headline_fonts", "package_holiday_fonts_1", "package_holiday_fonts_2",
                    "package_neon_fonts", "package_newspaper_fonts", "package_posterama_190_2001",
                    "package_sci_fi_fonts", "package_stranger_fonts", "package_style_mix_mini_font_pack",
                    "package_style_mix_mini_font_pack_2", "package_style_mix_fonts", "package_summertime_fonts",
                    "Banner Fonts"};
}

// Hands out the shared list object itself, so a later removal is seen by everyone who holds it.
FontsShopManager::PackageList FontsShopManager::ShopPackages() {
  std::lock_guard lock(State().mutex);
  return State().packages;
}

// Setting null makes the next GetPackages call fetch again, or join a fetch that is already
// running.
void FontsShopManager::ShopPackages(PackageList packages) {
  std::lock_guard lock(State().mutex);
  State().packages = std::move(packages);
}

// Returns a copy of the vector, so a caller can go through it while GetCachedItems puts a new one
// in place; the font entries themselves are shared.
FontsShopManager::Fonts FontsShopManager::LocalFonts() {
  std::lock_guard lock(State().mutex);
  return State().localFonts;
}

// Builds a new list, so the removals done later by FetchPackages leave the input untouched. A null
// package or one without an id cannot be matched against the set and stays in.
FontsShopManager::PackageList FontsShopManager::FilterFontPackages(const PackageList& packages) const {
  if (!packages) throw Platform::Runtime::ArgumentNullException("packages");
  auto offered = std::make_shared<PackageList::element_type>();
  for (const auto& package : *packages) {
    if (package && package->ShopItemUid() && _monoTypeFonts.contains(*package->ShopItemUid())) continue;
    offered->Add(package);
  }
  return offered;
}

// Decides under the lock whether to return the list, join a fetch or start one. If two calls
// arrive together, the first finds nothing and sets pending, and the second copies that task. The
// type arguments of the joining call are not used.
Task<FontsShopManager::PackageList> FontsShopManager::GetPackages(std::string typeName, std::string type) {
  auto& state = State();
  std::optional<TaskCompletionSource<PackageList>> mine;
  Task<PackageList> fetch;
  {
    std::lock_guard lock(state.mutex);
    if (state.packages) return Task<>::FromResult(state.packages);
    if (state.pending) {
      fetch = *state.pending;
    } else {
      mine.emplace();
      fetch = mine->GetTask();
      state.pending = fetch;
    }
  }
  // Started only after the lock is released: Offered locks the same mutex, which is not recursive,
  // and could deadlock if it ran through on this thread. The shared pointer keeps the manager
  // alive during the fetch and requires that it is owned by one.
  if (mine) {
    Offered(std::static_pointer_cast<FontsShopManager>(shared_from_this()), std::move(typeName), std::move(type),
            *mine);
  }
  return fetch;
}

// Runs the fetch for all waiting callers and passes its result or its exception on through done.
// The parameters are taken by value because the coroutine outlives the call that starts it.
Task<void> FontsShopManager::Offered(std::shared_ptr<FontsShopManager> self, std::string typeName, std::string type,
                                     TaskCompletionSource<PackageList> done) {
  std::exception_ptr failure;
  PackageList packages;
  try {
    packages = co_await self->FetchPackages(std::move(typeName), std::move(type));
  } catch (...) {
    failure = std::current_exception();
  }
  {
    std::lock_guard lock(State().mutex);
    // Cleared before done is completed, so a caller that retries after a failure starts a new
    // fetch instead of getting the failed task again.
    State().pending.reset();
    // A failure leaves the list unset, so the next call asks again.
    if (!failure) State().packages = packages;
  }
  // Completed outside the lock, because a continuation that calls GetPackages needs the same
  // mutex.
  if (failure) {
    done.SetException(failure);
  } else {
    done.SetResult(packages);
  }
}

// Gets the packages for the type, drops the excluded ones and then those recorded as installed. An
// exception on the way, such as the one for a missing list, goes to Offered and from there to
// every waiting caller.
Task<FontsShopManager::PackageList> FontsShopManager::FetchPackages(std::string typeName, std::string type) {
  auto self = std::static_pointer_cast<FontsShopManager>(shared_from_this());
  // Taken before the first co_await, since the coroutine may resume on another thread.
  auto dispatcher = Dispatcher::ForCurrentThread();
  auto fetched = co_await ShopDataModelLoader::Instance()->CurrentTypePackages(typeName);
  auto offered = self->FilterFontPackages(fetched);
  const auto names = co_await self->GetCachedPackagesNames(type);
  for (const auto& id : names) {
    auto found = std::find_if(offered->begin(), offered->end(),
                              [&](const Package& package) { return package && package->ShopItemUid() == id; });
    // An id can be recorded but not on offer, for instance when it is excluded or stands twice in
    // the file: the first line removes the package and the second finds nothing.
    if (found == offered->end()) continue;
    auto package = *found;
    std::function<void()> remove = [offered, package] { offered->Remove(package); };
    co_await OnUiThread(dispatcher, std::move(remove));
  }
  co_return offered;
}

Task<FontsShopManager::File> FontsShopManager::GetShopCachedItemById(Item, std::string, std::string) {
  return Task<>::FromResult(File());
}

// Reads the file synchronously and returns a finished task. Order and duplicates are kept, and the
// type argument is not used.
Task<std::vector<std::string>> FontsShopManager::GetCachedPackagesNames(std::string) {
  std::vector<std::string> names;
  std::ifstream file(LocalPath(_cachedPackagesPath));
  for (std::string line; file && std::getline(file, line);) {
    // Lines ending in CR LF keep the CR after getline, and an id with it would match no package.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) names.push_back(std::move(line));
  }
  return Task<>::FromResult(std::move(names));
}

// Installs a package in a fixed order: wait for the turn, fetch and store each font, record the
// id, then take the package off the offered list. A throw at any step skips the later ones, so the
// id is not recorded unless every font was written.
Task<bool> FontsShopManager::DownloadPackage(Package package, std::string toolType) {
  if (!package || !package->Items() || package->Items()->Count() == 0) co_return false;
  // Comes ahead of the code below that dereferences the id and the item addresses, which must both
  // be set by then.
  CheckPackage(*package, toolType);
  auto self = std::static_pointer_cast<FontsShopManager>(shared_from_this());
  auto myTurn = self->turns_->WaitAsync();
  co_await myTurn;
  // Lives until the coroutine ends, so the turn covers the recording and the removal too, and the
  // permit is destroyed on the throwing paths as well.
  const Platform::Threading::SemaphorePermit turn(self->turns_);
  auto dispatcher = Dispatcher::ForCurrentThread();
  const std::string uid = *package->ShopItemUid();
  // Files and previews of a font package share one folder.
  const std::string folder = toolType + "/" + uid;
  auto downloader = std::make_shared<ShopDownloader>(folder, folder);
  self->Downloader(downloader, toolType, uid);
  co_await downloader->Loaded();
  const auto fonts = LocalPath(LumivaPro::Editor::FontFileName::Folder);
  std::filesystem::create_directories(fonts);
  // A copy, so a change to the package's items during one of the awaits cannot invalidate the
  // loop.
  const std::vector<Item> items(package->Items()->begin(), package->Items()->end());
  for (const auto& item : items) {
    const std::string url = *item->Url();
    // Refused before the download.
    LumivaPro::Editor::FontFileName::Extension(url);
    auto file = co_await downloader->GetObjectAsync(url, CancellationToken());
    // Shared with the lambda, which may run on another thread; it stays empty if no family was
    // read.
    auto family = std::make_shared<std::optional<std::string>>();
    // The engine reads the family on the user-interface thread.
    std::function<void()> read = [family, path = file->FileFullPath()] {
      *family = Lumiva::Services::Drawing::DxHelper::GetFontName(path);
    };
    co_await OnUiThread(dispatcher, std::move(read));
    // If the second of three fonts fails here, the first stays in the folder, the id is not
    // recorded and the package stays on offer. A retry goes through all three again.
    if (!*family) throw Platform::Runtime::InvalidOperationException("The font's family could not be read.");
    std::ifstream input(file->FileFullPath(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    // A file that did not open has its fail bit set without the end bit, so it throws here instead
    // of being stored as an empty font.
    if (!input.good() && !input.eof()) throw Platform::Runtime::IOException("The downloaded font could not be read.");
    // The mode is octal: the owner may read and write, others may only read.
    Platform::Storage::AtomicFile::Write(fonts / LumivaPro::Editor::FontFileName::For(**family, url), bytes, 0644);
  }
  {
    // The block ends before the next co_await, because a std::mutex must be unlocked by the thread
    // that locked it and the coroutine may resume on another.
    std::lock_guard lock(State().packagesFile);
    std::ofstream lines(LocalPath(_cachedPackagesPath), std::ios::app | std::ios::binary);
    lines << uid << '\n';
    // Flushed before the check so that a failed write shows in the stream state; the destructor
    // would drop the error silently.
    lines.flush();
    if (!lines) throw Platform::Runtime::IOException("The installed font package could not be recorded.");
  }
  // Null when no list has been fetched yet; a later fetch then leaves the package out through the
  // recorded id.
  auto offered = ShopPackages();
  if (offered) {
    std::function<void()> remove = [offered, package] {
      // Packages are compared by pointer, so one that comes from another list object is not found
      // and nothing is removed. The search runs together with the removal because the list may
      // change before the work gets its turn.
      if (std::find(offered->begin(), offered->end(), package) != offered->end()) offered->Remove(package);
    };
    co_await OnUiThread(dispatcher, std::move(remove));
  }
  co_return true;
}

// For "Lobster-1a2b3c4d.ttf" the stem has 16 characters, the one at index 7 is the dash and eight
// hexadecimal digits follow, so "Lobster" is left. A name without that ending, such as
// "Lobster.ttf", loses only its extension.
std::string FontsShopManager::DisplayName(std::string_view fileName) {
  std::string stem(std::filesystem::path(std::string(fileName)).stem().string());
  constexpr std::size_t kSuffix = 9;  // "-" and eight hexadecimal digits
  // The strict comparison keeps a stem of exactly nine characters whole, so the title never
  // becomes empty by the cut.
  if (stem.size() > kSuffix && stem[stem.size() - kSuffix] == '-' &&
      std::all_of(stem.end() - 8, stem.end(), [](unsigned char c) { return std::isxdigit(c); })) {
    stem.resize(stem.size() - kSuffix);
  }
  return stem;
}

// Builds the whole list in a local vector and takes the lock only to put it in place, so readers
// get either the old list or the new one. All the work is synchronous, folder scan included, and
// the returned task is already complete.
Task<void> FontsShopManager::GetCachedItems() {
  Fonts fonts;
  for (const auto& font : BuiltInFonts()) {
    fonts.push_back(std::make_shared<SettingItemHelper>(std::string(font.title), std::string(font.source), false));
  }
  // Marks where the built-in fonts end, for the fallback in the catch block.
  const std::size_t builtIn = fonts.size();
  try {
    const auto folder = LocalPath(LumivaPro::Editor::FontFileName::Folder);
    std::filesystem::create_directories(folder);
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (!entry.is_regular_file()) continue;
      const std::string name = entry.path().filename().string();
      // Lower-cased first, so "A.TTF" is accepted as well.
      const std::string extension = Platform::Runtime::Ascii::ToLower(entry.path().extension().string());
      if (extension != ".ttf" && extension != ".otf") continue;
      const std::string title = DisplayName(name);
      fonts.push_back(std::make_shared<SettingItemHelper>(title, LocalFontSource + name + "#" + title, true));
    }
    // Sorts built-in and installed fonts together. Bytes are compared, so "Z" comes before "a", an
    // entry without an icon text counts as empty and comes first, and equal ones keep the built-in
    // font ahead.
    std::stable_sort(fonts.begin(), fonts.end(),
                     [](const auto& a, const auto& b) { return a->Icon().value_or("") < b->Icon().value_or(""); });
  } catch (...) {
    // Drops the installed fonts added before the folder scan failed. The error is logged and not
    // passed on, so the caller still gets a completed task.
    fonts.resize(builtIn);
    LumivaPro::Managers::LogManager::LogError(std::current_exception());
  }
  std::lock_guard lock(State().mutex);
  State().localFonts = std::move(fonts);
  return Task<>::CompletedTask();
}

// The table is built once, and its views point at string literals, which live for the whole run.
// The name after "#" is the font's own family name and can differ from the title, as with
// "MadZine" and "F2F MadZine LT Std Dirt".
const std::vector<FontsShopManager::BuiltInFont>& FontsShopManager::BuiltInFonts() {
  static const std::vector<BuiltInFont> fonts = {
      {"Archivo Black", "ms-appx:///Assets/Fonts/localttf/font_1.ttf#Archivo Black"},
      {"Cutive Mono", "ms-appx:///Assets/Fonts/localttf/font_2.ttf#Cutive Mono"},
      {"Average Sans", "ms-appx:///Assets/Fonts/localttf/font_3.ttf#Average Sans"},
      {"Unica One", "ms-appx:///Assets/Fonts/localttf/font_4.ttf#Unica One"},
      {"Text Me One", "ms-appx:///Assets/Fonts/localttf/font_5.ttf#Text Me One"},
      {"Swanky and Moo Moo", "ms-appx:///Assets/Fonts/localttf/font_6.ttf#Swanky and Moo Moo"},
      {"Waiting for the Sunrise", "ms-appx:///Assets/Fonts/localttf/font_7.ttf#Waiting for the Sunrise"},
      {"Gloria Hallelujah", "ms-appx:///Assets/Fonts/localttf/font_8.ttf#Gloria Hallelujah"},
      {"Nothing You Could Do", "ms-appx:///Assets/Fonts/localttf/font_9.ttf#Nothing You Could Do"},
      {"Sigmar One", "ms-appx:///Assets/Fonts/localttf/font_11.ttf#Sigmar One"},
      {"Luckiest Guy", "ms-appx:///Assets/Fonts/localttf/font_12.ttf#Luckiest Guy"},
      {"Permanent Marker", "ms-appx:///Assets/Fonts/localttf/font_13.ttf#Permanent Marker"},
      {"Blockography", "ms-appx:///Assets/Fonts/localttf/font_14.ttf#Blockography"},
      {"Stroke Dimension", "ms-appx:///Assets/Fonts/localttf/font_15.ttf#Stroke Dimension"},
      {"Made With B", "ms-appx:///Assets/Fonts/localttf/font_16.ttf#Made With B"},
      {"Special Elite", "ms-appx:///Assets/Fonts/localttf/font_17.ttf#Special Elite"},
      {"Limelight", "ms-appx:///Assets/Fonts/localttf/font_19.ttf#Limelight"},
      {"Sniglet", "ms-appx:///Assets/Fonts/localttf/font_20.ttf#Sniglet"},
      {"Monoton", "ms-appx:///Assets/Fonts/localttf/font_21.ttf#Monoton"},
      {"Faltura Guerra", "ms-appx:///Assets/Fonts/localttf/font_22.ttf#Faltura Guerra"},
      {"MadZine", "ms-appx:///Assets/Fonts/glitch/package_glitch_distortion_fonts_font_2.otf#F2F MadZine LT Std Dirt"},
      {"Monako Stoned", "ms-appx:///Assets/Fonts/glitch/package_glitch_distortion_fonts_font_3.otf#F2FMonakoStoned LT Std"},
      {"Wankstaberg Battles", "ms-appx:///Assets/Fonts/localttf/font_25.ttf#Wankstaberg Battles"},
      {"Love Ya Like A Sister", "ms-appx:///Assets/Fonts/localttf/font_28.ttf#Love Ya Like A Sister"},
      {"Kranky", "ms-appx:///Assets/Fonts/localttf/font_29.ttf#Kranky"},
      {"Orbitron", "ms-appx:///Assets/Fonts/localttf/font_31.ttf#Orbitron"},
      {"Short Stack", "ms-appx:///Assets/Fonts/localttf/font_32.ttf#Short Stack"},
      {"F2F Twins", "ms-appx:///Assets/Fonts/glitch/package_glitch_distortion_fonts_font_5.otf#F2FTwins LT Std"},
      {"Hombre BT", "ms-appx:///Assets/Fonts/glitch/package_glitch_distortion_fonts_font_9.ttf#Hombre BT"},
      {"Rounded Next", "ms-appx:///Assets/Fonts/glitch/package_glitch_distortion_fonts_font_10.otf#VAG Rounded Next Rust"},
      {"Motion Picture", "ms-appx:///Assets/Fonts/calligraphy/package_calligraphy_fonts_font_11.ttf#Motion Picture"},
      {"Society Editor", "ms-appx:///Assets/Fonts/calligraphy/package_calligraphy_fonts_font_12.ttf#Society Editor"},
      {"South African", "ms-appx:///Assets/Fonts/calligraphy/package_calligraphy_fonts_font_13.ttf#South African"},
      {"PLASTIC PILL", "ms-appx:///Assets/Fonts/eclectic/package_eclectic_fonts_font_24.ttf#PLASTIC PILL"},
      {"NORMAL", "ms-appx:///Assets/Fonts/eclectic/package_eclectic_fonts_font_5.ttf#NORMAL"},
      {"TWINPINES", "ms-appx:///Assets/Fonts/eclectic/package_eclectic_fonts_font_28.otf#TWINPINES"},
      {"WANNABEME", "ms-appx:///Assets/Fonts/eclectic/package_eclectic_fonts_font_30.ttf#WANNABEME"},
      {"Las Enter", "ms-appx:///Assets/Fonts/calligraphy/package_calligraphy_fonts_font_9.ttf#Las Enter"},
      {"Brannboll Fet", "ms-appx:///Assets/Fonts/further/font_1.ttf#Brannboll Fet"},
      {"Calendary Hands", "ms-appx:///Assets/Fonts/further/font_2.ttf#Calendary Hands"},
      {"Channel", "ms-appx:///Assets/Fonts/further/font_3.ttf#Channel"},
      {"Bira", "ms-appx:///Assets/Fonts/further/font_4.ttf#Bira"},
      {"Lina Script", "ms-appx:///Assets/Fonts/further/font_5.ttf#Lina Script"},
      {"Weatz Swashes", "ms-appx:///Assets/Fonts/further/font_6.ttf#Weatz Swashes"},
      {"Feathergraphy Decoration", "ms-appx:///Assets/Fonts/further/font_7.ttf#Feathergraphy Decoration"},
      {"Ekologie Hand", "ms-appx:///Assets/Fonts/further/font_8.ttf#Ekologie Hand"},
      {"Monsta Tag", "ms-appx:///Assets/Fonts/further/font_9.ttf#Monsta Tag"},
      {"Espesor Olas", "ms-appx:///Assets/Fonts/further/font_10.ttf#Espesor Olas"},
      {"Impregnable", "ms-appx:///Assets/Fonts/further/font_11.ttf#Impregnable"},
      {"Harbell", "ms-appx:///Assets/Fonts/further/font_12.ttf#Harbell"},
      {"Frankentype", "ms-appx:///Assets/Fonts/further/font_13.ttf#Frankentype"},
      {"Ruthless Drippin", "ms-appx:///Assets/Fonts/further/font_14.ttf#Ruthless Drippin"},
      {"Graffiti Filled", "ms-appx:///Assets/Fonts/further/font_15.ttf#Graffiti Filled"},
  };
  return fonts;
}

}  // namespace Lumiva::AppManager
