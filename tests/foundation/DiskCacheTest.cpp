/*
 * Drives a disk cache from a dispatcher that the test runs by hand, and checks both what the calls
 * return and what they leave in the folder. Content lies in .chxx files, and .c76xt metafiles tie
 * keys to them; a new cache on the same directory knows nothing until Init or a reload reads those
 * metafiles, which is how the tests play a restart. A load also clears out files that no entry
 * needs, so file counts depend on whether one has run. Gated streams and hand-answered downloads
 * hold an operation midway, so that the order of overlapping calls is fixed.
 */
#include "foundation/io/DiskCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "foundation/io/MetaFile.h"
#include "foundation/io/Node.h"
#include "platform/storage/MemoryStream.h"
#include "tests/foundation/ReadOnlyMemoryStream.h"
#include "tests/support/AppFolders.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/FileText.h"

using namespace Lumiva::IO;
using Lumiva::Testing::ReadText;
using Lumiva::Testing::WriteText;
using Platform::Storage::MemoryStream;
using Platform::Threading::CancellationToken;
using Platform::Threading::CancellationTokenSource;
using Platform::Threading::Task;
using Platform::Threading::TaskCompletionSource;
namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A stream whose reads wait until the test opens it; a cancelled read ends with nothing read.
class GateStream : public Lumiva::Testing::ReadOnlyMemoryStream {
 public:
  explicit GateStream(const std::string& text) : ReadOnlyMemoryStream(Bytes(text)) {}

  // Answers the read that is waiting, if there is one. The exchange empties pending_ first, so a
  // second call finds nothing to answer. Called before the first read it has no effect, and that
  // read will still wait.
  void Open() {
    auto waiting = std::exchange(pending_, std::nullopt);
    if (waiting) waiting->answer.TrySetResult(inner_.Read(waiting->buffer));
  }

  Task<std::size_t> ReadAsync(std::span<std::uint8_t> buffer, CancellationToken token) override {
    // The flag is set by the first read, not by Open, so later reads go straight to the memory
    // stream even if the first has not been answered.
    if (open_) return Stream::ReadAsync(buffer, token);
    open_ = true;  // only the first read waits
    pending_.emplace(Pending{buffer, {}});
    // The cancel callback keeps its own handle to the answer, so it does not depend on pending_,
    // which Open empties. Open and a cancellation may come in either order; with TrySetResult the
    // later one is ignored.
    auto answer = pending_->answer;
    token.Register([answer]() mutable { answer.TrySetResult(0); });
    return answer.GetTask();
  }

 private:
  struct Pending {
    // Refers to the caller's memory, so it may be filled only while the caller still awaits the
    // read.
    std::span<std::uint8_t> buffer;
    TaskCompletionSource<std::size_t> answer;
  };
  bool open_ = false;
  std::optional<Pending> pending_;
};

class DiskCacheTest : public Lumiva::Testing::DispatcherTest {
 protected:
  Lumiva::Testing::AppFolders folders;
  const std::string directory = "Cache\\Pictures";

  fs::path Folder() const { return folders.Temporary() / "Cache/Pictures"; }
  std::shared_ptr<DiskCache> NewCache(std::int32_t limit = DiskCache::DefaultMaxItemCount) {
    return std::make_shared<DiskCache>(directory, limit);
  }
  static std::shared_ptr<MemoryStream> TextStream(const std::string& text) {
    return std::make_shared<MemoryStream>(Bytes(text));
  }
  // Writes the file under the test's temporary folder and returns it by its relative path, the
  // form that FilePath gives back.
  std::shared_ptr<VFile> TempFile(const std::string& name, const std::string& text) {
    WriteText(folders.Temporary() / "Temp" / name, text);
    return std::make_shared<VFile>("Temp\\" + name);
  }

  void Put(const std::shared_ptr<DiskCache>& cache, const std::string& key, const std::string& text) {
    Await(cache->CopyToCacheAsync(key, TextStream(text), {}));
  }
  // The content of the key's file; "<none>" when the cache has no file for it.
  std::string Get(const std::shared_ptr<DiskCache>& cache, const std::string& key) {
    // This read counts as a use of the key and moves it back in the order in which the item limit
    // drops entries.
    auto file = Await(cache->GetObjectAsync(key, {}));
    return file ? ReadText(file->FileFullPath()) : "<none>";
  }
  std::vector<std::string> Keys(const std::shared_ptr<DiskCache>& cache) {
    auto keys = Await(cache->AllKeysAsync());
    std::sort(keys.begin(), keys.end());
    return keys;
  }
  // The names in the cache folder that end in `extension`, sorted.
  std::vector<std::string> Names(const std::string& extension) const {
    std::vector<std::string> names;
    // The folder may not exist before the first write; that counts as holding no files.
    if (!fs::exists(Folder())) return names;
    for (const auto& item : fs::directory_iterator(Folder())) {
      auto name = item.path().filename().string();
      // The comparison is case-sensitive, so a .C76XT file is not listed under .c76xt. An empty
      // extension matches all names.
      if (name.size() >= extension.size() && name.ends_with(extension)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  // The metafile of the key's current entry.
  fs::path MetaFileOf(const std::string& key) const {
    // Searches the raw JSON text, so a key with slashes must be passed in its escaped form, with
    // \/ for each slash. Returns an empty path when no metafile holds the key.
    for (const auto& name : Names(MetaFile::CacheFileExtenstion))
      if (ReadText(Folder() / name).find("\"Key\":\"" + key + "\"") != std::string::npos) return Folder() / name;
    return {};
  }
};

const std::regex GuidName("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\.(chxx|c76xt)");

}  // namespace

TEST_F(DiskCacheTest, WritesReadsDeletesAndARestartedCacheFindsWhatIsLeft) {
  auto cache = NewCache();
  EXPECT_EQ(Get(cache, "a"), "<none>");
  Put(cache, "a", "one");
  Put(cache, "b", "bee");
  EXPECT_EQ(Get(cache, "a"), "one");

  auto incoming = TempFile("two.txt", "two");
  Await(cache->MoveToCacheAsync("a", incoming, {}));
  EXPECT_EQ(Get(cache, "a"), "two");
  EXPECT_FALSE(fs::exists(folders.Temporary() / "Temp/two.txt"));
  // The move changes the caller's own VFile, which now points into the cache folder.
  EXPECT_EQ(incoming->FileDirectory(), directory);
  // Overwriting keeps the key's metafile; the replaced content stays until the next load.
  EXPECT_EQ(Names(".c76xt").size(), 2u);
  // The three are "one", already replaced, "two" and "bee".
  EXPECT_EQ(Names(".chxx").size(), 3u);
  for (const auto& name : Names(""))
    EXPECT_TRUE(std::regex_match(name, GuidName)) << name;

  // Deleting rewrites the metafile in place instead of removing it, so the path taken here can
  // still be read afterwards.
  const auto metaOfB = MetaFileOf("b");
  Await(cache->DeleteAsync("b"));
  EXPECT_EQ(Get(cache, "b"), "<none>");
  EXPECT_NE(ReadText(metaOfB).find(R"("CachedFilePath":"deleted")"), std::string::npos);

  Await(cache->SetObjectAsync("c", TempFile("sea.txt", "sea"), {}));
  EXPECT_EQ(Get(cache, "c"), "sea");
  // Setting a null file removes the key, just as a delete does.
  Await(cache->SetObjectAsync("c", nullptr, {}));
  EXPECT_EQ(Keys(cache), std::vector<std::string>{"a"});

  auto restarted = NewCache();
  EXPECT_TRUE(Keys(restarted).empty());  // nothing is read before a load
  Await(restarted->Init());
  EXPECT_EQ(Keys(restarted), std::vector<std::string>{"a"});
  EXPECT_EQ(Get(restarted, "a"), "two");
  // The load removed what no entry refers to: replaced and deleted content and their metafiles.
  EXPECT_EQ(Names(".c76xt").size(), 1u);
  EXPECT_EQ(Names(".chxx").size(), 1u);

  // A deleted key can be written again, even after a load has removed its old metafile.
  Put(restarted, "b", "again");
  EXPECT_EQ(Get(restarted, "b"), "again");
}

TEST_F(DiskCacheTest, AMetafileHoldsItsFiveMembersInOrderWithEscapedSlashesAndNulls) {
  auto cache = NewCache();
  auto source = TempFile("source.png", "png");
  source->SystemId("id-7");
  source->Type("image/png");
  source->OriginSources("https://host/p?q=\"1\"");
  const std::string key = "https://cdn.example.com/a b.png";
  Await(cache->CopyToCacheAsync(key, source, {}));
  Put(cache, "plain", "text");
  EXPECT_TRUE(fs::exists(folders.Temporary() / "Temp/source.png"));  // a copy leaves the file in place

  // The content file's name is generated, so it has to be read back from the cache and spliced
  // into the expected text.
  const std::string contentOfKey = Await(cache->GetObjectAsync(key, {}))->FileName();
  EXPECT_EQ(ReadText(MetaFileOf(R"(https:\/\/cdn.example.com\/a b.png)")),
            R"({"CachedFilePath":"Cache\\Pictures\\)" + contentOfKey +
                R"(","Key":"https:\/\/cdn.example.com\/a b.png","OriginSources":"https:\/\/host\/p?q=\"1\"",)"
                R"("SystemId":"id-7","Type":"image\/png"})");
  const std::string contentOfPlain = Await(cache->GetObjectAsync("plain", {}))->FileName();
  EXPECT_EQ(ReadText(MetaFileOf("plain")), R"({"CachedFilePath":"Cache\\Pictures\\)" + contentOfPlain +
                                                R"(","Key":"plain","OriginSources":"","SystemId":null,"Type":null})");

  const auto maps = std::make_tuple(cache->GetMetaFilesAsync(), cache->GetMetaFilesByTypeAsync(),
                                    cache->GetMetaFilesByOriginSource());
  // The maps give the values unescaped. An entry written from a bare stream has no system id or
  // type, which come out as null, while its origin is an empty text.
  EXPECT_EQ(std::get<0>(maps), (DiskCache::TextMap{{key, "id-7"}, {"plain", std::nullopt}}));
  EXPECT_EQ(std::get<1>(maps), (DiskCache::TextMap{{key, "image/png"}, {"plain", std::nullopt}}));
  EXPECT_EQ(std::get<2>(maps), (DiskCache::TextMap{{key, "https://host/p?q=\"1\""}, {"plain", ""}}));
}

TEST_F(DiskCacheTest, TheItemLimitDropsTheLeastRecentlyAccessedEntriesFromTheTableOnly) {
  auto cache = NewCache();
  // One second between writes gives the entries distinct access times: k0 at 0 up to k4 at 4. The
  // reads below then move k1 to 5 and k0 to 6.
  for (const char* key : {"k0", "k1", "k2", "k3", "k4"}) {
    Put(cache, key, key);
    clock->Advance(std::chrono::seconds(1));
  }
  // Reading records an access (the content itself is never read here: the kernel could touch it).
  Await(cache->GetObjectAsync("k1", {}));
  clock->Advance(std::chrono::seconds(1));
  Await(cache->GetObjectAsync("k0", {}));

  auto limited = NewCache(3);
  Await(limited->Init());
  // The latest three uses are k0 at 6, k1 at 5 and k4 at 4, so k2 and k3 are left out. This cache
  // is a new object, so the order of use must have reached it through the folder.
  EXPECT_EQ(Keys(limited), (std::vector<std::string>{"k0", "k1", "k4"}));
  EXPECT_EQ(Names(".chxx").size(), 5u);
  EXPECT_EQ(Names(".c76xt").size(), 5u);

  // The count given here applies to this one clean-up and leaves the limit at 3, so the plain
  // reload brings three entries back. A count given to ReloadAsync becomes the new limit.
  Await(limited->CleanUpAsync(1));
  EXPECT_EQ(Keys(limited), std::vector<std::string>{"k0"});
  EXPECT_EQ(limited->MaxItemCount(), 3);
  Await(limited->ReloadAsync());
  EXPECT_EQ(Keys(limited), (std::vector<std::string>{"k0", "k1", "k4"}));
  Await(limited->ReloadAsync(10));
  EXPECT_EQ(Keys(limited).size(), 5u);
  EXPECT_EQ(limited->MaxItemCount(), 10);
}

TEST_F(DiskCacheTest, DamagedFilesLeaveTheCacheUsableAndWhatNothingReachesIsRemoved) {
  auto cache = NewCache();
  Put(cache, "good", "good");
  Put(cache, "gone", "gone");
  // Leaves a well-formed metafile whose content file is missing; the load must drop the entry and
  // remove the metafile.
  fs::remove(Folder() / Await(cache->GetObjectAsync("gone", {}))->FileName());
  const std::string stray = "0000000a-0000-4000-8000-000000000000";
  WriteText(Folder() / (stray + "1.c76xt"), "{not json");
  WriteText(Folder() / (stray + "2.c76xt"), "");
  // Valid JSON with a null key gives no entry, so its metafile goes, and so does the content file
  // it names.
  WriteText(Folder() / (stray + "3.c76xt"), R"({"CachedFilePath":"Cache\\Pictures\\)" + stray + R"(4.chxx","Key":null})");
  WriteText(Folder() / (stray + "4.chxx"), "keyless");
  WriteText(Folder() / (stray + "5.chxx"), "orphan");
  // The upper-case extension keeps this from being read as a metafile: its key is not loaded, its
  // reference does not save the keyless content file, and the file itself stays.
  WriteText(Folder() / (stray + "6.C76XT"), R"({"CachedFilePath":"Cache\\Pictures\\)" + stray + R"(4.chxx","Key":"upper"})");
  WriteText(Folder() / "notes.txt", "mine");

  auto restarted = NewCache();
  Await(restarted->Init());
  EXPECT_EQ(Keys(restarted), std::vector<std::string>{"good"});
  EXPECT_EQ(Get(restarted, "good"), "good");
  Put(restarted, "new", "new");
  EXPECT_EQ(Get(restarted, "new"), "new");
  EXPECT_NO_THROW(Await(restarted->ReloadAsync()));

  EXPECT_EQ(Names(".c76xt").size(), 2u);  // good and new
  EXPECT_EQ(Names(".chxx").size(), 2u);
  // Files of other kinds are not the cache's to remove.
  EXPECT_TRUE(fs::exists(Folder() / "notes.txt"));
  EXPECT_TRUE(fs::exists(Folder() / (stray + "6.C76XT")));
}

TEST_F(DiskCacheTest, AFailedSaveMovesTheFileBackAndKeepsTheEntryAsItWas) {
  auto cache = NewCache();
  Put(cache, "k", "old");
  const auto meta = MetaFileOf("k");
  fs::remove(meta);
  // A directory under the metafile's name makes the save fail after the setup has succeeded,
  // without touching the old content.
  fs::create_directory(meta);  // the metafile can no longer be replaced

  auto incoming = TempFile("new.txt", "new");
  auto write = cache->MoveToCacheAsync("k", incoming, {});
  Await(write);
  EXPECT_TRUE(write.IsCompletedSuccessfully());  // failures stay inside the cache
  // The incoming VFile has its old path again, so the caller can go on using it as if the move had
  // not been tried.
  EXPECT_EQ(incoming->FilePath(), "Temp\\new.txt");
  EXPECT_EQ(ReadText(folders.Temporary() / "Temp/new.txt"), "new");
  EXPECT_EQ(Get(cache, "k"), "old");
  // The one content file is "old"; the failed write leaves none of its own behind.
  EXPECT_EQ(Names(".chxx").size(), 1u);
}

TEST_F(DiskCacheTest, ReadsWaitForAWriteOfTheirKeyAndANewerWriteCancelsARunningOne) {
  auto cache = NewCache();
  auto gate = std::make_shared<GateStream>("first");
  auto writing = cache->CopyToCacheAsync("a", gate, {});
  // Runs the write up to the gated read, so that it is truly under way when the listing and the
  // read come in.
  dispatcher->RunUntilIdle();
  EXPECT_TRUE(Keys(cache).empty());  // a key listing does not wait for the write
  auto read = cache->GetObjectAsync("a", {});
  dispatcher->RunUntilIdle();
  EXPECT_FALSE(read.IsCompleted());
  EXPECT_FALSE(writing.IsCompleted());
  gate->Open();
  Await(writing);
  ASSERT_NE(Await(read), nullptr);
  EXPECT_EQ(ReadText(read.Result()->FileFullPath()), "first");

  auto superseded = std::make_shared<GateStream>("superseded");
  auto first = cache->CopyToCacheAsync("b", superseded, {});
  dispatcher->RunUntilIdle();
  // The gate of the first write is never opened. Its read can end only through the cancellation
  // that this second write sets off; without that, the wait for first would not finish.
  auto second = cache->CopyToCacheAsync("b", TextStream("second"), {});
  Await(first);
  Await(second);
  // A write overtaken by a newer one ends as a success, not as cancelled, so its caller sees no
  // error.
  EXPECT_TRUE(first.IsCompletedSuccessfully());
  EXPECT_EQ(Get(cache, "b"), "second");
  // One file for a and one for b; the overtaken write leaves no content in the cache folder.
  EXPECT_EQ(Names(".chxx").size(), 2u);
  EXPECT_TRUE(fs::is_empty(folders.Temporary() / "Temp"));  // the cancelled copy is gone too
}

TEST_F(DiskCacheTest, InputsThatCannotBeStoredChangeNothing) {
  auto cache = NewCache();
  CancellationTokenSource cancelled;
  cancelled.Cancel();
  Await(cache->SetObjectAsync(std::nullopt, TempFile("x.txt", "x"), {}));
  Await(cache->CopyToCacheAsync("", TextStream("x"), {}));
  Await(cache->MoveToCacheAsync("k", nullptr, {}));
  Await(cache->DeleteAsync("never written"));
  // A token cancelled by the caller does show in the task, unlike the inputs above, which complete
  // quietly.
  auto refused = cache->CopyToCacheAsync("k", TextStream("x"), cancelled.Token());
  dispatcher->RunUntil(refused);
  EXPECT_TRUE(refused.IsCanceled());
  EXPECT_EQ(Await(cache->GetObjectAsync(std::nullopt, {})), nullptr);
  EXPECT_TRUE(Keys(cache).empty());
  EXPECT_TRUE(Names("").empty());
  // The refused file stays where the caller had it.
  EXPECT_TRUE(fs::exists(folders.Temporary() / "Temp/x.txt"));
}

TEST_F(DiskCacheTest, UpdateMetaFileRenamesAnEntryInItsOwnMetafile) {
  auto cache = NewCache();
  Put(cache, "old", "content");
  const auto meta = MetaFileOf("old");
  // No file exists at this path. The old key is present, so the call takes the origin from this
  // object and keeps the content already cached.
  auto origin = std::make_shared<VFile>("Temp\\unused");
  origin->OriginSources("origin");
  Await(cache->UpdateMetaFile("old", "new", origin));
  EXPECT_EQ(Keys(cache), std::vector<std::string>{"new"});
  EXPECT_EQ(Get(cache, "new"), "content");
  // The rename rewrites the same metafile, so a restart cannot find the entry under both names.
  EXPECT_EQ(MetaFileOf("new"), meta);
  EXPECT_EQ(Names(".c76xt").size(), 1u);
  EXPECT_EQ(cache->GetMetaFilesByOriginSource().at("new"), "origin");

  // With no entry under the old key the call works as a copy: the file's content is stored under
  // the new key and the source stays in place.
  Await(cache->UpdateMetaFile("missing", "copied", TempFile("c.txt", "copied in")));
  EXPECT_EQ(Get(cache, "copied"), "copied in");
  EXPECT_TRUE(fs::exists(folders.Temporary() / "Temp/c.txt"));

  auto restarted = NewCache();
  Await(restarted->Init());
  EXPECT_EQ(Keys(restarted), (std::vector<std::string>{"copied", "new"}));
}

namespace {

// Downloads by hand: each fetch waits until the test answers it with a new file.
class Downloads : public Platform::Runtime::Object, public IKeyReadable<std::string, std::shared_ptr<VFile>> {
 public:
  int fetches = 0;
  // Shared by all fetches, so one SetResult answers those already waiting and those still to come.
  TaskCompletionSource<std::shared_ptr<VFile>> answer;
  Task<std::shared_ptr<VFile>> GetObjectAsync(const std::optional<std::string>&, CancellationToken) override {
    ++fetches;
    return answer.GetTask();
  }
};

}  // namespace

TEST_F(DiskCacheTest, TwoMissesThroughANodeFetchOnceAndTheFileIsCachedForTheNextRun) {
  auto cache = NewCache();
  auto downloads = std::make_shared<Downloads>();
  auto node = std::make_shared<Node<std::string, std::shared_ptr<VFile>>>(cache);
  node->SecondaryReadSource(downloads);
  // Both requests are made before the dispatcher runs, so the second arrives while the first is
  // still unanswered and must join it.
  auto first = node->GetObjectAsync("https://host/a.png", {});
  auto second = node->GetObjectAsync("https://host/a.png", {});
  dispatcher->RunUntilIdle();
  EXPECT_EQ(downloads->fetches, 1);
  downloads->answer.SetResult(TempFile("download", "picture"));
  ASSERT_NE(Await(first), nullptr);
  ASSERT_NE(Await(second), nullptr);
  EXPECT_EQ(downloads->fetches, 1);
  EXPECT_EQ(first.Result()->FilePath(), second.Result()->FilePath());
  // The node hands out the file in its cached place, not in the folder it was downloaded to.
  EXPECT_EQ(first.Result()->FileDirectory(), directory);
  EXPECT_EQ(ReadText(second.Result()->FileFullPath()), "picture");

  auto restarted = NewCache();
  Await(restarted->Init());
  auto nextRun = std::make_shared<Node<std::string, std::shared_ptr<VFile>>>(restarted);
  nextRun->SecondaryReadSource(downloads);
  // The download source would still answer at once with its old result, so a non-null file alone
  // proves nothing; the unchanged count shows that the cache supplied it.
  ASSERT_NE(Await(nextRun->GetObjectAsync("https://host/a.png", {})), nullptr);
  EXPECT_EQ(downloads->fetches, 1);
}

TEST_F(DiskCacheTest, PeekingIsNoUseAndARenameIs) {
  auto cache = NewCache();
  for (const char* key : {"k0", "k1", "k2"}) {
    Put(cache, key, key);
    clock->Advance(std::chrono::seconds(1));
  }
  // Peeked at newest first, as a listing does: the order of use stays the order of writing.
  for (const char* key : {"k2", "k1", "k0"}) {
    // Needs no Await: the peek gives its answer directly.
    auto file = cache->PeekObject(std::string(key));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(fs::path(file->FileFullPath()).parent_path(), Folder());
    clock->Advance(std::chrono::seconds(1));
  }
  EXPECT_EQ(cache->PeekObject(std::string("none")), nullptr);
  EXPECT_EQ(cache->PeekObject(std::nullopt), nullptr);
  auto limited = NewCache(2);
  Await(limited->Init());
  // The writes were at 0, 1 and 2 seconds, so k0 is dropped. Had the peeks at 3, 4 and 5 counted
  // as uses, k2 would be the oldest and k0 and k1 would remain.
  EXPECT_EQ(Keys(limited), (std::vector<std::string>{"k1", "k2"}));

  // The oldest entry renamed is the newest in use.
  Await(cache->UpdateMetaFile("k0", "k9", TempFile("unused.txt", "unused")));
  // A second Init reads the folder afresh. The rename at 6 seconds makes k9 the latest use, ahead
  // of k2 at 2, so k1 now falls out.
  Await(limited->Init());
  EXPECT_EQ(Keys(limited), (std::vector<std::string>{"k2", "k9"}));
}

TEST_F(DiskCacheTest, AMetafileNamingAFileOutsideItsFolderIsNotLoaded) {
  auto cache = NewCache();
  Put(cache, "good", "good");
  WriteText(folders.Temporary() / "secret.txt", "secret");
  WriteText(folders.Temporary() / "Cache/Other/x.chxx", "other cache");
  const std::string stray = "0000000b-0000-4000-8000-00000000000";
  // The cases are a path one level above the cache folder, one that starts with the right folder
  // but climbs out through "..", a neighbouring cache, an absolute path, and the folder itself.
  // The second would pass a plain comparison of prefixes, so the dots must be resolved first.
  const std::string paths[] = {R"(Cache\\secret.txt)", R"(Cache\\Pictures\\..\\..\\secret.txt)",
                               R"(Cache\\Other\\x.chxx)", "/etc/hostname", R"(Cache\\Pictures)"};
  for (std::size_t i = 0; i < std::size(paths); ++i)
    WriteText(Folder() / (stray + std::to_string(i) + ".c76xt"),
              R"({"CachedFilePath":")" + paths[i] + R"(","Key":"planted)" + std::to_string(i) + R"("})");

  auto restarted = NewCache();
  Await(restarted->Init());
  EXPECT_EQ(Keys(restarted), std::vector<std::string>{"good"});
  // Loading clears out files that no entry needs; a file outside the folder must survive that even
  // when a rejected metafile names it.
  EXPECT_EQ(ReadText(folders.Temporary() / "secret.txt"), "secret");
}
