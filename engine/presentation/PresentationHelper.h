#pragma once
// Operations of the presentation model that stand apart from any one of its classes.
#include <cstdint>

namespace tsr {

class Document1;
class QuilletRectangle;
class SlideBase;
class TessaryGraphicObjectBase;

namespace PresentationHelper {

void Test();
// Gives a slide or a main master its notes text (none clears it). A slide without a notes page
// gets one, following the presentation's notes master, which is made for the first master with
// notes, else for the master the slide follows, when there is none yet; the text goes into the
// notes page's body (findNotesBody), its placeholder made when missing. A page with no master to
// follow keeps the text in its notes only.
void SetNotesDocument(SlideBase* page, Document1* document);

// The notes body of that shape type (11 the notes master's, 17 a notes page's) among the members
// of the page's first top-level group; none without such a group.
QuilletRectangle* findNotesBodyPlaceholder(SlideBase* notesPage, int32_t shapeType);

// The shape a notes page's (or the notes master's) text is read from and written to: its notes
// body placeholder, else, on a page read from a package (which keeps no placeholder kinds), the
// shape its part names the body, else its first top-level shape with text; none without any.
TessaryGraphicObjectBase* findNotesBody(SlideBase* notesPage);

}  // namespace PresentationHelper
}  // namespace tsr
