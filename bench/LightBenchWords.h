#pragma once
// The light-editing benchmarks' text: words of 1 to 9 letters from a linear congruential
// generator, so that every run types and lays out the same text (the Python peers' words()).
#include <cstddef>
#include <cstdint>
#include <string>

namespace tsr::bench {

inline std::u16string LightBenchWords(uint32_t& seed, size_t length) {
    std::u16string text;
    while (text.size() < length) {
        seed = seed * 1103515245u + 12345u;
        const uint32_t letters = 1 + (seed >> 16) % 9;
        for (uint32_t k = 0; k < letters; ++k) {
            seed = seed * 1103515245u + 12345u;
            text += char16_t(u'a' + (seed >> 16) % 26);
        }
        text += u' ';
    }
    text.resize(length);
    return text;
}

}  // namespace tsr::bench
