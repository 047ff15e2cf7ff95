// The folder of the running program, where the build puts the sample guide's doc/.
#pragma once

#include <unistd.h>

#include <climits>
#include <string>

inline std::string ProgramFolder() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    const std::string program(path, (size_t)n);
    return program.substr(0, program.rfind('/'));
}
