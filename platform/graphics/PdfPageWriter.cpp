/*
 * Writes a PDF in which each page is one picture stretched over the whole page, using a cairo PDF
 * surface. Pages are added in order, and Close finishes the file and reports any failure. The
 * pictures are held until then.
 */
#include "platform/graphics/PdfPageWriter.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>
#include <string>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/GraphicsException.h"

namespace Platform::Graphics {

namespace {
void CheckPageSize(double width, double height) {
  // Written as a negated conjunction, so NaN is rejected along with zero, negative and infinite
  // sizes.
  if (!(std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0))
    throw GraphicsException(ErrorCode::InvalidArgument, "A PDF page needs a positive, finite size");
}
}  // namespace

PdfPageWriter::PdfPageWriter(const std::filesystem::path& path) {
  // The first page sets its own size before anything is drawn on it.
  surface_ = cairo_pdf_surface_create(path.c_str(), 1, 1);
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    // The reason is copied out before the surface is released. The destructor does not run when a
    // constructor throws, so the surface must be destroyed here.
    std::string reason = cairo_status_to_string(cairo_surface_status(surface_));
    cairo_surface_destroy(surface_);
    throw GraphicsException(ErrorCode::Fail, "Cannot create the PDF file " + path.string() + ": " + reason);
  }
}

PdfPageWriter::~PdfPageWriter() {
  // Finishing again after Close has no effect. Without Close, a failure here goes unreported.
  cairo_surface_finish(surface_);
  cairo_surface_destroy(surface_);
}

void PdfPageWriter::AddPicturePage(double width, double height, std::shared_ptr<const Bitmap> picture) {
  if (closed_) throw GraphicsException(ErrorCode::WrongState, "The PDF file is already closed");
  CheckPageSize(width, height);
  if (!picture || picture->IsAlphaOnly())
    throw GraphicsException(ErrorCode::InvalidArgument, "A PDF page needs a colour picture");
  // Must precede drawing, as the size applies to the current page.
  cairo_pdf_surface_set_size(surface_, width, height);
  cairo_t* cr = cairo_create(surface_);
  const SizeU pixels = picture->PixelSize();
  if (pixels.width > 0 && pixels.height > 0) {
    // A picture 600 pixels wide on a page 300 points wide gets a scale of 0.5. An empty picture
    // skips this division and gives a blank page.
    cairo_scale(cr, width / pixels.width, height / pixels.height);
    cairo_set_source_surface(cr, detail::CairoSurface(*picture), 0, 0);
    cairo_paint(cr);
  }
  cairo_show_page(cr);
  // Cairo contexts keep their first error, so one check covers the steps above; it must be read
  // before the context is destroyed.
  const cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  pictures_.push_back(std::move(picture));
  if (status != CAIRO_STATUS_SUCCESS)
    throw GraphicsException(ErrorCode::Fail, std::string("Cannot write a PDF page: ") + cairo_status_to_string(status));
  ThrowIfFailed("write a PDF page");
}

void PdfPageWriter::Close() {
  if (closed_) return;
  // Set before finishing, so a Close that throws is not repeated and later calls return quietly.
  closed_ = true;
  cairo_surface_finish(surface_);
  pictures_.clear();
  ThrowIfFailed("finish the PDF file");
}

void PdfPageWriter::ThrowIfFailed(const char* what) const {
  const cairo_status_t status = cairo_surface_status(surface_);
  if (status != CAIRO_STATUS_SUCCESS)
    throw GraphicsException(ErrorCode::Fail, std::string("Cannot ") + what + ": " + cairo_status_to_string(status));
}

}  // namespace Platform::Graphics
