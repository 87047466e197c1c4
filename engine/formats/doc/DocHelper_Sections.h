#pragma once
// DocHelper's reading and writing of the sections: the section table in the table stream
// (m_pSectionTable) and the sections' property exceptions in the WordDocument stream
// (m_pSections, one per descriptor at the same index).
namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class DOCDocument;

namespace DocHelper {

// A length of 0, a table that does not fit the stream or one that does not read succeeds with
// no sections: nothing of a half-read table is kept.
bool ReadSectionTable(BaseBinaryInputStream* tableStream, DOCDocument* document);
// One exception per descriptor, covering the descriptor's CPs; a negative position gives a
// section without modifiers. A refused modifier or a short stream fails, and m_pSections is then
// left as it was.
bool ReadSectionInfo(BaseBinaryInputStream* wordDocument, DOCDocument* document);
// Records fcPlcfsed and lcbPlcfsed; each descriptor's exception position is written as 0 and
// patched by WriteSectionInfo.
bool WriteSectionTable(DOCDocument* document, BaseBinaryOutputStream* tableStream);
// Each exception at the next multiple of 512 of the WordDocument stream, its position patched
// into its descriptor in the table stream. After a failure nothing further is written or patched.
bool WriteSectionInfo(DOCDocument* document, BaseBinaryOutputStream* wordDocument, BaseBinaryOutputStream* tableStream);

}  // namespace DocHelper
}  // namespace tsr
