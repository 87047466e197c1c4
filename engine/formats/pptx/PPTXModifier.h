#pragma once
// The presentation's modifier for the XML slide-show format: a shape's text body rewritten from
// the model's rich text, the connector geometry of a line, and the notes slide of a slide, each
// written into the kept package at once.
#include <cstdint>

namespace tsr {

class Document1;
class PPTXSlideBase;
class XMLTag;

namespace PPTXModifier {

// Replaces every paragraph of the shape's text body by the paragraphs of the document's first
// section, keeping the body's "a:bodyPr" and "a:lstStyle"; no document leaves the body without
// paragraphs. Alignment, list level and bullets, and each run's size, bold, italic, underline,
// colour (none for opaque black) and font are written; breaks, fields and tables are not.
void SetShapeText(XMLTag* shape, Document1* document);
// The same for a placeholder of a package the model's own slides were written into: every
// paragraph and run also states what the model leaves unsaid as a plain box would show it (left
// alignment, no indent, no bullet, no space before; 18 points in the theme's minor font and text
// colour; opaque black as a colour of its own), and the body neither grows nor shrinks its text,
// so that no layout or master style the placeholder inherits changes how its text looks.
void SetPlaceholderText(XMLTag* shape, Document1* document);
// A shape just made a placeholder of the slide: each paragraph of the document takes the spacing
// before and after that the shape's text body inherits (its layout's and master's placeholders,
// the master's text style), as reading the saved slide gives it. The shape's text is written
// without spacing of its own, so that this is where the text stands when the deck is opened
// again. Only the model changes.
void TakeInheritedParagraphSpacing(PPTXSlideBase* slide, XMLTag* shape, Document1* document);
// Kind 1 a curved connector, any other an elbow one, with the ratio as its "adj1" guide.
void SetConnector(XMLTag* shape, int32_t kind, double ratio);
// A notes slide part for the slide, on the package's first notes master (made when there is none);
// the answer is the new notes slide part, none when the slide is not a listed slide part.
PPTXSlideBase* AddSlideNotes(PPTXSlideBase* slide);
// Removes the slide's notes slide part.
void DeleteSlideNotes(PPTXSlideBase* slide);

}  // namespace PPTXModifier
}  // namespace tsr
