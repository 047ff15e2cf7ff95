// The host's script lines: each input line parsed as a device script line on the default screen.
#include <cstddef>
#include <cstdint>
#include <string>

#include "HostScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        ScriptCommand command;
        BOOL isCommand = FALSE;
        std::string error;
        ParseScriptLine(text.substr(start, end - start), 240, 320, "/nonexistent/", &command, &isCommand, &error);
        start = end + 1;
    }
    return 0;
}
