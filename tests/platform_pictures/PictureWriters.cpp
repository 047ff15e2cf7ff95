/*
 * Builds picture files in memory for the tests by driving libpng, libjpeg and giflib, whose write
 * callbacks append to a Bytes vector, and adds helpers that move those bytes through temporary
 * files. The PNG and GIF writers record a gtest failure when the library reports an error and
 * return what they have: an empty vector for PNG, a possibly partial one for GIF. The JPEG writer
 * keeps libjpeg's standard error handler. TempPicturePath names files per test and process, and
 * WriteWholeFile and ReadWholeFile carry fixtures to and from those paths.
 */
#include "PictureWriters.h"

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// libpng's write callback: the io pointer is the `out` vector that png_set_write_fn registers in
// WritePngFixture, so every chunk lands at its end in order.
void AppendPngBytes(png_structp png, png_bytep data, size_t length)
{
    Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Bytes already sit in memory, so flushing has nothing to do; libpng still expects a flush
// function.
void FlushNothing(png_structp) {}

// giflib's output function: UserData is the vector passed to EGifOpen, and returning the full
// length tells giflib that every byte was written.
int AppendGifBytes(GifFileType* gif, const GifByteType* data, int length)
{
    Bytes* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

} // namespace

Bytes WritePngFixture(const PngFixture& f)
{
    Bytes out;
    // With null error handlers libpng uses its defaults, which end an error by longjmp to
    // png_jmpbuf; the setjmp below must run before any call that can fail.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng could not write the fixture";
        return {};
    }
    png_set_write_fn(png, &out, AppendPngBytes, FlushNothing);
    png_set_IHDR(png, info, png_uint_32(f.width), png_uint_32(f.height), f.bitDepth, f.colorType,
                 f.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);

    std::vector<png_color> colors;
    std::vector<png_byte> alphas;
    // Palette entries are 0xAARRGGBB: the low three bytes become the PLTE colour and the top byte
    // the entry's alpha.
    for (uint32_t c : f.palette) {
        colors.push_back(png_color{png_byte(c >> 16), png_byte(c >> 8), png_byte(c)});
        alphas.push_back(png_byte(c >> 24));
    }
    if (!colors.empty()) {
        png_set_PLTE(png, info, colors.data(), int(colors.size()));
        // tRNS only needs entries up to the last translucent one, because later entries count as
        // opaque. For the alphas FF, 80, 00, FF, 40, FF the last non-FF is index 4, so 5 entries
        // are written.
        size_t lastTranslucent = 0;
        for (size_t i = 0; i < alphas.size(); ++i)
            if (alphas[i] != 0xFF)
                lastTranslucent = i + 1;
        if (lastTranslucent > 0)
            png_set_tRNS(png, info, alphas.data(), int(lastTranslucent), nullptr);
    }
    // Grey transparency is a single sample value in tRNS rather than a list of alphas.
    if (f.transparentGrey >= 0) {
        png_color_16 grey{};
        grey.gray = png_uint_16(f.transparentGrey);
        png_set_tRNS(png, info, nullptr, 0, &grey);
    }

    png_write_info(png, info);
    // libpng takes non-const row pointers, hence the cast; png_write_image walks the rows once per
    // interlace pass itself, so the fixture always supplies plain top-to-bottom rows.
    std::vector<png_bytep> rows;
    for (const Bytes& row : f.rows)
        rows.push_back(const_cast<png_bytep>(row.data()));
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes WriteJpegFixture(int width, int height, int components, bool progressive,
                       const Bytes& samples)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors); // the fixtures are valid: an error ends the test run
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // jpeg_mem_dest has libjpeg allocate `buffer` with malloc and set `size` when compression
    // finishes; the bytes are copied out and the buffer released with free at the end.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so the colour space must be set before this call.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    // Full-resolution colour, so that a pixel's colour does not bleed into its neighbours.
    for (int i = 0; i < cinfo.num_components; ++i)
        cinfo.comp_info[i].h_samp_factor = cinfo.comp_info[i].v_samp_factor = 1;
    if (progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    // Row y starts y * width * components bytes into `samples`; for the 8-wide grey fixture, row 2
    // starts at byte 16.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(samples.data())
                       + size_t(cinfo.next_scanline) * size_t(width * components);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    Bytes out(buffer, buffer + size);
    free(buffer);
    return out;
}

Bytes WriteGifFixture(const GifFixture& f)
{
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, AppendGifBytes, &error);
    if (gif == nullptr) {
        ADD_FAILURE() << "giflib could not start the fixture";
        return {};
    }
    std::vector<GifColorType> colors;
    for (uint32_t c : f.colors)
        colors.push_back(GifColorType{GifByteType(c >> 16), GifByteType(c >> 8), GifByteType(c)});
    ColorMapObject* map = GifMakeMapObject(int(colors.size()), colors.data());

    bool ok = true;
    // GIF89 is selected because the graphics control extension written for transparency needs it.
    EGifSetGifVersion(gif, true);
    // Colour resolution 8 and background index 0; the map goes into the screen descriptor unless
    // the fixture asks for a local table.
    ok = ok && EGifPutScreenDesc(gif, f.screenWidth, f.screenHeight, 8, 0,
                                 f.localColors ? nullptr : map) == GIF_OK;
    if (f.transparentIndex >= 0) {
        GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, f.transparentIndex};
        GifByteType block[4];
        const size_t length = EGifGCBToExtension(&control, block);
        ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), block) == GIF_OK;
    }
    ok = ok && EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlaced,
                                f.localColors ? map : nullptr) == GIF_OK;

    // An interlaced image is stored in four passes of rows.
    std::vector<int> order;
    if (f.interlaced) {
        // Pass starts and steps follow the GIF interlace order; for height 9 the rows go 0, 8,
        // then 4, then 2, 6, then 1, 3, 5, 7.
        const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int y = start[pass]; y < f.height; y += step[pass])
                order.push_back(y);
    } else {
        for (int y = 0; y < f.height; ++y)
            order.push_back(y);
    }
    for (int y : order) {
        // Each output line is the slice [y * width, (y + 1) * width) of the index array, taken in
        // the order built above.
        Bytes line(f.indices.begin() + y * f.width, f.indices.begin() + (y + 1) * f.width);
        ok = ok && EGifPutLine(gif, line.data(), f.width) == GIF_OK;
    }
    // The close runs first in this expression, so the file is closed and freed even after an
    // earlier step failed.
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    GifFreeMapObject(map);
    if (!ok)
        ADD_FAILURE() << "giflib could not write the fixture";
    return out;
}

// The copy taken by value is shortened in place; a size at or beyond the length returns all bytes.
Bytes Prefix(Bytes bytes, size_t size)
{
    if (size < bytes.size())
        bytes.resize(size);
    return bytes;
}

std::string TempPicturePath(const std::string& name)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Parameterized test names contain '/', as in "Misnamed/PictureFileTest", which cannot stand
    // in a file name, so each is replaced by '_'. Outside a running test the prefix is empty.
    std::string prefix = test != nullptr ? std::string(test->test_suite_name()) + "_" + test->name() : "";
    for (char& c : prefix)
        if (c == '/')
            c = '_';
    // The process id keeps concurrent test processes from sharing a file.
    return ::testing::TempDir() + "pictures_" + std::to_string(getpid()) + "_" + prefix + "_" + name;
}

bool WriteWholeFile(const std::string& path, const Bytes& bytes)
{
    // Truncation makes a rewrite replace the old contents; the result is the stream state after
    // the write, false if opening or writing failed.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(file);
}

Bytes ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    // Reads every byte up to end of file; a path that cannot be opened yields an empty vector.
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
