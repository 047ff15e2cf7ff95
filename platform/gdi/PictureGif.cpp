// GIF files through giflib, decoded from memory. Only the first image counts (a phone shows an
// animation's first frame). It is read record by record rather than slurped, so that no frame
// is stored whole and every size is checked before anything is allocated for it.
#include "Picture.h"
#include "PictureFormats.h"

#include <gif_lib.h>

#include <cstring>

namespace {

struct GifSource {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
};

int ReadFromMemory(GifFileType* gif, GifByteType* dest, int length)
{
    GifSource* source = static_cast<GifSource*>(gif->UserData);
    if (length <= 0)
        return 0;
    const size_t left = source->size - source->pos;
    const size_t n = size_t(length) < left ? size_t(length) : left;
    memcpy(dest, source->data + source->pos, n);
    source->pos += n;
    return int(n);
}

struct GifCloser {
    GifFileType* gif = nullptr;
    ~GifCloser()
    {
        if (gif != nullptr) {
            int error = 0;
            DGifCloseFile(gif, &error);
        }
    }
};

// Copies the image whose descriptor has just been read onto the canvas; the parts of it
// outside the canvas are read and dropped.
bool ReadFirstImage(GifFileType* gif, int transparentIndex, DecodedPicture& out)
{
    if (DGifGetImageDesc(gif) != GIF_OK)
        return false;
    const GifImageDesc& desc = gif->Image;
    if (!IsAcceptablePictureSize(desc.Width, desc.Height) || desc.Left < 0 || desc.Top < 0)
        return false;
    const ColorMapObject* colors = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
    if (colors == nullptr || colors->Colors == nullptr)
        return false;
    // The canvas starts transparent; the image may cover only part of it.
    if (!AllocatePicture(out, gif->SWidth, gif->SHeight, 0))
        return false;

    uint32_t palette[256];
    for (int i = 0; i < 256; ++i) {
        if (i == transparentIndex) {
            palette[i] = 0;
        } else if (i < colors->ColorCount) {
            const GifColorType& c = colors->Colors[i];
            palette[i] = 0xFF000000u | (uint32_t(c.Red) << 16) | (uint32_t(c.Green) << 8) | c.Blue;
        } else {
            palette[i] = 0xFF000000u; // an index beyond the table: black
        }
    }

    // Interlaced images store every 8th row from 0, every 8th from 4, every 4th from 2, then
    // every 2nd from 1.
    static const int kPassStart[4] = {0, 4, 2, 1};
    static const int kPassStep[4] = {8, 8, 4, 2};
    std::vector<GifPixelType> line(size_t(desc.Width));
    int pass = 0;
    int y = 0;
    for (int n = 0; n < desc.Height; ++n) {
        if (DGifGetLine(gif, line.data(), desc.Width) != GIF_OK)
            return false;
        const int canvasY = desc.Top + y;
        if (canvasY < out.height) {
            uint32_t* dst = out.pixels.data() + size_t(canvasY) * size_t(out.width);
            for (int x = 0; x < desc.Width && desc.Left + x < out.width; ++x)
                dst[desc.Left + x] = palette[line[size_t(x)]];
        }
        if (!desc.Interlace) {
            ++y;
            continue;
        }
        y += kPassStep[pass];
        while (y >= desc.Height && pass < 3) {
            ++pass;
            y = kPassStart[pass];
        }
    }
    return true;
}

} // namespace

bool DecodeGifPicture(const uint8_t* data, size_t size, DecodedPicture& out)
{
    GifSource source{data, size, 0};
    GifCloser closer;
    int error = 0;
    closer.gif = DGifOpen(&source, ReadFromMemory, &error);
    if (closer.gif == nullptr)
        return false;
    GifFileType* gif = closer.gif;

    if (!IsAcceptablePictureSize(gif->SWidth, gif->SHeight))
        return false;

    int transparentIndex = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) != GIF_OK)
            return false;
        switch (type) {
        case IMAGE_DESC_RECORD_TYPE:
            return ReadFirstImage(gif, transparentIndex, out);
        case EXTENSION_RECORD_TYPE: {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) != GIF_OK)
                return false;
            if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr) {
                GraphicsControlBlock control;
                if (DGifExtensionToGCB(block[0], block + 1, &control) != GIF_OK)
                    return false;
                transparentIndex = control.TransparentColor;
            }
            while (block != nullptr) {
                if (DGifGetExtensionNext(gif, &block) != GIF_OK)
                    return false;
            }
            break;
        }
        default: // the end of the file, or a record that no GIF has: no image
            return false;
        }
    }
}
