#pragma once
// DocHelper's reading and writing of the style sheet at the place the file information block
// records for it: the header into m_pSTSHI, one slot per style index into m_pSTDs.
namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class DOCDocument;
class DOC_STD;

namespace DocHelper {

// A length of 0 reads nothing and succeeds. Every size the header gives (the lock words, the two
// standard groups) must fit inside its own recorded size, and the slot count inside the bytes
// left, before anything is allocated; otherwise, or on any exception, false.
bool ReadStyleSheet(BaseBinaryInputStream* tableStream, DOCDocument* document);
// One slot at the stream's position, appended to m_pSTDs (the null marker for an empty one).
// Raises "Read Error" when the stream runs short.
bool ReadSTD(BaseBinaryInputStream* tableStream, DOCDocument* document);
// Writes at the next even offset and records fcStshf, lcbStshf and their Orig copies. False when
// a part was not written or a size does not fit its 16-bit field; the slots are still attempted
// after a failed header, and stop at the first failed one.
bool WriteStyleSheet(DOCDocument* document, BaseBinaryOutputStream* tableStream);
// A null style is an empty slot. Writes the exceptions of the style's kind, an empty one in
// place of one the style lacks so the kind's layout holds, and stores the count written as cupx
// and the size as bchUpe.
bool WriteSTD(BaseBinaryOutputStream* tableStream, DOC_STD* style);

}  // namespace DocHelper
}  // namespace tsr
