#pragma once
// A TrueType font without its hinting programs, for the faces a PDF embeds. Glyphs are drawn
// unhinted everywhere (the font options ask for no hinting), so the programs only weigh down
// every subset the PDF surface writes: for a short line of Liberation Sans they are three fifths
// of the embedded font (the font-wide "cvt ", "fpgm" and "prep" tables and each glyph's own
// instructions), which a PDF's reader never runs on outlines drawn without hints.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tsr::graphics {

// The font file (one sfnt with TrueType outlines: "glyf" and "loca") rewritten without the
// tables "cvt ", "fpgm", "prep", "hdmx", "LTSH" and "VDMX" and with every glyph's instructions
// dropped, its "loca" in long offsets; every other table, and each outline's points, unchanged.
// None for anything else (a collection, outlines in CFF, a table directory or glyph that runs
// past the data), which is then embedded as it is.
std::optional<std::vector<uint8_t>> FontWithoutHinting(const uint8_t* data, size_t size);

}  // namespace tsr::graphics
