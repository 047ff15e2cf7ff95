// The growable, always terminated UTF-16 buffer.
#include "bwTextBuffer.h"

#include <climits>
#include <cstdlib>

#include "bwSys.h"

bwTextBuffer::bwTextBuffer(int /*sizeHint*/) { Reserve(Step); }

char16_t* bwTextBuffer::Reserve(int n) {
    // Capacities are whole steps; never less than one step.
    long long wanted = n < Step ? Step : (static_cast<long long>(n) + Step - 1) / Step * Step;
    if (wanted > INT_MAX / static_cast<long long>(sizeof(char16_t))) return nullptr;
    if (wanted <= capacity) return data;
    size_t bytes = static_cast<size_t>(wanted) * sizeof(char16_t);
    char16_t* block = data ? static_cast<char16_t*>(bwRealloc(data, bytes, 0))
                           : static_cast<char16_t*>(bwMalloc(bytes, 1));
    if (!block) return nullptr;  // the old block, if any, stays as it was
    data = block;
    capacity = static_cast<int>(wanted);
    return data;
}

int bwTextBuffer::Append(const char16_t* text, int n) {
    if (!text || n < 0) return 0;
    if (n == 0) {
        size_t whole = bwWcsLen(text);
        if (whole > static_cast<size_t>(INT_MAX)) return 0;
        n = static_cast<int>(whole);
    }
    long long needed = static_cast<long long>(length) + n;
    if (needed >= static_cast<long long>(capacity) - 1) {
        // The next multiple of the step above length + n + 1.
        long long grown = (needed + 1) / Step * Step + Step;
        if (grown > INT_MAX || !Reserve(static_cast<int>(grown))) return 0;
    }
    bwMemCopy(data + length, text, static_cast<size_t>(n) * sizeof(char16_t));
    length += n;
    data[length] = 0;
    return 1;
}

void bwTextBuffer::Free() {
    if (capacity == 0) return;
    free(data);
    data = nullptr;
    capacity = 0;
    length = 0;
}
