// Shared by the picture decoders: one decoder per format, and the size rule they all follow.
// Each decoder is called by DecodePictureMemory after the format has been recognised; on
// failure it may leave `out` partly filled, and the caller clears it.
#pragma once

#include "Picture.h"

bool DecodeBmpPicture(const uint8_t* data, size_t size, DecodedPicture& out);
bool DecodePngPicture(const uint8_t* data, size_t size, DecodedPicture& out);
bool DecodeJpegPicture(const uint8_t* data, size_t size, DecodedPicture& out);
bool DecodeGifPicture(const uint8_t* data, size_t size, DecodedPicture& out);

// True for a size that may be allocated: both sides positive and at most kMaxPicturePixels in all.
bool IsAcceptablePictureSize(int64_t width, int64_t height);

// Sizes `out` for width x height pixels, all set to `fill`; false for an unacceptable size.
bool AllocatePicture(DecodedPicture& out, int64_t width, int64_t height, uint32_t fill);

// Turns pixels whose memory holds the bytes R, G, B, A (as the libraries write them) into
// 0xAARRGGBB values, in place.
void RgbaBytesToArgb(uint32_t* pixels, size_t count);
