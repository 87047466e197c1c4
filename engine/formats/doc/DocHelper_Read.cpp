#include "engine/formats/doc/DocHelper_Read.h"

#include <algorithm>
#include <string_view>

#include "engine/containers/CompoundFileHelper.h"
#include "engine/drawing/officeart/OfficeProtocolInfo.h"
#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper_DefaultStyles.h"
#include "engine/formats/doc/DocHelper_Directory.h"
#include "engine/formats/doc/DocHelper_FIB.h"
#include "engine/formats/doc/DocHelper_Fonts.h"
#include "engine/formats/doc/DocHelper_Lists.h"
#include "engine/formats/doc/DocHelper_Sections.h"
#include "engine/formats/doc/DocHelper_Styles.h"
#include "engine/formats/doc/DocHelper_TableReaders.h"
#include "engine/formats/doc/DocHelper_Text.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MappedFileInputStream.h"
#include "engine/foundation/MemoryInputStream.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Exception.h"

namespace tsr {
namespace DocHelper {

namespace {

enum class DocStreamSlot : uint8_t { Main, WordDocument, Table0, Table1, Data, Count };

constexpr std::u16string_view kDocStreamPaths[] = {u"\\Main", u"\\WordDocument", u"\\0Table", u"\\1Table", u"\\Data"};

// The streams of one file, wherever their bytes come from; a missing stream has no bytes.
struct DocStreamSet {
    const uint8_t* bytes[size_t(DocStreamSlot::Count)] = {};
    uint32_t lengths[size_t(DocStreamSlot::Count)] = {};
    bool present[size_t(DocStreamSlot::Count)] = {};
    // The stream lies where it is in a mapped file.
    bool mapped[size_t(DocStreamSlot::Count)] = {};
};

// A window over a stream that lies in a mapped file, whose pages the reader may let go.
class DocMappedStreamWindow : public MemoryInputStream {
public:
    using MemoryInputStream::MemoryInputStream;
};

Ref<MemoryInputStream> docStreamOver(const DocStreamSet& set, DocStreamSlot slot) {
    if (!set.present[size_t(slot)]) return nullptr;
    if (set.mapped[size_t(slot)])
        return make<DocMappedStreamWindow>(set.bytes[size_t(slot)], set.lengths[size_t(slot)]);
    return make<MemoryInputStream>(set.bytes[size_t(slot)], set.lengths[size_t(slot)]);
}

// A refused read says why; a reason found deeper in (a password code, the text) is kept. The
// message carries no code: callers act on the password codes, and a damaged file has none.
std::nullptr_t refuseDocRead(ErrorOb* error, const char* reason) {
    if (!error || error->HasError()) return nullptr;
    error->SetError(String::createFromUTF8(reason));
    error->SetErrorCode(0);
    return nullptr;
}

// How much of a file a read builds: everything, or all but the character runs; Print as TextOnly,
// with the text left where it lies in the streams' bytes, which must outlive the document.
enum class DocReadScope : uint8_t { Whole, TextOnly, Print };

Ref<DOCDocument> readDocStreams(BaseBinaryInputStream* wordDocument, BaseBinaryInputStream* table0,
                                BaseBinaryInputStream* table1, Data* dataStream, ErrorOb* error, Object* drawingInfo,
                                DocumentUIInfo* info, DocReadScope scope);

// Steps 2 to 6 of every entry, once the streams are found: "\Main" before "\WordDocument", at
// least one table stream, then the worker.
Ref<DOCDocument> readDocFromStreamSet(const DocStreamSet& set, ErrorOb* error, Object* drawingInfo,
                                      DocumentUIInfo* info, DocReadScope scope = DocReadScope::Whole) {
    const DocStreamSlot main =
        set.present[size_t(DocStreamSlot::Main)] ? DocStreamSlot::Main : DocStreamSlot::WordDocument;
    if (!set.present[size_t(main)]) return refuseDocRead(error, "The file has no WordDocument stream.");
    if (!set.present[size_t(DocStreamSlot::Table0)] && !set.present[size_t(DocStreamSlot::Table1)])
        return refuseDocRead(error, "The file has no table stream.");
    Ref<MemoryInputStream> wordDocument = docStreamOver(set, main);
    Ref<MemoryInputStream> table0 = docStreamOver(set, DocStreamSlot::Table0);
    Ref<MemoryInputStream> table1 = docStreamOver(set, DocStreamSlot::Table1);
    Ref<MutableData> dataStream;
    if (set.present[size_t(DocStreamSlot::Data)]) {
        dataStream = MutableData::create();
        dataStream->appendBytes(set.bytes[size_t(DocStreamSlot::Data)], set.lengths[size_t(DocStreamSlot::Data)]);
    }
    return readDocStreams(wordDocument.get(), table0.get(), table1.get(), dataStream.get(), error, drawingInfo, info,
                          scope);
}

// The data and by-path entries extract each stream on its own; the buffers live in keep.
template <class Extract>
Ref<DOCDocument> readDocByExtracting(Extract extract, ErrorOb* error, Object* drawingInfo, DocumentUIInfo* info) {
    DocStreamSet set;
    Ref<MutableData> keep[size_t(DocStreamSlot::Count)];
    for (size_t slot = 0; slot < size_t(DocStreamSlot::Count); ++slot) {
        Ref<String> path = String::create(kDocStreamPaths[slot]);
        uint32_t length = 0;
        try {
            keep[slot] = extract(path.get(), &length);
        } catch (...) {
            keep[slot] = nullptr;
        }
        if (!keep[slot]) continue;
        set.present[slot] = true;
        set.bytes[slot] = keep[slot]->mutableBytes();
        set.lengths[slot] = uint32_t(keep[slot]->length());
    }
    return readDocFromStreamSet(set, error, drawingInfo, info);
}

// The compound-file entries' common road.
Ref<DOCDocument> readDocFromCompoundFile(CompoundFile* file, ErrorOb* error, Object* drawingInfo, DocumentUIInfo* info,
                                         DocReadScope scope) {
    if (!file) return refuseDocRead(error, "The file is not a compound file.");
    DocStreamSet set;
    for (size_t slot = 0; slot < size_t(DocStreamSlot::Count); ++slot) {
        Ref<String> name = String::create(kDocStreamPaths[slot]);
        auto* stream = dynamic_cast<CompoundFileStream*>(file->FindCompoundFileObject(name.get()));
        if (!stream) continue;
        set.present[slot] = true;
        set.bytes[slot] = stream->m_pData;
        set.lengths[slot] = stream->m_ulDataLength;
        set.mapped[slot] = !stream->m_bOwnsData && dynamic_cast<MappedFileInputStream*>(stream->m_pKeptBytes_.get());
    }
    Ref<DOCDocument> document = readDocFromStreamSet(set, error, drawingInfo, info, scope);
    if (!document) return nullptr;
    document->m_pCompoundFile_ = file;
    // The document holds what it needs of its streams now: their pages in a mapped file stop
    // counting in memory, and come back from the file should the streams be read again. A
    // document read for printing is about to read its text from them.
    for (size_t slot = 0; slot < size_t(DocStreamSlot::Count) && scope != DocReadScope::Print; ++slot) {
        if (set.mapped[slot]) MappedFileInputStream::ReleaseUnchangedPages(set.bytes[slot], set.lengths[slot]);
    }
    return document;
}

// The file at path as a compound file; none when it cannot be read as one.
Ref<CompoundFile> readDocCompoundFileAt(const String* path, ErrorOb* error) {
    try {
        return CompoundFileHelper::ReadCompoundFile(path, error);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

Ref<DOCDocument> ReadDOCDocumentFromDOCFileNew(const String* path, ErrorOb* error, Object* drawingInfo,
                                               DocumentUIInfo* info) {
    Ref<CompoundFile> file = readDocCompoundFileAt(path, error);
    if (!file) return nullptr;
    return ReadDOCDocumentFromCompoundFile(file.get(), error, drawingInfo, info);
}

Ref<DOCDocument> ReadDOCDocumentFromCompoundFile(CompoundFile* file, ErrorOb* error, Object* drawingInfo,
                                                 DocumentUIInfo* info) {
    return readDocFromCompoundFile(file, error, drawingInfo, info, DocReadScope::Whole);
}

Ref<DOCDocument> ReadDOCDocumentTextFromCompoundFile(CompoundFile* file, ErrorOb* error, DocumentUIInfo* info) {
    return readDocFromCompoundFile(file, error, nullptr, info, DocReadScope::TextOnly);
}

Ref<DOCDocument> ReadDOCDocumentForPrintFromCompoundFile(CompoundFile* file, ErrorOb* error, DocumentUIInfo* info) {
    return readDocFromCompoundFile(file, error, nullptr, info, DocReadScope::Print);
}

Ref<DOCDocument> ReadDOCDocumentTextFromDOCFile(const String* path, ErrorOb* error, DocumentUIInfo* info) {
    Ref<CompoundFile> file = readDocCompoundFileAt(path, error);
    if (!file) return nullptr;
    return ReadDOCDocumentTextFromCompoundFile(file.get(), error, info);
}

Ref<DOCDocument> ReadDOCDocumentFromDOCData(const Data* data, ErrorOb* error, Object* drawingInfo,
                                            DocumentUIInfo* info) {
    if (!data || data->length() > 0xFFFFFFFFu) return refuseDocRead(error, "The data is missing or too large.");
    MemoryInputStream source(data->bytes(), uint32_t(data->length()));
    return readDocByExtracting(
        [&](const String* streamPath, uint32_t* length) {
            source.SetOffset(0);
            return CompoundFileHelper::ReadStreamFromCompoundStream(&source, streamPath, length, error);
        },
        error, drawingInfo, info);
}

Ref<DOCDocument> ReadDOCDocumentFromDOCFile(const String* path, ErrorOb* error, Object* drawingInfo,
                                            DocumentUIInfo* info) {
    return readDocByExtracting(
        [&](const String* streamPath, uint32_t* length) {
            return CompoundFileHelper::ReadStreamFromCompoundFile(path, streamPath, length, error);
        },
        error, drawingInfo, info);
}

Ref<DOCDocument> DoReadDOCDocumentFromDOC(BaseBinaryInputStream* wordDocument, BaseBinaryInputStream* table0,
                                          BaseBinaryInputStream* table1, Data* dataStream, ErrorOb* error,
                                          Object* drawingInfo, DocumentUIInfo* info) {
    return readDocStreams(wordDocument, table0, table1, dataStream, error, drawingInfo, info, DocReadScope::Whole);
}

namespace {

Ref<DOCDocument> readDocStreams(BaseBinaryInputStream* wordDocument, BaseBinaryInputStream* table0,
                                BaseBinaryInputStream* table1, Data* dataStream, ErrorOb* error, Object* drawingInfo,
                                DocumentUIInfo* info, DocReadScope scope) {
    if (!wordDocument) return refuseDocRead(error, "The file has no WordDocument stream.");
    Ref<DOCDocument> document = make<DOCDocument>();
    document->m_pDocumentInfo_ = drawingInfo;
    document->m_dataStream = dataStream;
    if (!ReadFIB(wordDocument, table0, table1, document.get(), info, error))
        return refuseDocRead(error, "The file information block could not be read.");
    BaseBinaryInputStream* table = document->m_pFIB->fWhichTblStm ? table1 : table0;
    if (!table) return refuseDocRead(error, "The table stream the file names is missing.");
    DOCDocument* doc = document.get();
    using TableStep = bool (*)(BaseBinaryInputStream*, DOCDocument*);
    struct NamedTableStep {
        TableStep step;
        const char* refusal;
    };
    static constexpr NamedTableStep kTablesAfterSections[] = {
        {ReadClx, "The piece table could not be read."},
        {ReadDop, "The document properties could not be read."},
        {ReadSttbfAssoc, "The associated strings could not be read."},
        {ReadSttbfRMark, "The revision authors could not be read."},
        {ReadRmdThreading, "The revision threading could not be read."},
        {ReadCmds, "The toolbar customisations could not be read."},
        {ReadWss, "The saved selection could not be read."},
        {ReadPlcfspl, "The spelling states could not be read."},
        {ReadPlcfgram, "The grammar states could not be read."},
        {ReadPlcflad, "The language detection states could not be read."},
        {ReadPlrSid, "The revision save identifiers could not be read."},
        {ReadPlcfFactoid, "The smart tags could not be read."},
        {ReadListFormatInfo, "The list tables could not be read."},
        {ReadFieldInfo, "The fields could not be read."}};
    try {
        if (!ReadDocumentEx(wordDocument, table, doc)) return refuseDocRead(error, "The document could not be read.");
        // The style sheet only formats the text: damaged, every paragraph takes a plain Normal.
        if (!ReadStyleSheet(table, doc)) {
            SetupPlainStyleSheet(doc);
            doc->m_bStyleSheetLeftOut_ = true;
            doc->m_uStylesReadInPart_ = 0;
        }
        if (!ReadSectionTable(table, doc)) return refuseDocRead(error, "The section table could not be read.");
        if (!ReadFontTable(table, doc)) return refuseDocRead(error, "The font table could not be read.");
        const bool runsRead = scope == DocReadScope::Whole ? ReadFormattingInfo(wordDocument, table, doc)
                                                           : ReadParagraphFormattingInfo(wordDocument, table, doc);
        if (!runsRead) return refuseDocRead(error, "The character and paragraph runs could not be read.");
        doc->m_bReadForTextOnly_ = scope != DocReadScope::Whole;
        // Read while the run pages are at hand; placed in the text once the pieces are read.
        std::vector<std::pair<uint32_t, uint16_t>> symbolFCs;
        std::vector<std::pair<uint32_t, uint32_t>> hiddenFCs;
        const std::vector<std::pair<uint32_t, uint32_t>> deletedFCs =
            FindDeletedTextFCs(wordDocument, table, doc, doc->m_bReadForTextOnly_ ? &symbolFCs : nullptr,
                               doc->m_bReadForTextOnly_ ? &hiddenFCs : nullptr);
        if (!ReadSectionInfo(wordDocument, doc)) return refuseDocRead(error, "The sections could not be read.");
        // The run pages are held as runs now; the text that follows is read into its own buffer,
        // or, for printing, from where it lies.
        if (scope != DocReadScope::Print) ReleaseReadStreamPages(wordDocument);
        for (const NamedTableStep& step : kTablesAfterSections) {
            if (step.step(table, doc)) continue;
            // The list tables only number and indent paragraphs: damaged, they are left out
            // whole (a part of them could name levels they do not hold) and every paragraph
            // reads as a plain one.
            if (step.step != ReadListFormatInfo) return refuseDocRead(error, step.refusal);
            LeaveOutListTables(doc);
        }
        SetDeletedTextCPs(doc, deletedFCs);
        SetSymbolCharacterCPs(doc, symbolFCs);
        SetHiddenTextCPs(doc, hiddenFCs);
        const bool textRead = scope == DocReadScope::Print ? ReadTextForPrint(wordDocument, doc, error)
                                                           : ReadText(wordDocument, doc, error);
        if (!textRead) return refuseDocRead(error, DescribeTextRefusal(wordDocument, doc));
    } catch (...) {
        return refuseDocRead(error, "The file is damaged and could not be read.");
    }
    if (drawingInfo) {
        uint32_t length = wordDocument->GetLength();
        const uint8_t* bytes = nullptr;
        if (auto* memory = dynamic_cast<MemoryInputStream*>(wordDocument)) bytes = memory->GetWindowBytes(&length);
        SetupImagesFromPicturesData(bytes, length, drawingInfo, doc);
    }
    return document;
}

}  // namespace

void ReleaseReadStreamPages(BaseBinaryInputStream* stream) {
    auto* window = dynamic_cast<DocMappedStreamWindow*>(stream);
    if (!window) return;
    uint32_t length = 0;
    const uint8_t* bytes = window->GetWindowBytes(&length);
    MappedFileInputStream::ReleaseUnchangedPages(bytes, length);
}

void ReleaseReadStreamRange(BaseBinaryInputStream* stream, uint64_t offset, uint64_t length) {
    auto* window = dynamic_cast<DocMappedStreamWindow*>(stream);
    if (!window) return;
    uint32_t windowLength = 0;
    const uint8_t* bytes = window->GetWindowBytes(&windowLength);
    if (offset >= windowLength) return;
    MappedFileInputStream::ReleaseUnchangedPages(bytes + offset,
                                                 uint32_t(std::min<uint64_t>(length, windowLength - offset)));
}

bool SetupImagesFromPicturesData(const uint8_t* bytes, uint32_t length, Object* drawingInfo, DOCDocument* document) {
    auto* info = dynamic_cast<OfficeProtocolInfo*>(drawingInfo);
    if (!document || !document->m_pOAContent || !info) return true;
    // A damaged picture leaves the list short: the document opens all the same.
    try {
        return info->DoSetupImagesFromPicturesData(bytes, length, document->m_pOAContent->DrawingGroupData.get());
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace DocHelper
}  // namespace tsr
