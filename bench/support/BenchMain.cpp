// The main of every benchmark program. It finds the packaged files as the program does (beside
// it, where the build links them, unless LUMIVA_PACKAGE_DIR names another folder) and stops at
// once, in one line naming the folder, where they are not; and it ends with status 1 when a
// benchmark failed (SkipWithError), so one that finds no work fails instead of reporting a time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/storage/ApplicationData.h"

namespace {

// The display reporter the flags choose, noting whether any run failed.
class FailureNotingReporter final : public benchmark::BenchmarkReporter {
 public:
  FailureNotingReporter() : shown_(benchmark::CreateDefaultDisplayReporter()) {}

  bool ReportContext(const Context& context) override { return shown_->ReportContext(context); }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) failed_ = failed_ || run.error_occurred;
    shown_->ReportRuns(runs);
  }
  void Finalize() override { shown_->Finalize(); }

  bool Failed() const { return failed_; }

 private:
  std::unique_ptr<benchmark::BenchmarkReporter> shown_;
  bool failed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const std::filesystem::path package = Platform::Storage::ApplicationData::PackageFolderPath();
  std::error_code error;
  if (!std::filesystem::is_regular_file(package / "config.json", error)) {
    std::fprintf(stderr, "%s: the packaged files are not in %s\n", argv[0], package.c_str());
    return 1;
  }
  FailureNotingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.Failed() ? 1 : 0;
}
