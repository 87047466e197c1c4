#pragma once
// The LibreOffice-made .doc fixtures (tests/fixtures/doc): a file's streams, its information
// block read, and slices of its table stream.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/containers/CompoundFileHelper.h"
#include "engine/drawing/officeart/OfficeArtShapes.h"
#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper_FIB.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryInputStream.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"

namespace tsr::testing {

inline const char* const kLibreOfficeDocFixtures[] = {"lo_paragraphs", "lo_table3", "lo_table13", "lo_fonts_bookmarks"};

// One fixture's table stream, and its DOC file with the information block read.
struct LibreOfficeDocFile {
    std::vector<uint8_t> table;
    Ref<DOCDocument> document = make<DOCDocument>();
};

// Empty when the fixture has no such stream.
inline std::vector<uint8_t> LibreOfficeDocStream(const std::string& name, const char16_t* stream) {
    ErrorOb error;
    uint32_t length = 0;
    Ref<MutableData> data = CompoundFileHelper::ReadStreamFromCompoundFile(
        String::fromUTF8(FixturePath("doc/" + name + ".doc")).get(), String::literal(stream).get(), &length, &error);
    return data ? std::vector<uint8_t>(data->bytes(), data->bytes() + data->length()) : std::vector<uint8_t>();
}

// Fails the test fatally when the information block does not read or names no table stream.
inline void ReadLibreOfficeDocFib(const std::string& name, LibreOfficeDocFile& doc) {
    const std::vector<uint8_t> word = LibreOfficeDocStream(name, u"\\WordDocument");
    const std::vector<uint8_t> table0 = LibreOfficeDocStream(name, u"\\0Table");
    const std::vector<uint8_t> table1 = LibreOfficeDocStream(name, u"\\1Table");
    MemoryInputStream wordStream(word.data(), uint32_t(word.size()));
    MemoryInputStream table0Stream(table0.data(), uint32_t(table0.size()));
    MemoryInputStream table1Stream(table1.data(), uint32_t(table1.size()));
    ASSERT_TRUE(DocHelper::ReadFIB(&wordStream, table0.empty() ? nullptr : &table0Stream,
                                   table1.empty() ? nullptr : &table1Stream, doc.document.get(), nullptr, nullptr));
    doc.table = doc.document->m_pFIB->fWhichTblStm ? table1 : table0;
    ASSERT_FALSE(doc.table.empty());
}

// Empty when the range leaves the table.
inline std::vector<uint8_t> TableSlice(const std::vector<uint8_t>& table, uint32_t fc, uint32_t lcb) {
    if (uint64_t(fc) + lcb > table.size()) return {};
    return std::vector<uint8_t>(table.begin() + fc, table.begin() + fc + lcb);
}

// The shape container whose shape id is an anchor's lid, or the group whose own shape has it,
// searched depth first, as the reader finds an anchored drawing.
inline OfficeArtBase* FindDocAnchoredShape(OfficeArtSpgrContainer* group, uint32_t spid) {
    for (size_t i = 0; i < group->rgfb.size(); ++i) {
        OfficeArtBase* contained = group->rgfb[i]->m_pContainedObject_.get();
        if (auto* nested = dynamic_cast<OfficeArtSpgrContainer*>(contained)) {
            if (OfficeArtBase* found = FindDocAnchoredShape(nested, spid)) return found;
        } else if (auto* shape = dynamic_cast<OfficeArtSpContainer*>(contained)) {
            if (shape->shapeProp && shape->shapeProp->spid == spid) return i == 0 ? group : contained;
        }
    }
    return nullptr;
}

// catdoc's text without the remark it puts first for a file whose FIB says it was fast-saved: a
// save keeps that flag as it was read, though it lays the text out afresh.
inline std::string CatdocText(const std::string& path) {
    const ToolRun run = RunShell("catdoc -w '" + path + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    const std::string remark = "[This was fast-saved ";
    if (run.output.compare(0, remark.size(), remark) != 0) return run.output;
    const size_t end = run.output.find('\n');
    return end == std::string::npos ? std::string() : run.output.substr(end + 1);
}

}  // namespace tsr::testing
