// The growable, always terminated UTF-16 buffer the page generator writes into.
#pragma once

#include "bwTypes.h"

class bwTextBuffer {
public:
    static constexpr int Step = 8192;

    explicit bwTextBuffer(int sizeHint = 0);
    ~bwTextBuffer() { Free(); }
    bwTextBuffer(const bwTextBuffer&) = delete;
    bwTextBuffer& operator=(const bwTextBuffer&) = delete;

    // Appends n characters of text (the whole text when n is 0). Returns 1, or 0
    // for a null text, a negative count or a failed growth (nothing changes then).
    int Append(const char16_t* text, int n);
    // Grows the block to hold at least n characters, in 8192-character steps.
    // A failed growth keeps the old block. Returns the block, null on failure.
    char16_t* Reserve(int n);
    void Free();

    int capacity = 0;
    int length = 0;
    char16_t* data = nullptr;
};
