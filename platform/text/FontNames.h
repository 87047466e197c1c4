#pragma once
// What a face name asks fontconfig for when no installed face bears it: documents and the font
// list name faces by their PostScript names ("TimesNewRomanPS-BoldItalicMT"), fontconfig knows
// families and styles ("Times New Roman", bold, italic).
#include <string>
#include <string_view>

namespace tsr::text {

struct FaceRequest {
    std::string family;  // empty: fontconfig's default family
    bool bold = false;
    bool italic = false;
};

// The family is the part before the first '-' without the makers' suffixes "PSMT", "MT" and "PS",
// its words apart where the case changes ("CourierNewPSMT" -> "Courier New", "TrebuchetMS" ->
// "Trebuchet MS"); the part after names the style: "Bold" (so "Semibold" too), "Heavy" and
// "Black" make it bold, "Italic" and "Oblique" italic (in any letter case). A name with a space in
// it is taken as a family name as it stands.
FaceRequest ParseFaceName(std::string_view faceName);

}  // namespace tsr::text
