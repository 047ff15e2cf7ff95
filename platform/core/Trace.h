// The platform's trace: one line per event that a user of the device could
// observe (a soft-key label changed, a menu opened, a message box shown, a shell
// call, a dialog opened or closed, the wait cursor). The headless host writes the
// lines to its trace file; without a sink they go nowhere.
#pragma once

#include <string>

typedef void (*TraceSink)(const char* line, void* context);

void SetTraceSink(TraceSink sink, void* context);
// Formats one line (UTF-8, printf-style, no line break) and hands it to the sink.
void PlatformTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
// UTF-16 text as UTF-8, for the trace's %s; null is the empty text.
std::string TraceText(const char16_t* text);
