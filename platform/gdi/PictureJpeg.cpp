// JPEG files through libjpeg-turbo, decoded from memory.
//
// libjpeg reports errors through its error manager, which here jumps back with longjmp. Every
// function that calls setjmp below keeps only plain locals and works through a context owned
// by its caller, so a jump skips no destructor.
#include "Picture.h"
#include "PictureFormats.h"

#include <cstdio>
#include <csetjmp>

#include <jerror.h>
#include <jpeglib.h>

namespace {

struct JpegErrorManager {
    jpeg_error_mgr base; // first, so that the library's pointer is also ours
    jmp_buf jump;
    // Set once the one scan of a sequential picture is being read: the data may then end
    // without its end marker, since a missing pixel would still show as a hit marker.
    bool endMarkerOptional = false;
};

void JpegErrorExit(j_common_ptr cinfo)
{
    longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->jump, 1);
}

// The library only warns about damaged compressed data and goes on with made-up pixels; a
// picture with such holes counts as corrupt. Other warnings (an unknown JFIF version, stray
// bytes between markers) leave the picture intact and are ignored. The end of the data is
// a hole too, except in the scan of a sequential picture: there the decoder warns of a hit
// marker as soon as it lacks bits for a pixel, so an end without the end marker after the last
// pixel loses nothing. Data that stops between the scans of a progressive picture cannot be
// told from a complete one and stays refused.
void JpegEmitMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0)
        return;
    switch (cinfo->err->msg_code) {
    case JWRN_JPEG_EOF:
        if (!reinterpret_cast<JpegErrorManager*>(cinfo->err)->endMarkerOptional)
            JpegErrorExit(cinfo);
        break;
    case JWRN_HIT_MARKER:
    case JWRN_MUST_RESYNC:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_NOT_SEQUENTIAL:
        JpegErrorExit(cinfo);
        break;
    default:
        break;
    }
}

struct JpegReader {
    jpeg_decompress_struct cinfo;
    JpegErrorManager errors;
    bool created = false;
    uint32_t* pixels = nullptr;

    ~JpegReader()
    {
        if (created)
            jpeg_destroy_decompress(&cinfo);
    }
};

bool ReadJpegHeader(JpegReader* r, const uint8_t* data, size_t size)
{
    r->cinfo.err = jpeg_std_error(&r->errors.base);
    r->errors.base.error_exit = JpegErrorExit;
    r->errors.base.emit_message = JpegEmitMessage;
    if (setjmp(r->errors.jump))
        return false;

    jpeg_create_decompress(&r->cinfo);
    r->created = true;
    jpeg_mem_src(&r->cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&r->cinfo, TRUE) != JPEG_HEADER_OK)
        return false;

    // The colour conversions of the library cover greyscale, YCbCr and RGB; printing-press
    // colour spaces (CMYK, YCCK) are not pictures for a phone screen.
    switch (r->cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB:
        break;
    default:
        return false;
    }
    r->cinfo.out_color_space = JCS_EXT_RGBA;
    return IsAcceptablePictureSize(r->cinfo.image_width, r->cinfo.image_height);
}

bool ReadJpegRows(JpegReader* r)
{
    if (setjmp(r->errors.jump))
        return false;

    jpeg_start_decompress(&r->cinfo);
    r->errors.endMarkerOptional = !jpeg_has_multiple_scans(&r->cinfo);
    if (r->cinfo.output_width != r->cinfo.image_width
        || r->cinfo.output_height != r->cinfo.image_height || r->cinfo.output_components != 4)
        return false;
    while (r->cinfo.output_scanline < r->cinfo.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(
            r->pixels + size_t(r->cinfo.output_scanline) * r->cinfo.output_width);
        if (jpeg_read_scanlines(&r->cinfo, &row, 1) != 1)
            return false;
    }
    jpeg_finish_decompress(&r->cinfo);
    return true;
}

} // namespace

bool DecodeJpegPicture(const uint8_t* data, size_t size, DecodedPicture& out)
{
    JpegReader reader;
    if (!ReadJpegHeader(&reader, data, size))
        return false;
    if (!AllocatePicture(out, reader.cinfo.image_width, reader.cinfo.image_height, 0))
        return false;
    reader.pixels = out.pixels.data();
    if (!ReadJpegRows(&reader))
        return false;
    RgbaBytesToArgb(out.pixels.data(), out.pixels.size());
    return true;
}
