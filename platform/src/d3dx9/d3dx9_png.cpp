/*
 * Decodes PNG images from a memory block with libpng. Both entry points check the signature, build
 * a Reader over the data and run the libpng calls inside small functions that hold a setjmp
 * target, so a libpng error turns into a false return. DecodePng parses the stream afresh and
 * relies on the caller having sized the pixel array from the header it passes in.
 */
#include "d3dx9_png.h"

#include <png.h>

#include <cstring>
#include <memory>

namespace d3dx9 {
namespace {

struct Source {
    const png_byte* data;
    size_t size;
    size_t position;
};

void readData(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    // position never exceeds size, so the subtraction cannot wrap, whereas position + count could.
    if (count > source->size - source->position) png_error(png, "truncated");
    std::memcpy(out, source->data + source->position, count);
    source->position += count;
}

// Errors end the decode through the jump buffer; nothing is printed.
void onError(png_structp png, png_const_charp) {
    // libpng does not allow an error handler to return, so this has to jump.
    png_longjmp(png, 1);
}
void onWarning(png_structp, png_const_charp) {}

// Owns the two libpng structs. libpng keeps the address of the source member, so a Reader must not
// be copied and must outlive every read.
class Reader {
public:
    Reader(const void* data, size_t size) : source{static_cast<const png_byte*>(data), size, 0} {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
        if (png) info = png_create_info_struct(png);
        if (info) {
            png_set_read_fn(png, &source, readData);
            png_set_user_limits(png, kMaxPngSide, kMaxPngSide);
        }
    }
    // Also runs after a failed or half-finished construction; libpng accepts null structs here.
    ~Reader() { png_destroy_read_struct(&png, &info, nullptr); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    bool ok() const { return info != nullptr; }

    png_structp png = nullptr;
    png_infop info = nullptr;

private:
    Source source;
};

// The functions holding a jump target have no objects with destructors of their own.
bool readInfo(png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    return true;
}

bool readPixels(png_structp png, png_infop info, png_bytep* rows, png_uint_32 width) {
    // Replaces the target set in readInfo, whose stack frame is gone by now; jumping to that one
    // would be undefined.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    // Adds an alpha of 255 only where the image has none after expansion, so every pixel ends up
    // four bytes wide.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The rows have room for exactly four bytes per pixel; any other row size would make
    // png_read_image overrun or misplace them.
    if (png_get_rowbytes(png, info) != png_size_t(width) * 4) return false;
    png_read_image(png, rows);
    return true;
}

bool sign(const void* data, size_t size) {
    return data && size >= 8 && png_sig_cmp(static_cast<png_const_bytep>(data), 0, 8) == 0;
}

} // namespace

bool ReadPngHeader(const void* data, size_t size, PngHeader* header) {
    *header = PngHeader{};
    if (!sign(data, size)) return false;
    Reader reader(data, size);
    if (!reader.ok() || !readInfo(reader.png, reader.info)) return false;
    header->width = png_get_image_width(reader.png, reader.info);
    header->height = png_get_image_height(reader.png, reader.info);
    png_byte type = png_get_color_type(reader.png, reader.info);
    header->alpha =
        (type & PNG_COLOR_MASK_ALPHA) || png_get_valid(reader.png, reader.info, PNG_INFO_tRNS);
    return header->width > 0 && header->height > 0;
}

bool DecodePng(const void* data, size_t size, const PngHeader& header, uint32_t* pixels) {
    if (!sign(data, size)) return false;
    Reader reader(data, size);
    if (!reader.ok() || !readInfo(reader.png, reader.info)) return false;
    // The pixel array was sized from header, so a differing image would be written out of bounds.
    if (png_get_image_width(reader.png, reader.info) != header.width ||
        png_get_image_height(reader.png, reader.info) != header.height)
        return false;
    // Allocated here, not in readPixels, so that an error jump does not skip its release.
    std::unique_ptr<png_bytep[]> rows(new png_bytep[header.height]);
    for (uint32_t y = 0; y < header.height; ++y)
        rows[y] = reinterpret_cast<png_bytep>(pixels + size_t(y) * header.width);
    return readPixels(reader.png, reader.info, rows.get(), header.width);
}

} // namespace d3dx9
