#pragma once
// What poppler's pdfinfo (an independent reader) says of a PDF: its info lines and its pages' sizes.
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/ExternalTools.h"

namespace tsr::testing {

// pdfinfo's "Page    N size: W x H pts" lines, and its Title, Author and Creator.
inline std::string PDFInfoOf(const std::string& path) { return RunShell("pdfinfo -f 1 -l 99 '" + path + "'").output; }

// The sizes of pdfinfo's "Page    N size:  W x H pts" lines, in page order, as "WxH".
inline std::vector<std::string> PDFPageSizesOf(const std::string& infoText) {
    std::vector<std::string> sizes;
    size_t at = 0;
    while ((at = infoText.find(" size: ", at)) != std::string::npos) {
        double width = 0, height = 0;
        if (std::sscanf(infoText.c_str() + at, " size: %lf x %lf", &width, &height) == 2)
            sizes.push_back(std::to_string(int(width)) + "x" + std::to_string(int(height)));
        at += 7;
    }
    return sizes;
}

// The value of one of pdfinfo's "Name:   value" lines; empty when it has none.
inline std::string PDFInfoField(const std::string& infoText, const std::string& name) {
    const size_t line = infoText.find(name + ":");
    if (line == std::string::npos) return {};
    const size_t value = infoText.find_first_not_of(' ', line + name.size() + 1);
    if (value == std::string::npos) return {};
    return infoText.substr(value, infoText.find('\n', value) - value);
}

}  // namespace tsr::testing
