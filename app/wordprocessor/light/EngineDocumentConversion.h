#pragma once
// Light documents to and from the engine's rich-text model. Both ways carry paragraphs with their
// alignment, list membership, line spacing and margins, text with its character formatting, and
// tables; neither is complete. Inline pictures come over from the engine (shown at their box's
// size) but not back; link addresses stay behind, only the engine
// document's first section comes over, and towards the engine a table keeps its rows, cells and
// cell colours but not what the cells hold.
#include <string_view>

#include "app/wordprocessor/light/Document.h"
#include "platform/foundation/Object.h"

namespace tsr {

class BaseChildObject1;
class Document1;
class Paragraph;
class Paragraph1;

// A new engine document of one section; none when the build failed. The document's internal
// calls are off again when it is returned.
Ref<Document1> CreateEngineDocumentFromDocument(Document* document);
Ref<Document1> EngineDocumentFromDocument(Document* document);
// A new light document from the engine document's first section; none when the build failed.
// Slide-number fields show slideNumber where one is given, else the text their writer left; a
// slide show's date fields slideDate likewise. A slide's text asks for its side margins in points
// (Document::sideMarginsInPoints); the way back reads them as the document says.
Ref<Document> CreateDocumentFromEngineDocument(Document1* engineDocument, std::u16string_view slideNumber = {},
                                               bool sideMarginsInPoints = false, std::u16string_view slideDate = {});
// The paragraphs and tables of an engine section or cell, appended to the light container.
void AddEngineObjectsToContainer(BaseChildObject1* engineContainer, DocumentObjectContainer* container,
                                 std::u16string_view slideNumber = {}, std::u16string_view slideDate = {});
// A new paragraph appended to the container with the engine paragraph's paragraph formatting;
// its runs are left to the caller.
Ref<Paragraph> NewParagraphFromEngineParagraph(Paragraph1* engineParagraph, DocumentObjectContainer* container);

// The engine's margin in inches as the light model's signed 16-bit twips: rounded half away from
// zero and held at the ends of that range rather than wrapped (not a number gives 0).
int32_t EngineMarginInchesToTwips(double inches);
// The same in whole points: the light model's space before and after.
int32_t EngineMarginInchesToPoints(double inches);

}  // namespace tsr
