// PNG files through libpng: decoding from memory, and saving pixels as a PNG file.
//
// libpng reports errors by longjmp. Every function that calls setjmp below keeps only plain
// locals and works through a context owned by its caller, so a jump skips no destructor.
#include "Picture.h"
#include "PictureFormats.h"

#include <png.h>
#include <sys/stat.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace {

void PngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp)
{
    // Warnings concern ancillary data; the picture is still good.
}

struct PngReader {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int passes = 1;
    uint32_t* pixels = nullptr;

    ~PngReader()
    {
        if (png != nullptr)
            png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    }
};

void ReadFromMemory(png_structp png, png_bytep dest, size_t length)
{
    PngReader* reader = static_cast<PngReader*>(png_get_io_ptr(png));
    if (reader->size - reader->pos < length)
        png_error(png, "truncated");
    memcpy(dest, reader->data + reader->pos, length);
    reader->pos += length;
}

// Reads the header and sets the transforms that give 8-bit R, G, B, A for every pixel.
bool ReadPngHeader(PngReader* r)
{
    if (setjmp(png_jmpbuf(r->png)))
        return false;

    png_set_read_fn(r->png, r, ReadFromMemory);
    png_read_info(r->png, r->info);

    int bitDepth = 0;
    int colorType = 0;
    png_get_IHDR(r->png, r->info, &r->width, &r->height, &bitDepth, &colorType, nullptr, nullptr,
                 nullptr);
    if (!IsAcceptablePictureSize(r->width, r->height))
        return false;

    const bool hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0
                          || png_get_valid(r->png, r->info, PNG_INFO_tRNS) != 0;
    png_set_expand(r->png);
    png_set_strip_16(r->png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0)
        png_set_gray_to_rgb(r->png);
    if (!hasAlpha)
        png_set_filler(r->png, 0xFF, PNG_FILLER_AFTER);
    r->passes = png_set_interlace_handling(r->png);
    png_read_update_info(r->png, r->info);
    return png_get_rowbytes(r->png, r->info) == size_t(r->width) * 4;
}

// Reads the rows into r->pixels; an interlaced picture fills them over several passes.
bool ReadPngRows(PngReader* r)
{
    if (setjmp(png_jmpbuf(r->png)))
        return false;
    for (int pass = 0; pass < r->passes; ++pass) {
        for (png_uint_32 y = 0; y < r->height; ++y)
            png_read_row(r->png, reinterpret_cast<png_bytep>(r->pixels + size_t(y) * r->width),
                         nullptr);
    }
    return true;
}

struct PngWriter {
    FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    const uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    png_bytep row = nullptr; // one row of R, G, B bytes

    ~PngWriter()
    {
        if (png != nullptr)
            png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
        if (file != nullptr)
            fclose(file);
    }
};

bool WritePngRows(PngWriter* w)
{
    if (setjmp(png_jmpbuf(w->png)))
        return false;

    png_init_io(w->png, w->file);
    png_set_IHDR(w->png, w->info, png_uint_32(w->width), png_uint_32(w->height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(w->png, w->info);
    for (int y = 0; y < w->height; ++y) {
        const uint32_t* src = w->pixels + size_t(y) * size_t(w->stride);
        for (int x = 0; x < w->width; ++x) {
            w->row[x * 3 + 0] = png_byte(src[x] >> 16);
            w->row[x * 3 + 1] = png_byte(src[x] >> 8);
            w->row[x * 3 + 2] = png_byte(src[x]);
        }
        png_write_row(w->png, w->row);
    }
    png_write_end(w->png, nullptr);
    return true;
}

} // namespace

bool DecodePngPicture(const uint8_t* data, size_t size, DecodedPicture& out)
{
    PngReader reader;
    reader.data = data;
    reader.size = size;
    reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (reader.png == nullptr)
        return false;
    reader.info = png_create_info_struct(reader.png);
    if (reader.info == nullptr)
        return false;

    if (!ReadPngHeader(&reader))
        return false;
    if (!AllocatePicture(out, reader.width, reader.height, 0))
        return false;

    reader.pixels = out.pixels.data();
    if (!ReadPngRows(&reader))
        return false;

    RgbaBytesToArgb(out.pixels.data(), out.pixels.size());
    return true;
}

bool SavePng(const char* utf8Path, const uint32_t* pixels, int width, int height,
             int strideInPixels)
{
    if (utf8Path == nullptr || *utf8Path == '\0' || pixels == nullptr || width <= 0
        || height <= 0 || strideInPixels < width)
        return false;

    std::vector<png_byte> row(size_t(width) * 3);
    bool ok = false;
    {
        PngWriter writer;
        writer.pixels = pixels;
        writer.width = width;
        writer.height = height;
        writer.stride = strideInPixels;
        writer.row = row.data();
        writer.file = fopen(utf8Path, "wb");
        if (writer.file == nullptr)
            return false;
        writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
        if (writer.png != nullptr)
            writer.info = png_create_info_struct(writer.png);
        if (writer.info != nullptr)
            ok = WritePngRows(&writer);
        // Everything written must reach the disk for the file to count as saved.
        if (ok) {
            ok = fflush(writer.file) == 0 && ferror(writer.file) == 0;
        }
        if (ok) {
            ok = fclose(writer.file) == 0;
            writer.file = nullptr;
        }
    }
    // A half-written picture is worse than none; but a path that names something other than a
    // plain file (a device, a pipe) is not ours to delete.
    struct stat info;
    if (!ok && stat(utf8Path, &info) == 0 && S_ISREG(info.st_mode))
        remove(utf8Path);
    return ok;
}
