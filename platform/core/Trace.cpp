/*
 * Formats printf-style trace lines and hands each one to a single global sink set by SetTraceSink.
 * With no sink set, nothing is formatted.
 */
#include "Trace.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "PlatformText.h"

namespace {
TraceSink traceSink = nullptr;
void* traceContext = nullptr;
}  // namespace

void SetTraceSink(TraceSink sink, void* context) {
    traceSink = sink;
    traceContext = context;
}

void PlatformTrace(const char* format, ...) {
    if (!traceSink) return;
    va_list arguments;
    va_start(arguments, format);
    va_list measure;
    va_copy(measure, arguments);
    // The length is measured on a copy because a va_list can be walked only once. A negative
    // result, meaning a format error, drops the line.
    int n = vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (n >= 0) {
        std::vector<char> line(static_cast<size_t>(n) + 1);
        vsnprintf(line.data(), line.size(), format, arguments);
        traceSink(line.data(), traceContext);
    }
    va_end(arguments);
}

std::string TraceText(const char16_t* text) { return PlatformUtf16ToUtf8(text); }
