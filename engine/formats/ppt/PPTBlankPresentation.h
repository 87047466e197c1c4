#pragma once
// The records of the built-in blank slide show (scripts/generate/ppt_blank.py writes them): the
// "Current User" and "PowerPoint Document" streams every new presentation is read from.
#include <cstdint>

namespace tsr::PPTBlankPresentation {

const uint8_t* CurrentUserBytes(uint32_t* length);
const uint8_t* DocumentBytes(uint32_t* length);

}  // namespace tsr::PPTBlankPresentation
