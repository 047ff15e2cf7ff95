// The built sample guide's pages, converted to HTML by the program's own page conversion: real
// pages for the HTML view's tests, demo and benchmark.
#pragma once

#include <string>
#include <vector>

struct SampleGuidePage {
    std::u16string title;
    std::u16string html;
    bool region = false;  // a region page, with its table of contents
};

// Every page of the guide in `programFolder`/doc, largest HTML first; empty when the guide
// cannot be opened.
std::vector<SampleGuidePage> ReadSampleGuidePages(const std::string& programFolder);
// The folder of the running program, where the build puts doc/.
std::string ProgramFolder();
