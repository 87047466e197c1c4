#pragma once
// What poppler's pdfinfo and pdftotext (independent readers) say of a PDF: its info lines, its
// pages' sizes, and where its words stand.
#include <cstdio>
#include <regex>
#include <string>
#include <utility>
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

// A word as pdftotext -bbox prints it: its page (from 0), its box in points from the page's top
// left, and its text in UTF-8 with the XML entities poppler writes decoded.
struct PDFWordBox {
    int page = 0;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::string text;
};

// The words of pdftotext -bbox's output, in its order.
inline std::vector<PDFWordBox> PDFWordBoxesOf(const std::string& bboxOutput) {
    std::vector<PDFWordBox> words;
    int page = -1;
    const std::regex token(
        R"re(<page |<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    for (auto it = std::sregex_iterator(bboxOutput.begin(), bboxOutput.end(), token); it != std::sregex_iterator();
         ++it) {
        const std::smatch& m = *it;
        if (m.str(0) == "<page ") {
            ++page;
            continue;
        }
        std::string text = m.str(5);
        for (const auto& [entity, plain] : {std::pair<std::string, std::string>{"&amp;", "&"},
                                            {"&lt;", "<"},
                                            {"&gt;", ">"},
                                            {"&quot;", "\""},
                                            {"&apos;", "'"}}) {
            for (size_t at; (at = text.find(entity)) != std::string::npos;) text.replace(at, entity.size(), plain);
        }
        words.push_back({page, std::stod(m.str(1)), std::stod(m.str(2)), std::stod(m.str(3)), std::stod(m.str(4)),
                         std::move(text)});
    }
    return words;
}

}  // namespace tsr::testing
