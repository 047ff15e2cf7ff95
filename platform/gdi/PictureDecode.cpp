// Recognising a picture by its first bytes and handing it to the decoder of its format.
#include "Picture.h"
#include "PictureFormats.h"
#include "PlatformError.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

enum class PictureFormat { Unknown, Bmp, Png, Jpeg, Gif };

// Checks signatures from longest to shortest; each test first demands enough bytes, so a short
// input falls through to the next one, and even a 2-byte input "BM" counts as Bmp.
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

// Set when a decoder was refused a size it asked for: its file then declares a picture larger
// than the limits, which is told apart from a corrupt one.
thread_local bool sizeRefused = false;

// Maps the errno left by fopen to a platform code; any value not listed becomes ERROR_READ_FAULT.
DWORD OpenErrorOf(int error)
{
    switch (error) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    default: return ERROR_READ_FAULT;
    }
}

// Records the code as the thread's last error and returns false, so each failure path is a single
// return statement.
bool Fail(DWORD error)
{
    SetLastError(error);
    return false;
}

void ClearPicture(DecodedPicture& out)
{
    out.width = 0;
    out.height = 0;
    out.pixels.clear();
    // shrink_to_fit releases the buffer too, so a cleared or failed picture holds no pixel memory.
    out.pixels.shrink_to_fit();
}

} // namespace

bool IsAcceptablePictureSize(int64_t width, int64_t height)
{
    // A zero or negative side is refused without setting sizeRefused, so it is reported as corrupt
    // data rather than as too large.
    if (width <= 0 || height <= 0)
        return false;
    // The product is formed only after each side has passed the limit on its own; a refusal here
    // marks sizeRefused for DecodePictureMemory.
    if (width > kMaxPicturePixels || height > kMaxPicturePixels || width * height > kMaxPicturePixels) {
        sizeRefused = true;
        return false;
    }
    return true;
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
        // Each pixel's four bytes are read before those same four are overwritten, so the in-place
        // loop is sound; bytes 11 22 33 44 (R, G, B, A) become 0x44112233.
        pixels[i] = (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
}

bool DecodePictureMemory(const uint8_t* data, size_t size, DecodedPicture& out)
{
    ClearPicture(out);
    if (data == nullptr || size == 0)
        return Fail(ERROR_BAD_FORMAT);

    // Reset on every call, so a refusal left by an earlier decode on this thread cannot change
    // this call's error code.
    sizeRefused = false;
    bool ok = false;
    switch (SniffFormat(data, size)) {
    case PictureFormat::Bmp: ok = DecodeBmpPicture(data, size, out); break;
    case PictureFormat::Png: ok = DecodePngPicture(data, size, out); break;
    case PictureFormat::Jpeg: ok = DecodeJpegPicture(data, size, out); break;
    case PictureFormat::Gif: ok = DecodeGifPicture(data, size, out); break;
    case PictureFormat::Unknown: return Fail(ERROR_BAD_FORMAT);
    }
    if (ok)
        return true;
    ClearPicture(out);
    // ERROR_NOT_ENOUGH_MEMORY when a decoder was refused its size, ERROR_INVALID_DATA for any
    // other decoder failure.
    return Fail(sizeRefused ? ERROR_NOT_ENOUGH_MEMORY : ERROR_INVALID_DATA);
}

bool DecodePictureFile(const char* utf8Path, DecodedPicture& out)
{
    ClearPicture(out);
    if (utf8Path == nullptr || *utf8Path == '\0')
        return Fail(ERROR_INVALID_PARAMETER);

    FILE* file = fopen(utf8Path, "rb");
    if (file == nullptr)
        return Fail(OpenErrorOf(errno));

    // The size comes from the open file itself, so it is the file that is read.
    struct stat info;
    DWORD refused = ERROR_SUCCESS;
    // A failed fstat, a non-regular file such as a directory or device, an empty file or one above
    // kMaxPictureFileBytes is refused before any byte is read, and the file is closed on that
    // path.
    if (fstat(fileno(file), &info) != 0)
        refused = ERROR_READ_FAULT;
    else if (!S_ISREG(info.st_mode))
        refused = ERROR_ACCESS_DENIED;
    else if (info.st_size <= 0)
        refused = ERROR_BAD_FORMAT;
    else if (info.st_size > kMaxPictureFileBytes)
        refused = ERROR_NOT_ENOUGH_MEMORY;
    if (refused != ERROR_SUCCESS) {
        fclose(file);
        return Fail(refused);
    }

    std::vector<uint8_t> bytes(static_cast<size_t>(info.st_size));
    const size_t got = fread(bytes.data(), 1, bytes.size(), file);
    fclose(file);
    // A short read, for instance from a file that shrank after fstat, fails instead of decoding
    // truncated data.
    if (got != bytes.size())
        return Fail(ERROR_READ_FAULT);

    return DecodePictureMemory(bytes.data(), bytes.size(), out);
}
