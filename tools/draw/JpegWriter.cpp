// Pictures written as JPEG files through libjpeg.
//
// libjpeg reports errors through its error manager, which here jumps back with longjmp; the
// function that calls setjmp keeps only plain locals and works through a context owned by its
// caller, so a jump skips no destructor.
#include "GuideDrawing.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace guide {

namespace {

struct JpegErrorManager {
    jpeg_error_mgr base;  // first, so that the library's pointer is also ours
    jmp_buf jump;
};

void JpegErrorExit(j_common_ptr cinfo)
{
    longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->jump, 1);
}

void JpegQuiet(j_common_ptr, int) {}

struct JpegWriter {
    jpeg_compress_struct cinfo;
    JpegErrorManager errors;
    FILE* file = nullptr;
    const uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int quality = 90;
    unsigned char* row = nullptr;
    bool created = false;
};

bool WriteJpegRows(JpegWriter* w)
{
    if (setjmp(w->errors.jump))
        return false;
    jpeg_create_compress(&w->cinfo);
    w->created = true;
    jpeg_stdio_dest(&w->cinfo, w->file);
    w->cinfo.image_width = JDIMENSION(w->width);
    w->cinfo.image_height = JDIMENSION(w->height);
    w->cinfo.input_components = 3;
    w->cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&w->cinfo);
    jpeg_set_quality(&w->cinfo, w->quality, TRUE);
    // Full colour resolution: small coloured lettering on the pictures stays sharp.
    for (int i = 0; i < w->cinfo.num_components; ++i) {
        w->cinfo.comp_info[i].h_samp_factor = 1;
        w->cinfo.comp_info[i].v_samp_factor = 1;
    }
    jpeg_start_compress(&w->cinfo, TRUE);
    while (w->cinfo.next_scanline < w->cinfo.image_height) {
        const uint32_t* src = w->pixels + size_t(w->cinfo.next_scanline) * size_t(w->width);
        for (int x = 0; x < w->width; ++x) {
            w->row[3 * x] = (unsigned char)((src[x] >> 16) & 0xFF);
            w->row[3 * x + 1] = (unsigned char)((src[x] >> 8) & 0xFF);
            w->row[3 * x + 2] = (unsigned char)(src[x] & 0xFF);
        }
        JSAMPROW rows[1] = {w->row};
        jpeg_write_scanlines(&w->cinfo, rows, 1);
    }
    jpeg_finish_compress(&w->cinfo);
    return true;
}

}  // namespace

bool WriteImageJpeg(const Image& image, const std::string& utf8Path, int quality)
{
    if (utf8Path.empty() || image.width <= 0 || image.height <= 0
        || image.pixels.size() != size_t(image.width) * size_t(image.height))
        return false;
    std::vector<unsigned char> row(size_t(image.width) * 3);
    JpegWriter w;
    w.cinfo.err = jpeg_std_error(&w.errors.base);
    w.errors.base.error_exit = JpegErrorExit;
    w.errors.base.emit_message = JpegQuiet;
    w.pixels = image.pixels.data();
    w.width = image.width;
    w.height = image.height;
    w.quality = std::clamp(quality, 1, 100);
    w.row = row.data();
    w.file = std::fopen(utf8Path.c_str(), "wb");
    if (!w.file)
        return false;
    bool ok = WriteJpegRows(&w);
    if (w.created)
        jpeg_destroy_compress(&w.cinfo);
    // Everything written must reach the disk for the file to count as written.
    ok = ok && std::fflush(w.file) == 0 && std::ferror(w.file) == 0;
    ok = (std::fclose(w.file) == 0) && ok;
    if (!ok)
        std::remove(utf8Path.c_str());
    return ok;
}

}  // namespace guide
