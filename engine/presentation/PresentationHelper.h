#pragma once
// Operations of the presentation model that stand apart from any one of its classes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tsr {

class Document1;
class QuilletRectangle;
class SlideBase;
class TessaryGraphicObjectBase;
class TessaryObjectBase;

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

// The number a slide shows in its slide-number fields, its own and its master's: the deck's first
// number and the slide's place after it, hidden slides counted; 0 for a page that is no slide of
// a deck (a master's fields keep the text their writer left).
uint32_t SlideNumberOf(SlideBase* slide);
// Whether a slide shows the slide-number placeholder of the master it follows: a slide of a
// slide show where its own headers and footers say so, else where the deck's do; a slide of a
// package never, as it shows only placeholders of its own.
bool ShowsMasterSlideNumber(SlideBase* slide);
// Whether the object is a master's slide-number placeholder.
bool IsMasterSlideNumberPlaceholder(TessaryObjectBase* object);
// Whether a slide shows the date placeholder of the master it follows (a slide of a slide show
// whose own headers and footers say so, else whose deck's do), and the text its date fields show
// there: the date now in the headers' and footers' format where the date updates itself, the text
// they keep where it is fixed; empty where the slide shows no date.
bool ShowsMasterDate(SlideBase* slide);
std::u16string SlideDateText(SlideBase* slide);
// Whether the object is a master's date placeholder.
bool IsMasterDatePlaceholder(TessaryObjectBase* object);
// Whether the object's text, or the document, holds a slide-number field.
bool HoldsSlideNumberField(TessaryObjectBase* object);
bool HoldsSlideNumberField(Document1* document);

// The text a date-and-time field that updates itself shows at the instant (seconds since
// 2001-01-01 GMT, read in the machine's zone), in the format the field names: 1 to 13 the
// formats of a package's "datetime1" to "datetime13" (a slide show's format ids 0 to 12 are the
// same, one lower): MM/DD/YYYY, Day, Month DD, YYYY, DD Month YYYY, Month DD, YYYY, DD-Mon-YY,
// Month YY, Mon-YY, MM/DD/YYYY hh:mm AM/PM, the same with seconds, hh:mm, hh:mm:ss, hh:mm AM/PM
// and hh:mm:ss AM/PM; 0 (a plain "datetime") and any other number the first. They stand so in
// US English (no language, "en-US"); a field of another language ("en-IE", "de-DE") shows the same
// fields in that language's order, separators and names (03/01/2027, 03.01.2027).
std::u16string DateFieldText(int32_t format, double instant, std::u16string_view language = {});
// The format number of a package field's type ("datetime", "datetime1" … "datetime13"); none for
// any other type, whose text stays as its writer left it.
std::optional<int32_t> DateFieldFormatOfType(std::u16string_view type);
// The instant such fields show: the one set, else now (the run loop's clock, which a test's
// virtual clock replaces).
double DateFieldInstant();
// Sets the instant date fields show in place of now; none puts now back.
void SetDateFieldInstant(std::optional<double> instant);

}  // namespace PresentationHelper
}  // namespace tsr
