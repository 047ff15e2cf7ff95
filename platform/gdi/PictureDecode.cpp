// Recognising a picture by its first bytes and handing it to the decoder of its format.
#include "Picture.h"
#include "PictureFormats.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

namespace {

enum class PictureFormat { Unknown, Bmp, Png, Jpeg, Gif };

PictureFormat SniffFormat(const uint8_t* data, size_t size)
{
    static const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 8 && memcmp(data, kPngSignature, 8) == 0)
        return PictureFormat::Png;
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return PictureFormat::Jpeg;
    if (size >= 6 && (memcmp(data, "GIF87a", 6) == 0 || memcmp(data, "GIF89a", 6) == 0))
        return PictureFormat::Gif;
    if (size >= 2 && data[0] == 'B' && data[1] == 'M')
        return PictureFormat::Bmp;
    return PictureFormat::Unknown;
}

void ClearPicture(DecodedPicture& out)
{
    out.width = 0;
    out.height = 0;
    out.pixels.clear();
    out.pixels.shrink_to_fit();
}

} // namespace

bool IsAcceptablePictureSize(int64_t width, int64_t height)
{
    if (width <= 0 || height <= 0)
        return false;
    if (width > kMaxPicturePixels || height > kMaxPicturePixels)
        return false;
    return width * height <= kMaxPicturePixels;
}

bool AllocatePicture(DecodedPicture& out, int64_t width, int64_t height, uint32_t fill)
{
    if (!IsAcceptablePictureSize(width, height))
        return false;
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.pixels.assign(static_cast<size_t>(width * height), fill);
    return true;
}

void RgbaBytesToArgb(uint32_t* pixels, size_t count)
{
    uint8_t* bytes = reinterpret_cast<uint8_t*>(pixels);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = bytes + i * 4;
        pixels[i] = (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
}

bool DecodePictureMemory(const uint8_t* data, size_t size, DecodedPicture& out)
{
    ClearPicture(out);
    if (data == nullptr || size == 0)
        return false;

    bool ok = false;
    switch (SniffFormat(data, size)) {
    case PictureFormat::Bmp: ok = DecodeBmpPicture(data, size, out); break;
    case PictureFormat::Png: ok = DecodePngPicture(data, size, out); break;
    case PictureFormat::Jpeg: ok = DecodeJpegPicture(data, size, out); break;
    case PictureFormat::Gif: ok = DecodeGifPicture(data, size, out); break;
    case PictureFormat::Unknown: break;
    }
    if (!ok)
        ClearPicture(out);
    return ok;
}

bool DecodePictureFile(const char* utf8Path, DecodedPicture& out)
{
    ClearPicture(out);
    if (utf8Path == nullptr || *utf8Path == '\0')
        return false;

    FILE* file = fopen(utf8Path, "rb");
    if (file == nullptr)
        return false;

    // The size comes from the open file itself, so it is the file that is read.
    struct stat info;
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0
        || info.st_size > kMaxPictureFileBytes) {
        fclose(file);
        return false;
    }

    std::vector<uint8_t> bytes(static_cast<size_t>(info.st_size));
    const size_t got = fread(bytes.data(), 1, bytes.size(), file);
    fclose(file);
    if (got != bytes.size())
        return false;

    return DecodePictureMemory(bytes.data(), bytes.size(), out);
}
