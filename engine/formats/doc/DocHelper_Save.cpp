#include "engine/formats/doc/DocHelper_Save.h"

#include <algorithm>
#include <cstdlib>

#include "engine/containers/CompoundFile.h"
#include "engine/containers/CompoundFileHelper.h"
#include "engine/containers/EncryptionInfo.h"
#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper_Directory.h"
#include "engine/formats/doc/DocHelper_FIB.h"
#include "engine/formats/doc/DocHelper_Fonts.h"
#include "engine/formats/doc/DocHelper_Lists.h"
#include "engine/formats/doc/DocHelper_Sections.h"
#include "engine/formats/doc/DocHelper_Streams.h"
#include "engine/formats/doc/DocHelper_Styles.h"
#include "engine/formats/doc/DocHelper_TableReaders.h"
#include "engine/formats/doc/DocHelper_Tables.h"
#include "engine/formats/doc/DocHelper_TextWrite.h"
#include "engine/formats/doc/FKP.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Crypto.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/richtext/model/DocumentUIInfo.h"
#include "platform/foundation/Exception.h"

namespace tsr {
namespace DocHelper {

namespace {

constexpr uint32_t kDocStreamCapacity = 10240;
constexpr uint32_t kDocStreamSectors = 8;  // streams end on 4096-byte boundaries
constexpr int32_t kDocWordProcessingKind = 2;

// The selection saved with the file may name CPs of text that edits have since removed.
void clampDocSelection(DOCDocument* document) {
    Selsf* selection = document->m_pSelsf.get();
    if (!selection) return;
    const uint32_t end = document->m_cpFullTextLength;
    for (uint32_t* cp : {&selection->m_cpFirst, &selection->m_cpLim, &selection->m_cpAnchor}) *cp = std::min(*cp, end);
}

bool writeDocTables(DOCDocument* document, BaseBinaryOutputStream* table) {
    FIB* fib = document->m_pFIB.get();
    return WriteStyleSheet(document, table) && WriteDocumentEx(document, table) && WriteSectionTable(document, table) &&
           WriteFormatting(document, table) && WritePlcfspl(document, table) &&
           WritePLC(table, document->m_pPlcfgram.get(), fib->m_plcfgram.get()) &&
           WritePLC(table, document->m_pPlcflad.get(), fib->m_plcflad.get()) && WriteListFormatInfo(document, table) &&
           WritePlrsid(document, table) && WriteCmds(document, table) && WriteWss(document, table) &&
           WriteClx(document, table) && WriteSttbfRMark(document, table) && WriteRmdThreading(document, table) &&
           WriteFontTable(document, table) && WriteDop(document, table) && WriteSttbfAssoc(document, table) &&
           WriteFieldInfo(document, table);
}

// The pictures follow the pages in the WordDocument stream; the drawing content, already written
// in the table stream with room for it, is written again over itself with their offsets.
bool writeDocPictures(DOCDocument* document, BaseBinaryOutputStream* wordDocument,
                      BaseBinaryOutputStream* tableStream) {
    OfficeArtContent* content = document->m_pOAContent.get();
    if (!content) return true;
    if (!content->WriteImageData(wordDocument)) return false;
    const uint32_t back = tableStream->GetPosition();
    return tableStream->SetPosition(document->m_pFIB->fcDggInfo) && content->Write(tableStream) &&
           tableStream->SetPosition(back);
}

// The bin tables' first page numbers and page counts, known once the pages are written after the
// FIB: their places in the FIB's 32-bit values, counted from cbMac.
bool patchDocRunPageFields(const FIB* fib, BaseBinaryOutputStream* wordDocument) {
    const struct {
        uint32_t index;
        int32_t value;
    } fields[] = {{12, fib->pnChpFirst}, {13, fib->cpnBteChp}, {15, fib->pnPapFirst}, {16, fib->cpnBtePap}};
    for (const auto& field : fields) {
        if (!wordDocument->SetPosition(fib->m_ulCBMacPosition + 4 * field.index) ||
            !RirizoReruzu::WriteInt(wordDocument, field.value))
            return false;
    }
    return true;
}

// The header and its salt and verifier for a save with the password; none without one, and
// *failed when they could not be made.
Ref<RC4_Encryption_Header> makeDocEncryptionHeader(DOCDocument* document, DocumentUIInfo* info, bool* failed) {
    FIB* fib = document->m_pFIB.get();
    *failed = false;
    if (!info || !info->m_psPassword || info->m_psPassword->length() == 0) {
        fib->fEncrypted = false;
        fib->lKey = 0;
        return nullptr;
    }
    Ref<RC4_Encryption_Header> header = make<RC4_Encryption_Header>();
    uint8_t *salt = nullptr, *verifier = nullptr, *verifierHash = nullptr;
    if (!RirizoReruzu::CreateRC4SaltAndVerifier(info->m_psPassword.get(), &salt, &verifier, &verifierHash)) {
        *failed = true;
        return nullptr;
    }
    std::free(header->Salt);
    std::free(header->EncryptedVerifier);
    std::free(header->EncryptedVerifierHash);
    header->Salt = salt;
    header->EncryptedVerifier = verifier;
    header->EncryptedVerifierHash = verifierHash;
    fib->fEncrypted = true;
    fib->lKey = int32_t(header->GetLength());
    return header;
}

// The length the kept file's stream has now: the save of a document read from it comes out about as
// long, so its buffer is reserved once instead of growing by doubling, which for a moment holds the
// old and the new buffer of a stream of megabytes.
uint32_t keptDocStreamLength(const DOCDocument* document, const char16_t* name) {
    if (!document->m_pCompoundFile_) return 0;
    Ref<String> path = String::create(std::u16string(u"\\") + name);
    const auto* stream =
        dynamic_cast<const CompoundFileStream*>(document->m_pCompoundFile_->FindCompoundFileObject(path.get()));
    return stream ? stream->m_ulDataLength : 0;
}

const char16_t* docTableStreamName(const DOCDocument* document) {
    return document->m_pFIB->fWhichTblStm ? u"1Table" : u"0Table";
}

// About how long the WordDocument stream grows from the text on: the text, then a page for each
// run page and the sections' and pictures' bytes, the stream padded to its sectors. A 10 MB text
// took its stream from 16 MB to a 33 MB buffer by doubling, both held at once.
uint32_t docWordDocumentLengthAfterText(const DOCDocument* document, uint32_t textStart) {
    const uint64_t text = uint64_t(document->m_cpFullTextLength) * (document->m_bUnicodeText ? 2 : 1);
    const uint64_t pages = uint64_t(document->m_pCHPXFKPs_->m_uiElements) + document->m_pPAPXFKPs_->m_uiElements;
    const uint64_t length = uint64_t(textStart) + text + FKP::kPageSize * (pages + 1) + kDocStreamSectors * 512;
    return uint32_t(std::min<uint64_t>(length, UINT32_MAX));
}

struct DocSavedStreams {
    explicit DocSavedStreams(const DOCDocument* document)
        : wordDocument(docSavedStreamCapacity(document, u"WordDocument")),
          table(docSavedStreamCapacity(document, docTableStreamName(document))),
          data(docSavedStreamCapacity(document, u"Data")) {}

    static uint32_t docSavedStreamCapacity(const DOCDocument* document, const char16_t* name) {
        const uint32_t kept = keptDocStreamLength(document, name);
        return kept < UINT32_MAX - kDocStreamCapacity ? std::max(kDocStreamCapacity, kept + kDocStreamCapacity)
                                                      : kDocStreamCapacity;
    }

    MemoryOutputStream wordDocument;
    MemoryOutputStream table;
    MemoryOutputStream data;
};

// Why the streams could not be filled, as far as the document shows it.
Ref<String> docSaveFailureReason(DOCDocument* document) {
    if (document->m_bReadForTextOnly_) return String::literal(u"it was read for its text alone");
    if (document->m_psDrawingsReadInPart_)
        return String::createFromUTF8("its drawings were read only in part: " +
                                      document->m_psDrawingsReadInPart_->toUTF8());
    if (document->m_cpFullTextLength == 0) return String::literal(u"the document has no text");
    if (!document->m_bUnicodeText && document->GetTextStart() >= (1u << 29))
        return String::literal(u"its 8-bit text starts too far into the file");
    return String::literal(u"the document could not be written as DOC");
}

bool fillDocStreams(DOCDocument* document, DocumentUIInfo* info, DocSavedStreams* streams, ErrorOb* error) {
    // Without its character runs a save would lose every character property.
    if (document->m_bReadForTextOnly_) {
        if (error && !error->HasError()) error->SetError(docSaveFailureReason(document));
        return false;
    }
    bool failed = false;
    Ref<RC4_Encryption_Header> header = makeDocEncryptionHeader(document, info, &failed);
    bool filled =
        !failed && WriteDocument(document, &streams->wordDocument, &streams->table, &streams->data, header.get());
    if (filled && info) info->StepProgress();
    filled = filled &&
             EncryptIfNecessary(header.get(), &streams->wordDocument, &streams->table, &streams->data, document, info);
    if (!filled && error && !error->HasError()) error->SetError(docSaveFailureReason(document));
    return filled;
}


// The kept file's stream at the root, added to the root's tree when the file lacks it.
CompoundFileStream* keptDocStream(CompoundFile* file, const char16_t* name) {
    Ref<String> path = String::create(std::u16string(u"\\") + name);
    if (auto* found = dynamic_cast<CompoundFileStream*>(file->FindCompoundFileObject(path.get()))) return found;
    if (file->FindCompoundFileObject(path.get())) return nullptr;  // a storage of that name
    Ref<String> streamName = String::create(std::u16string(name));
    Ref<CompoundFileStream> added = make<CompoundFileStream>(nullptr, 0, streamName.get(), false);
    added->m_bDefaultColour_ = false;
    CompoundFileStream* raw = added.get();
    if (!file->m_pRootChild) {
        file->m_pRootChild = raw;
    } else {
        CompoundFileObject* at = file->m_pRootChild;
        for (int guard = 0; guard < 100000; ++guard) {
            CompoundFileObject** next = CompoundFileHelper::CompareEntryNames(streamName.get(), at->m_psName.get()) < 0
                                            ? &at->m_pLeftSibling_
                                            : &at->m_pRightSibling_;
            if (!*next) {
                *next = raw;
                break;
            }
            at = *next;
        }
    }
    raw->m_pParent = file->m_pRootChild == raw ? nullptr : file->m_pRootChild->m_pParent;
    file->m_pCFObjects->addObject(std::move(added));
    return raw;
}

// The stream's bytes go to the kept file as they are, which holds them from now on: a copy would
// hold each stream twice while the file is written.
void giveDocStreamBytes(CompoundFileStream* stream, MemoryOutputStream* source, uint32_t zeroLength) {
    Ref<MutableData> bytes = source->TakeData();
    if (!bytes || bytes->length() == 0) bytes = MutableData::create(std::vector<uint8_t>(zeroLength, 0));
    stream->SetData(bytes->mutableBytes(), uint32_t(bytes->length()), false);
    stream->m_pKeptBytes_ = std::move(bytes);
}

bool failDocSave(ErrorOb* error, const std::string& reason) {
    if (error && !error->HasError()) error->SetError(String::createFromUTF8(reason));
    return false;
}

// The file's other streams (summary information, CompObj, embedded objects) are saved with the
// document's, so a file that cannot take the document's streams fails the save: a new file of the
// three streams alone would lose the rest without a word. Both the file and the data save go
// through here, so they keep the same streams.
bool giveStreamsToKeptDocFile(DOCDocument* document, ErrorOb* error, DocSavedStreams* streams) {
    CompoundFile* file = document->m_pCompoundFile_.get();
    const char16_t* names[] = {u"WordDocument", docTableStreamName(document), u"Data"};
    for (const char16_t* name : names) {
        Ref<String> entryPath = String::create(std::u16string(u"\\") + name);
        CompoundFileObject* found = file->FindCompoundFileObject(entryPath.get());
        if (found && !dynamic_cast<CompoundFileStream*>(found))
            return failDocSave(error, "its file holds a storage named " +
                                          String::create(std::u16string(name))->toUTF8() +
                                          " where the document's stream of that name belongs");
    }
    CompoundFileStream* word = keptDocStream(file, names[0]);
    CompoundFileStream* table = keptDocStream(file, names[1]);
    CompoundFileStream* data = keptDocStream(file, names[2]);
    if (!word || !table || !data) return failDocSave(error, "its file cannot take the document's streams");
    giveDocStreamBytes(word, &streams->wordDocument, 0);
    giveDocStreamBytes(table, &streams->table, 0);
    giveDocStreamBytes(data, &streams->data, kDocStreamSectors * 512);
    return true;
}

bool saveIntoKeptDocFile(DOCDocument* document, const String* path, ErrorOb* error, DocSavedStreams* streams) {
    if (!giveStreamsToKeptDocFile(document, error, streams)) return false;
    if (CompoundFileHelper::WriteCompoundFile(path, document->m_pCompoundFile_.get(), error)) return true;
    return failDocSave(error, "its file could not be written again with the other streams it holds");
}

Ref<MutableData> saveKeptDocFileToData(DOCDocument* document, ErrorOb* error, DocSavedStreams* streams) {
    if (!giveStreamsToKeptDocFile(document, error, streams)) return nullptr;
    Ref<MutableData> bytes = CompoundFileHelper::WriteCompoundFileToData(document->m_pCompoundFile_.get(), error);
    if (!bytes) failDocSave(error, "its file could not be written again with the other streams it holds");
    return bytes;
}

// A document with no file of its own (read from data, or new) is saved as the three streams.
bool saveNewDocFile(DOCDocument* document, const String* path, ErrorOb* error, DocSavedStreams* streams) {
    uint32_t wordLength = 0, tableLength = 0, dataLength = 0;
    const uint8_t* word = streams->wordDocument.GetBytes(&wordLength);
    const uint8_t* table = streams->table.GetBytes(&tableLength);
    const uint8_t* data = streams->data.GetBytes(&dataLength);
    std::vector<uint8_t> zeros;
    if (dataLength == 0) {
        zeros.assign(kDocStreamSectors * 512, 0);
        data = zeros.data();
        dataLength = uint32_t(zeros.size());
    }
    Ref<CompoundFileStream> wordStream =
        make<CompoundFileStream>(word, wordLength, String::literal(u"WordDocument").get());
    Ref<CompoundFileStream> tableObject =
        make<CompoundFileStream>(table, tableLength, String::literal(docTableStreamName(document)).get());
    Ref<CompoundFileStream> dataObject = make<CompoundFileStream>(data, dataLength, String::literal(u"Data").get());
    wordStream->m_pLeftSibling_ = tableObject.get();
    tableObject->m_pLeftSibling_ = dataObject.get();
    Ref<MutableArray> objects = MutableArray::create({wordStream, tableObject, dataObject});
    return CompoundFileHelper::WriteDataToCompoundFileEx(path, kDocWordProcessingKind, nullptr, -1, wordStream.get(),
                                                         objects.get(), error);
}

}  // namespace

bool WriteEncryptionHeaderIfNecessary(Object* encryptionHeader, BaseBinaryOutputStream* tableStream) {
    if (auto* binary = dynamic_cast<RC4_Encryption_Header*>(encryptionHeader))
        return binary->WriteToStream(tableStream);
    if (auto* cryptoApi = dynamic_cast<RC4_CryptoAPI_Encryption_Header*>(encryptionHeader))
        return cryptoApi->WriteToStream(tableStream);
    return true;
}

bool WriteDataStream(DOCDocument* document, BaseBinaryOutputStream* dataStream) {
    const Data* bytes = document->m_dataStream.get();
    if (!bytes || bytes->length() == 0) return true;
    return RirizoReruzu::WriteData(dataStream, bytes->bytes(), 0, bytes->length()) &&
           PadStream(dataStream, kDocStreamSectors);
}

bool WriteDocument(DOCDocument* document, BaseBinaryOutputStream* wordDocument, BaseBinaryOutputStream* tableStream,
                   BaseBinaryOutputStream* dataStream, Object* encryptionHeader) {
    try {
        FIB* fib = document->m_pFIB.get();
        bool ok = SetupClx(document);
        clampDocSelection(document);
        ok = ok && WriteDataStream(document, dataStream) &&
             WriteEncryptionHeaderIfNecessary(encryptionHeader, tableStream) && writeDocTables(document, tableStream) &&
             WriteFIB(document, wordDocument);
        // The text must start where the pieces say: a FIB that runs past it cannot be saved.
        const uint32_t textStart = document->GetTextStart();
        if (wordDocument->GetPosition() > textStart) ok = false;
        else wordDocument->Pad(textStart - wordDocument->GetPosition());
        if (MemoryOutputStream* memory = MemoryOutputStream::DirectWriteTarget(wordDocument))
            memory->Reserve(docWordDocumentLengthAfterText(document, textStart));
        ok = ok && WriteText(document, wordDocument) && WriteCHPXs(document, wordDocument, tableStream) &&
             WritePAPXs(document, wordDocument, tableStream, dataStream) &&
             WriteSectionInfo(document, wordDocument, tableStream) &&
             writeDocPictures(document, wordDocument, tableStream);
        if (ok) {
            const uint32_t cbMac = wordDocument->GetPosition();
            fib->cbMac = int32_t(cbMac);
            ok = wordDocument->SetPosition(fib->m_ulCBMacPosition) && RirizoReruzu::WriteDWord(wordDocument, cbMac) &&
                 patchDocRunPageFields(fib, wordDocument) && wordDocument->SetPosition(cbMac);
        }
        PadStream(wordDocument, kDocStreamSectors);
        PadStream(tableStream, kDocStreamSectors);
        // Paragraph runs too large for a page put their modifiers after the padded Data bytes.
        if (dataStream->GetPosition() != 0) PadStream(dataStream, kDocStreamSectors);
        return ok;
    } catch (const Exception&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool WriteDOCDocumentToDOCFile(DOCDocument* document, const String* path, ErrorOb* error, DocumentUIInfo* info) {
    DocSavedStreams streams(document);
    if (!fillDocStreams(document, info, &streams, error)) return false;
    const bool written = document->m_pCompoundFile_ ? saveIntoKeptDocFile(document, path, error, &streams)
                                                    : saveNewDocFile(document, path, error, &streams);
    if (info) info->StepProgress();
    return written;
}

Ref<MutableData> WriteDOCDocumentToDOCData(DOCDocument* document, ErrorOb* error, DocumentUIInfo* info) {
    DocSavedStreams streams(document);
    if (!fillDocStreams(document, info, &streams, error)) return nullptr;
    if (document->m_pCompoundFile_) {
        Ref<MutableData> saved = saveKeptDocFileToData(document, error, &streams);
        if (info) info->StepProgress();
        return saved;
    }
    uint32_t wordLength = 0, tableLength = 0, dataLength = 0;
    const uint8_t* word = streams.wordDocument.GetBytes(&wordLength);
    const uint8_t* table = streams.table.GetBytes(&tableLength);
    const uint8_t* data = streams.data.GetBytes(&dataLength);
    Ref<CompoundFileStream> wordStream =
        make<CompoundFileStream>(word, wordLength, String::literal(u"WordDocument").get());
    Ref<CompoundFileStream> tableObject =
        make<CompoundFileStream>(table, tableLength, String::literal(docTableStreamName(document)).get());
    Ref<MutableArray> objects = MutableArray::create();
    CompoundFileObject* rootChild = tableObject.get();
    Ref<CompoundFileStream> dataObject;
    if (dataLength != 0) {
        dataObject = make<CompoundFileStream>(data, dataLength, String::literal(u"Data").get());
        dataObject->m_pRightSibling_ = tableObject.get();
        objects->addObject(dataObject);
        rootChild = dataObject.get();
    }
    tableObject->m_pRightSibling_ = wordStream.get();
    objects->addObject(tableObject);
    objects->addObject(wordStream);
    MemoryOutputStream out(kDocStreamCapacity);
    const bool written = CompoundFileHelper::WriteDataToCompoundFileStreamEx(&out, kDocWordProcessingKind, nullptr, -1,
                                                                             rootChild, objects.get(), error);
    if (info) info->StepProgress();
    if (!written) return nullptr;
    return out.TakeData();
}

}  // namespace DocHelper
}  // namespace tsr
