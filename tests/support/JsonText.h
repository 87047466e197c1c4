#pragma once
// UTF-8 text as a JSON string literal, for the expectation files the Python checkers read.
#include <cstdio>
#include <string>

namespace tsr::testing {

inline std::string JsonText(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

// A number as JSON, with that many digits after the point.
inline std::string JsonNumber(double value, int digits = 6) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

}  // namespace tsr::testing
