// The picture decoders on arbitrary bytes. Built once per decoder (NOMVA_FUZZ_DECODER names it)
// and once for the format detection in front of them all.
#include <cstddef>
#include <cstdint>

#include "Picture.h"
#include "PictureFormats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DecodedPicture picture;
    bool ok = NOMVA_FUZZ_DECODER(data, size, picture);
    // A decoded picture always holds exactly its pixels.
    if (ok && picture.pixels.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height))
        __builtin_trap();
    return 0;
}
