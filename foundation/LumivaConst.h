#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/core/Size.h"

namespace Platform::UI {
class SolidColorBrush;
}

namespace Lumiva::IO {
class VFile;
}

namespace Lumiva {

// The application's fixed figures: the pixel budgets of working images and the checks built on
// them, the blank-canvas assets, settings keys, service addresses and shared brushes.
//
// Addresses and secrets are read from the application configuration at every call, so a
// deployment supplies them and a test can change them; an unset one is "". The secrets are for
// the requests that need them and are never to be logged.
class LumivaConst {
 public:
  using Size = Platform::UI::Size;

  // ---- pixel budgets ----
  // The memory figure the budget table is read with. Fixed, so the budget is always the table's
  // largest; the platform's real limit only shows in MemoryLimitMB.
  static std::uint64_t MaxMemory() { return 2'147'483'647; }
  static std::uint64_t MemoryLimitMB();
  // The budget for MaxMemory (4,194,304).
  static std::uint32_t ImageMaxPixelCount() { return PixelBudgetFor(MaxMemory()); }
  // The row of the budget table for `memory` bytes: the last row whose figure is at most
  // `memory`, or the first row for less memory than any row names.
  static std::uint32_t PixelBudgetFor(std::uint64_t memory);

  static constexpr std::uint32_t PixelCount1024 = 1'048'576;  // 1024 × 1024
  static constexpr std::uint32_t PixelCount4k = 8'294'400;    // 3840 × 2160
  static constexpr float ImageMaxPixelCount_2048x2048 = 4194304.0f;
  static constexpr float ImageMaxPixelCount_2048 = 2048.0f;

  static Size ImageMinSize() { return {10, 10}; }
  // The largest side IsSizeBoundingAppMinAndMaxSize accepts; callers may change it.
  static inline std::atomic<std::int32_t> TargetMaxSize{8192};

  // The size of aspect ratio `aspectRatio` (width / height) that holds about the budget: 1,048,576
  // pixels with `Is1024`, else ImageMaxPixelCount. Both sides are truncated to whole pixels; the
  // result does not depend on any source size. An aspect ratio that is not a positive finite
  // number fails with ArgumentOutOfRangeException.
  static Size ImageMaxSize(double aspectRatio, bool Is1024);
  static Size ImageMaxSize(double width, double height, bool Is1024);
  static Size ImageMaxSize(Size size, bool Is1024);
  // As ImageMaxSize for 8,294,400 pixels.
  static Size ImageMaxSize4k(double width, double height);
  // The same for any budget: truncate(sqrt(budget × ratio)) by truncate(budget / sqrt(budget × ratio)).
  static Size SizeForPixelBudget(double aspectRatio, double budget);

  static bool IsLowerOrEqualThenMaxSize(double width, double height);
  static bool IsLowerOrEqualThenMaxSize(Size size) { return IsLowerOrEqualThenMaxSize(size.Width, size.Height); }
  static bool IsLowerOrEqualThen1024(double width, double height);
  static bool IsLowerOrEqualThen4K(double width, double height);
  // Within the budget, no side below ImageMinSize and none above TargetMaxSize (limits inclusive).
  static bool IsSizeBoundingAppMinAndMaxSize(double width, double height);
  // A size from outside input (a file, a server's record) brought within the working limits: at
  // most ImageMaxPixelCount pixels and no side above TargetMaxSize, scaled down with its aspect
  // ratio kept and truncated to whole pixels (never below 1); a size within them comes back as it
  // is. A side that is not a finite number above 0 fails with ArgumentOutOfRangeException.
  static Size FitWithinWorkingLimits(double width, double height);

  // ---- blank canvases ----
  static constexpr const char* CanvasUrI_512 = "ms-appx:///Assets/resources/canvas/canvas_512x512.png";
  static constexpr const char* CanvasUrI_1024 = "ms-appx:///Assets/resources/canvas/canvas_1024x1024.png";
  static constexpr const char* CanvasUrI_2018 = "ms-appx:///Assets/resources/canvas/canvas_2048x2048.png";
  // The canvas for width × height pixels, the product taken in 64 bits: sizes from a server's
  // record must not wrap into a small canvas.
  static std::shared_ptr<IO::VFile> GetCanvasFileUri(std::uint32_t width, std::uint32_t height);

  // A block of lines about memory use and the image budget, for a diagnostic log.
  static std::string LogSystemInfo(const std::optional<std::string>& msg);

  // ---- keys and texts ----
  static constexpr const char* MsUserKey = "MSUserKey";
  static constexpr const char* GeneralKey = "Bearer ";
  static constexpr const char* MagicToken = "MagicToken";
  static constexpr const char* MattingToken = "MattingToken";
  static constexpr const char* SketchToken = "SketchToken";
  static constexpr const char* PlusBoundingKey = "PlusBoundingKey";
  static constexpr const char* ChoosePicArrowBoundingKey = "ChoosePicToolTipKey";
  static constexpr const char* StickerViewSaveToolTipKey = "StickerViewSaveToolTipKey";

  // The help page ("/windows/help.html" on the help host).
  static std::string ZendeskUrl();
  // "mailto:" and the support mailbox.
  static std::string SupportEmailUrl();
  static std::string FeedbackUrl();
  static std::string AnaliticsUrl();
  // AnaliticsUrl and "/crash".
  static std::string CrashAnaliticsUrl();
  static std::string GoogleAnaliticsTrackerId();

  // Secrets of the AI image service.
  static std::string GeneralToken();
  static std::string MagicKey();
  static std::string MattingKey();

  // ---- shared look ----
  // Made on first use; a brush belongs to the thread that first asks for it (the UI thread).
  static const std::shared_ptr<Platform::UI::SolidColorBrush>& NormalBtnUWPBrush();
  static const std::shared_ptr<Platform::UI::SolidColorBrush>& NormalDarkBtnUWPBrush();
  static const std::shared_ptr<Platform::UI::SolidColorBrush>& LikedFillUWPBrush();
  static const std::shared_ptr<Platform::UI::SolidColorBrush>& RepostFillUWPBrush();
  static const std::shared_ptr<Platform::UI::SolidColorBrush>& MagentaBrush();
  static const std::shared_ptr<Platform::UI::SolidColorBrush>& BlackBrush();
  static const std::shared_ptr<Platform::UI::SolidColorBrush>& PurleBrush();

  static Size ShopItemPopupSize() { return {420, 670}; }
  static inline std::atomic<std::int32_t> RateUsDelay{172800};
};

}  // namespace Lumiva
