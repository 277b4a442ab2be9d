// The libpng structures of one picture read or written, owned for its length: the importer reads
// its pictures through one, the gallery writes its pages' pictures through another. Header-only,
// so that only a tool that includes it (and links libpng) needs libpng.
#pragma once

#include <png.h>

namespace tintcast {

// Owns a png_struct and its png_info, made for reading or for writing, and destroys both the way
// they were made. Either pointer is null when libpng could not make it; check both before use.
class PngHandle {
 public:
  // The read structures: errors and warnings to the callbacks with `error_state`, and every
  // allocation through `on_malloc` and `on_free` with the same state.
  struct Reading {
    void* error_state;
    png_error_ptr on_error;
    png_error_ptr on_warning;
    png_malloc_ptr on_malloc;
    png_free_ptr on_free;
  };
  // The write structures: errors and warnings to the callbacks with `error_state`.
  struct Writing {
    void* error_state;
    png_error_ptr on_error;
    png_error_ptr on_warning;
  };

  explicit PngHandle(const Reading& with) : reading_(true) {
    png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, with.error_state, with.on_error, with.on_warning,
                                   with.error_state, with.on_malloc, with.on_free);
    if (png != nullptr) info = png_create_info_struct(png);
  }
  explicit PngHandle(const Writing& with) : reading_(false) {
    png = png_create_write_struct(PNG_LIBPNG_VER_STRING, with.error_state, with.on_error, with.on_warning);
    if (png != nullptr) info = png_create_info_struct(png);
  }
  PngHandle(const PngHandle&) = delete;
  PngHandle& operator=(const PngHandle&) = delete;
  ~PngHandle() {
    if (png == nullptr) return;
    if (reading_) {
      png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    } else {
      png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    }
  }

  png_structp png = nullptr;
  png_infop info = nullptr;

 private:
  bool reading_;
};

}  // namespace tintcast
