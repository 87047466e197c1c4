#pragma once
// DocHelper's readers and writers of the tables that have a class of their own: the piece table,
// the document properties, the revision, toolbar, selection, proofing and revision-save tables,
// and the main story's field plex. A reader with lcb 0 reads nothing and succeeds; a table whose
// pair points past the table stream fails before anything is read; any exception while reading
// gives false. A writer packs its table at the stream's position and records fc and lcb.
namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class DOCDocument;

namespace DocHelper {

bool ReadClx(BaseBinaryInputStream* tableStream, DOCDocument* document);
bool ReadDop(BaseBinaryInputStream* tableStream, DOCDocument* document);
bool ReadSttbfAssoc(BaseBinaryInputStream* tableStream, DOCDocument* document);
bool ReadSttbfRMark(BaseBinaryInputStream* tableStream, DOCDocument* document);
bool ReadRmdThreading(BaseBinaryInputStream* tableStream, DOCDocument* document);
bool ReadCmds(BaseBinaryInputStream* tableStream, DOCDocument* document);
bool ReadWss(BaseBinaryInputStream* tableStream, DOCDocument* document);
bool ReadPlcfspl(BaseBinaryInputStream* tableStream, DOCDocument* document);
bool ReadPlcfgram(BaseBinaryInputStream* tableStream, DOCDocument* document);
bool ReadPlcflad(BaseBinaryInputStream* tableStream, DOCDocument* document);
bool ReadPlrSid(BaseBinaryInputStream* tableStream, DOCDocument* document);
bool ReadPlcfFactoid(BaseBinaryInputStream* tableStream, DOCDocument* document);
bool ReadFieldInfo(BaseBinaryInputStream* tableStream, DOCDocument* document);

bool WriteClx(DOCDocument* document, BaseBinaryOutputStream* tableStream);
bool WriteDop(DOCDocument* document, BaseBinaryOutputStream* tableStream);
// The three below write nothing (fc at the position, lcb 0) when their table is none.
bool WriteSttbfAssoc(DOCDocument* document, BaseBinaryOutputStream* tableStream);
bool WriteRmdThreading(DOCDocument* document, BaseBinaryOutputStream* tableStream);
bool WriteWss(DOCDocument* document, BaseBinaryOutputStream* tableStream);
bool WriteSttbfRMark(DOCDocument* document, BaseBinaryOutputStream* tableStream);
bool WriteCmds(DOCDocument* document, BaseBinaryOutputStream* tableStream);
bool WritePlcfspl(DOCDocument* document, BaseBinaryOutputStream* tableStream);
bool WritePlrsid(DOCDocument* document, BaseBinaryOutputStream* tableStream);
bool WriteFieldInfo(DOCDocument* document, BaseBinaryOutputStream* tableStream);

}  // namespace DocHelper
}  // namespace tsr
