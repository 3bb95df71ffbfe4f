// librsvg with the cairo and GLib calls made beside it, loaded when the first icon is drawn
// (see LazyLibrary). librsvg links cairo and GLib, so its handle finds their functions too.
#include <cairo.h>
#include <librsvg/rsvg.h>

#include "platform/core/LazyLibrary.h"

namespace {
df::LazyLibrary& Rsvg() {
    static df::LazyLibrary library("librsvg-2.so.2", "drawing the icons");
    return library;
}
}  // namespace

DF_LAZY_FUNCTION(Rsvg(), RsvgHandle*, rsvg_handle_new_from_file, (const gchar* filename, GError** error),
                 (filename, error))
DF_LAZY_FUNCTION(Rsvg(), gboolean, rsvg_handle_render_document,
                 (RsvgHandle* handle, cairo_t* cr, const RsvgRectangle* viewport, GError** error),
                 (handle, cr, viewport, error))
DF_LAZY_FUNCTION(Rsvg(), cairo_t*, cairo_create, (cairo_surface_t* target), (target))
DF_LAZY_FUNCTION(Rsvg(), void, cairo_destroy, (cairo_t* cr), (cr))
DF_LAZY_FUNCTION(Rsvg(), cairo_surface_t*, cairo_image_surface_create, (cairo_format_t format, int width, int height),
                 (format, width, height))
DF_LAZY_FUNCTION(Rsvg(), unsigned char*, cairo_image_surface_get_data, (cairo_surface_t* surface), (surface))
DF_LAZY_FUNCTION(Rsvg(), int, cairo_image_surface_get_stride, (cairo_surface_t* surface), (surface))
DF_LAZY_FUNCTION(Rsvg(), void, cairo_surface_destroy, (cairo_surface_t* surface), (surface))
DF_LAZY_FUNCTION(Rsvg(), void, cairo_surface_flush, (cairo_surface_t* surface), (surface))
DF_LAZY_FUNCTION(Rsvg(), void, g_error_free, (GError* error), (error))
DF_LAZY_FUNCTION(Rsvg(), void, g_object_unref, (gpointer object), (object))
