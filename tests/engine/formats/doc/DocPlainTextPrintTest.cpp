// Printing the main story for the command line's cat: the one-pass printer and the read that
// leaves the text where it lies in the file give the bytes of the plain-text writer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/containers/CompoundFileHelper.h"
#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper_Read.h"
#include "engine/formats/doc/DocHelper_Text.h"
#include "engine/formats/doc/DocPlainText.h"
#include "engine/formats/doc/DocPlainText_Print.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/SafeMalloc.h"
#include "engine/richtext/model/DocumentUIInfo.h"
#include "tests/support/Files.h"

namespace tsr {
namespace {

// The password the protected fixtures were saved with (their NOTE).
constexpr const char* kDocPrintPassword = "Secret 7";

std::string docPrinted(DOCDocument* document) {
    std::string text;
    EXPECT_TRUE(DocPlainText::PrintMainStoryUTF8(document, [&text](const char* bytes, size_t length) {
        text.append(bytes, length);
        return true;
    }));
    return text;
}

std::vector<std::string> docPrintFiles() {
    std::vector<std::string> paths;
    for (const char* folder : {"doc", "../../fuzz/regressions/doc_read", "../../fuzz/seeds/doc_read"}) {
        for (const auto& entry : std::filesystem::directory_iterator(testing::FixturePath(folder))) {
            if (entry.is_regular_file()) paths.push_back(entry.path().string());
        }
    }
    return paths;
}

struct DocPrintRead {
    Ref<DOCDocument> document;
    int32_t code = 0;
};

// One read of path from a compound file of its own (a protected file's streams are decrypted in
// place), mapped as the program maps it or read into memory.
DocPrintRead docPrintRead(const std::string& path, const char* password, bool forPrint, bool mapped) {
    Ref<DocumentUIInfo> info = make<DocumentUIInfo>();
    if (password) info->m_psPassword = String::fromUTF8(password);
    ErrorOb error;
    Ref<String> enginePath = String::fromUTF8(path);
    Ref<CompoundFile> file = mapped ? CompoundFileHelper::ReadMappedCompoundFile(enginePath.get(), &error)
                                    : CompoundFileHelper::ReadCompoundFile(enginePath.get(), &error);
    DocPrintRead read;
    if (!file) return read;
    read.document = forPrint ? DocHelper::ReadDOCDocumentForPrintFromCompoundFile(file.get(), &error, info.get())
                             : DocHelper::ReadDOCDocumentTextFromCompoundFile(file.get(), &error, info.get());
    read.code = error.GetErrorCode();
    return read;
}

// On every DOC file we have, with and without the password: the read for printing opens and
// refuses what the text read does, with the same codes, and its printed text is the plain-text
// writer's over the text read, byte for byte (cells, row ends, fields, special characters).
TEST(DocPlainTextPrintTest, PrintedTextEqualsThePlainTextOnEveryFile) {
    const std::vector<std::string> paths = docPrintFiles();
    ASSERT_GT(paths.size(), 40u);
    uint32_t inFile = 0, refused = 0;
    for (const std::string& path : paths) {
        for (const char* password : {static_cast<const char*>(nullptr), kDocPrintPassword}) {
            for (bool mapped : {true, false}) {
                SCOPED_TRACE(path + (password ? " with the password" : "") + (mapped ? ", mapped" : ", in memory"));
                const DocPrintRead text = docPrintRead(path, password, false, mapped);
                const DocPrintRead print = docPrintRead(path, password, true, mapped);
                ASSERT_EQ(bool(print.document), bool(text.document));
                EXPECT_EQ(print.code, text.code);
                if (!text.document) {
                    ++refused;
                    continue;
                }
                std::string expected;
                ASSERT_TRUE(DocPlainText::WriteMainStoryUTF8(text.document.get(),
                                                             [&expected](const char* bytes, size_t length) {
                                                                 expected.append(bytes, length);
                                                                 return true;
                                                             }));
                EXPECT_EQ(docPrinted(print.document.get()), expected);
                EXPECT_EQ(docPrinted(text.document.get()), expected);
                EXPECT_TRUE(print.document->m_bReadForTextOnly_);
                EXPECT_EQ(print.document->m_bUnicodeText, text.document->m_bUnicodeText);
                if (print.document->m_TextInFile_.empty()) {
                    EXPECT_EQ(print.document->m_szTextBuffer, text.document->m_szTextBuffer);
                } else {
                    // The buffer's readers see no text rather than read past an empty buffer.
                    ++inFile;
                    EXPECT_TRUE(print.document->m_szTextBuffer.empty());
                    EXPECT_EQ(print.document->m_cpFullTextLength, 0u);
                    EXPECT_EQ(print.document->GetTextChar(0), 0);
                }
            }
        }
    }
    // Protected files without their password are refused; pieces of mixed widths, which are
    // copied into the buffer, are built below.
    EXPECT_GT(inFile, 0u);
    EXPECT_GT(refused, 0u);
}

struct DocPrintPiece {
    bool compressed;
    uint32_t fc;
    std::vector<uint16_t> text;
};

// A document of the given pieces (each written at its FC of a WordDocument stream) and a main
// story of ccpText characters, read from the stream by ReadText or ReadTextForPrint.
struct DocPrintSynthetic {
    std::vector<uint8_t> stream = std::vector<uint8_t>(0x30000);
    Ref<DOCDocument> document = make<DOCDocument>();
    bool read = false;

    DocPrintSynthetic(const std::vector<DocPrintPiece>& pieces, uint32_t ccpText, bool forPrint) {
        PLC_PCD* plex = document->m_pCLX->m_pPCDT->m_pPlcPcd.get();
        plex->Empty();
        auto* cps = static_cast<uint32_t*>(SafeMalloc(sizeof(uint32_t) * (pieces.size() + 1)));
        cps[0] = 0;
        for (size_t i = 0; i < pieces.size(); ++i) {
            const DocPrintPiece& piece = pieces[i];
            // A piece may reach past the stream: only its bytes inside are written.
            const size_t width = piece.compressed ? 1 : 2;
            for (size_t k = 0; k < piece.text.size() && piece.fc + width * (k + 1) <= stream.size(); ++k) {
                if (piece.compressed) {
                    stream[piece.fc + k] = uint8_t(piece.text[k]);
                } else {
                    stream[piece.fc + 2 * k] = uint8_t(piece.text[k]);
                    stream[piece.fc + 2 * k + 1] = uint8_t(piece.text[k] >> 8);
                }
            }
            Ref<PCD> pcd = make<PCD>();
            pcd->m_pFCCompressed->m_bCompressed = piece.compressed;
            pcd->m_pFCCompressed->SetFC(piece.fc);
            plex->m_pElements->addObject(pcd);
            cps[i + 1] = cps[i] + uint32_t(piece.text.size());
        }
        std::free(plex->m_pCPs);
        plex->m_pCPs = cps;
        plex->m_uiElements = uint32_t(pieces.size());
        document->m_pFIB->ccpText = ccpText;
        MemoryInputStream input(stream.data(), uint32_t(stream.size()));
        read = forPrint ? DocHelper::ReadTextForPrint(&input, document.get(), nullptr)
                        : DocHelper::ReadText(&input, document.get(), nullptr);
    }
};

std::vector<uint16_t> docPrintUnits(const std::u16string& text) { return {text.begin(), text.end()}; }

// Characters the printer treats apart, in 16-bit and 8-bit text, in one piece and across pieces
// (the second lying before the first in the stream), against the text written out by hand and
// against the plain-text writer over the copied text.
TEST(DocPlainTextPrintTest, ControlsFieldsAndSurrogatesPrintAsThePlainTextWriterWritesThem) {
    const std::u16string longLine = std::u16string(64 * 1024 - 1, u'x') + u"\ty\t\r";
    struct Case {
        const char* name;
        std::vector<DocPrintPiece> pieces;
        uint32_t ccpText;
        std::string expected;
        bool inFile;
    } cases[] = {
        {"paragraphs, line and page breaks, cells; a held tab ends the text",
         {{false, 0x800,
           docPrintUnits(u"a\tb\rc\vd\fe\x1E"
                         u"f\x07g\x07")}},
         14,
         "a\tb\nc\nd\ne-f\tg\t",
         true},
        {"field instructions left out, nested ones while any is open",
         {{false, 0x800,
           docPrintUnits(u"x\x13 PAGE \x14"
                         u"3\x15y \x13"
                         u"A\x13"
                         u"B\x14"
                         u"c\x15\x14"
                         u"d\x15.")}},
         24,
         "x3y d.",
         true},
        {"a surrogate pair, across a paragraph mark, lone halves dropped",
         {{false, 0x800,
           docPrintUnits(u"\xD83D\xDE00|\xD83D\r\xDE00|\xDE00|\xD83D"
                         u"a\xDE00")}},
         12,
         "\xF0\x9F\x98\x80|\n\xF0\x9F\x98\x80||a",
         true},
        {"8-bit text through the code page; its unassigned bytes and other controls dropped",
         {{true, 0x800, {'a', 0x80, 0x93, 0x81, 0x96, 0x01, 0x02, 0x7F, 0xE9, '\r'}}},
         10,
         "a\xE2\x82\xAC\xE2\x80\x9C\xE2\x80\x93\xC3\xA9\n",
         true},
        {"pieces in CP order, the second earlier in the stream",
         {{false, 0x2000, docPrintUnits(u"one\t")}, {false, 0x800, docPrintUnits(u"two\r")}},
         8,
         "one\ttwo\n",
         true},
        {"the main story only, not the stories after it",
         {{false, 0x800, docPrintUnits(u"main\rnote\r")}},
         5,
         "main\n",
         true},
        {"16-bit and 8-bit pieces are copied into the buffer",
         {{false, 0x800, docPrintUnits(u"wide\t")}, {true, 0x2000, {'n', 'a', 'r', 'r', 'o', 'w', '\r'}}},
         12,
         "wide\tnarrow\n",
         false},
        {"runs of printable characters broken inside a word of them",
         {{false, 0x800,
           docPrintUnits(u"abcdefghijk\x7F"
                         u"lmnop\x0141"
                         u"qrstu\x0100"
                         u"vwxyz0123456789\r")}},
         40,
         "abcdefghijklmnop\xC5\x81qrstu\xC4\x80vwxyz0123456789\n",
         true},
        // 0x1F is the optional hyphen, written as U+00AD.
        {"8-bit runs broken inside a word of them",
         {{true, 0x800, {'a',  'b', 'c', 'd', 'e', 'f', 'g', 'h', 0x7F, 'i', 'j', 'k',  'l', 'm', 'n', 'o', 'p',
                         0x80, 'q', 'r', 's', 't', 'u', 'v', 'w', 'x',  'y', 'z', 0x1F, '0', '1', '2', '\r'}}},
         33,
         "abcdefghijklmnop\xE2\x82\xACqrstuvwxyz\xC2\xAD"
         "012\n",
         true},
        {"a tab held across the blocks handed on",
         {{false, 0x800, docPrintUnits(longLine)}},
         uint32_t(longLine.size()),
         std::string(64 * 1024 - 1, 'x') + "\ty\t\n",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocPrintSynthetic copied(c.pieces, c.ccpText, false);
        DocPrintSynthetic inPlace(c.pieces, c.ccpText, true);
        ASSERT_TRUE(copied.read);
        ASSERT_TRUE(inPlace.read);
        EXPECT_EQ(!inPlace.document->m_TextInFile_.empty(), c.inFile);
        EXPECT_EQ(DocPlainText::MainStoryUTF8(copied.document.get()), c.expected);
        EXPECT_EQ(docPrinted(copied.document.get()), c.expected);
        EXPECT_EQ(docPrinted(inPlace.document.get()), c.expected);
        // The pieces, and the runs with them, are laid out as the copying read lays them out.
        EXPECT_EQ(inPlace.document->GetTextPosition(c.ccpText - 1), copied.document->GetTextPosition(c.ccpText - 1));
    }
}

// The read for printing makes the copying read's checks before it notes any piece.
TEST(DocPlainTextPrintTest, ReadForPrintRefusesWhatReadTextRefuses) {
    struct Case {
        const char* name;
        std::vector<DocPrintPiece> pieces;
        uint32_t ccpText;
    } cases[] = {
        {"fewer characters than the main story", {{false, 0x800, docPrintUnits(u"short")}}, 9},
        {"a piece past the stream", {{false, 0x2FFF0, docPrintUnits(u"past the end of the stream")}}, 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(DocPrintSynthetic(c.pieces, c.ccpText, false).read);
        const DocPrintSynthetic inPlace(c.pieces, c.ccpText, true);
        EXPECT_FALSE(inPlace.read);
        EXPECT_TRUE(inPlace.document->m_TextInFile_.empty());
    }
}


// The base text a phonetic guide's field shows, from the instructions other programs write; any
// other instruction shows nothing.
TEST(DocPlainTextPrintTest, PhoneticGuideShowsItsBaseText) {
    struct Case {
        std::u16string instruction;
        bool guide;
        std::u16string base;
    };
    const Case cases[] = {
        {u" EQ \\* jc0 \\* \"Font:DejaVu Sans\" \\* hps12 \\o(\\s\\up 11(\u306B\u307B\u3093),\u65E5\u672C)", true,
         u"\u65E5\u672C"},
        {u"eq \\* jc2 \\* hps10 \\o\\ad(\\s\\up 9(\u304B\u3093\u3058);\u6F22\u5B57) ", true, u"\u6F22\u5B57"},
        {u"EQ \\o\\ac(\\s\\up 9(a\\,b),x\\(y\\))", true, u"x(y)"},
        {u"EQ \\o(\\s\\up 9(reading),)", true, u""},
        {u" PAGE ", false, u""},
        {u"EQUATION \\o(a,b)", false, u""},
        {u"EQ \\f(1,2)", false, u""},
        {u"EQ \\o(\\s\\up 9(reading),base", false, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.instruction.begin(), c.instruction.end()));
        std::u16string base = u"before";
        EXPECT_EQ(tsr::DocPlainText::PhoneticGuideBaseText(c.instruction, base), c.guide);
        if (c.guide) {
            EXPECT_EQ(base, c.base);
        }
    }
}

// Printed, a list paragraph begins with the label a reader sees, as LibreOffice's own text export
// of the file shows it (lo_lists.lo_export.txt, its NOTE): the numbers continue from the list's
// start, each level indented four spaces more, a bullet as its character.
TEST(DocPlainTextPrintTest, PrintedListParagraphsShowTheirLabels) {
    const std::string path = testing::FixturePath("doc/lo_lists.doc");
    for (bool mapped : {true, false}) {
        SCOPED_TRACE(mapped ? "mapped" : "in memory");
        const DocPrintRead read = docPrintRead(path, nullptr, true, mapped);
        ASSERT_TRUE(read.document);
        EXPECT_EQ(docPrinted(read.document.get()),
                  testing::ReadFileText(testing::FixturePath("doc/lo_lists.lo_export.txt")));
    }
}

}  // namespace
}  // namespace tsr
