// DocHelper1's stories besides the main text: notes, comments, headers and footers, and the
// track-changes settings. Not built yet: a read document has the main text alone, its note and
// comment references without text.
#include "engine/formats/doc/DocHelper1.h"

namespace tsr::DocHelper1 {

void SetupFootnotes(DOCDocument*, Document1*) {}
void SetupEndnotes(DOCDocument*, Document1*) {}
void SetupComments(DOCDocument*, Document1*) {}
void SetupHeadersFooters(DOCDocument*, Document1*) {}
void SetupTrackedChanges(DOCDocument*, Document1*) {}

}  // namespace tsr::DocHelper1
