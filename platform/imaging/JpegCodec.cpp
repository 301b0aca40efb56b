#include "platform/imaging/JpegCodec.h"

// jpeglib.h needs FILE and size_t declared before it.
#include <cstddef>
#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "platform/imaging/ColorProfile.h"
#include "platform/imaging/ExifOrientation.h"
#include "platform/imaging/ImageLimits.h"
#include "platform/imaging/PixelConversion.h"
#include "platform/runtime/Exceptions.h"

namespace Platform::Imaging::Detail {

namespace {
// A progressive file with thousands of tiny scans takes minutes to decode; real ones have about ten.
constexpr int MaxScans = 500;

// What libjpeg's callbacks reach through cinfo->err. Plain data only: see RunGuarded. The callbacks
// leave by longjmp, never by an exception, which must not unwind through libjpeg.
struct JpegErrors {
  jpeg_error_mgr Manager;  // first, so that cinfo->err points at the whole record
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX];
};

JpegErrors& ErrorsOf(j_common_ptr cinfo) { return *reinterpret_cast<JpegErrors*>(cinfo->err); }

// Replaces libjpeg's default, which prints and exits the process.
[[noreturn]] void OnErrorExit(j_common_ptr cinfo) noexcept {
  JpegErrors& errors = ErrorsOf(cinfo);
  (*cinfo->err->format_message)(cinfo, errors.Message);
  std::longjmp(errors.Jump, 1);
}

// libjpeg decodes on through damaged data with a warning and invents the missing pixels; a picture
// cut short or with broken entropy-coded data is an error here. The other warnings (stray bytes
// between markers, unknown JFIF revisions) are common in camera files and harmless.
void OnDecodeMessage(j_common_ptr cinfo, int level) noexcept {
  if (level != -1) return;
  switch (cinfo->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_MUST_RESYNC:
      OnErrorExit(cinfo);
    default:
      ++cinfo->err->num_warnings;
  }
}

void OnEncodeMessage(j_common_ptr, int) noexcept {}

void OnProgress(j_common_ptr cinfo) noexcept {
  auto* info = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (info->input_scan_number <= MaxScans) return;
  JpegErrors& errors = ErrorsOf(cinfo);
  std::snprintf(errors.Message, sizeof errors.Message, "more than %d scans", MaxScans);
  std::longjmp(errors.Jump, 1);
}

[[noreturn]] void ThrowCorrupt(const JpegErrors& errors) {
  // libjpeg's reason says which: damaged data, a file cut short, or a kind it cannot decode (12-bit).
  throw Runtime::FormatException(std::string("The JPEG image cannot be read: ") + errors.Message + ".");
}

// Owns libjpeg's decompression state, outside every guarded scope.
class JpegReader {
 public:
  explicit JpegReader(std::span<const std::uint8_t> encoded) {
    info_.err = jpeg_std_error(&errors_.Manager);
    errors_.Manager.error_exit = OnErrorExit;
    errors_.Manager.emit_message = OnDecodeMessage;
    progress_.progress_monitor = OnProgress;
    j_decompress_ptr info = &info_;
    if (!RunGuarded(errors_.Jump, [&] { jpeg_create_decompress(info); })) throw std::bad_alloc();
    created_ = true;
    info_.progress = &progress_;
    encoded_ = encoded;
  }
  ~JpegReader() {
    if (created_) jpeg_destroy_decompress(&info_);
  }
  JpegReader(const JpegReader&) = delete;
  JpegReader& operator=(const JpegReader&) = delete;

  // Reads the header and checks it against ImageLimits.
  ImageInfo ReadHeader() {
    j_decompress_ptr info = &info_;
    std::span<const std::uint8_t> encoded = encoded_;
    bool read = RunGuarded(errors_.Jump, [&] {
      jpeg_mem_src(info, encoded.data(), static_cast<unsigned long>(encoded.size()));
      // EXIF (orientation) and ICC (colour profile) segments; libjpeg skips the others.
      jpeg_save_markers(info, JPEG_APP0 + 1, 0xFFFF);
      jpeg_save_markers(info, JPEG_APP0 + 2, 0xFFFF);
      jpeg_read_header(info, TRUE);
    });
    if (!read) ThrowCorrupt(errors_);
    ImageLimits::Check(info_.image_width, info_.image_height);
    ImageInfo header;
    header.Width = info_.image_width;
    header.Height = info_.image_height;
    for (jpeg_saved_marker_ptr marker = info_.marker_list; marker; marker = marker->next) {
      if (marker->marker != JPEG_APP0 + 1) continue;
      header.Orientation = ReadExifOrientation({marker->data, marker->data_length});
      if (header.Orientation != 1) break;
    }
    if (info_.saw_JFIF_marker && info_.X_density > 0 && info_.Y_density > 0) {
      if (info_.density_unit == 1) {
        header.DpiX = info_.X_density;
        header.DpiY = info_.Y_density;
      } else if (info_.density_unit == 2) {
        header.DpiX = info_.X_density * 2.54;
        header.DpiY = info_.Y_density * 2.54;
      }
    }
    return header;
  }

  void ReadPixels(int eighths, const PixelView& target) {
    ReadHeader();
    const bool cmyk = info_.jpeg_color_space == JCS_CMYK || info_.jpeg_color_space == JCS_YCCK;
    j_decompress_ptr info = &info_;
    const std::unique_ptr<ColorProfile> profile = EmbeddedProfile(cmyk);
    J_COLOR_SPACE space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    if (profile) space = cmyk ? JCS_CMYK : profile->InputBytes() == 1 ? JCS_GRAYSCALE : JCS_RGB;
    bool started = RunGuarded(errors_.Jump, [&] {
      info->out_color_space = space;
      info->scale_num = static_cast<unsigned int>(eighths);
      info->scale_denom = 8;
      jpeg_start_decompress(info);
    });
    if (!started) ThrowCorrupt(errors_);
    const int components = profile ? profile->InputBytes() : 4;
    if (info_.output_width != target.Width || info_.output_height != target.Height ||
        info_.output_components != components)
      throw Runtime::ArgumentException("The target does not have the decoded image's size.", "target");
    // A profile's colours are decoded a row at a time into this, then converted into the target.
    std::vector<std::uint8_t> scratch(profile ? std::size_t{target.Width} * static_cast<std::size_t>(components) : 0);
    const ColorProfile* convert = profile.get();
    std::uint8_t* own = scratch.data();
    bool read = RunGuarded(errors_.Jump, [&] {
      while (info->output_scanline < info->output_height) {
        if (convert) {
          const JDIMENSION y = info->output_scanline;
          JSAMPROW row = own;
          jpeg_read_scanlines(info, &row, 1);
          convert->Convert(own, target.Row(y), target.Width);
          continue;
        }
        JSAMPROW rows[16];
        JDIMENSION count = std::min<JDIMENSION>(16, info->output_height - info->output_scanline);
        for (JDIMENSION i = 0; i < count; ++i) rows[i] = target.Row(info->output_scanline + i);
        jpeg_read_scanlines(info, rows, count);
      }
      jpeg_finish_decompress(info);
    });
    if (!read) ThrowCorrupt(errors_);
    if (cmyk && !profile)
      for (std::uint32_t y = 0; y < target.Height; ++y) CmykToBgraRow(target.Row(y), target.Width, info_.saw_Adobe_marker);
  }

 private:
  // The transform from the picture's ICC profile to sRGB; none without a usable profile, the
  // picture then being read as sRGB.
  std::unique_ptr<ColorProfile> EmbeddedProfile(bool cmyk) {
    struct Icc {
      JOCTET* data = nullptr;
      unsigned int length = 0;
      ~Icc() { std::free(data); }
    } icc;
    j_decompress_ptr info = &info_;
    bool read = RunGuarded(errors_.Jump, [&] {
      if (!jpeg_read_icc_profile(info, &icc.data, &icc.length)) icc.length = 0;
    });
    if (!read || !icc.data || icc.length == 0) return nullptr;
    ProfileInput input = info_.jpeg_color_space == JCS_GRAYSCALE ? ProfileInput::Gray : ProfileInput::Rgb;
    if (cmyk) input = info_.saw_Adobe_marker ? ProfileInput::InvertedCmyk : ProfileInput::Cmyk;
    return ColorProfile::ForInput({icc.data, icc.length}, input);
  }

  jpeg_decompress_struct info_{};
  JpegErrors errors_{};
  jpeg_progress_mgr progress_{};
  std::span<const std::uint8_t> encoded_;
  bool created_ = false;
};

// Owns libjpeg's compression state and the output it allocates, outside every guarded scope.
class JpegWriter {
 public:
  JpegWriter() {
    info_.err = jpeg_std_error(&errors_.Manager);
    errors_.Manager.error_exit = OnErrorExit;
    errors_.Manager.emit_message = OnEncodeMessage;
    j_compress_ptr info = &info_;
    if (!RunGuarded(errors_.Jump, [&] { jpeg_create_compress(info); })) throw std::bad_alloc();
    created_ = true;
  }
  ~JpegWriter() {
    if (created_) jpeg_destroy_compress(&info_);
    std::free(output_);
  }
  JpegWriter(const JpegWriter&) = delete;
  JpegWriter& operator=(const JpegWriter&) = delete;

  std::vector<std::uint8_t> Write(const BitmapFrame& frame, const EncoderOptions& options) {
    const ConstPixelView& pixels = frame.Pixels;
    auto density = [](double dpi) { return static_cast<UINT16>(std::clamp(std::lround(dpi), 1L, 65535L)); };
    j_compress_ptr info = &info_;
    unsigned char** output = &output_;
    unsigned long* size = &size_;
    bool written = RunGuarded(errors_.Jump, [&] {
      jpeg_mem_dest(info, output, size);
      info->image_width = pixels.Width;
      info->image_height = pixels.Height;
      info->input_components = 4;
      // Alpha is dropped whatever its mode: premultiplied pixels then show as laid over black.
      info->in_color_space = frame.PixelFormat == BitmapPixelFormat::Bgra8 ? JCS_EXT_BGRX : JCS_EXT_RGBX;
      jpeg_set_defaults(info);
      if (options.JpegQuality) jpeg_set_quality(info, *options.JpegQuality, TRUE);
      info->density_unit = 1;
      info->X_density = density(frame.DpiX);
      info->Y_density = density(frame.DpiY);
      jpeg_start_compress(info, TRUE);
      while (info->next_scanline < info->image_height) {
        // libjpeg only reads the row; its interface predates const.
        JSAMPROW row = const_cast<JSAMPROW>(pixels.Row(info->next_scanline));
        jpeg_write_scanlines(info, &row, 1);
      }
      jpeg_finish_compress(info);
    });
    if (!written)
      throw Runtime::InvalidOperationException(std::string("The JPEG image could not be written: ") +
                                               errors_.Message + ".");
    return std::vector<std::uint8_t>(output_, output_ + size_);
  }

 private:
  jpeg_compress_struct info_{};
  JpegErrors errors_{};
  unsigned char* output_ = nullptr;
  unsigned long size_ = 0;
  bool created_ = false;
};
}  // namespace

ImageInfo ReadJpegInfo(std::span<const std::uint8_t> encoded) { return JpegReader(encoded).ReadHeader(); }

ImageInfo ScaledJpegSize(const ImageInfo& full, int eighths) {
  ImageInfo scaled = full;
  auto side = [eighths](std::uint32_t length) {
    return static_cast<std::uint32_t>((std::uint64_t{length} * static_cast<std::uint64_t>(eighths) + 7) / 8);
  };
  scaled.Width = side(full.Width);
  scaled.Height = side(full.Height);
  return scaled;
}

void DecodeJpeg(std::span<const std::uint8_t> encoded, int eighths, const PixelView& target) {
  JpegReader(encoded).ReadPixels(eighths, target);
}

std::vector<std::uint8_t> EncodeJpeg(const BitmapFrame& frame, const EncoderOptions& options) {
  return JpegWriter().Write(frame, options);
}

}  // namespace Platform::Imaging::Detail
