/*
 * Renders records read by the slide-show classes as maps of field name to text, for comparison
 * with the maps that a walk file lists for the same offsets. readPPTWalk parses the walk,
 * pptDecodedSources supplies the bytes, and decodedFieldsOf picks a formatter by the class name
 * the walk gives, handing unknown names on until extensionFieldsOf throws. Since the maps are
 * compared as strings, separators, digit widths and the order of joined parts belong to the
 * contract. Further helpers prepare expected bytes, clearing the bits that are written as 0 and
 * putting container children in written order.
 */
#pragma once
// What the slide-show fixture tests compare records with: the record walk that ppt_walk.py wrote
// beside each deck (tests/fixtures/ppt/*.walk), the fields a record reads into, laid out as the
// walker prints them, and the record orders the writers must keep. PPTFixturesTest.cpp is its one
// user; the formatters stand here so that the test file begins with its tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>
#include "engine/containers/CompoundFileHelper.h"
#include "engine/containers/FixedPoint_.h"
#include "engine/drawing/emf/FILE_TIME_.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryLineStyle.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/officeart/OfficeArtDrawingGroup.h"
#include "engine/formats/ppt/PPTHelper.h"
#include "engine/formats/ppt/PPTOfficeArtClientRecords.h"
#include "engine/formats/ppt/PPTOfficeArtDgContainer.h"
#include "engine/formats/ppt/PPTReadWriteHelper.h"
#include "engine/formats/ppt/PPTTraverser.h"
#include "engine/formats/ppt/records/PPTAnimationRecords.h"
#include "engine/formats/ppt/records/PPTAnimationValues.h"
#include "engine/formats/ppt/records/PPTBinaryTags.h"
#include "engine/formats/ppt/records/PPTBuildRecords.h"
#include "engine/formats/ppt/records/PPTColorSchemeRecords.h"
#include "engine/formats/ppt/records/PPTDiffRecords.h"
#include "engine/formats/ppt/records/PPTDocInfoRecords.h"
#include "engine/formats/ppt/records/PPTDocTagExtensions.h"
#include "engine/formats/ppt/records/PPTDocumentExt10Records.h"
#include "engine/formats/ppt/records/PPTDocumentExt9Records.h"
#include "engine/formats/ppt/records/PPTDocumentRecords.h"
#include "engine/formats/ppt/records/PPTExObjRecords.h"
#include "engine/formats/ppt/records/PPTHeadersFootersRecords.h"
#include "engine/formats/ppt/records/PPTInteractiveRecords.h"
#include "engine/formats/ppt/records/PPTListRecords.h"
#include "engine/formats/ppt/records/PPTMailRecords.h"
#include "engine/formats/ppt/records/PPTPersistEntries.h"
#include "engine/formats/ppt/records/PPTPersistRecords.h"
#include "engine/formats/ppt/records/PPTRecolorEntry.h"
#include "engine/formats/ppt/records/PPTRoundTripRecords.h"
#include "engine/formats/ppt/records/PPTShapeRecords.h"
#include "engine/formats/ppt/records/PPTShapeTextRecords.h"
#include "engine/formats/ppt/records/PPTSlideContainers.h"
#include "engine/formats/ppt/records/PPTSlidePartRecords.h"
#include "engine/formats/ppt/records/PPTSlideShowRecords.h"
#include "engine/formats/ppt/records/PPTSoundRecords.h"
#include "engine/formats/ppt/records/PPTStorageRecords.h"
#include "engine/formats/ppt/records/PPTStringAtoms.h"
#include "engine/formats/ppt/records/PPTStructures.h"
#include "engine/formats/ppt/records/PPTSummaryRecords.h"
#include "engine/formats/ppt/records/PPTTagRecords.h"
#include "engine/formats/ppt/records/PPTTextExceptions.h"
#include "engine/formats/ppt/records/PPTTextRecords.h"
#include "engine/formats/ppt/records/PPTTextRuns.h"
#include "engine/formats/ppt/records/PPTTextStyleRecords.h"
#include "engine/formats/ppt/records/PPTTimeNodeRecords.h"
#include "engine/formats/ppt/records/PPTViewRecords.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/presentation/SlideBase.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/LineSpacing.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"
#include "tests/support/Files.h"
#include "tests/support/ppt/PPTRecordTesting.h"
#include "tests/support/ppt/PPTRecordWalk.h"

namespace tsr::testing::pptfixtures {

using namespace tsr;
using tsr::testing::PPTWrittenBytes;
using tsr::testing::ReadPPTRecordFrom;

// The decks LibreOffice wrote, and copies of them with records spliced into their document containers
// (make_fixtures.py, ppt_patch.py).
inline const char* const kPPTFixtureDecks[] = {"features",     "plain",          "patched-tags",   "patched-order",
                                               "textstyles",   "patched-slides", "patched-shapes", "shapetext",
                                               "patched-text", "animations"};

// The offset is that of the header itself, so the body begins 8 bytes later and the record ends at
// offset + 8 + length, the sum pptBinaryTagLevelAt relies on. Depth and version stand on the
// walk's header line too but are not kept: depth is used just once, to choose the top-level
// records.
struct WalkedHeader {
    uint32_t offset;
    uint16_t type;
    uint16_t instance;
    uint32_t length;
};

// What ppt_walk.py listed of one stream.
struct WalkedStream {
    std::vector<WalkedHeader> headers;  // in file order, nested ones too
    // Copies of the headers listed at depth 0, in the same order as in headers.
    std::vector<WalkedHeader> topLevel;
    // How often each type occurs, nested records included; one is added per header line.
    // pptRecordTypeCountDifferences compares two maps of this form.
    std::map<uint16_t, int> counts;
    // A decode line without field pairs leaves no entry here although decodedNames gets one, so an
    // offset found there need not be found here. Values stay in the walker's text form, percent
    // escapes included.
    std::map<uint32_t, std::map<std::string, std::string>> decoded;  // by offset: field, value
    std::map<uint32_t, std::string> decodedNames;  // by offset
    std::vector<uint32_t> overruns;  // headers whose body runs past their container
};

// The first word of a line tells its kind. A stream line opens the entry for its name, or takes up
// an existing one again, and the header, decode and overrun lines after it go to that entry. One
// of those before the first stream line has nowhere to go, falls to the last branch and fails the
// test, as a blank line or an unknown word does. Reading goes on after such a failure, so one run
// reports every bad line.
inline std::map<std::string, WalkedStream> readPPTWalk(const std::string& deck) {
    std::map<std::string, WalkedStream> streams;
    std::istringstream lines(tsr::testing::ReadFileText(tsr::testing::FixturePath("ppt/" + deck + ".walk")));
    WalkedStream* current = nullptr;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "stream") {
            std::string name;
            words >> name;
            current = &streams[name];
        } else if (kind == "header" && current) {
            uint32_t offset = 0, depth = 0, version = 0, instance = 0, length = 0;
            std::string type;
            words >> offset >> depth >> version >> instance >> type >> length;
            // The type column is hexadecimal, with or without 0x, while the other numbers are
            // decimal: 0x0FA0 becomes 4000. std::stoul throws when the column does not begin with
            // a number, so a damaged header line ends the reading instead of counting as type 0.
            const WalkedHeader header = {offset, uint16_t(std::stoul(type, nullptr, 16)), uint16_t(instance), length};
            ++current->counts[header.type];
            current->headers.push_back(header);
            if (depth == 0) current->topLevel.push_back(header);
        } else if (kind == "decode" && current) {
            std::string name;
            uint32_t offset = 0;
            words >> name >> offset;
            current->decodedNames[offset] = name;
            for (std::string pair; words >> pair;) {
                // Splits at the first "=", so a value may hold further ones: a=b=c gives field a
                // the value b=c. A word with no "=" becomes field and value both, since npos + 1
                // wraps round to 0. The words were split at white space before, so a value cannot
                // contain a space; walkedText writes one as %20 for that reason.
                const size_t equals = pair.find('=');
                current->decoded[offset][pair.substr(0, equals)] = pair.substr(equals + 1);
            }
        } else if (kind == "overrun" && current) {
            uint32_t offset = 0;
            words >> offset;
            current->overruns.push_back(offset);
        } else {
            // A non-fatal failure, so the streams parsed so far are still returned and the
            // caller's comparisons go on.
            ADD_FAILURE() << "unexpected line in " << deck << ".walk: " << line;
        }
    }
    return streams;
}

// Copies one stream of a deck's compound file into a vector. When the read gives no data the
// result is an empty vector and no failure is recorded here, so a test that needs the stream has
// to check for emptiness itself. The error object is passed to the reader and dropped afterwards.
inline std::vector<uint8_t> pptFixtureStream(const std::string& deck, const char16_t* name) {
    ErrorOb error;
    uint32_t length = 0;
    Ref<MutableData> data = CompoundFileHelper::ReadStreamFromCompoundFile(
        String::fromUTF8(tsr::testing::FixturePath("ppt/" + deck + ".ppt")).get(), String::literal(name).get(), &length,
        &error);
    return data ? std::vector<uint8_t>(data->bytes(), data->bytes() + data->length()) : std::vector<uint8_t>();
}

// As the walker prints texts: every byte but letters, digits and "_.-~/" as %XX.
inline std::string percentEncoded(const std::string& text) {
    std::string encoded;
    // The byte is taken as unsigned because std::isalnum is undefined for negative values, which
    // the bytes of a multi-byte UTF-8 character would be where char is signed. In the default C
    // locale those bytes do not count as letters and are escaped one by one: "é" becomes %C3%A9.
    for (const unsigned char c : text) {
        if (std::isalnum(c) || std::string("_.-~/").find(char(c)) != std::string::npos) {
            encoded += char(c);
        } else {
            // Holds "%", two digits and the terminator, which is all that a byte can need.
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", c);
            encoded += escape;
        }
    }
    return encoded;
}

// Reads one record of a known class at an absolute offset of the whole stream. A failed read is
// recorded together with the offset, but the check is not fatal: the record is returned all the
// same, perhaps filled in part. Code that goes on to its children therefore depends on the read
// having worked.
template <class Record>
Ref<Record> readPPTRecordAt(const std::vector<uint8_t>& stream, uint32_t offset, Object* context) {
    auto record = make<Record>();
    MemoryInputStream input(stream.data(), uint32_t(stream.size()));
    input.SetOffset(offset);
    EXPECT_TRUE(record->ReadFromStream(&input, context)) << "at " << offset;
    return record;
}

// The records the fixture script built with struct (built-records.bin), as one stream.
inline std::vector<uint8_t> pptBuiltRecords() {
    // One stream with several records in a row, so its walk's offsets apply to it directly, as
    // those of a deck's stream do.
    return tsr::testing::ReadFileBytes(tsr::testing::FixturePath("ppt/built-records.bin"));
}

using PPTDecodedFields = std::map<std::string, std::string>;

// Texts, bytes and flags as the walker prints them.
inline std::string walkedText(const char16_t* characters, size_t count) {
    // Goes through UTF-8 before escaping, so a character outside ASCII comes out as one escape per
    // UTF-8 byte and not per 16-bit unit. The count decides the length; the characters need no
    // terminator.
    return percentEncoded(String::create(std::u16string(characters, count))->toUTF8());
}

// The text lies in bytes, two per character with the low byte first, and m_ulChars counts
// characters, so the index is doubled. Putting the units together by hand keeps the result
// independent of the machine's byte order and of the buffer's alignment. The bytes 41 00 42 00
// with a count of 2 give "AB".
inline std::string walkedText(const PrintableUnicodeString& text) {
    std::u16string characters;
    for (uint32_t i = 0; i < text.m_ulChars; ++i)
        characters += char16_t(text.m_pBytes[2 * i] | text.m_pBytes[2 * i + 1] << 8);
    return walkedText(characters.data(), characters.size());
}

// Keeps an absent atom apart from an empty one: null gives "-", an atom with no characters gives
// an empty string.
inline std::string walkedText(const PrintableUnicodeStringRecordBase* atom) {
    return atom ? walkedText(atom->m_str) : "-";
}

// Two lowercase digits per byte with nothing between them, so 0A FF gives 0aff. No bytes at all
// give "-" and not an empty value; the pointer is not touched when count is 0, so an empty
// vector's data() may be passed.
inline std::string walkedBytes(const uint8_t* bytes, size_t count) {
    std::string hex;
    for (size_t i = 0; i < count; ++i) {
        char two[3];
        std::snprintf(two, sizeof two, "%02x", bytes[i]);
        hex += two;
    }
    return hex.empty() ? "-" : hex;
}

// Counts the records that a container held on to without a member of its own for them. A null list
// counts as 0, the same as an empty one. A difference from the walker's count points to a child
// that one side took as known and the other did not.
inline std::string walkedKept(const PPTRecordBase* record) {
    return std::to_string(record->m_pUnknownPPTRecords ? record->m_pUnknownPPTRecords->size() : 0);
}

// The fields follow the order of the Windows SYSTEMTIME structure, where the day of the week
// stands between month and day, so the third number is the weekday, counted from 0 for Sunday, and
// the fourth the day of the month. Numbers are not padded, and a midnight time still prints its
// zeros.
inline std::string walkedDateTime(const DateTimeStruct& value) {
    const SYSTEMTIME_& t = value.datetime;
    std::string text;
    for (uint16_t field : {t.wYear, t.wMonth, t.wDayOfWeek, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds})
        text += (text.empty() ? "" : "-") + std::to_string(field);
    return text;
}

// Shared by the bare atom and by the slide, per-slide and notes containers that hold one; those
// add their texts and their count of kept records to the map returned. The atom must not be null,
// so a container whose atom is missing cannot be formatted.
inline PPTDecodedFields hfAtomFields(const HeadersFootersAtom* atom) {
    return {{"formatId", std::to_string(atom->formatId)},
            {"fHasDate", std::to_string(atom->fHasDate)},
            {"fHasTodayDate", std::to_string(atom->fHasTodayDate)},
            {"fHasUserDate", std::to_string(atom->fHasUserDate)},
            {"fHasSlideNumber", std::to_string(atom->fHasSlideNumber)},
            {"fHasHeader", std::to_string(atom->fHasHeader)},
            {"fHasFooter", std::to_string(atom->fHasFooter)}};
}

// Serves the mouse-click and the mouse-over container, which are separate classes with the same
// members. The info atom is used without a check and has to be there, while the macro name may be
// absent and then prints "-".
template <class Container>
PPTDecodedFields interactiveFields(const Container* container) {
    const InteractiveInfoAtom* atom = container->interactiveInfoAtom.get();
    return {{"soundIdRef", std::to_string(atom->soundIdRef)},
            {"exHyperlinkIdRef", std::to_string(atom->exHyperlinkIdRef)},
            {"action", std::to_string(atom->action)},
            {"oleVerb", std::to_string(atom->oleVerb)},
            {"jump", std::to_string(atom->jump)},
            {"fAnimated", std::to_string(atom->fAnimated)},
            {"fStopSound", std::to_string(atom->fStopSound)},
            {"fCustomShowReturn", std::to_string(atom->fCustomShowReturn)},
            {"fVisited", std::to_string(atom->fVisited)},
            {"hyperlinkType", std::to_string(atom->hyperlinkType)},
            {"macroName", walkedText(container->macroNameAtom.get())},
            {"kept", walkedKept(container)}};
}

// Casts to the class that the walk names. dynamic_cast gives null for a record of another class
// and for a null record alike, and both end in the exception, so a disagreement about a record's
// class shows up at once instead of as wrong field values.
template <class Record>
const Record* asDecoded(const MSOfficeRecordBase* record) {
    const auto* typed = dynamic_cast<const Record*>(record);
    if (!typed) throw std::runtime_error("not the class the walker's decode names");
    return typed;
}

// A string atom of either kind, as the walker prints it; "-" when absent.
inline std::string walkedAtomText(const PPTRecordBase* atom) {
    // The two kinds store text differently: one has characters with a count, the other byte pairs,
    // which the printable overload of walkedText puts together. Casting a null pointer gives null,
    // so an absent atom needs no check of its own and reaches the "-" at the end; an atom of
    // neither kind does so as well.
    if (const auto* unicode = dynamic_cast<const UnicodeStringRecordBase*>(atom))
        return walkedText(unicode->m_str, unicode->m_ulChars);
    if (const auto* printable = dynamic_cast<const PrintableUnicodeStringRecordBase*>(atom))
        return walkedText(printable);
    return "-";
}

// For texts already held as a UTF-16 string; the length comes from the string, so an empty one
// gives an empty value and the "-" for an absent atom is left to the caller.
inline std::string walkedCharacters(const std::u16string& text) { return walkedText(text.data(), text.size()); }

// A fold over the arguments, run from left to right. The separator goes in when something has been
// written already, so an empty first value gets none after it: joining "" and "a" with "-" gives
// "a", whereas "a" and "" give "a-". Callers turn numbers into strings first.
template <class... Values>
std::string walkedJoined(const char* separator, const Values&... values) {
    std::string joined;
    ((joined += (joined.empty() ? "" : separator) + std::string(values)), ...);
    return joined;
}

// Takes the atoms one by one and not the container, which lets oleObjectFields use it for
// embedded, linked and control objects. The three names and the metafile may be null and then
// print "-"; the object atom may not. The metafile's length counts 6 bytes more than its data
// holds, so 100 bytes of data give 106.
inline PPTDecodedFields olePartFields(const ExOleObjAtom* object, const PPTRecordBase* menuName,
                                      const PPTRecordBase* progId, const PPTRecordBase* clipboardName,
                                      const MetafileBlob* metafile) {
    return {{"drawAspect", std::to_string(object->drawAspect)},
            {"type", std::to_string(object->type)},
            {"exObjId", std::to_string(object->exObjId)},
            {"subType", std::to_string(object->subType)},
            {"persistIdRef", std::to_string(object->persistIdRef)},
            {"menuName", walkedAtomText(menuName)},
            {"progId", walkedAtomText(progId)},
            {"clipboardName", walkedAtomText(clipboardName)},
            {"metafileLength", metafile ? std::to_string(6 + metafile->data.size()) : "-"}};
}

// Fits any container that has these five members. The fields that just one kind of object has are
// added by decodedFieldsOf to the map returned.
template <class Container>
PPTDecodedFields oleObjectFields(const Container* container) {
    return olePartFields(container->exOleObjAtom.get(), container->menuNameAtom.get(), container->progIdAtom.get(),
                         container->clipboardNameAtom.get(), container->metafile.get());
}

// The part common to all media objects. CD audio and embedded sounds, which show no path, call it
// directly; the others come through mediaPathFields.
inline PPTDecodedFields mediaFields(const ExMediaAtom* atom) {
    return {{"exObjId", std::to_string(atom->exObjId)},
            {"fLoop", std::to_string(atom->fLoop)},
            {"fRewind", std::to_string(atom->fRewind)},
            {"fNarration", std::to_string(atom->fNarration)}};
}

// Adds a path to the common media fields, "-" when its atom is absent. The media atom must be
// there, since mediaFields reads it unchecked.
inline PPTDecodedFields mediaPathFields(const ExMediaAtom* atom, const UncOrLocalPathAtom* path) {
    PPTDecodedFields fields = mediaFields(atom);
    fields["path"] = path ? walkedCharacters(path->path) : "-";
    return fields;
}

// Unpadded numbers, so track 2 at 3 minutes 4 seconds, frame 5, gives 2-3-4-5.
inline std::string walkedTmsf(const TmsfTimeStruct& time) {
    return walkedJoined("-", std::to_string(time.track), std::to_string(time.minute), std::to_string(time.second),
                        std::to_string(time.frame));
}

// A list of persist atoms as the walker joins their fields.
template <class Atom, class Fields>
PPTDecodedFields persistAtomFields(const std::vector<Ref<Atom>>& atoms, size_t others, Fields fieldsOf) {
    // fieldsOf writes the fields of one atom, with "/" between them, and the atoms are joined here
    // by ",", in list order. Two atoms give a text such as 2/0/256,3/0/257. The others count is
    // handed in, because this function sees just the persist atoms and not what else the list
    // held.
    std::string joined;
    for (const Ref<Atom>& atom : atoms) joined += (joined.empty() ? "" : ",") + fieldsOf(atom.get());
    return {{"atoms", joined.empty() ? "-" : joined}, {"others", std::to_string(others)}};
}

// The storage's fields the walker decodes but the inflated bytes, which only the walker checks.
inline PPTDecodedFields storageFields(const VariableTypePPTRecord* storage) {
    // The storage wraps a choice of six atoms: object, control and project storage, each
    // compressed or not. The instance field is derived from the atom's class, 1 for a compressed
    // one and 0 for the rest, and not taken from a record header. A compressed atom also reports
    // the inflated size its record states; nothing is inflated here to prove it.
    const MSOfficeRecordBase* atom = storage->m_pContainedItem_.get();
    auto compressed = [&](uint32_t size, const std::vector<uint8_t>& bytes) {
        return PPTDecodedFields{
            {"instance", "1"}, {"decompressedSize", std::to_string(size)}, {"stored", std::to_string(bytes.size())}};
    };
    // No decompressedSize field here: the map must have exactly the keys the walker gives, as an
    // extra one makes the maps differ.
    auto uncompressed = [&](const std::vector<uint8_t>& bytes) {
        return PPTDecodedFields{{"instance", "0"}, {"stored", std::to_string(bytes.size())}};
    };
    if (const auto* a = dynamic_cast<const ExOleObjStgCompressedAtom*>(atom))
        return compressed(a->decompressedSize, a->oleStgCompressed);
    if (const auto* a = dynamic_cast<const ExControlStgCompressedAtom*>(atom))
        return compressed(a->decompressedSize, a->pptControlStgCompressed);
    if (const auto* a = dynamic_cast<const VbaProjectStgCompressedAtom*>(atom))
        return compressed(a->decompressedSize, a->pptVbaProjStgCompressed);
    if (const auto* a = dynamic_cast<const ExOleObjStgUncompressedAtom*>(atom))
        return uncompressed(a->oleStgUncompressed);
    if (const auto* a = dynamic_cast<const ExControlStgUncompressedAtom*>(atom))
        return uncompressed(a->pptControlStgUncompressed);
    if (const auto* a = dynamic_cast<const VbaProjectStgUncompressedAtom*>(atom))
        return uncompressed(a->pptVbaProjStgUncompressed);
    // Also reached when the contained item is null, because every cast before it then fails.
    throw std::runtime_error("a storage holds no storage atom");
}

// Declared ahead because documentFieldsOf ends by passing unknown names to it, while its
// definition stands further down, after the helpers it uses.
inline PPTDecodedFields extensionFieldsOf(const std::string& name, const MSOfficeRecordBase* record);


// The fields of the document atom, the document information list and its views.
inline PPTDecodedFields documentFieldsOf(const std::string& name, const MSOfficeRecordBase* record) {
    // Each name is tested in turn, and asDecoded then checks that the record really is of that
    // class. A name found nowhere in this function goes on to extensionFieldsOf, the end of the
    // chain, which throws for one it does not know.
    if (name == "DocumentAtom") {
        const auto* atom = asDecoded<DocumentAtom>(record);
        // Ratios are compared as numerator and denominator apart, as stored, so 2/4 does not pass
        // for 1/2. The portions and scales of the view atoms below are handled alike.
        return {{"slideSizeX", std::to_string(atom->slideSize.x)},
                {"slideSizeY", std::to_string(atom->slideSize.y)},
                {"notesSizeX", std::to_string(atom->notesSize.x)},
                {"notesSizeY", std::to_string(atom->notesSize.y)},
                {"serverZoomNumer", std::to_string(atom->serverZoom.numer)},
                {"serverZoomDenom", std::to_string(atom->serverZoom.denom)},
                {"notesMasterPersistIdRef", std::to_string(atom->notesMasterPersistIdRef)},
                {"handoutMasterPersistIdRef", std::to_string(atom->handoutMasterPersistIdRef)},
                {"firstSlideNumber", std::to_string(atom->firstSlideNumber)},
                {"slideSizeType", std::to_string(atom->slideSizeType)},
                {"fSaveWithFonts", std::to_string(atom->fSaveWithFonts)},
                {"fOmitTitlePlace", std::to_string(atom->fOmitTitlePlace)},
                {"fRightToLeft", std::to_string(atom->fRightToLeft)},
                {"fShowComments", std::to_string(atom->fShowComments)}};
    }
    if (name == "DrawingGroupContainer") {
        const OfficeArtDggContainer* dgg = asDecoded<DrawingGroupContainer>(record)->OfficeArtDgg.get();
        // Absent members are null in this list and are skipped by the loop, so they leave no gap
        // or empty entry in the text. The unknown records come after all the known members,
        // whatever their place in the file was.
        std::vector<const OfficeArtBase*> members = {
            dgg->drawingGroup.get(),           dgg->blipStore.get(), dgg->drawingPrimaryOptions.get(),
            dgg->drawingTertiaryOptions.get(), dgg->colorMRU.get(),  dgg->splitColors.get()};
        for (const Ref<OfficeArtUnknownRecord>& unknown : dgg->m_pUnknownOARecords) members.push_back(unknown.get());
        std::string types;
        for (const OfficeArtBase* member : members) {
            if (!member) continue;
            char text[16];
            std::snprintf(text, sizeof text, "%s0x%04X", types.empty() ? "" : ",", unsigned(member->rh.recType));
            types += text;
        }
        // The container's own type is given beside those of its members, so a wrapper read under
        // the wrong header shows up even when its contents agree.
        char officeArt[16];
        std::snprintf(officeArt, sizeof officeArt, "0x%04X", unsigned(dgg->rh.recType));
        return {{"officeArt", officeArt}, {"records", types.empty() ? "-" : types}};
    }
    if (name == "DocInfoListContainer") {
        std::string children;
        for (const Ref<DocInfoListSubContainerOrAtom>& child : asDecoded<DocInfoListContainer>(record)->rgChildRec) {
            char text[16];
            // Type in hexadecimal, instance in decimal. The instance is needed because children
            // can share a type and differ in the instance alone.
            std::snprintf(text, sizeof text, "0x%04X/%u", unsigned(child->rh_.recType),
                          unsigned(child->rh_.recInstance));
            children += (children.empty() ? "" : ",") + std::string(text);
        }
        return {{"children", children.empty() ? "-" : children}};
    }
    if (name == "VBAInfoAtom") {
        const auto* atom = asDecoded<VBAInfoAtom>(record);
        return {{"persistIdRef", std::to_string(atom->persistIdRef)},
                {"fHasMacros", std::to_string(atom->fHasMacros)},
                {"version", std::to_string(atom->version)}};
    }
    if (name == "PrintOptionsAtom") {
        const auto* atom = asDecoded<PrintOptionsAtom>(record);
        return {{"printWhat", std::to_string(atom->printWhat)},
                {"colorMode", std::to_string(atom->colorMode)},
                {"fPrintHidden", std::to_string(atom->fPrintHidden)},
                {"fScaleToFitPaper", std::to_string(atom->fScaleToFitPaper)},
                {"fFrameSlides", std::to_string(atom->fFrameSlides)}};
    }
    if (name == "NormalViewSetInfoAtom") {
        const auto* atom = asDecoded<NormalViewSetInfoAtom>(record);
        return {{"leftNumer", std::to_string(atom->leftPortion.numer)},
                {"leftDenom", std::to_string(atom->leftPortion.denom)},
                {"topNumer", std::to_string(atom->topPortion.numer)},
                {"topDenom", std::to_string(atom->topPortion.denom)},
                {"vertBarState", std::to_string(atom->vertBarState)},
                {"horizBarState", std::to_string(atom->horizBarState)},
                {"fPreferSingleSet", std::to_string(atom->fPreferSingleSet)},
                {"fHideThumbnails", std::to_string(atom->fHideThumbnails)},
                {"fBarSnapped", std::to_string(atom->fBarSnapped)}};
    }
    if (name == "ZoomViewInfoAtom") {
        const auto* atom = asDecoded<ZoomViewInfoAtom>(record);
        return {{"scaleXNumer", std::to_string(atom->curScale.x.numer)},
                {"scaleXDenom", std::to_string(atom->curScale.x.denom)},
                {"scaleYNumer", std::to_string(atom->curScale.y.numer)},
                {"scaleYDenom", std::to_string(atom->curScale.y.denom)},
                {"originX", std::to_string(atom->origin.x)},
                {"originY", std::to_string(atom->origin.y)},
                {"fUseVarScale", std::to_string(atom->fUseVarScale)},
                {"fDraftMode", std::to_string(atom->fDraftMode)}};
    }
    if (name == "SlideViewInfoAtom") {
        const auto* atom = asDecoded<SlideViewInfoAtom>(record);
        return {{"fSnapToGrid", std::to_string(atom->fSnapToGrid)},
                {"fSnapToShape", std::to_string(atom->fSnapToShape)}};
    }
    if (name == "GuideAtom") {
        const auto* atom = asDecoded<GuideAtom>(record);
        return {{"type", std::to_string(atom->type)}, {"pos", std::to_string(atom->pos)}};
    }
    if (name == "GridSpacing10Atom") {
        const auto* atom = asDecoded<GridSpacing10Atom>(record);
        return {{"x", std::to_string(atom->x)}, {"y", std::to_string(atom->y)}};
    }
    // A generic lambda, since the slide and the notes view are separate classes with the same
    // members. The zoom atom is reported by its presence alone, 1 or 0, and the guides as TYPE:POS
    // in list order, so two guides give a text such as 0:2160,1:2880.
    auto viewFields = [](const auto* view) {
        std::string guides;
        for (const Ref<GuideAtom>& guide : view->rgGuideAtom)
            guides += (guides.empty() ? "" : ",") + std::to_string(guide->type) + ":" + std::to_string(guide->pos);
        return PPTDecodedFields{{"zoom", std::to_string(view->zoomViewInfoAtom != nullptr)},
                                {"guides", guides.empty() ? "-" : guides},
                                {"kept", walkedKept(view)}};
    };
    if (name == "SlideViewInfoContainer") return viewFields(asDecoded<SlideViewInfoContainer>(record));
    if (name == "NotesViewInfoContainer") return viewFields(asDecoded<NotesViewInfoContainer>(record));
    // The outline and the sorter view both report under noZoom whether their view atom is there,
    // though the member has a different name in each class; hence no shared lambda as for the two
    // views above.
    if (name == "OutlineViewInfoContainer") {
        const auto* view = asDecoded<OutlineViewInfoContainer>(record);
        return {{"noZoom", std::to_string(view->noZoomViewInfo != nullptr)}, {"kept", walkedKept(view)}};
    }
    if (name == "SorterViewInfoContainer") {
        const auto* view = asDecoded<SorterViewInfoContainer>(record);
        return {{"noZoom", std::to_string(view->viewInfo != nullptr)}, {"kept", walkedKept(view)}};
    }
    return extensionFieldsOf(name, record);
}

// The text styles as the walker writes them: each exception as its kept mask in hexadecimal and
// then the values it holds, ";"-separated, each NAME:VALUE.
struct WalkedTextParts {
    // Starts out as the mask, given through aggregate initialisation, and grows by ";NAME:VALUE"
    // with each add. As the separator comes first, a mask with no values stays bare. The text is
    // compared whole, so the order of the calls in the functions below is part of the format.
    std::string text;
    // Lowercase digits without padding or prefix, unlike walkedMask with its fixed eight.
    void hex(const char* name, uint32_t value) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%x", unsigned(value));
        add(name, digits);
    }
    // Takes the optional itself, so that a value the record does not hold leaves no trace while a
    // held 0 is written as 0. Testing the value and not the optional would make the two look
    // alike.
    template <class T>
    void number(const char* name, const std::optional<T>& value) {
        if (value) add(name, std::to_string(*value));
    }
    void add(const char* name, const std::string& value) { text += std::string(";") + name + ":" + value; }
};

// Eight digits, padded with zeros and without a prefix. walkedCF cuts its style word out of this
// text by position, so the width must not change.
inline std::string walkedMask(uint32_t mask) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%08x", unsigned(mask));
    return digits;
}

// Red, green, blue and index, two digits each. The pointer is not checked here; walkedCF and
// walkedPF test theirs before calling.
inline std::string walkedColor(const ColorIndexStruct* color) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02x%02x%02x%02x", color->red, color->green, color->blue, color->index);
    return digits;
}

// POSITION/TYPE for each stop, so two stops may give 576/0+1152/2. A tab object without stops
// prints "-", which differs from no tab object at all: for that the callers add nothing.
inline std::string walkedTabs(const TabStops* tabs) {
    std::string text;
    for (const Ref<TabStop>& stop : tabs->rgTabStop)
        text += (text.empty() ? "" : "+") + std::to_string(stop->position) + "/" + std::to_string(stop->type);
    return text.empty() ? "-" : text;
}

// The mask is printed as stored, and the values that are really held follow it. The two are
// independent here, so a mask bit set without its value, or a value without its bit, can be seen
// in the text.
inline std::string walkedCF(const TextCFException* cf) {
    WalkedTextParts parts{walkedMask(cf->masks.GetValue())};
    if (cf->fontStyle) {
        const CFStyle* style = cf->fontStyle.get();
        // Rebuilds the style word from its flags at the bit positions the shifts give, then drops
        // the upper four of walkedMask's eight digits. Bold and italic make 1 | 2 = 3, so 00000003
        // is cut to 0003. The bit positions left out, 3, 6 and 8, do not appear in the word.
        parts.add("style",
                  walkedMask(uint32_t(style->bold) | style->italic << 1 | style->underline << 2 | style->shadow << 4 |
                             style->fehint << 5 | style->kumi << 7 | style->emboss << 9 | style->pp9rt << 10)
                      .substr(4));
    }
    parts.number("font", cf->fontRef);
    parts.number("oldEAFont", cf->oldEAFontRef);
    parts.number("ansiFont", cf->ansiFontRef);
    parts.number("symbolFont", cf->symbolFontRef);
    parts.number("size", cf->fontSize);
    if (cf->color) parts.add("color", walkedColor(cf->color.get()));
    parts.number("position", cf->position);
    return parts.text;
}

// Works as walkedCF does, for paragraph properties. expectTextboxParagraphsAsWalked looks up
// bullet, align, lineSpacing, spaceBefore, spaceAfter and leftMargin by these names, and a value
// it does not find is silently left unchecked, so names have to be changed in both places
// together.
inline std::string walkedPF(const TextPFException* pf) {
    WalkedTextParts parts{walkedMask(pf->masks.GetValue())};
    if (pf->bulletFlags) {
        const BulletFlags* flags = pf->bulletFlags.get();
        // Four flags packed into one hexadecimal digit: a bullet with a colour of its own gives 1
        // | 4 = 5. The lowest bit, whether there is a bullet, is the one that the paragraph check
        // reads back.
        parts.hex("bullet", uint32_t(flags->fHasBullet) | flags->fBulletHasFont << 1 | flags->fBulletHasColor << 2 |
                                flags->fBulletHasSize << 3);
    }
    parts.number("char", pf->bulletChar);
    parts.number("bulletFont", pf->bulletFontRef);
    parts.number("bulletSize", pf->bulletSize);
    if (pf->bulletColor) parts.add("bulletColor", walkedColor(pf->bulletColor.get()));
    parts.number("align", pf->textAlignment);
    parts.number("lineSpacing", pf->lineSpacing_);
    parts.number("spaceBefore", pf->spaceBefore_);
    parts.number("spaceAfter", pf->spaceAfter_);
    parts.number("leftMargin", pf->leftMargin);
    parts.number("indent", pf->indent);
    parts.number("defaultTabSize", pf->defaultTabSize);
    if (pf->tabStops) parts.add("tabs", walkedTabs(pf->tabStops.get()));
    parts.number("fontAlign", pf->fontAlign);
    // Packed in the same way, so word wrap with overflow gives 2 | 4 = 6. The flags are absent as
    // a group, in which case nothing is written.
    if (pf->wrapFlags)
        parts.hex("wrap",
                  uint32_t(pf->wrapFlags->charWrap) | pf->wrapFlags->wordWrap << 1 | pf->wrapFlags->overflow << 2);
    parts.number("direction", pf->textDirection);
    return parts.text;
}

inline std::string walkedSI(const TextSIException* si) {
    // This exception's mask bits are separate members, so the word is put together from them here.
    // The shifts leave the positions in between at 0: with lang and altLang alone set, the text
    // starts with 00000006.
    WalkedTextParts parts{walkedMask(uint32_t(si->spell) | si->lang << 1 | si->altLang << 2 | si->fPp10ext << 5 |
                                     si->fBidi << 6 | si->smartTag << 9)};
    if (si->spellInfo)
        parts.hex("spell", uint32_t(si->spellInfo->error) | si->spellInfo->clean << 1 | si->spellInfo->grammar << 2);
    parts.number("lang", si->lid);
    parts.number("altLang", si->altLid);
    parts.number("bidi", si->bidi);
    // Printed as a pair, and just when both values are held; one of them alone leaves both out.
    if (si->pp10runid && si->grammarError) {
        parts.add("run", std::to_string(*si->pp10runid));
        parts.add("grammarError", std::to_string(*si->grammarError));
    }
    // An object with an empty index list prints "-", so it can be told from a missing object,
    // which adds nothing.
    if (si->smartTags) {
        std::string tags;
        for (uint32_t index : si->smartTags->rgSmartTagIndex) tags += (tags.empty() ? "" : "+") + std::to_string(index);
        parts.add("smartTags", tags.empty() ? "-" : tags);
    }
    return parts.text;
}

inline std::string walkedRuler(const TextRuler* ruler) {
    // Pointers to members, margin and indent in turn, so that the pair of a level counted from 0
    // stands at 2 * level and 2 * level + 1. Both loops below depend on this order. It also saves
    // writing out the same two lines for each of the five levels.
    const std::optional<int16_t> TextRuler::*margins[] = {
        &TextRuler::leftMargin1, &TextRuler::indent1, &TextRuler::leftMargin2, &TextRuler::indent2,
        &TextRuler::leftMargin3, &TextRuler::indent3, &TextRuler::leftMargin4, &TextRuler::indent4,
        &TextRuler::leftMargin5, &TextRuler::indent5};
    uint32_t flags = uint32_t(ruler->fDefaultTabSize) | ruler->fCLevels << 1 | ruler->fTabStops << 2;
    // The first three bits come from flags the ruler stores; the level bits are derived from which
    // values are held, margins in bits 3 to 7 and indents in bits 8 to 12. A ruler with just the
    // second level's margin and indent has bits 4 and 9 set and so begins with 00000210.
    for (int level = 0; level < 5; ++level)
        flags |= uint32_t((ruler->*margins[2 * level]).has_value()) << (3 + level) |
                 uint32_t((ruler->*margins[2 * level + 1]).has_value()) << (8 + level);
    WalkedTextParts parts{walkedMask(flags)};
    parts.number("cLevels", ruler->cLevels);
    parts.number("defaultTabSize", ruler->defaultTabSize);
    if (ruler->tabs) parts.add("tabs", walkedTabs(ruler->tabs.get()));
    for (int level = 0; level < 5; ++level) {
        // The name is a temporary string whose c_str() stays valid until the end of this
        // statement; add has copied the characters into the text by then. Keeping the pointer
        // beyond the call would not work.
        parts.number(("leftMargin" + std::to_string(level + 1)).c_str(), ruler->*margins[2 * level]);
        parts.number(("indent" + std::to_string(level + 1)).c_str(), ruler->*margins[2 * level + 1]);
    }
    return parts.text;
}

// cLevels, l1 to l5 (NUMBER|EXCEPTIONS, "-" for no number or no level) and the bytes kept after the
// fifth level.
template <class Atom, class Describe>
PPTDecodedFields walkedMasterStyle(const Atom* atom, const std::vector<Ref<Object>>& levels, Describe describe) {
    // Every result has the keys l1 to l5, so a level that is missing shows as an explicit "-" and
    // not as a key the map lacks. describe is called with non-null levels alone, and it has to
    // cast them to the level class that belongs to the atom.
    PPTDecodedFields fields = {{"cLevels", std::to_string(atom->cLevels)},
                               {"further", std::to_string(atom->m_furtherLevels.size())}};
    for (size_t n = 0; n < 5; ++n)
        fields["l" + std::to_string(n + 1)] = n < levels.size() && levels[n] ? describe(levels[n].get()) : "-";
    return fields;
}

// Brings the five level members, whose class differs from atom to atom, to one list of Object
// references in level order. The lambdas in textStyleFieldsOf undo this with a static_cast, which
// checks nothing, so atom and level class must be paired correctly there.
template <class Atom>
std::vector<Ref<Object>> walkedLevels(const Atom* atom) {
    return {atom->lstLvl1, atom->lstLvl2, atom->lstLvl3, atom->lstLvl4, atom->lstLvl5};
}

// An empty map means that the name is not one of these, and decodedFieldsOf then asks the next
// formatter. A record that is known must therefore yield at least one field, even when all it has
// to say is "-".
inline PPTDecodedFields textStyleFieldsOf(const std::string& name, const MSOfficeRecordBase* record) {
    if (name == "TextCFExceptionAtom") return {{"cf", walkedCF(asDecoded<TextCFExceptionAtom>(record)->cf.get())}};
    if (name == "TextPFExceptionAtom") return {{"pf", walkedPF(asDecoded<TextPFExceptionAtom>(record)->pf.get())}};
    if (name == "TextSIExceptionAtom")
        return {{"si", walkedSI(asDecoded<TextSIExceptionAtom>(record)->textSIException.get())}};
    if (name == "DefaultRulerAtom")
        return {{"ruler", walkedRuler(asDecoded<DefaultRulerAtom>(record)->defaultTextRuler.get())}};
    if (name == "TextRulerAtom") return {{"ruler", walkedRuler(asDecoded<TextRulerAtom>(record)->textRuler.get())}};
    if (name == "TextMasterStyleAtom") {
        const auto* atom = asDecoded<TextMasterStyleAtom>(record);
        return walkedMasterStyle(atom, walkedLevels(atom), [](Object* value) {
            const auto* level = static_cast<TextMasterStyleLevel*>(value);
            // Number, paragraph part and character part, with "|" between them. A level that holds
            // no number begins with "-", so the three parts stay in place. Both exceptions are
            // taken to be present.
            return (level->level ? std::to_string(*level->level) : "-") + "|" + walkedPF(level->pf.get()) + "|" +
                   walkedCF(level->cf.get());
        });
    }
    if (name == "TextMasterStyle9Atom") {
        const auto* atom = asDecoded<TextMasterStyle9Atom>(record);
        return walkedMasterStyle(atom, walkedLevels(atom), [](Object* value) {
            const auto* level = static_cast<TextMasterStyle9Level*>(value);
            // The two masks are printed even when none of their values follow. These levels show
            // no number, so the text starts with a fixed "-" where the plain master style has one.
            WalkedTextParts pf{walkedMask(level->pf9->masks.GetValue())};
            pf.number("bulletBlip", level->pf9->bulletBlipRef);
            pf.number("hasAutoNumber", level->pf9->fBulletHasAutoNumber);
            // The scheme and its start number are one value, SCHEME/START, written when the scheme
            // object is there.
            if (const TextAutoNumberScheme* scheme = level->pf9->bulletAutoNumberScheme.get())
                pf.add("scheme", std::to_string(scheme->scheme) + "/" + std::to_string(scheme->startNum));
            WalkedTextParts cf{walkedMask(level->cf9->masks.GetValue())};
            // The run id is no optional in this class, so the mask bit decides whether it is
            // written; without the test, a 0 that was never in the record would appear.
            if (level->cf9->masks.pp10ext) cf.add("run", std::to_string(level->cf9->pp10runid));
            return "-|" + pf.text + "|" + cf.text;
        });
    }
    if (name == "TextMasterStyle10Atom") {
        const auto* atom = asDecoded<TextMasterStyle10Atom>(record);
        return walkedMasterStyle(atom, walkedLevels(atom), [](Object* value) {
            const auto* level = static_cast<TextMasterStyle10Level*>(value);
            // One exception per level here, so the text has two parts, the fixed "-" and the
            // character part, and not three.
            WalkedTextParts cf{walkedMask(level->cf10->masks.GetValue())};
            cf.number("eaFont", level->cf10->wEAFontRef);
            cf.number("csFont", level->cf10->csFontRef);
            return "-|" + cf.text;
        });
    }
    if (name == "FontEntityAtom") {
        const auto* atom = asDecoded<FontEntityAtom>(record);
        const std::u16string face = atom->GetFaceName();
        return {{"face", face.empty() ? "-" : walkedText(face.data(), face.size())},
                {"charSet", std::to_string(atom->lfCharSet)},
                {"embedSubsetted", std::to_string(atom->fEmbedSubsetted)},
                {"raster", std::to_string(atom->rasterFontType)},
                {"device", std::to_string(atom->deviceFontType)},
                {"truetype", std::to_string(atom->truetypeFontType)},
                {"noSubstitution", std::to_string(atom->fNoFontSubstitution)},
                {"pitchAndFamily", std::to_string(atom->lfPitchAndFamily)}};
    }
    if (name == "DocumentTextInfoContainer") {
        auto* info = const_cast<DocumentTextInfoContainer*>(asDecoded<DocumentTextInfoContainer>(record));
        // The order of this list fixes the order in the children text, which is compared as a
        // whole, so moving an entry changes the result. Members that are absent stay in as null
        // and are skipped below; the records the container kept come last.
        std::vector<PPTRecordBase*> children = {info->kinsoku.get(),
                                                info->fontCollection.get(),
                                                info->textCFDefaultsAtom.get(),
                                                info->textPFDefaultsAtom.get(),
                                                info->defaultRulerAtom.get(),
                                                info->textSIDefaultsAtom.get(),
                                                info->textMasterStyleAtom.get()};
        if (info->m_pUnknownPPTRecords)
            for (const Ref<PPTBlobRecordBase>& kept : *info->m_pUnknownPPTRecords) children.push_back(kept.get());
        std::string types;
        for (PPTRecordBase* child : children) {
            if (!child) continue;
            char text[24];
            std::snprintf(text, sizeof text, "%s0x%04X/%u", types.empty() ? "" : ",", unsigned(child->rh_.recType),
                          unsigned(child->rh_.recInstance));
            types += text;
        }
        PPTDecodedFields fields = {{"children", types.empty() ? "-" : types}};
        // Written as LEVEL:LEADING:FOLLOWING. An absent character atom adds nothing, not even its
        // colon, while one without characters adds "-": level 2 with an empty leading atom and no
        // following one gives 2:-. When the whole container is missing, the key is left out of the
        // map.
        if (const KinsokuContainer* kinsoku = info->kinsoku.get()) {
            std::string text = std::to_string(kinsoku->kinsokuAtom->level);
            // The casts bring two atom classes to their common base, since the elements of the
            // braced list need one type. Either may be null; the cast keeps it null for the test
            // below.
            for (const KinsokuCharactersAtomBase* atom :
                 {static_cast<KinsokuCharactersAtomBase*>(kinsoku->kinsokuLeadingAtom.get()),
                  static_cast<KinsokuCharactersAtomBase*>(kinsoku->kinsokuFollowingAtom.get())})
                if (atom)
                    text += ":" + (atom->m_characters.empty()
                                       ? std::string("-")
                                       : walkedText(atom->m_characters.data(), atom->m_characters.size()));
            fields["kinsoku"] = text;
        }
        if (const FontCollectionContainer* fonts = info->fontCollection.get()) {
            std::string names;
            for (const Ref<FontCollectionEntry>& entry : fonts->rgFontCollectionEntry) {
                const std::u16string face = entry->fontEntityAtom->GetFaceName();
                // Commas may separate the names because walkedText escapes a comma inside a face
                // name as %2C. Every entry is taken to have its font atom.
                names += (names.empty() ? "" : ",") + walkedText(face.data(), face.size());
            }
            fields["fonts"] = names.empty() ? "-" : names;
        }
        return fields;
    }
    return {};
}

// The fields the walker decodes of a record of each class, taken from our reading of it.
// The types of a container's children as the walker lists its body's records, "TYPE/INSTANCE" in
// order: those given (absent ones left out), then the records it kept.
inline std::string walkedChildren(const std::vector<const PPTRecordBase*>& children, const PPTRecordBase* owner) {
    // Works on a copy, so the caller's list is left as it was when the kept records are added. The
    // given children may include nulls, but the owner must not be null. Kept records come last
    // even if they stood between the others in the file.
    std::vector<const PPTRecordBase*> all = children;
    if (owner->m_pUnknownPPTRecords)
        for (const Ref<PPTBlobRecordBase>& kept : *owner->m_pUnknownPPTRecords) all.push_back(kept.get());
    std::string text;
    // An instance has 12 bits, so the longest entry, 0xFFFF/4095, needs 12 characters with its
    // terminator.
    char child[16];
    for (const PPTRecordBase* record : all) {
        if (!record) continue;
        std::snprintf(child, sizeof child, "0x%04X/%u", unsigned(record->rh_.recType),
                      unsigned(record->rh_.recInstance));
        text += (text.empty() ? "" : ",") + std::string(child);
    }
    return text.empty() ? "-" : text;
}

// A vector of references to a derived class does not convert to one of base pointers, so the
// elements are added singly. The pointers are borrowed: the container has to outlive the list.
template <class Record>
void appendWalkedChildren(std::vector<const PPTRecordBase*>& children, const std::vector<Ref<Record>>& list) {
    for (const Ref<Record>& record : list) children.push_back(record.get());
}

// The starting map for both the slide and the notes atom, which add their own fields to it.
inline PPTDecodedFields slideFlagsFields(const SlideFlags& flags) {
    return {{"fMasterObjects", std::to_string(flags.fMasterObjects)},
            {"fMasterScheme", std::to_string(flags.fMasterScheme)},
            {"fMasterBackground", std::to_string(flags.fMasterBackground)}};
}

// Six digits per colour and no index, unlike walkedColor. An empty list gives an empty string here
// and not the "-" used for most lists.
inline std::string walkedColors(const std::vector<Ref<ColorStruct>>& colors) {
    std::string text;
    char colour[8];
    for (const Ref<ColorStruct>& color : colors) {
        std::snprintf(colour, sizeof colour, "%02x%02x%02x", color->red, color->green, color->blue);
        text += (text.empty() ? "" : ",") + std::string(colour);
    }
    return text;
}

// Used for the bare atom and for the container around it, which adds its sound and its count of
// kept records. The colour is written as four decimal numbers joined by "-", so red 255 with index
// 1 gives 255-0-0-1, and not in the hexadecimal form of walkedColor.
inline PPTDecodedFields animationFields(const AnimationInfoAtom* atom) {
    const ColorIndexStruct& dim = atom->dimColor;
    return {{"dimColor", walkedJoined("-", std::to_string(dim.red), std::to_string(dim.green), std::to_string(dim.blue),
                                      std::to_string(dim.index))},
            {"fReverse", std::to_string(atom->fReverse)},
            {"fAutomatic", std::to_string(atom->fAutomatic)},
            {"fSound", std::to_string(atom->fSound)},
            {"fStopSound", std::to_string(atom->fStopSound)},
            {"fPlay", std::to_string(atom->fPlay)},
            {"fSynchronous", std::to_string(atom->fSynchronous)},
            {"fHide", std::to_string(atom->fHide)},
            {"fAnimateBg", std::to_string(atom->fAnimateBg)},
            {"soundIdRef", std::to_string(atom->soundIdRef)},
            {"delayTime", std::to_string(atom->delayTime)},
            {"orderID", std::to_string(atom->orderID)},
            {"slideCount", std::to_string(atom->slideCount)},
            {"animBuildType", std::to_string(atom->animBuildType)},
            {"animEffect", std::to_string(atom->animEffect)},
            {"animEffectDirection", std::to_string(atom->animEffectDirection)},
            {"animAfterEffect", std::to_string(atom->animAfterEffect)},
            {"textBuildSubEffect", std::to_string(atom->textBuildSubEffect)},
            {"oleVerb", std::to_string(atom->oleVerb)}};
}

// The slide-level records the walker decodes; empty for another name.
inline PPTDecodedFields slideFieldsOf(const std::string& name, const MSOfficeRecordBase* record) {
    if (name == "SlideAtom") {
        const auto* atom = asDecoded<SlideAtom>(record);
        PPTDecodedFields fields = slideFlagsFields(atom->slideFlags);
        // insert leaves a key that is already there untouched, so a name equal to one from
        // slideFlagsFields would be dropped without notice. The names added to a shared starting
        // map have to be new ones.
        fields.insert({{"geom", std::to_string(atom->geom)},
                       {"placeholders", walkedBytes(atom->rgPlaceholderTypes.data(), atom->rgPlaceholderTypes.size())},
                       {"masterIdRef", std::to_string(atom->masterIdRef)},
                       {"notesIdRef", std::to_string(atom->notesIdRef)}});
        return fields;
    }
    if (name == "NotesAtom") {
        const auto* atom = asDecoded<NotesAtom>(record);
        PPTDecodedFields fields = slideFlagsFields(atom->slideFlags);
        fields.insert({"slideIdRef", std::to_string(atom->slideIdRef)});
        return fields;
    }
    if (name == "SlideSchemeColorSchemeAtom")
        return {{"colors", walkedColors(asDecoded<SlideSchemeColorSchemeAtom>(record)->rgSchemeColor)}};
    if (name == "SchemeListElementColorSchemeAtom")
        return {{"colors", walkedColors(asDecoded<SchemeListElementColorSchemeAtom>(record)->rgSchemeColor)}};
    if (name == "MainMasterContainer") {
        const auto* master = asDecoded<MainMasterContainer>(record);
        std::string styles;
        // The styles are listed by instance and not just counted, so a style that landed in the
        // list under the wrong instance is noticed even when the number of styles agrees.
        for (const Ref<TextMasterStyleAtom>& style : master->rgTextMasterStyle)
            styles += (styles.empty() ? "" : ",") + std::to_string(style->rh_.recInstance);
        return {{"schemes", std::to_string(master->rgSchemeListElementColorScheme.size())},
                {"textStyles", styles.empty() ? "-" : styles},
                {"name", walkedAtomText(master->slideNameAtom.get())},
                {"templateName", walkedAtomText(master->templateNameAtom.get())},
                {"roundTrips", std::to_string(master->rgRoundTripMainMaster.size())},
                {"kept", walkedKept(master)}};
    }
    if (name == "SlideContainer") {
        const auto* slide = asDecoded<SlideContainer>(record);
        // Optional children are reported by presence alone: comparing with nullptr gives a bool,
        // which std::to_string turns into 0 or 1. A child that is there but wrongly read does not
        // show in these fields.
        return {{"info", std::to_string(slide->slideShowSlideInfoAtom != nullptr)},
                {"headersFooters", std::to_string(slide->perSlideHFContainer != nullptr)},
                {"sync", std::to_string(slide->rtSlideSyncInfo12 != nullptr)},
                {"name", walkedAtomText(slide->slideNameAtom.get())},
                {"tags", std::to_string(slide->slideProgTagsContainer != nullptr)},
                {"roundTrips", std::to_string(slide->rgRoundTripSlide.size())},
                {"kept", walkedKept(slide)}};
    }
    if (name == "NotesContainer") {
        const auto* notes = asDecoded<NotesContainer>(record);
        return {{"name", walkedAtomText(notes->slideNameAtom.get())},
                {"tags", std::to_string(notes->slideProgTagsContainer != nullptr)},
                {"roundTrips", std::to_string(notes->rgNotesRoundTripAtom.size())},
                {"kept", walkedKept(notes)}};
    }
    if (name == "PerSlideHeadersFootersContainer") {
        const auto* slides = asDecoded<PerSlideHeadersFootersContainer>(record);
        // The header and footer flags and the texts are separate statements: a flag may be set
        // while the text atom is absent, in which case that text prints "-".
        PPTDecodedFields fields = hfAtomFields(slides->hfAtom.get());
        fields.insert({{"userDate", walkedText(slides->userDateAtom.get())},
                       {"footer", walkedText(slides->footerAtom.get())},
                       {"kept", walkedKept(slides)}});
        return fields;
    }
    if (name == "Comment10Container") {
        const auto* comment = asDecoded<Comment10Container>(record);
        // The atom must be there, while the three texts may be missing. The comment's text is
        // another kind of atom, which holds its characters as a string, hence its own test for
        // null where walkedText does that for the other two.
        const Comment10Atom* atom = comment->commentAtom.get();
        return {{"author", walkedText(comment->commentAuthorAtom.get())},
                {"text", comment->commentTextAtom ? walkedCharacters(comment->commentTextAtom->commentText) : "-"},
                {"initials", walkedText(comment->commentAuthorInitialsAtom.get())},
                {"index", std::to_string(atom->index)},
                {"datetime", walkedDateTime(atom->datetime)},
                {"anchorX", std::to_string(atom->anchor.x)},
                {"anchorY", std::to_string(atom->anchor.y)}};
    }
    if (name == "SlideTime10Atom") {
        const auto* atom = asDecoded<SlideTime10Atom>(record);
        return {{"dwLowDateTime", std::to_string(atom->fileTime->dwLowDateTime)},
                {"dwHighDateTime", std::to_string(atom->fileTime->dwHighDateTime)}};
    }
    if (name == "HashCode10Atom") return {{"hash", std::to_string(asDecoded<HashCode10Atom>(record)->hash)}};
    if (name == "SlideFlags10Atom") {
        const auto* atom = asDecoded<SlideFlags10Atom>(record);
        return {{"fPreserveMaster", std::to_string(atom->fPreserveMaster)},
                {"fOverrideMasterAnimation", std::to_string(atom->fOverrideMasterAnimation)}};
    }
    if (name == "HandoutContainer") {
        const auto* handout = asDecoded<HandoutContainer>(record);
        return {{"name", walkedAtomText(handout->slideNameAtom.get())},
                {"tags", std::to_string(handout->slideProgTagsContainer != nullptr)},
                {"roundTrips", std::to_string(handout->rgHandoutRoundTripAtom.size())},
                {"kept", walkedKept(handout)}};
    }
    if (name == "AnimationInfoAtom") return animationFields(asDecoded<AnimationInfoAtom>(record));
    if (name == "AnimationInfoContainer") {
        const auto* info = asDecoded<AnimationInfoContainer>(record);
        // The animation atom's fields are put on the same level as the container's own two, not
        // nested, which works because the names differ.
        PPTDecodedFields fields = animationFields(info->animationAtom.get());
        fields.insert({{"sound", std::to_string(info->animationSound != nullptr)}, {"kept", walkedKept(info)}});
        return fields;
    }
    if (name == "BuildAtom") {
        const auto* atom = asDecoded<BuildAtom>(record);
        return {{"buildType", std::to_string(atom->buildType)},
                {"buildId", std::to_string(atom->buildId)},
                {"shapeIdRef", std::to_string(atom->shapeIdRef)},
                {"fExpanded", std::to_string(atom->fExpanded)},
                {"fUIExpanded", std::to_string(atom->fUIExpanded)}};
    }
    if (name == "ParaBuildContainer") {
        const auto* build = asDecoded<ParaBuildContainer>(record);
        const ParaBuildAtom* atom = build->paraBuildAtom.get();
        // All of these come from the inner atom except the levels, which are counted and not
        // looked into.
        return {{"paraBuild", std::to_string(atom->paraBuild)},
                {"buildLevel", std::to_string(atom->buildLevel)},
                {"fAnimBackground", std::to_string(atom->fAnimBackground)},
                {"fReverse", std::to_string(atom->fReverse)},
                {"fUserSetAnimBackground", std::to_string(atom->fUserSetAnimBackground)},
                {"fAutomatic", std::to_string(atom->fAutomatic)},
                {"delayTime", std::to_string(atom->delayTime)},
                {"levels", std::to_string(build->rgParaBuildLevel.size())}};
    }
    if (name == "LinkedSlide10Atom") {
        const auto* atom = asDecoded<LinkedSlide10Atom>(record);
        return {{"linkedSlideIdRef", std::to_string(atom->linkedSlideIdRef)},
                {"cLinkedShapes", std::to_string(atom->cLinkedShapes)}};
    }
    if (name == "LinkedShape10Atom") {
        const auto* atom = asDecoded<LinkedShape10Atom>(record);
        return {{"shapeIdRef", std::to_string(atom->shapeIdRef)},
                {"linkedShapeIdRef", std::to_string(atom->linkedShapeIdRef)}};
    }
    if (name == "BuildListContainer") {
        const auto* list = asDecoded<BuildListContainer>(record);
        std::vector<const PPTRecordBase*> children;
        // The list's elements are handed over through their base class; walkedChildren then adds
        // what the container kept, so both sorts appear in one text.
        appendWalkedChildren(children, list->rgChildRec);
        return {{"children", walkedChildren(children, list)}};
    }
    return {};
}

// A shape's client records as the walker decodes them.
inline PPTDecodedFields shapeFieldsOf(const std::string& name, const MSOfficeRecordBase* record) {
    if (name == "PlaceholderAtom") {
        const auto* atom = asDecoded<PlaceholderAtom>(record);
        return {{"position", std::to_string(atom->position)},
                {"placementId", std::to_string(atom->placementId)},
                {"size", std::to_string(atom->size)}};
    }
    if (name == "ExObjRefAtom") return {{"exObjIdRef", std::to_string(asDecoded<ExObjRefAtom>(record)->exObjIdRef)}};
    if (name == "ShapeFlagsAtom")
        return {{"fAlwaysOnTop", std::to_string(asDecoded<ShapeFlagsAtom>(record)->fAlwaysOnTop)}};
    if (name == "ShapeFlags10Atom")
        return {{"fIsPhotoAlbumPicture", std::to_string(asDecoded<ShapeFlags10Atom>(record)->fIsPhotoAlbumPicture)}};
    if (name == "RecolorInfoAtom") {
        const auto* atom = asDecoded<RecolorInfoAtom>(record);
        std::string entries;
        // One letter per entry: C for a colour, B for a brush. An entry of another class, or one
        // without a contained item, shows the first word of its header as four hexadecimal digits,
        // so that an unexpected kind is visible in the difference. A colour followed by a brush
        // gives C,B.
        for (const Ref<RecolorEntry>& entry : atom->rgRecolorEntry) {
            const MSOfficeRecordBase* value = entry->colorOrBrush->m_pContainedItem_.get();
            char word[8];
            std::snprintf(word, sizeof word, "%04x", unsigned(entry->colorOrBrush->rh_.recType));
            entries +=
                std::string(entries.empty() ? "" : ",") + (dynamic_cast<const RecolorEntryColor*>(value)   ? "C"
                                                           : dynamic_cast<const RecolorEntryBrush*>(value) ? "B"
                                                                                                           : word);
        }
        return {{"fShouldRecolor", std::to_string(atom->fShouldRecolor)},
                {"fMissingColors", std::to_string(atom->fMissingColors)},
                {"fMissingFills", std::to_string(atom->fMissingFills)},
                {"fMonoRecolor", std::to_string(atom->fMonoRecolor)},
                {"cColors", std::to_string(atom->cColors)},
                {"cFills", std::to_string(atom->cFills)},
                {"entries", entries.empty() ? "-" : entries}};
    }
    return {};
}

// An OfficeArt record of a slide's drawing read from bytes as the slide-show classes read it; it
// must take them whole and write them back as expected (the bits and bytes the walker names as
// written 0 cleared).
template <class Record>
Ref<Record> readPPTOfficeArtRecord(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& expected) {
    // All three checks are non-fatal, and the record is returned whatever they find, so callers
    // can go on to compare fields after a failed read. bytes must outlive the read, as the stream
    // is given a pointer to them.
    auto record = make<Record>();
    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    EXPECT_TRUE(record->Read(&stream));
    // Checked beside the return value because a read can succeed and still stop short. Bytes left
    // over would otherwise go unnoticed until the written form is compared.
    EXPECT_EQ(stream.GetOffset(), bytes.size());
    EXPECT_EQ(tsr::testing::OfficeArtWrittenBytes(record.get()), expected);
    return record;
}

// An anchor is expected to come back unchanged, so the same bytes serve as input and as expected
// output. Both keys are present in either case: an anchor that yields a rectangle has "-" for its
// bytes, and one that does not has "-" for the rectangle and shows its raw body.
inline PPTDecodedFields clientAnchorFields(const std::vector<uint8_t>& bytes) {
    auto anchor = readPPTOfficeArtRecord<PPTOfficeArtClientAnchor>(bytes, bytes);
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    if (!anchor->clientAnchorData->GetRect(&left, &top, &right, &bottom))
        return {{"rect", "-"},
                {"bytes", walkedBytes(anchor->clientAnchorData->m_otherBody.data(),
                                      anchor->clientAnchorData->m_otherBody.size())}};
    return {{"rect", std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(right) + "," +
                         std::to_string(bottom)},
            {"bytes", "-"}};
}

// A text box as the walker decodes it, from our reading of its children.
inline PPTDecodedFields clientTextboxFields(const PPTOfficeArtClientTextbox* box) {
    // One pass over the children in file order sorts them into these lists. The tests in the loop
    // are independent ifs and not a chain, and each child adds its type to kinds even if nothing
    // else knows it. Each list that stays empty ends up as "-".
    std::vector<std::string> kinds, texts, paragraphs, characters, special, masters, fields, ranges;
    // Stays "-" when the box has no text header; expectTextboxParagraphsAsWalked gives that case a
    // default. With several headers the last one would win.
    std::string textType = "-";
    // Serves two ends: it decides which children count as fields in the text, and it gives the
    // names they are listed under. A type added here also needs its cast below, or its position is
    // reported as 0.
    const std::map<uint16_t, const char*> fieldNames = {{0x0FD8, "slideNumber"}, {0x0FF7, "dateTime"},
                                                        {0x0FF8, "genericDate"}, {0x0FF9, "header"},
                                                        {0x0FFA, "footer"},      {0x1015, "rtfDateTime"}};
    for (const Ref<TextClientDataSubContainerOrAtom>& child : box->rgChildRec_) {
        char kind[8];
        std::snprintf(kind, sizeof kind, "%04x", unsigned(child->rh_.recType));
        kinds.push_back(kind);
        MSOfficeRecordBase* record = child->m_pContainedItem_.get();
        if (auto* header = dynamic_cast<TextHeaderAtom*>(record)) textType = std::to_string(header->textType);
        // The prefixes u: and b: tell two-byte from one-byte text, so the same words stored in the
        // other form do not compare as equal.
        if (auto* chars = dynamic_cast<TextCharsAtom*>(record))
            texts.push_back("u:" + percentEncoded(chars->GetDataAsUnicodeString()->toUTF8()));
        if (auto* bytes = dynamic_cast<TextBytesAtom*>(record))
            texts.push_back("b:" + percentEncoded(bytes->GetDataAsString()->toUTF8()));
        if (auto* style = dynamic_cast<StyleTextPropAtom*>(record)) {
            for (const Ref<TextPFRun>& run : style->rgTextPFRun) {
                std::string pf = walkedPF(run->pf.get());
                // A run is joined to the next by ",", and walkedParagraphRun splits a run's values
                // at "+", so the ";" that walkedPF writes is replaced: MASK;align:1 becomes
                // MASK+align:1.
                std::replace(pf.begin(), pf.end(), ';', '+');
                paragraphs.push_back(std::to_string(run->count) + "/" + std::to_string(run->indentLevel) + "/" + pf);
            }
            // Character runs, like the special-info runs below, are reduced to their lengths;
            // their properties do not appear in these fields.
            for (const Ref<TextCFRun>& run : style->rgTextCFRun) characters.push_back(std::to_string(run->count));
        }
        if (auto* info = dynamic_cast<TextSpecialInfoAtom*>(record))
            for (const Ref<TextSIRun>& run : info->rgSIRun) special.push_back(std::to_string(run->count));
        if (auto* levels = dynamic_cast<MasterTextPropAtom*>(record))
            for (const Ref<MasterTextPropRun>& run : levels->rgMasterTextPropRun)
                masters.push_back(std::to_string(run->count) + "/" + std::to_string(run->indentLevel));
        if (fieldNames.count(child->rh_.recType)) {
            // Six casts, since the position is read through the concrete class of each atom. At
            // most one of them normally succeeds, and the type has been looked up already, so at()
            // below cannot throw.
            int32_t position = 0;
            if (auto* atom = dynamic_cast<SlideNumberMCAtom*>(record)) position = atom->position;
            if (auto* atom = dynamic_cast<DateTimeMCAtom*>(record)) position = atom->position;
            if (auto* atom = dynamic_cast<GenericDateMCAtom*>(record)) position = atom->position;
            if (auto* atom = dynamic_cast<HeaderMCAtom*>(record)) position = atom->position;
            if (auto* atom = dynamic_cast<FooterMCAtom*>(record)) position = atom->position;
            if (auto* atom = dynamic_cast<RTFDateTimeMCAtom*>(record)) position = atom->position;
            fields.push_back(std::string(fieldNames.at(child->rh_.recType)) + "@" + std::to_string(position));
        }
        if (auto* bookmark = dynamic_cast<TextBookmarkAtom*>(record))
            ranges.push_back("bookmark:" + std::to_string(bookmark->begin) + "-" + std::to_string(bookmark->end));
        // This child is a choice in its turn, so the atom with the range is one step further in.
        // The prefix tells clicks from mouse-overs, which have the same begin and end form: a
        // click on characters 3 to 9 gives click:3-9.
        if (auto* choice = dynamic_cast<TextInteractiveInfoInstance*>(record)) {
            if (auto* click = dynamic_cast<MouseClickTextInteractiveInfoAtom*>(choice->m_pContainedItem_.get()))
                ranges.push_back("click:" + std::to_string(click->range.begin) + "-" +
                                 std::to_string(click->range.end));
            if (auto* over = dynamic_cast<MouseOverTextInteractiveInfoAtom*>(choice->m_pContainedItem_.get()))
                ranges.push_back("over:" + std::to_string(over->range.begin) + "-" + std::to_string(over->range.end));
        }
    }
    // Joins by "," and turns an empty list into "-". The values must not contain a comma
    // themselves; the texts are percent-encoded, which takes care of theirs.
    auto listed = [](const std::vector<std::string>& values) {
        std::string joined;
        for (const std::string& value : values) joined += (joined.empty() ? "" : ",") + value;
        return joined.empty() ? std::string("-") : joined;
    };
    return {{"children", listed(kinds)},        {"textType", textType},
            {"texts", listed(texts)},           {"paragraphs", listed(paragraphs)},
            {"characters", listed(characters)}, {"special", listed(special)},
            {"masters", listed(masters)},       {"fields", listed(fields)},
            {"ranges", listed(ranges)}};
}

// The values of a walked paragraph run ("COUNT/LEVEL/MASK+NAME:VALUE+..."): the mask under
// "mask", the level under "level".
inline std::map<std::string, std::string> walkedParagraphRun(const std::string& run) {
    std::map<std::string, std::string> values;
    // For 12/1/MASK+align:2 the slashes stand at 2 and 4, so the level is the text between them,
    // 1. The run's length, 12, is not returned. Both slashes have to be there, as the positions
    // are used without a check.
    const size_t first = run.find('/'), second = run.find('/', first + 1);
    values["level"] = run.substr(first + 1, second - first - 1);
    std::istringstream parts(run.substr(second + 1));
    std::string part;
    // The first part has no name of its own, so it is taken off before the NAME:VALUE parts are
    // read.
    std::getline(parts, part, '+');
    values["mask"] = part;
    while (std::getline(parts, part, '+')) values[part.substr(0, part.find(':'))] = part.substr(part.find(':') + 1);
    return values;
}

// Each paragraph run of the box made into a paragraph: its alignment, bullet, level and spacing
// are the walked run's values where its mask has them, else the text type's built-in ones.
inline void expectTextboxParagraphsAsWalked(PPTOfficeArtClientTextbox* box, const PPTDecodedFields& fields) {
    // Without paragraph runs there is nothing to compare, and "-" would not parse as a run, so
    // this test has to come before the splitting.
    if (fields.at("paragraphs") == "-") return;
    // A box without a text type is treated as type 4, which is none of the types 1, 5 and 6 that
    // get a default of their own below.
    const int32_t textType = fields.at("textType") == "-" ? 4 : std::stoi(fields.at("textType"));
    std::vector<std::map<std::string, std::string>> walkedRuns;
    std::istringstream runs(fields.at("paragraphs"));
    for (std::string run; std::getline(runs, run, ',');) walkedRuns.push_back(walkedParagraphRun(run));
    std::vector<TextPFRun*> ours;
    // Runs of every style atom in the box go into one list, in the same order in which
    // clientTextboxFields lists them, so that an index means the same run on both sides. The
    // pointers are borrowed from the box.
    for (const Ref<TextClientDataSubContainerOrAtom>& child : box->rgChildRec_)
        if (auto* style = dynamic_cast<StyleTextPropAtom*>(child->m_pContainedItem_.get()))
            for (const Ref<TextPFRun>& run : style->rgTextPFRun) ours.push_back(run.get());
    // Fatal on purpose: leaving the function here keeps the loop from indexing past the end of the
    // shorter list.
    ASSERT_EQ(ours.size(), walkedRuns.size());
    auto document = make<Document1>();
    document->SetInternalCallsAllowed(true);
    auto traverser = make<PPTTraverser>(nullptr);
    for (size_t i = 0; i < ours.size(); ++i) {
        SCOPED_TRACE("paragraph run " + std::to_string(i));
        const std::map<std::string, std::string>& walked = walkedRuns[i];
        // at() throws if the run had no mask. The bits tell a stated value from an inherited one,
        // which a value of 0 could not.
        const uint32_t mask = std::stoul(walked.at("mask"), nullptr, 16);
        Paragraph1* paragraph = PPTOfficeArtClientTextbox::CreateParagraph(textType, document.get(), nullptr, ours[i],
                                                                           traverser.get(), true);
        ParagraphStyle1* style = paragraph->GetOrCreateParagraphStyle();
        // Where the run states no alignment, types 5 and 6 expect the stored value 1 and all
        // others 0. Whichever applies then goes through the same conversion as the reader's
        // values, so the comparison is made in the document model's terms.
        const int32_t storedAlignment = walked.count("align")            ? std::stoi(walked.at("align"))
                                        : textType == 5 || textType == 6 ? 1
                                                                         : 0;
        EXPECT_EQ(style->GetAlignment_(), PPTHelper::TextAlignmentFromTextAlignmentEnum(storedAlignment));
        bool list = false;
        ASSERT_TRUE(style->GetList(&list));
        // With bit 0 of the mask set, the run decides itself, through bit 0 of its bullet digit: a
        // digit of 5 means a list, 4 means none. With the bit clear, text type 1 is a list and the
        // other types are not. at() throws if the mask claims a bullet value that is not in the
        // text.
        EXPECT_EQ(list, (mask & 1) ? (std::stoul(walked.at("bullet"), nullptr, 16) & 1) != 0 : textType == 1);
        uint32_t level = 0;
        ASSERT_TRUE(style->GetIndentLevel(&level));
        EXPECT_EQ(std::to_string(level), walked.at("level"));
        // A positive number is a percentage of the line, anything else a size in eighths of a
        // point with its sign turned: 90 expects a multiplier of 0.9, and -160 expects 160 / 8 =
        // 20 points. Zero takes the second way, as 0 points.
        if (walked.count("lineSpacing")) {
            const int spacing = std::stoi(walked.at("lineSpacing"));
            // Hides the list of runs of the same name inside this block; outside it the name means
            // the list again.
            LineSpacing* ours = style->GetLineSpacing_();
            EXPECT_EQ(ours->IsMultiplier(), spacing > 0);
            EXPECT_DOUBLE_EQ(spacing > 0 ? ours->GetMultipler() : ours->GetPointSize(),
                             spacing > 0 ? spacing / 100.0 : -spacing / 8.0);
        }
        // Space after always, space before as asked (here it is): a percentage of a 20-point line.
        MarginInfo* margins = style->GetMarginInfo_();
        // 20 points as inches, at 72 to the inch. A spacing given as a percentage is taken of this
        // height, so the value has to agree with the line height the reader assumes.
        const double line = 20.0 / 72;
        if (walked.count("spaceBefore")) {
            EXPECT_DOUBLE_EQ(margins->GetTopMargin_(),
                             PPTHelper::ParaSpacingToLogicalUnit(int16_t(std::stoi(walked.at("spaceBefore"))), line));
        }
        if (walked.count("spaceAfter")) {
            EXPECT_DOUBLE_EQ(margins->GetBottomMargin_(),
                             PPTHelper::ParaSpacingToLogicalUnit(int16_t(std::stoi(walked.at("spaceAfter"))), line));
        }
        if (walked.count("leftMargin")) {
            // Master units to inches, 576 to the inch: a left margin of 288 is expected as 0.5.
            EXPECT_DOUBLE_EQ(margins->GetLeftMargin_(), std::stoi(walked.at("leftMargin")) / 576.0);
        }
    }
}

// A read drawing as the slide-show classes see it: the next shape id it leaves in the context, the
// outline SetupShapeLine gives each shape (with page, the drawing's model page linked to its
// masters, from the master shape where the shape's own properties leave it), and each grouped shape
// placed on the slide through the groups around it, with drawing groups made for the group
// containers as the reader makes them. namesMaster tells whether a shape names a master shape.
inline PPTDecodedFields drawingFieldsOf(PPTOfficeArtDgContainer* drawing, SlideBase* page, bool* namesMaster) {
    // A fresh context for each drawing, so the next id read at the end comes from this drawing
    // alone and not from one handled before.
    auto context = make<PPTReadWriteHelper>();
    drawing->UpdateNextContainerID(context.get());
    std::string lines, placed;
    // Keeps the drawing groups alive until the walk is over, because the walk passes parents
    // around as raw pointers. Growing the vector moves the references but not the objects, so
    // those pointers stay good.
    std::vector<Ref<TessaryObjectGroup>> groups;
    // A std::function and not a plain auto lambda, since it calls itself for nested groups. It
    // captures by reference, which works because it is used before this function returns.
    std::function<void(OfficeArtSpgrContainer*, TessaryObjectGroup*)> walk = [&](OfficeArtSpgrContainer* group,
                                                                                 TessaryObjectGroup* parent) {
        TessaryObjectGroup* object = nullptr;
        for (size_t i = 0; i < group->rgfb.size(); ++i) {
            OfficeArtBase* member = group->rgfb[i]->m_pContainedObject_.get();
            if (auto* inner = OfficeArtRecordCast<OfficeArtSpgrContainer>(member)) {
                // The drawing group made for this container becomes the parent of the nested one,
                // so a shape further in can be placed through all the groups around it.
                walk(inner, object);
                continue;
            }
            auto* shape = dynamic_cast<PPTOfficeArtSpContainer*>(member);
            if (!shape) continue;
            // The first member stands for the group itself: a drawing group is made for it, and
            // the later members are placed through that. Should the first member be something
            // other than a slide-show shape, object stays null, nothing of this level is placed,
            // and nested groups get no parent.
            if (i == 0) {
                object = groups.emplace_back(make<TessaryObjectGroup>(parent, false)).get();
                object->m_pShapeContainer = shape;
            }
            // Shapes without a shape record and those marked as groups draw no outline of their
            // own, so they are left out of both lists. The drawing group has been made by then,
            // which is why this test comes after it.
            if (!shape->shapeProp || shape->shapeProp->fGroup) continue;
            // A new traverser and rectangle per shape, so that the outline of one cannot leak into
            // the next. The master has to be set up before the line, because the line falls back
            // on it for what the shape leaves open.
            PPTTraverser reader(nullptr);
            reader.m_pCurrentSlide = page;
            auto rectangle = make<QuilletRectangle>(nullptr);
            reader.m_pCurrentShape = rectangle.get();
            shape->SetupShapeMaster(&reader);
            shape->SetupShapeLine(&reader);
            // The entry of the width property, or null when the shape, its option table or the
            // property is missing. Accepting a null shape lets it be asked about a master that was
            // not found.
            const auto widthOf = [](const PPTOfficeArtSpContainer* from) {
                return from && from->shapePrimaryOptions ? from->shapePrimaryOptions->GetProperty(0x01CB) : nullptr;
            };
            // Counts as naming a master when the shape record carries the flag and the primary
            // options hold property 0x0301; either one alone does not.
            const bool master = shape->shapeProp->fHaveMaster && shape->shapePrimaryOptions &&
                                shape->shapePrimaryOptions->GetProperty(0x0301);
            // Set and not cleared here, so it tells about the drawing as a whole. The caller has
            // to start it at false, or may pass null if the answer is of no interest.
            if (master && namesMaster) *namesMaster = true;
            // The walker writes "-" for a width no table gives; a given 0.75 points is written out.
            const bool given = widthOf(shape) || (master && widthOf(shape->m_pMasterShape));
            const std::string drawn = std::to_string(rectangle->GetLineStyle()->GetHasLine());
            // A thickness of 0.75 points that no table gives prints "-"; everything else is turned
            // into 12700ths of a point and rounded by adding 0.5. A given 0.75 thus prints 9525
            // and 1 point prints 12700. The exact comparison is meant for the untouched default,
            // which is representable without rounding.
            const std::string points =
                rectangle->GetLineStyle()->GetThickness() == 0.75 && !given
                    ? "-"
                    : std::to_string(uint32_t(rectangle->GetLineStyle()->GetThickness() * 12700.0 + 0.5));
            lines += (lines.empty() ? "" : ",") + std::to_string(shape->shapeProp->spid) + ":" + drawn + ":" + points;
            // The first member is kept out because it is the group's own shape, which object was
            // made from. Without an enclosing drawing group there is nothing to place the anchor
            // through.
            if (shape->childAnchor && object && i != 0) {
                int32_t left = 0, top = 0, right = 0, bottom = 0;
                // Mind the order: the function fills left, right, top, bottom, while the text
                // below is written left, top, right, bottom. The arguments share one type, so a
                // swap would compile.
                PPTOfficeArtSpContainer::GetClientMasterUnitsFromChildAnchor(shape->childAnchor.get(), object, &left,
                                                                             &right, &top, &bottom);
                placed += (placed.empty() ? "" : ";") + std::to_string(shape->shapeProp->spid) + ":" +
                          std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(right) + "," +
                          std::to_string(bottom);
            }
        }
    };
    // A drawing without a group shape still reports its next id; its lines and placed fields are
    // then "-".
    if (drawing->groupShape) walk(drawing->groupShape.get(), nullptr);
    return {{"nextShapeId", std::to_string(context->GetNextContainerID())},
            {"lines", lines.empty() ? "-" : lines},
            {"placed", placed.empty() ? "-" : placed}};
}

// A drawing cut out of its page: a shape that names a master shape cannot find it here, so its
// drawing's outlines are compared where the pages are linked
// (ShapesFindTheirMastersThroughThePagesLinkedToTheirContainers).
inline void expectDrawingAsWalked(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& expected,
                                  PPTDecodedFields walked) {
    auto drawing = readPPTOfficeArtRecord<PPTOfficeArtDgContainer>(bytes, expected);
    bool namesMaster = false;
    PPTDecodedFields ours = drawingFieldsOf(drawing.get(), nullptr, &namesMaster);
    if (namesMaster) {
        // Removed on both sides so that the other fields are still compared in full. walked is a
        // copy of the caller's map, which keeps its entry.
        ours.erase("lines");
        walked.erase("lines");
    }
    EXPECT_EQ(ours, walked);
}

// A timing tree as the walker lists it: node:TYPE:GROUPING:DURATION, its properties, behaviours
// with their colour models and targets, a media node's target, its iteration data, its conditions,
// modifiers and sub-effects (each listed as a node is, as sub:...), its child nodes and end.
inline std::string walkedTimeValue(MSOfficeRecordBase* value) {
    // The class of the value decides how it is printed, each cast being tried in turn. A class
    // derived from one already listed would have to be tested before it, or the base would catch
    // it. Null and unlisted classes give "?", which then stands out in the comparison.
    char text[16];
    if (const auto* boolean = dynamic_cast<TimeVariantBool*>(value)) return std::to_string(boolean->boolValue);
    if (const auto* number = dynamic_cast<TimeVariantInt*>(value)) return std::to_string(number->intValue);
    // Written as the bits of the float, which makes the comparison exact and free of decimal
    // rounding: 1.0 prints 3f800000. Two values that differ in the last bit differ here, and so do
    // 0 and -0.
    if (const auto* real = dynamic_cast<TimeVariantFloat*>(value)) {
        std::snprintf(text, sizeof text, "%08x", std::bit_cast<uint32_t>(real->floatValue));
        return text;
    }
    if (const auto* string = dynamic_cast<TimeStringBase*>(value))
        return walkedText(string->stringValue, string->m_ulChars);
    if (const auto* display = dynamic_cast<TimeDisplayType*>(value)) return std::to_string(display->displayType);
    if (const auto* master = dynamic_cast<TimeMasterRelType*>(value)) return std::to_string(master->masterRel);
    if (const auto* slave = dynamic_cast<TimeSlaveType*>(value)) return std::to_string(slave->slaveType);
    if (const auto* id = dynamic_cast<TimeEffectID*>(value)) return std::to_string(id->effectID);
    if (const auto* type = dynamic_cast<TimeEffectType*>(value)) return std::to_string(type->effectType);
    if (const auto* group = dynamic_cast<TimeGroupID*>(value)) return std::to_string(group->groupID);
    if (const auto* node = dynamic_cast<TimeEffectNodeType*>(value)) return std::to_string(node->effectNodeType);
    if (const auto* model = dynamic_cast<TimeColorModel*>(value)) return std::to_string(model->colorModel);
    if (const auto* direction = dynamic_cast<TimeColorDirection*>(value))
        return std::to_string(direction->colorDirection);
    if (const auto* override_ = dynamic_cast<TimeOverride*>(value)) return std::to_string(override_->override_);
    return "?";
}

inline std::string walkedTimeTarget(const ClientVisualElementContainer* target) {
    // A missing target and one without an atom both give target:-. The atom may sit inside one or
    // more choices, so the loop unwraps until a plain record, or null, is left.
    MSOfficeRecordBase* atom = target ? target->visualElementAtom.get() : nullptr;
    while (auto* choice = dynamic_cast<VariableTypePPTRecord*>(atom)) atom = choice->m_pContainedItem_.get();
    if (!atom) return "target:-";
    // A page target is complete by its kind and has no numbers after it.
    if (dynamic_cast<VisualPageAtom*>(atom)) return "target:page";
    // Large enough for the label, five numbers of up to 11 characters with the colons between
    // them, and the terminator: 7 + 55 + 4 + 1 = 67.
    char text[80];
    if (const auto* shape = dynamic_cast<VisualShapeGeneralAtom*>(atom)) {
        std::snprintf(text, sizeof text, "target:%d:%d:%u:%u:%d", shape->type, shape->refType, shape->shapeIdRef,
                      uint32_t(shape->data1), shape->data2);
    } else {
        // Atoms that get here have to derive from VisualSoundShapeBase. Their text has the same
        // five places as a shape's, with the sound id where the shape id would be.
        const auto* other = dynamic_cast<VisualSoundShapeBase*>(atom);
        std::snprintf(text, sizeof text, "target:%d:%d:%u:%u:%d", other->type, other->refType, other->soundIdRef,
                      other->data1, other->data2);
    }
    return text;
}

// Called for every behaviour member a node can have, most of them null, so a null container
// returns at once and adds nothing. The common part is passed separately because its member does
// not have the same name in every container class: the motion behaviour calls it timeBehavior, the
// others behavior.
inline void appendWalkedTimeBehavior(PPTRecordBase* container, const TimeBehaviorContainer* common,
                                     std::vector<std::string>& tokens) {
    if (!container) return;
    char text[40];
    std::snprintf(text, sizeof text, "behavior:%04X", unsigned(container->rh_.recType));
    tokens.push_back(text);
    // Colour behaviours get one more token, the colour models of the by, from and to values in
    // that order. The colour components are not listed, so a difference in them does not show
    // here.
    if (auto* colour = dynamic_cast<TimeColorBehaviorContainer*>(container)) {
        const TimeColorBehaviorAtom* atom = colour->colorBehaviorAtom.get();
        std::snprintf(text, sizeof text, "color:%u:%u:%u", atom->colorBy->m_pContainedColor->model,
                      atom->colorFrom->m_pContainedColor->model, atom->colorTo->m_pContainedColor->model);
        tokens.push_back(text);
    }
    if (common) tokens.push_back(walkedTimeTarget(common->clientVisualElement.get()));
}

// The instance comes from the header and the three other numbers from the atom, which must be
// there. A condition of instance 1 with object 0, event 3 and a delay of 500 gives cond:1:0:3:500.
inline void appendWalkedTimeCondition(const TimeConditionContainer* condition, std::vector<std::string>& tokens) {
    char text[64];
    const TimeConditionAtom* atom = condition->conditionAtom.get();
    std::snprintf(text, sizeof text, "cond:%u:%d:%u:%d", unsigned(condition->rh_.recInstance), atom->triggerObject,
                  atom->triggerEvent, atom->delay);
    tokens.push_back(text);
}

// The common beginning of nodes and sub-effects, told apart by the label. The caller closes each
// with an "end" token; that is what lets the flat list still show the nesting.
inline void appendWalkedTimeAtom(const char* label, const TimeNodeAtom* atom,
                                 const TimePropertyList4TimeNodeContainer* properties,
                                 std::vector<std::string>& tokens) {
    tokens.push_back(std::string(label) + ":" + std::to_string(atom->type) + ":" +
                     std::to_string(int(atom->fGroupingTypeProperty)) + ":" + std::to_string(atom->duration));
    // The property list may be absent. Each property is printed under its instance, since the
    // value alone would not tell which property it is.
    if (properties)
        for (const Ref<TimeVariant4TimeNode>& property : properties->rgTimeVariant)
            tokens.push_back("prop:" + std::to_string(property->rh_.recInstance) + ":" +
                             walkedTimeValue(property->m_pContainedItem_.get()));
}

inline void appendWalkedTimeModifiers(const std::vector<Ref<TimeModifierAtom>>& modifiers,
                                      std::vector<std::string>& tokens) {
    // In list order, as conditions are; a node that has the same modifiers in another order
    // compares as different.
    for (const Ref<TimeModifierAtom>& modifier : modifiers)
        tokens.push_back("mod:" + std::to_string(modifier->type) + ":" + std::to_string(modifier->value));
}

// Follows the order of appendWalkedTimeNode with the members a sub-effect has: colour, set and
// command behaviours, no iteration data and no children, so the recursion does not continue here.
inline void appendWalkedSubEffect(const SlaveContainer* sub, std::vector<std::string>& tokens) {
    appendWalkedTimeAtom("sub", sub->timeNodeAtom.get(), sub->timePropertyList.get(), tokens);
    // The member has to be tested in the argument too: arguments are evaluated before the call, so
    // the callee's own check for null would come too late for the arrow. The same pattern is
    // needed at each behaviour below.
    appendWalkedTimeBehavior(sub->timeColorBehavior.get(),
                             sub->timeColorBehavior ? sub->timeColorBehavior->behavior.get() : nullptr, tokens);
    appendWalkedTimeBehavior(sub->timeSetBehavior.get(),
                             sub->timeSetBehavior ? sub->timeSetBehavior->behavior.get() : nullptr, tokens);
    appendWalkedTimeBehavior(sub->timeCommandBehavior.get(),
                             sub->timeCommandBehavior ? sub->timeCommandBehavior->behavior.get() : nullptr, tokens);
    if (sub->clientVisualElement) tokens.push_back(walkedTimeTarget(sub->clientVisualElement.get()));
    for (const Ref<TimeConditionContainer>& condition : sub->rgTimeConditions)
        appendWalkedTimeCondition(condition.get(), tokens);
    appendWalkedTimeModifiers(sub->rgTimeModifierAtom, tokens);
    tokens.push_back("end");
}

// The order of these calls is the order of the tokens, and the walker's text is compared as a
// whole, so a new part must go in at the same place on both sides. Children are written by
// recursion after everything the node has itself, which puts their tokens before this node's
// "end".
inline void appendWalkedTimeNode(const ExtTimeNodeContainer* node, std::vector<std::string>& tokens) {
    appendWalkedTimeAtom("node", node->timeNodeAtom.get(), node->timePropertyList.get(), tokens);
    appendWalkedTimeBehavior(node->timeAnimateBehavior.get(),
                             node->timeAnimateBehavior ? node->timeAnimateBehavior->behavior.get() : nullptr, tokens);
    appendWalkedTimeBehavior(node->timeColorBehavior.get(),
                             node->timeColorBehavior ? node->timeColorBehavior->behavior.get() : nullptr, tokens);
    appendWalkedTimeBehavior(node->timeEffectBehavior.get(),
                             node->timeEffectBehavior ? node->timeEffectBehavior->behavior.get() : nullptr, tokens);
    appendWalkedTimeBehavior(node->timeMotionBehavior.get(),
                             node->timeMotionBehavior ? node->timeMotionBehavior->timeBehavior.get() : nullptr, tokens);
    appendWalkedTimeBehavior(node->timeRotationBehavior.get(),
                             node->timeRotationBehavior ? node->timeRotationBehavior->behavior.get() : nullptr, tokens);
    appendWalkedTimeBehavior(node->timeScaleBehavior.get(),
                             node->timeScaleBehavior ? node->timeScaleBehavior->behavior.get() : nullptr, tokens);
    appendWalkedTimeBehavior(node->timeSetBehavior.get(),
                             node->timeSetBehavior ? node->timeSetBehavior->behavior.get() : nullptr, tokens);
    appendWalkedTimeBehavior(node->timeCommandBehavior.get(),
                             node->timeCommandBehavior ? node->timeCommandBehavior->behavior.get() : nullptr, tokens);
    if (node->clientVisualElement) tokens.push_back(walkedTimeTarget(node->clientVisualElement.get()));
    if (const TimeIterateDataAtom* iterate = node->timeIterateDataAtom.get()) {
        // The four flags say which of the iteration values are in use and are packed into one
        // decimal number: direction and interval give 1 + 4 = 5. The values are printed whether or
        // not their flag is set.
        const unsigned flags = unsigned(iterate->fIterateDirectionPropertyUsed) |
                               unsigned(iterate->fIterateTypePropertyUsed) << 1 |
                               unsigned(iterate->fIterateIntervalPropertyUsed) << 2 |
                               unsigned(iterate->fIterateIntervalTypePropertyUsed) << 3;
        char text[80];
        std::snprintf(text, sizeof text, "iterate:%u:%u:%u:%u:%u", iterate->iterateInterval, iterate->iterateType,
                      iterate->iterateDirection, iterate->iterateIntervalType, flags);
        tokens.push_back(text);
    }
    for (const Ref<TimeConditionContainer>& condition : node->rgTimeConditions)
        appendWalkedTimeCondition(condition.get(), tokens);
    // Held apart from the other conditions but printed in the same form straight after them, so
    // the text does not mark it specially.
    if (node->timeEndSyncTimeCondition) appendWalkedTimeCondition(node->timeEndSyncTimeCondition.get(), tokens);
    appendWalkedTimeModifiers(node->rgTimeModifierAtom, tokens);
    for (const Ref<SlaveContainer>& sub : node->rgSlave) appendWalkedSubEffect(sub.get(), tokens);
    for (const Ref<ExtTimeNodeContainer>& child : node->rgExtTimeNodeChildren)
        appendWalkedTimeNode(child.get(), tokens);
    tokens.push_back("end");
}

// Joins the tokens with commas into one value. A bare node with one bare child gives a text such
// as node:0:0:0,node:1:0:500,end,end, where the first "end" closes the child.
inline std::string walkedTimeTree(const ExtTimeNodeContainer* node) {
    std::vector<std::string> tokens;
    appendWalkedTimeNode(node, tokens);
    std::string joined;
    for (const std::string& token : tokens) joined += (joined.empty() ? "" : ",") + token;
    return joined;
}

// The entry point for a record that the walk decodes. The three grouped formatters come first, an
// empty map meaning that the name is not theirs; then the names handled here; last
// documentFieldsOf, which goes on to extensionFieldsOf and its exception. A null record or one of
// the wrong class throws from asDecoded.
inline PPTDecodedFields decodedFieldsOf(const std::string& name, const MSOfficeRecordBase* record) {
    if (name == "ExtTimeNodeContainer") return {{"tree", walkedTimeTree(asDecoded<ExtTimeNodeContainer>(record))}};
    if (PPTDecodedFields fields = textStyleFieldsOf(name, record); !fields.empty()) return fields;
    if (PPTDecodedFields fields = shapeFieldsOf(name, record); !fields.empty()) return fields;
    if (PPTDecodedFields fields = slideFieldsOf(name, record); !fields.empty()) return fields;
    if (name == "HeadersFootersAtom") return hfAtomFields(asDecoded<HeadersFootersAtom>(record));
    if (name == "SlideHeadersFootersContainer") {
        const auto* slides = asDecoded<SlideHeadersFootersContainer>(record);
        PPTDecodedFields fields = hfAtomFields(slides->hfAtom.get());
        fields.insert({{"userDate", walkedText(slides->userDateAtom.get())},
                       {"footer", walkedText(slides->footerAtom.get())},
                       {"kept", walkedKept(slides)}});
        return fields;
    }
    if (name == "NotesHeadersFootersContainer") {
        const auto* notes = asDecoded<NotesHeadersFootersContainer>(record);
        PPTDecodedFields fields = hfAtomFields(notes->hfAtom.get());
        fields.insert({{"userDate", walkedText(notes->userDateAtom.get())},
                       {"header", walkedText(notes->headerAtom.get())},
                       {"footer", walkedText(notes->footerAtom.get())},
                       {"kept", walkedKept(notes)}});
        return fields;
    }
    if (name == "MouseClickInteractiveInfoContainer")
        return interactiveFields(asDecoded<MouseClickInteractiveInfoContainer>(record));
    if (name == "MouseOverInteractiveInfoContainer")
        return interactiveFields(asDecoded<MouseOverInteractiveInfoContainer>(record));
    if (name == "BinaryTag") {
        // The walk's name and our class differ here: the record must be an UnknownBinaryTag, whose
        // data is held as a blob. Just the data's type and length are given, not its bytes.
        const auto* tag = asDecoded<UnknownBinaryTag>(record);
        char type[8];
        std::snprintf(type, sizeof type, "0x%04X", unsigned(tag->tagData->rh_.recType));
        return {{"tagName", walkedText(tag->tagNameAtom.get())},
                {"dataType", type},
                {"dataLength", std::to_string(tag->tagData->m_ulDataLength)}};
    }
    if (name == "ProgStringTagContainer") {
        const auto* tag = asDecoded<ProgStringTagContainer>(record);
        // The value may be absent and prints "-"; its text is taken by count, as in
        // walkedAtomText.
        const TagValueAtom* value = tag->tagValueAtom.get();
        return {{"tagName", walkedText(tag->tagNameAtom.get())},
                {"tagValue", value ? walkedText(value->m_str, value->m_ulChars) : "-"}};
    }
    if (name == "RoundTripColorMappingAtom") {
        const auto* atom = asDecoded<RoundTripColorMappingAtom>(record);
        return {{"data", walkedBytes(atom->colorMapping.data(), atom->colorMapping.size())}};
    }
    // Goes by class and not by name: a record held as a blob prints its bytes whatever the walk
    // calls it. As it stands before the names that follow, none of those may be a blob class, or
    // its own branch would not be reached.
    if (const auto* blob = dynamic_cast<const PPTBlobRecordBase*>(record))
        return {{"data", walkedBytes(blob->data, blob->m_ulDataLength)}};
    if (name == "RoundTripOriginalMainMasterId12Atom")
        return {{"mainMasterId", std::to_string(asDecoded<RoundTripOriginalMainMasterId12Atom>(record)->mainMasterId)}};
    if (name == "RoundTripCompositeMasterId12Atom")
        return {{"compositeMasterId",
                 std::to_string(asDecoded<RoundTripCompositeMasterId12Atom>(record)->compositeMasterId)}};
    if (name == "RoundTripShapeId12Atom")
        return {{"shapeId", std::to_string(asDecoded<RoundTripShapeId12Atom>(record)->shapeId)}};
    if (name == "RoundTripHFPlaceholder12Atom")
        return {{"placeholderId", std::to_string(asDecoded<RoundTripHFPlaceholder12Atom>(record)->placeholderId)}};
    if (name == "RoundTripNewPlaceholderId12Atom")
        return {
            {"newPlaceholderId", std::to_string(asDecoded<RoundTripNewPlaceholderId12Atom>(record)->newPlaceholderId)}};
    if (name == "RoundTripAnimationHashAtom")
        return {
            {"animationChecksum", std::to_string(asDecoded<RoundTripAnimationHashAtom>(record)->animationChecksum)}};
    if (name == "RoundTripContentMasterId12Atom") {
        const auto* atom = asDecoded<RoundTripContentMasterId12Atom>(record);
        return {{"mainMasterId", std::to_string(atom->mainMasterId)},
                {"contentMasterInstanceId", std::to_string(atom->contentMasterInstanceId)}};
    }
    if (name == "RoundTripHeaderFooterDefaults12Atom") {
        const auto* atom = asDecoded<RoundTripHeaderFooterDefaults12Atom>(record);
        return {{"fIncludeDate", std::to_string(atom->fIncludeDate)},
                {"fIncludeFooter", std::to_string(atom->fIncludeFooter)},
                {"fIncludeHeader", std::to_string(atom->fIncludeHeader)},
                {"fIncludeSlideNumber", std::to_string(atom->fIncludeSlideNumber)}};
    }
    if (name == "RoundTripDocFlags12Atom")
        return {{"fCompressPicturesOnSave",
                 std::to_string(asDecoded<RoundTripDocFlags12Atom>(record)->fCompressPicturesOnSave)}};
    if (name == "RoundTripShapeCheckSumForCustomLayouts12Atom") {
        const auto* atom = asDecoded<RoundTripShapeCheckSumForCustomLayouts12Atom>(record);
        // Bytes beyond the two sums are shown as well, so a record longer than the known fields
        // does not lose its tail in the comparison.
        return {{"shapeCheckSum", std::to_string(atom->shapeCheckSum)},
                {"textCheckSum", std::to_string(atom->textCheckSum)},
                {"extra", walkedBytes(atom->m_pExtraBytes.data(), atom->m_pExtraBytes.size())}};
    }
    if (name == "RoundTripSlideSyncInfo12Container") {
        const auto* sync = asDecoded<RoundTripSlideSyncInfo12Container>(record);
        // The server id may be absent; the address atom and the atom with the two times have to be
        // there.
        return {
            {"serverId", walkedText(sync->serverId.get())},
            {"slideLibUrl", walkedText(sync->slideLibUrl->slideLibUrl.data(), sync->slideLibUrl->slideLibUrl.size())},
            {"dateTimeModified", walkedDateTime(sync->slideSyncInfoAtom12->dateTimeModified)},
            {"dateTimeInserted", walkedDateTime(sync->slideSyncInfoAtom12->dateTimeInserted)}};
    }
    if (name == "SlideListWithTextContainer") {
        const auto* list = asDecoded<SlideListWithTextContainer>(record);
        std::vector<Ref<SlidePersistAtom>> atoms;
        // The list mixes persist atoms with children of other classes. The atoms are picked out in
        // order and the remainder is just counted: 2 atoms among 7 children give others as 5.
        for (const Ref<SlideListWithTextSubContainerOrAtom>& child : list->rgChildRec)
            if (auto atom = dynamic_cast<SlidePersistAtom*>(child->m_pContainedItem_.get())) atoms.emplace_back(atom);
        return persistAtomFields(atoms, list->rgChildRec.size() - atoms.size(), [](const SlidePersistAtom* atom) {
            return walkedJoined("/", std::to_string(atom->persistIdRef), std::to_string(atom->fShouldCollapse),
                                std::to_string(atom->fNonOutlineData), std::to_string(atom->cTexts),
                                std::to_string(atom->slideId));
        });
    }
    if (name == "MasterListWithTextContainer")
        return persistAtomFields(
            asDecoded<MasterListWithTextContainer>(record)->rgMasterPersistAtom, 0, [](const MasterPersistAtom* atom) {
                // Three fields per atom where the slide list has five. The list is typed to this
                // one atom class, so no other children can be in it and 0 is passed for them; the
                // notes list below is the same.
                return walkedJoined("/", std::to_string(atom->persistIdRef), std::to_string(atom->fNonOutlineData),
                                    std::to_string(atom->masterId));
            });
    if (name == "NotesListWithTextContainer")
        return persistAtomFields(
            asDecoded<NotesListWithTextContainer>(record)->rgNotesPersistAtom, 0, [](const NotesPersistAtom* atom) {
                return walkedJoined("/", std::to_string(atom->persistIdRef), std::to_string(atom->fNonOutlineData),
                                    std::to_string(atom->notesId));
            });
    if (name == "SlideShowSlideInfoAtom") {
        const auto* info = asDecoded<SlideShowSlideInfoAtom>(record);
        return {{"slideTime", std::to_string(info->slideTime)},
                {"soundIdRef", std::to_string(info->soundIdRef)},
                {"effectDirection", std::to_string(info->effectDirection)},
                {"effectType", std::to_string(info->effectType)},
                {"fManualAdvance", std::to_string(info->fManualAdvance)},
                {"fHidden", std::to_string(info->fHidden)},
                {"fSound", std::to_string(info->fSound)},
                {"fLoopSound", std::to_string(info->fLoopSound)},
                {"fStopSound", std::to_string(info->fStopSound)},
                {"fAutoAdvance", std::to_string(info->fAutoAdvance)},
                {"fCursorVisible", std::to_string(info->fCursorVisible)},
                {"speed", std::to_string(info->speed)}};
    }
    if (name == "SlideShowDocInfoAtom") {
        const auto* info = asDecoded<SlideShowDocInfoAtom>(record);
        const ColorIndexStruct& pen = info->penColor;
        return {{"penColor", walkedJoined("-", std::to_string(pen.red), std::to_string(pen.green),
                                          std::to_string(pen.blue), std::to_string(pen.index))},
                {"restartTime", std::to_string(info->restartTime)},
                {"startSlide", std::to_string(info->startSlide)},
                {"endSlide", std::to_string(info->endSlide)},
                {"namedShow", walkedBytes(info->namedShow.data(), info->namedShow.size())},
                {"fAutoAdvance", std::to_string(info->fAutoAdvance)},
                {"fWillSkipBuilds", std::to_string(info->fWillSkipBuilds)},
                {"fUseSlideRange", std::to_string(info->fUseSlideRange)},
                {"fDocUseNamedShow", std::to_string(info->fDocUseNamedShow)},
                {"fBrowseMode", std::to_string(info->fBrowseMode)},
                {"fKioskMode", std::to_string(info->fKioskMode)},
                {"fWillSkipNarration", std::to_string(info->fWillSkipNarration)},
                {"fLoopContinuously", std::to_string(info->fLoopContinuously)},
                {"fHideScrollBar", std::to_string(info->fHideScrollBar)}};
    }
    if (name == "NamedShowsContainer") {
        std::string shows;
        // NAME:ID,ID for each show, with ";" between shows because "," is taken by the ids. A show
        // without a slide atom, or with an empty one, gives NAME: with nothing after it. Names are
        // percent-encoded, so none of the three separators can occur in them.
        for (const Ref<NamedShowContainer>& show : asDecoded<NamedShowsContainer>(record)->rgNamedShow) {
            std::string ids;
            if (show->namedShowSlidesAtom)
                for (uint32_t id : show->namedShowSlidesAtom->rgSlideIdRef)
                    ids += (ids.empty() ? "" : ",") + std::to_string(id);
            shows += (shows.empty() ? "" : ";") + walkedText(show->namedShowNameAtom.get()) + ":" + ids;
        }
        return {{"shows", shows.empty() ? "-" : shows}};
    }
    if (name == "ExObjListContainer") {
        const auto* list = asDecoded<ExObjListContainer>(record);
        std::string entries;
        // The entries are listed by the type in their headers, in list order; what each object
        // holds is not looked at here.
        for (const Ref<ExObjListSubContainer>& entry : list->rgChildRec) {
            char type[8];
            std::snprintf(type, sizeof type, "0x%04X", unsigned(entry->rh_.recType));
            entries += (entries.empty() ? "" : ",") + std::string(type);
        }
        return {{"exObjIdSeed", std::to_string(list->exObjListAtom->exObjIdSeed)},
                {"entries", entries.empty() ? "-" : entries}};
    }
    if (name == "ExHyperlinkContainer") {
        const auto* link = asDecoded<ExHyperlinkContainer>(record);
        return {{"exHyperlinkId", std::to_string(link->exHyperlinkAtom->exHyperlinkId)},
                {"friendlyName", walkedAtomText(link->friendlyNameAtom1.get())},
                {"target", walkedAtomText(link->targetAtom.get())},
                {"location", walkedAtomText(link->locationAtom.get())}};
    }
    if (name == "ExOleEmbedContainer") {
        const auto* embed = asDecoded<ExOleEmbedContainer>(record);
        PPTDecodedFields fields = oleObjectFields(embed);
        const ExOleEmbedAtom* atom = embed->exOleEmbedAtom.get();
        fields.insert({{"exColorFollow", std::to_string(atom->exColorFollow)},
                       {"fCantLockServer", std::to_string(atom->fCantLockServer)},
                       {"fNoSizeToServer", std::to_string(atom->fNoSizeToServer)},
                       {"fIsTable", std::to_string(atom->fIsTable)}});
        return fields;
    }
    if (name == "ExOleLinkContainer") {
        const auto* link = asDecoded<ExOleLinkContainer>(record);
        PPTDecodedFields fields = oleObjectFields(link);
        fields.insert({{"slideIdRef", std::to_string(link->exOleLinkAtom->slideIdRef)},
                       {"oleUpdateMode", std::to_string(link->exOleLinkAtom->oleUpdateMode)}});
        return fields;
    }
    if (name == "ExControlContainer") {
        const auto* control = asDecoded<ExControlContainer>(record);
        // The common object fields come first and the control's own field is added by assignment,
        // which would overwrite an equal name where insert would keep the old value.
        PPTDecodedFields fields = oleObjectFields(control);
        fields["slideIdRef"] = std::to_string(control->exControlAtom->slideIdRef);
        return fields;
    }
    if (name == "ExHyperlink9Container") {
        const auto* link = asDecoded<ExHyperlink9Container>(record);
        // Used without a check, as is the reference atom; the screen tip alone may be missing.
        const ExHyperlinkFlagsAtom* flags = link->exHyperlinkFlagsAtom.get();
        return {{"exHyperlinkIdRef", std::to_string(link->exHyperlinkRefAtom->exHyperlinkIdRef)},
                {"screenTip", walkedAtomText(link->screenTipAtom.get())},
                {"fInsertHyperlinkDialog", std::to_string(flags->fInsertHyperlinkDialog)},
                {"fLocationIsNamedShow", std::to_string(flags->fLocationIsNamedShow)},
                {"fNamedShowReturnToSlide", std::to_string(flags->fNamedShowReturnToSlide)}};
    }
    if (name == "ExAviMovieContainer" || name == "ExMCIMovieContainer") {
        // Both movie classes wrap the same kind of video container, so the name picks the cast and
        // the rest is shared. asDecoded still checks that the record is of the class named.
        const ExVideoContainer* video = name == "ExAviMovieContainer"
                                            ? asDecoded<ExAviMovieContainer>(record)->exVideo.get()
                                            : asDecoded<ExMCIMovieContainer>(record)->exVideo.get();
        return mediaPathFields(video->exMediaAtom.get(), video->videoFilePathAtom.get());
    }
    if (name == "ExMIDIAudioContainer") {
        const auto* audio = asDecoded<ExMIDIAudioContainer>(record);
        return mediaPathFields(audio->exMediaAtom.get(), audio->audioFilePathAtom.get());
    }
    if (name == "ExWAVAudioLinkContainer") {
        const auto* audio = asDecoded<ExWAVAudioLinkContainer>(record);
        // The media atom's member has another name here than in the MIDI container. That is why
        // mediaPathFields takes the two atoms and not the container.
        return mediaPathFields(audio->exMedia.get(), audio->audioFilePathAtom.get());
    }
    if (name == "ExCDAudioContainer") {
        const auto* audio = asDecoded<ExCDAudioContainer>(record);
        PPTDecodedFields fields = mediaFields(audio->exMediaAtom.get());
        fields.insert(
            {{"start", walkedTmsf(audio->exCDAudioAtom->start)}, {"end", walkedTmsf(audio->exCDAudioAtom->end)}});
        return fields;
    }
    if (name == "ExWAVAudioEmbeddedContainer") {
        const auto* audio = asDecoded<ExWAVAudioEmbeddedContainer>(record);
        PPTDecodedFields fields = mediaFields(audio->exMedia.get());
        fields.insert({{"soundIdRef", std::to_string(audio->exWavAudioEmbedded->soundIdRef)},
                       {"soundLength", std::to_string(audio->exWavAudioEmbedded->soundLength)}});
        return fields;
    }
    if (name == "MetafileBlob") {
        const auto* metafile = asDecoded<MetafileBlob>(record);
        return {{"mm", std::to_string(metafile->mm)},
                {"xExt", std::to_string(metafile->xExt)},
                {"yExt", std::to_string(metafile->yExt)},
                {"dataLength", std::to_string(metafile->data.size())}};
    }
    if (name == "SoundCollectionContainer") {
        const auto* collection = asDecoded<SoundCollectionContainer>(record);
        std::string sounds;
        // NAME/EXTENSION/ID/BUILTIN/LENGTH for each sound. The extension and the built-in id print
        // "-" when their atoms are absent, while the id and the data have to be there. The sound
        // data is represented by its length, so altered bytes of equal number are not noticed
        // here.
        for (const Ref<SoundContainer>& sound : collection->rgSoundContainer) {
            const SoundExtensionAtom* extension = sound->soundExtensionAtom.get();
            sounds += (sounds.empty() ? "" : ",") +
                      walkedJoined("/", walkedText(sound->soundNameAtom.get()),
                                   extension ? walkedCharacters(extension->soundExtension) : "-",
                                   walkedCharacters(sound->soundIdAtom->soundId),
                                   sound->builtinIdAtom ? walkedCharacters(sound->builtinIdAtom->soundBuiltinId) : "-",
                                   std::to_string(sound->soundDataBlob->m_ulDataLength));
        }
        return {{"soundIdSeed", std::to_string(collection->soundCollectionAtom->soundIdSeed)},
                {"sounds", sounds.empty() ? "-" : sounds}};
    }
    if (name == "SummaryContainer") {
        const BookmarkCollectionContainer* collection = asDecoded<SummaryContainer>(record)->bookmarkCollection.get();
        std::string bookmarks;
        for (const Ref<BookmarkEntityAtomContainer>& entity : collection->rgBookmarkEntity) {
            const BookmarkEntityAtom* atom = entity->bookmarkEntityAtom.get();
            std::u16string bookmarkName;
            // The name is a byte field with two bytes per character, low byte first, and ends at
            // the first zero character or at the end of the field. Bytes 41 00 42 00 00 00 give
            // "AB", whatever follows them. The i + 1 bound leaves out a single byte at an odd end.
            for (size_t i = 0; i + 1 < atom->bookmarkName.size(); i += 2) {
                const char16_t c = char16_t(atom->bookmarkName[i] | atom->bookmarkName[i + 1] << 8);
                if (!c) break;
                bookmarkName += c;
            }
            bookmarks += (bookmarks.empty() ? "" : ",") + walkedJoined(":", std::to_string(atom->bookmarkId),
                                                                       walkedCharacters(bookmarkName),
                                                                       walkedText(entity->bookmarkValueAtom.get()));
        }
        return {{"bookmarkIdSeed", std::to_string(collection->bookmarkSeedAtom->bookmarkIdSeed)},
                {"bookmarks", bookmarks.empty() ? "-" : bookmarks}};
    }
    return documentFieldsOf(name, record);
}

// Makes one map entry whose key is the member's own name, through #, so key and member cannot
// drift apart. Renaming a member changes the key the walker must print. The record is put in
// parentheses so that a whole expression can be passed, and any member that std::to_string accepts
// will do, not just flags.
#define TSR_WALKED_FLAG(record, name) \
    { #name, std::to_string((record)->name) }

// TYPE:LENGTH:TEXT, so "abc" of type 1 gives 1:3:abc if its stored length is 3. The bytes are
// escaped as they are, with no conversion to UTF-8, and the stored length says how many to take;
// the buffer has to hold that many.
inline std::string walkedRoutingString(const DocRoutingSlipString* string) {
    return walkedJoined(
        ":", std::to_string(string->stringType), std::to_string(string->stringLength),
        percentEncoded(std::string(reinterpret_cast<const char*>(string->string.m_pBytes), string->stringLength)));
}

// A diff container as the walker writes its tree: GMITAG:FLAGS[CHILDREN], the flags as written.
inline std::string walkedDiffTree(MSOfficeRecordBase* record) {
    // Choices around a diff are passed through without a token of their own, so the text shows the
    // diffs alone.
    if (auto* choice = dynamic_cast<VariableTypePPTRecord*>(record))
        return walkedDiffTree(choice->m_pContainedItem_.get());
    auto* diff = dynamic_cast<DiffContainerBase*>(record);
    if (!diff) throw std::runtime_error("no diff container in a diff tree");
    char head[32];
    // The flags are taken from the bytes our writer produces, the 32-bit little-endian word at
    // byte 24, and not from members, so a fault in writing shows here as well. The diff is written
    // out once for every node, its children included.
    std::snprintf(head, sizeof head, "%d:%x[", int(diff->rhs->gmiTag),
                  unsigned(tsr::testing::LE32At(PPTWrittenBytes(diff), 24)));
    std::string children;
    // The children are found by reflection over the class, single members and list elements alike;
    // other kinds of member are passed over. Two leaves below a node give a text such as
    // 3:1[4:0[],5:2[]].
    for (const auto& [kind, child] : tsr::testing::PPTChildRecords(diff))
        if (kind == tsr::testing::PPTReflectedKind::Child || kind == tsr::testing::PPTReflectedKind::List)
            children += (children.empty() ? "" : ",") + walkedDiffTree(child);
    return head + children + "]";
}

// The fields the walker decodes of the records of the document's extensions.
inline PPTDecodedFields extensionFieldsOf(const std::string& name, const MSOfficeRecordBase* record) {
    if (name == "PresAdvisorFlags9Atom") {
        const auto* a = asDecoded<PresAdvisorFlags9Atom>(record);
        return {TSR_WALKED_FLAG(a, fDisableCaseStyleTitleRule),
                TSR_WALKED_FLAG(a, fDisableCaseStyleBodyRule),
                TSR_WALKED_FLAG(a, fDisableEndPunctuationTitleRule),
                TSR_WALKED_FLAG(a, fDisableEndPunctuationBodyRule),
                TSR_WALKED_FLAG(a, fDisableTooManyBulletsRule),
                TSR_WALKED_FLAG(a, fDisableFontSizeTitleRule),
                TSR_WALKED_FLAG(a, fDisableFontSizeBodyRule),
                TSR_WALKED_FLAG(a, fDisableNumberOfLinesTitleRule),
                TSR_WALKED_FLAG(a, fDisableNumberOfLinesBodyRule),
                TSR_WALKED_FLAG(a, fDisableTooManyFontsRule),
                TSR_WALKED_FLAG(a, fDisablePrintTip)};
    }
    if (name == "BroadcastDocInfo9Container") {
        // The const is cast away to hand the record to PPTChildRecords; nothing here changes it.
        auto* broadcast = const_cast<BroadcastDocInfo9Container*>(asDecoded<BroadcastDocInfo9Container>(record));
        std::string texts;
        for (const auto& [kind, child] : tsr::testing::PPTChildRecords(broadcast)) {
            auto* atom = dynamic_cast<PPTRecordBase*>(child);
            // Picks the string atoms by their type and lists them as INSTANCE:TEXT, the instance
            // telling which text it is. List elements are left out. With no such atom the field is
            // an empty string and not "-".
            if (kind != tsr::testing::PPTReflectedKind::Child || !atom || atom->rh_.recType != 0x0FBA) continue;
            texts += (texts.empty() ? "" : ",") + std::to_string(atom->rh_.recInstance) + ":" + walkedAtomText(atom);
        }
        return {{"texts", texts}};
    }
    if (name == "BroadcastDocInfoAtom") {
        const auto* a = asDecoded<BroadcastDocInfoAtom>(record);
        return {TSR_WALKED_FLAG(a, fSendAudio),
                TSR_WALKED_FLAG(a, fSendVideo),
                TSR_WALKED_FLAG(a, fCameraRemote),
                TSR_WALKED_FLAG(a, fUseNetShow),
                TSR_WALKED_FLAG(a, fUseOtherServer),
                TSR_WALKED_FLAG(a, fCanEmail),
                TSR_WALKED_FLAG(a, fCanChat),
                TSR_WALKED_FLAG(a, fDoArchive),
                TSR_WALKED_FLAG(a, fSpeakerNotes),
                TSR_WALKED_FLAG(a, fQuarterScreen),
                TSR_WALKED_FLAG(a, fShowTools),
                TSR_WALKED_FLAG(a, fRecordOnly),
                {"startTime", walkedDateTime(a->startTime)},
                {"endTime", walkedDateTime(a->endTime)}};
    }
    if (name == "HTMLDocInfo9Atom") {
        const auto* a = asDecoded<HTMLDocInfo9Atom>(record);
        return {TSR_WALKED_FLAG(a, encoding),           TSR_WALKED_FLAG(a, frameColorType),
                TSR_WALKED_FLAG(a, screenSize),         TSR_WALKED_FLAG(a, outputType),
                TSR_WALKED_FLAG(a, fShowFrame),         TSR_WALKED_FLAG(a, fResizeGraphics),
                TSR_WALKED_FLAG(a, fOrganizeInFolder),  TSR_WALKED_FLAG(a, fUseLongFileNames),
                TSR_WALKED_FLAG(a, fRelyOnVML),         TSR_WALKED_FLAG(a, fAllowPNG),
                TSR_WALKED_FLAG(a, fShowSlideAnimation)};
    }
    if (name == "HTMLPublishInfo9Container") {
        const auto* publishing = asDecoded<HTMLPublishInfo9Container>(record);
        return {{"fileName", walkedText(publishing->fileNameAtom.get())},
                {"namedShow", walkedText(publishing->namedShowAtom.get())}};
    }
    if (name == "HTMLPublishInfoAtom") {
        const auto* a = asDecoded<HTMLPublishInfoAtom>(record);
        return {TSR_WALKED_FLAG(a, startSlide),      TSR_WALKED_FLAG(a, endSlide),
                TSR_WALKED_FLAG(a, outputType),      TSR_WALKED_FLAG(a, fUseSlideRangeX),
                TSR_WALKED_FLAG(a, fUseNamedShowX),  TSR_WALKED_FLAG(a, fLoadInBrowserX),
                TSR_WALKED_FLAG(a, fShowSpeakerNote)};
    }
    if (name == "CommentIndex10Container") {
        const auto* author = asDecoded<CommentIndex10Container>(record);
        // This atom is optional, so both of its fields fall back to "-" together.
        const CommentIndex10Atom* atom = author->authorIndexAtom.get();
        return {{"authorName", walkedText(author->authorNameAtom.get())},
                {"colorIndex", atom ? std::to_string(atom->colorIndex) : "-"},
                {"commentIndexSeed", atom ? std::to_string(atom->commentIndexSeed) : "-"},
                {"kept", walkedKept(author)}};
    }
    if (name == "SlideListTable10Container") {
        const auto* table = asDecoded<SlideListTable10Container>(record);
        std::string entries;
        for (const Ref<SlideListEntry10Atom>& entry : table->rgSlideListEntryAtom)
            entries += (entries.empty() ? "" : ",") + walkedJoined("/", std::to_string(entry->slideIdRef),
                                                                   std::to_string(entry->dwHighDateTime),
                                                                   std::to_string(entry->dwLowDateTime));
        // The count comes from the size atom and the entries from the list itself, so a record
        // whose stated count does not fit its entries is shown as it is.
        return {{"count", std::to_string(table->slideListTableSizeAtom->count)},
                {"entries", entries.empty() ? "-" : entries}};
    }
    if (name == "DocToolbarStates10Atom") {
        const auto* a = asDecoded<DocToolbarStates10Atom>(record);
        return {TSR_WALKED_FLAG(a, fShowReviewingToolbar), TSR_WALKED_FLAG(a, fShowReviewingGallery)};
    }
    if (name == "FilterPrivacyFlags10Atom")
        return {TSR_WALKED_FLAG(asDecoded<FilterPrivacyFlags10Atom>(record), fRemovePII)};
    if (name == "PhotoAlbumInfo10Atom") {
        const auto* a = asDecoded<PhotoAlbumInfo10Atom>(record);
        return {TSR_WALKED_FLAG(a, fUseBlackWhite), TSR_WALKED_FLAG(a, fHasCaption), TSR_WALKED_FLAG(a, layout),
                TSR_WALKED_FLAG(a, frameShape)};
    }
    if (name == "ModifyPasswordAtom") return {{"password", walkedText(asDecoded<ModifyPasswordAtom>(record))}};
    if (name == "DocRoutingSlipAtom") {
        // The recipients are listed in order with commas between them, while the originator,
        // subject and message strings are used without a check and must be there.
        const auto* a = asDecoded<DocRoutingSlipAtom>(record);
        std::string recipients;
        for (const Ref<DocRoutingSlipString>& recipient : a->rgRecipientRoutingSlipStrings)
            recipients += (recipients.empty() ? "" : ",") + walkedRoutingString(recipient.get());
        return {TSR_WALKED_FLAG(a, length),
                TSR_WALKED_FLAG(a, recipientCount),
                TSR_WALKED_FLAG(a, currentRecipient),
                TSR_WALKED_FLAG(a, fOneAfterAnother),
                TSR_WALKED_FLAG(a, fReturnWhenDone),
                TSR_WALKED_FLAG(a, fTrackStatus),
                TSR_WALKED_FLAG(a, reserved1),
                TSR_WALKED_FLAG(a, fDocumentRouted),
                TSR_WALKED_FLAG(a, fCycleCompleted),
                {"originator", walkedRoutingString(a->originatorString.get())},
                {"recipients", recipients.empty() ? "-" : recipients},
                {"subject", walkedRoutingString(a->subjectString.get())},
                {"message", walkedRoutingString(a->messageString.get())}};
    }
    if (name == "EnvelopeFlags9Atom") {
        const auto* a = asDecoded<EnvelopeFlags9Atom>(record);
        return {TSR_WALKED_FLAG(a, fHasEnvelope), TSR_WALKED_FLAG(a, fEnvelopeVisible),
                TSR_WALKED_FLAG(a, fEnvelopeDirty)};
    }
    if (name == "EnvelopeData9Atom") {
        const auto* a = asDecoded<EnvelopeData9Atom>(record);
        return {{"data", walkedBytes(a->envelopeBytes.data(), a->envelopeBytes.size())}};
    }
    if (name == "SmartTagStore11Container") {
        const auto* store = asDecoded<SmartTagStore11Container>(record);
        std::string bags;
        for (const Ref<PropertyBag>& bag : store->rgPpropBag) {
            std::string pairs;
            // KEY/VALUE pairs are printed as the stored indexes, without looking the strings up,
            // and each bag as ID:PAIRS with ";" after it when another follows. The cast to
            // Property is unchecked and counts on the bag holding nothing else. A bag without
            // properties gives just ID:.
            for (const auto& property : *bag->properties) {
                const auto* p = static_cast<const Property*>(property.get());
                pairs += (pairs.empty() ? "" : ",") + std::to_string(p->keyIndex) + "/" + std::to_string(p->valueIndex);
            }
            bags += (bags.empty() ? "" : ";") + std::to_string(bag->id_) + ":" + pairs;
        }
        return {TSR_WALKED_FLAG(store, cBags),
                {"factoidTypes", std::to_string(store->propBagStore->factoidTypes->count())},
                {"strings", std::to_string(store->propBagStore->stringTable->count())},
                {"bags", bags.empty() ? "-" : bags}};
    }
    if (name == "DiffTree10Container") {
        const auto* tree = asDecoded<DiffTree10Container>(record);
        return {{"reviewer", walkedText(tree->reviewerNameAtom.get())}, {"tree", walkedDiffTree(tree->docDiff.get())}};
    }
    // The end of the chain that starts in decodedFieldsOf. Throwing makes a decode line without a
    // formatter an error, where an empty map could be taken for a record without fields.
    throw std::runtime_error("no fields for " + name);
}

#undef TSR_WALKED_FLAG

// The bytes of the record at offset as our classes write them back: the walker names (field
// "zeroed", OFFSET:MASK pairs) the bits and bytes of the record and of the records inside it that
// are written as 0.
inline std::vector<uint8_t> walkedWrittenBytes(const WalkedStream& walked, const std::vector<uint8_t>& bytes,
                                               uint32_t offset) {
    // bytes is the one record, cut out of its stream, and offset its place there, so the walk's
    // absolute offsets lie offset too high and are reduced below. Entries that start outside the
    // record are skipped. Work is done on a copy; the bytes read stay as they were.
    std::vector<uint8_t> expected = bytes;
    for (const auto& [at, fields] : walked.decoded) {
        if (at < offset || at >= offset + bytes.size() || !fields.count("zeroed")) continue;
        std::istringstream zeroed(fields.at("zeroed"));
        for (std::string pair; std::getline(zeroed, pair, ',');) {
            // A lone "-" is the walker's mark for nothing zeroed.
            if (pair == "-") continue;
            const size_t byte = std::stoul(pair.substr(0, pair.find(':'))) - offset;
            // The set bits of the hexadecimal mask are cleared. For a record at 100, the pair
            // 108:0f changes byte 8 from A7 to A0. at() throws if a pair points past the record's
            // end.
            expected.at(byte) &= uint8_t(~std::stoul(pair.substr(pair.find(':') + 1), nullptr, 16));
        }
    }
    return expected;
}

// The stream each decoded record of a fixture is cut from: the decks' document streams and the
// built records.
struct PPTDecodedSource {
    std::string fixture;
    // An underscore stands for a space, as in PowerPoint_Document, because readPPTWalk splits its
    // lines at white space.
    std::string stream;  // as the walk names it
    std::vector<uint8_t> bytes;
};

inline std::vector<PPTDecodedSource> pptDecodedSources() {
    // The files are read afresh on every call and the bytes returned by value, so a test may
    // change them. A deck whose stream cannot be read still gets an entry, with empty bytes.
    std::vector<PPTDecodedSource> sources;
    for (const char* deck : kPPTFixtureDecks)
        sources.push_back({deck, "PowerPoint_Document", pptFixtureStream(deck, u"\\PowerPoint Document")});
    sources.push_back({"built-records", "records", pptBuiltRecords()});
    sources.push_back({"built-textstyles", "records",
                       tsr::testing::ReadFileBytes(tsr::testing::FixturePath("ppt/built-textstyles.bin"))});
    sources.push_back(
        {"built-slides", "records", tsr::testing::ReadFileBytes(tsr::testing::FixturePath("ppt/built-slides.bin"))});
    sources.push_back({"built-animations", "records",
                       tsr::testing::ReadFileBytes(tsr::testing::FixturePath("ppt/built-animations.bin"))});
    // The slide drawings cut out for the OfficeArt records, read now as the slide-show classes.
    for (const char* drawing : {"ppt_dg0", "ppt_dg1", "ppt_dg2", "ppt_dg3"})
        sources.push_back({std::string("officeart-") + drawing, "records",
                           tsr::testing::ReadFileBytes(
                               tsr::testing::FixturePath(std::string("drawing/officeart/") + drawing + ".bin"))});
    return sources;
}

// The storage class of each top-level storage record (0x1011) that an external object names, by
// the record's offset: the object lists the walker found, read by our classes, give each entry's
// persist id, and the walker's persist directories (one edit in these decks) its offset.
inline std::map<uint32_t, const tsr::testing::PPTReflectedClass*> pptStorageClassesAt(
    const std::vector<uint8_t>& stream, const WalkedStream& walked, Object* context) {
    // Two steps: first the offset of each persist id from the directories, then the ids that the
    // object lists name. The class cannot be told from a storage record's type, as all have the
    // same one, so it has to come from the object that refers to it.
    std::map<uint32_t, uint32_t> offsets;  // by persist id
    for (const auto& [at, name] : walked.decodedNames) {
        if (name != "PersistDirectoryAtom") continue;
        std::istringstream entries(walked.decoded.at(at).at("entries"));
        for (std::string entry; entries >> entry;) {
            // An entry gives its first id and then offsets for consecutive ids: 3:100,250 puts id
            // 3 at 100 and id 4 at 250. emplace keeps the first offset met for an id, so a later
            // directory would not replace it.
            uint32_t id = uint32_t(std::stoul(entry.substr(0, entry.find(':'))));
            std::istringstream list(entry.substr(entry.find(':') + 1));
            for (std::string offset; std::getline(list, offset, ',');) offsets.emplace(id++, std::stoul(offset));
        }
    }
    std::map<uint32_t, const tsr::testing::PPTReflectedClass*> classes;
    auto name = [&](uint32_t persistId, const char* className) {
        // Ids that no directory lists are ignored; testing first also keeps operator[] from adding
        // an offset of 0 for them.
        if (offsets.count(persistId)) classes[offsets[persistId]] = tsr::testing::FindPPTReflectedClassNamed(className);
    };
    for (const WalkedHeader& header : walked.headers) {
        // The type whose records are read as ExObjListContainer. The walk's full list of headers
        // is used, so a list is found at any depth.
        if (header.type != 0x0409) continue;
        auto list = readPPTRecordAt<ExObjListContainer>(stream, header.offset, context);
        for (const Ref<ExObjListSubContainer>& entry : list->rgChildRec) {
            MSOfficeRecordBase* object = entry->m_pContainedItem_.get();
            // Embedded and linked objects keep their data in the same storage class, controls in
            // another. Entries of other classes, such as hyperlinks or sounds, name no storage and
            // are passed over.
            if (const auto* embed = dynamic_cast<ExOleEmbedContainer*>(object))
                name(embed->exOleObjAtom->persistIdRef, "ExOleObjStg");
            else if (const auto* link = dynamic_cast<ExOleLinkContainer*>(object))
                name(link->exOleObjAtom->persistIdRef, "ExOleObjStg");
            else if (const auto* control = dynamic_cast<ExControlContainer*>(object))
                name(control->exOleObjAtom->persistIdRef, "ExControlStg");
        }
    }
    return classes;
}

// All records add to one map, giving totals that can be set against a walked stream's counts.
inline std::map<uint16_t, int> pptRecordTypeCounts(const std::vector<tsr::testing::PPTStreamRecord>& records) {
    std::map<uint16_t, int> counts;
    for (const auto& entry : records) tsr::testing::CountPPTRecordTypes(entry.record.get(), counts);
    return counts;
}

// The level a binary tag at offset belongs to: that of the innermost record around it that is a
// shape's client data, a slide-level container or the document; the built records' tags stand in
// a tag list of their own and are the document's.
inline PPTBinaryTagLevel pptBinaryTagLevelAt(const WalkedStream& walked, uint32_t offset) {
    // The answer when no record around the tag decides, as for the built records.
    PPTBinaryTagLevel level = PPTBinaryTagLevel::Document;
    uint32_t innermost = 0;
    for (const WalkedHeader& header : walked.headers) {
        // Keeps the records that begin before the tag and end after its start: one at 100 with
        // length 20 covers offsets 101 to 127. The sum is made in 64 bits, since a length near the
        // 32-bit limit would wrap round and make a long record look short.
        if (header.offset >= offset || uint64_t(offset) >= uint64_t(header.offset) + 8 + header.length) continue;
        // Records around one offset are nested, so the one that begins last is the innermost.
        // Comparing offsets makes the result independent of the order of the headers.
        if (header.offset < innermost) continue;
        if (header.type == 0xF011) level = PPTBinaryTagLevel::Shape;
        else if (header.type == 0x03EE || header.type == 0x03F8 || header.type == 0x03F0 || header.type == 0x0FC9)
            level = PPTBinaryTagLevel::Slide;
        else if (header.type == 0x03E8) level = PPTBinaryTagLevel::Document;
        else continue;
        // Reached just for the types that decide a level, so a record of another type between them
        // and the tag does not take their place.
        innermost = header.offset;
    }
    return level;
}

// The types of the records a binary tag container's data holds, the container at offset.
inline std::vector<uint16_t> pptTagDataTypes(const std::vector<uint8_t>& stream, uint32_t offset) {
    // Skips the container's header of 8 bytes and its first child, whose length stands 12 bytes
    // in: 8 + 8 + length. With a first child of 20 bytes and the container at 0, the data record
    // begins at 36 and its contents at 44. The second child must therefore be the data.
    const uint32_t data = offset + 16 + tsr::testing::LE32At(stream, offset + 12);
    const uint32_t end = data + 8 + tsr::testing::LE32At(stream, data + 4);
    std::vector<uint16_t> types;
    // Goes from header to header by the stated lengths. The bound ensures that a whole header lies
    // inside the data record before it is read, and as 8 is added each time, a record of length 0
    // still moves the loop on.
    for (uint32_t at = data + 8; at + 8 <= end; at += 8 + tsr::testing::LE32At(stream, at + 4))
        types.push_back(tsr::testing::LE16At(stream, at + 2));
    return types;
}

// A main master and a notes container take their children in any order after the first and are
// written in their own: each group of children in turn (one record of a kind held once, the first
// met; every record of a list, in file order), then what they kept in file order. The container at
// offset of bytes is put in that order.
struct PPTWrittenGroup {
    // Several types in one group share it and keep their file order among themselves; they are not
    // sorted by type.
    std::vector<uint16_t> types;
    int instance;  // -1: any
    // True for a list, which takes every match. A single member takes the first, and a further
    // match goes on to the later groups and, if none wants it, to the kept records.
    bool many;
};

// One type may stand in several groups, told apart by instance: 0x07F0 is a list for instance 6
// near the top and a single member for instance 1 further down. The rows must follow the order in
// which our class writes its members, so a change there has to be made here too.
inline const std::vector<PPTWrittenGroup> kPPTMainMasterWrittenOrder = {
    {{0x07F0}, 6, true},   {{0x0FA3}, -1, true},
    {{0x0423}, -1, false}, {{0x03F9}, -1, false},
    {{0x0FD9}, -1, false}, {{0x040C}, -1, false},
    {{0x07F0}, 1, false},  {{0x0FBA}, 3, false},
    {{0x1388}, -1, false}, {{0x040E, 0x040F, 0x041C, 0x041D, 0x041E, 0x2B0B, 0x2B0D}, -1, true},
    {{0x0FBA}, 2, false},
};

// No row asks for an instance, and the last alone is a list, so a second 0x040C or 0x0FBA ends up
// among the kept records.
inline const std::vector<PPTWrittenGroup> kPPTNotesWrittenOrder = {
    {{0x040C}, -1, false},
    {{0x07F0}, -1, false},
    {{0x0FBA}, -1, false},
    {{0x1388}, -1, false},
    {{0x040E, 0x040F, 0x0427}, -1, true},
};

// Rearranges the children in place. Nothing is added or dropped, so the container's length, its
// header and all offsets outside it stay valid, but the offsets of the children inside change.
// Nested containers move as whole blocks and keep their own order.
inline void putPPTContainerInWrittenOrder(std::vector<uint8_t>& bytes, uint32_t offset,
                                          const std::vector<PPTWrittenGroup>& order) {
    const uint32_t end = offset + 8 + tsr::testing::LE32At(bytes, offset + 4);
    std::vector<std::pair<uint32_t, uint32_t>> kids;  // offset and full length
    for (uint32_t at = offset + 8; at + 8 <= end;) {
        const uint32_t length = 8 + tsr::testing::LE32At(bytes, at + 4);
        // A child that claims to reach beyond the container ends the split. It and what follows
        // stay where they are, because the new body covers just the children gathered so far.
        if (at + length > end) break;
        kids.emplace_back(at, length);
        at += length;
    }
    if (kids.empty()) return;
    std::vector<std::vector<std::pair<uint32_t, uint32_t>>> groups(order.size() + 1);  // the last: kept
    // Starts at the second child: the first has a fixed place and is put at the front of the new
    // body below.
    for (size_t i = 1; i < kids.size(); ++i) {
        const uint16_t type = uint16_t(bytes[kids[i].first + 2] | bytes[kids[i].first + 3] << 8);
        // The first header word has the version in its low 4 bits and the instance in the other
        // 12, so the bytes 2F 00 give 0x002F >> 4 = 2.
        const int instance = (bytes[kids[i].first] | bytes[kids[i].first + 1] << 8) >> 4;
        size_t group = 0;
        // Rules are tried from the top, and the index left after the loop is the group: a rule's,
        // or order.size() for the kept ones. With two records 0x0FBA of instance 3 in a main
        // master, the first takes its single place; the second finds it filled, matches no later
        // rule and is kept.
        for (; group < order.size(); ++group) {
            const PPTWrittenGroup& rule = order[group];
            if (std::find(rule.types.begin(), rule.types.end(), type) == rule.types.end()) continue;
            if (rule.instance >= 0 && rule.instance != instance) continue;
            if (rule.many || groups[group].empty()) break;
        }
        groups[group].push_back(kids[i]);
    }
    // Built in a separate buffer, since the children are still read from bytes while the new order
    // is put together. Copying straight into place would overwrite some that are yet to be moved.
    std::vector<uint8_t> body(bytes.begin() + kids[0].first, bytes.begin() + kids[0].first + kids[0].second);
    for (const auto& group : groups)
        for (const auto& [at, length] : group) body.insert(body.end(), bytes.begin() + at, bytes.begin() + at + length);
    std::copy(body.begin(), body.end(), bytes.begin() + offset + 8);
}

// The four-iterator form of std::mismatch stops at the end of the shorter vector, so vectors of
// different lengths can be passed: {1,2,3} and {1,2} give 2. Equal vectors give their size, which
// is therefore no index to read from.
inline size_t pptFirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    return size_t(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
}

// The types counted differently, each as "TYPE:OURS/WALKER'S"; empty when the counts agree.
inline std::string pptRecordTypeCountDifferences(const std::map<uint16_t, int>& ours,
                                                 const std::map<uint16_t, int>& walked) {
    // Gathers the types of both sides, so one that is missing altogether from either is reported
    // too, with a count of 0. The set also puts the differences in ascending order of type.
    std::set<uint16_t> types;
    for (const auto& [type, count] : ours) types.insert(type);
    for (const auto& [type, count] : walked) types.insert(type);
    std::string differences;
    for (uint16_t type : types) {
        const int mine = ours.count(type) ? ours.at(type) : 0, theirs = walked.count(type) ? walked.at(type) : 0;
        if (mine == theirs) continue;
        // Sized for the worst case: a space, six characters of type, a colon, two counts of up to
        // 11 characters with a slash between them, and the terminator make 32. Two of ours against
        // three of the walker's prints 0x0FA0:2/3.
        char text[32];
        std::snprintf(text, sizeof text, "%s0x%04X:%d/%d", differences.empty() ? "" : " ", unsigned(type), mine,
                      theirs);
        differences += text;
    }
    return differences;
}

}  // namespace tsr::testing::pptfixtures
