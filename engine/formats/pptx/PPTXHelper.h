#pragma once
// The slide-background operations of the XML slide-show format that a slide's fill calls. They
// change nothing until the XML slide-show format keeps its slides.
#include <cstdint>

namespace tsr {

class ImageAttributes1;
class XMLTag;

namespace PPTXHelper {

inline void SetSlideBackgroundColor(XMLTag* slide, uint32_t rgba) { (void)slide, (void)rgba; }
inline void SetSlideNoBackground(XMLTag* slide) { (void)slide; }
inline void SetSlideBackgroundImage(XMLTag* slide, ImageAttributes1* picture) { (void)slide, (void)picture; }

}  // namespace PPTXHelper
}  // namespace tsr
