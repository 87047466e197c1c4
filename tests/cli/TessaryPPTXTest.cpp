// Slide-show packages through the program: cat and convert to .txt print what the independent
// script (tests/fixtures/pptx/pptx_text.py, zipfile and lxml) reads from the package, info counts
// what it counts, protected copies open with their password, and every refusal is one line. Saved
// again as .pptx, a package passes the package checker (LibreOffice reading the same text where it
// is installed), a protected one stays protected, and a binary slide show becomes a sound package.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "tests/cli/TessaryRunner.h"
#include "tests/support/ExternalTools.h"

namespace tsr::testing {
namespace {

const char* const kPresentationFixtures[] = {"pptx/lo_deck.pptx", "pptx/pptxgenjs.pptx", "ooxml/lo.pptx"};
const char* const kPresentationPassword = "p\xC3\xA4ss-W0rd";

ToolRun PresentationScript(const std::string& arguments) {
    return RunPythonChecker(FixturePath("pptx/pptx_text.py") + " " + arguments);
}

// "name: count" lines of the script, as info prints them.
std::string InfoLine(const std::string& counts, const std::string& name) {
    std::istringstream lines(counts);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(name + ": ", 0) == 0) return line.substr(name.size() + 2);
    return "<missing " + name + ">";
}

TEST(TessaryPPTX, CatAndTextConversionEqualTheScriptsText) {
    if (!HavePythonModule("lxml")) GTEST_SKIP() << "python3-lxml is not installed";
    TemporaryFolder folder;
    for (const char* fixture : kPresentationFixtures) {
        SCOPED_TRACE(fixture);
        const ToolRun expected = PresentationScript(FixturePath(fixture));
        ASSERT_EQ(expected.status, 0) << expected.output;
        const TessaryRun cat = RunTessary({"cat", FixturePath(fixture)});
        ASSERT_EQ(cat.status, 0) << cat.err;
        EXPECT_EQ(cat.out, expected.output);
        const std::string text = folder.native("deck.txt");
        const TessaryRun convert = RunTessary({"convert", FixturePath(fixture), text});
        ASSERT_EQ(convert.status, 0) << convert.err;
        EXPECT_EQ(ReadFileText(text), cat.out);
    }
}

TEST(TessaryPPTX, InfoCountsWhatTheScriptCounts) {
    if (!HavePythonModule("lxml")) GTEST_SKIP() << "python3-lxml is not installed";
    for (const char* fixture : kPresentationFixtures) {
        SCOPED_TRACE(fixture);
        const ToolRun counts = PresentationScript("--counts " + FixturePath(fixture));
        ASSERT_EQ(counts.status, 0) << counts.output;
        const TessaryRun info = RunTessary({"info", FixturePath(fixture)});
        ASSERT_EQ(info.status, 0) << info.err;
        const std::string expected = "format: PresentationML package (PPTX)\npassword protection: none\nslides: " +
                                     InfoLine(counts.output, "slides") + " (" + InfoLine(counts.output, "hidden") +
                                     " hidden)\nmasters: " + InfoLine(counts.output, "masters") +
                                     "\nlayouts: " + InfoLine(counts.output, "layouts") +
                                     "\nnotes pages: " + InfoLine(counts.output, "notes pages") +
                                     "\npictures: " + InfoLine(counts.output, "pictures") +
                                     "\nshapes: " + InfoLine(counts.output, "shapes") + "\n";
        EXPECT_NE(info.out.find(expected), std::string::npos) << info.out;
    }
}

// A package is a presentation by its content types, whatever its name.
TEST(TessaryPPTX, AnyNameOfAPresentationPackageReads) {
    TemporaryFolder folder;
    const std::string renamed = folder.native("deck.zip");
    WriteFileText(renamed, ReadFileText(FixturePath("ooxml/lo.pptx")));
    const TessaryRun cat = RunTessary({"cat", renamed});
    EXPECT_EQ(cat.status, 0) << cat.err;
    EXPECT_EQ(cat.out.rfind("Slide 1\nPackage round trip\n", 0), 0u) << cat.out;
}

TEST(TessaryPPTX, ProtectedCopiesOpenWithTheirPassword) {
    const TessaryRun plain = RunTessary({"cat", FixturePath("pptx/lo_deck.pptx")});
    ASSERT_EQ(plain.status, 0) << plain.err;
    struct Case {
        const char* fixture;
        const char* scheme;
    };
    const Case cases[] = {
        {"pptx/lo_deck-standard-aes128.pptx", "Standard encryption (SHA1, AES-128)"},
        {"pptx/lo_deck-agile-sha512-aes256.pptx", "Agile encryption (SHA512, AES-256)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::string path = FixturePath(c.fixture);
        const TessaryRun right = RunTessary({"cat", path}, {{"TESSARY_PASSWORD", kPresentationPassword}});
        EXPECT_EQ(right.status, 0) << right.err;
        EXPECT_EQ(right.out, plain.out);
        const TessaryRun info = RunTessary({"info", path}, {{"TESSARY_PASSWORD", kPresentationPassword}});
        EXPECT_EQ(info.status, 0) << info.err;
        EXPECT_NE(info.out.find(std::string("format: password-protected PresentationML package (PPTX)\n"
                                            "password protection: ") +
                                c.scheme + "\nslides: 6 (1 hidden)\n"),
                  std::string::npos)
            << info.out;
        const TessaryRun wrong = RunTessary({"cat", path}, {{"TESSARY_PASSWORD", "not it"}});
        EXPECT_EQ(wrong.status, 1);
        EXPECT_EQ(wrong.err, "tessary: " + path + ": wrong password\n");
        const TessaryRun none = RunTessary({"cat", path});
        EXPECT_EQ(none.status, 1);
        EXPECT_EQ(none.err.rfind("tessary: " + path + ": password needed (", 0), 0u) << none.err;
        EXPECT_EQ(none.err.find('\n'), none.err.size() - 1) << none.err;
    }
}

TEST(TessaryPPTX, RefusalsAreOneLine) {
    TemporaryFolder folder;
    const std::string deck = FixturePath("ooxml/lo.pptx");
    const std::string broken = folder.native("broken.pptx");
    // The package without its presentation part, which its content types still name.
    const ToolRun made =
        RunShell("cp '" + deck + "' '" + broken + "' && zip -q -d '" + broken + "' ppt/presentation.xml");
    if (made.status != 0) GTEST_SKIP() << "zip is not installed: " << made.output;
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    const Case cases[] = {
        {{"convert", deck, folder.native("out.xlsx")},
         "a presentation (PPTX) converts to .txt, .pptx, .pdf or .png; only a workbook or comma-separated text "
         "converts to .xlsx"},
        {{"convert", deck, folder.native("out.doc")},
         "a presentation (PPTX) converts to .txt, .pptx, .pdf or .png; only a word-processing document or plain text "
         "converts to .doc"},
        {{"cat", broken}, "damaged (the presentation in the package does not read)"},
        {{"convert", deck, folder.native("missing/out.txt")}, "cannot be written: its folder does not exist"},
        {{"convert", deck, folder.native("missing/out.pptx")}, "cannot be written: its folder does not exist"},
        {{"convert", FixturePath("xlsx/lo.xlsx"), folder.native("out.pptx")},
         "a workbook (XLSX) converts to .xlsx, .xls, .csv, .pdf or .png; only a presentation (PPTX or PPT) converts to "
         ".pptx"},
        {{"convert", FixturePath("doc/lo_conversion.doc"), folder.native("out.pptx")},
         "a word-processing document (DOC or DOCX) converts to .doc, .docx, .txt, .pdf or .png; only a presentation "
         "(PPTX or PPT) "
         "converts to .pptx"},
        {{"convert", folder.native("none.ppt"), folder.native("out.pptx")}, "not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0] + " " + c.arguments.back());
        const TessaryRun run = RunTessary(c.arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err.rfind("tessary: ", 0), 0u) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        if (!c.error.empty()) {
            EXPECT_NE(run.err.find(": " + c.error + "\n"), std::string::npos) << run.err;
        }
    }
}

// Decks laid out as other programs write them (tests/fixtures/pptx/realworld/NOTE): `cat` prints
// what LibreOffice reads from each, and so does `cat` of the deck saved again as .pptx, with
// nothing named as left out.
TEST(TessaryPPTX, PresentationsFromOtherProgramsReadAsLibreOfficeReadsThem) {
    TemporaryFolder folder;
    const char* const decks[] = {
        "placeholders.pptx",  // placeholders the layout does not match, or matches with no outline
        "bare_master.pptx",  // a master and layout without placeholders
        "notes.pptx",  // notes in "body" idx 1 beside a header, footer, date and number with text
        "notes_ns0.pptx",  // the same with every part's namespaces under prefixes of the writer's own
        "macro.pptm",        "show.ppsx", "template.potx",  // the other kinds of presentation package
        "dual_storage.ppt",  // the 1997 copy in the "PP97_DUALSTORAGE" storage
        "notes_frames.ppt",  // a notes page with a second text frame
        "edit_loop.ppt",  // a chain of edits that comes back to its first, every edit on it read
    };
    for (const char* deck : decks) {
        SCOPED_TRACE(deck);
        const std::string path = FixturePath(std::string("pptx/realworld/") + deck);
        const std::string expected = ReadFileText(path + ".expected");
        ASSERT_FALSE(expected.empty());
        const TessaryRun cat = RunTessary({"cat", path});
        EXPECT_EQ(cat.status, 0) << cat.err;
        EXPECT_EQ(cat.out, expected);
        const std::string saved = folder.native("saved.pptx");
        const TessaryRun convert = RunTessary({"convert", path, saved});
        ASSERT_EQ(convert.status, 0) << convert.err;
        EXPECT_EQ(convert.err, "");
        EXPECT_EQ(RunTessary({"cat", saved}).out, expected);
    }
    // A deck's info reads it as a presentation whatever the kind of package.
    const TessaryRun info = RunTessary({"info", FixturePath("pptx/realworld/show.ppsx")});
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("slides: 2 (0 hidden)\n"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("notes pages: 1\n"), std::string::npos) << info.out;
}

// A SmartArt diagram's text is printed with its slide's, as LibreOffice's text holds it: from
// the diagram's drawing, the text its shapes show (diagrams.pptx draws one node, "Alpha & one"),
// and where its writer left no drawing (smartart.pptx, the same deck with the data's link to its
// drawing taken out; tests/fixtures/ooxml/leftout/NOTE), its data's nodes, a line a paragraph.
// Before, neither deck printed any of the diagram's text.
TEST(TessaryPPTX, ADiagramsTextIsPrintedWithItsSlides) {
    const struct {
        const char* deck;
        const char* slide;
    } decks[] = {
        {"ooxml/diagrams/diagrams.pptx",
         "Slide 1\nPackage round trip\nA shape with \u00dcn\u00efcode \u20ac & <tags>\n"
         "Alpha & one\n\n"},
        {"ooxml/leftout/smartart.pptx",
         "Slide 1\nPackage round trip\nA shape with \u00dcn\u00efcode \u20ac & <tags>\n"
         "Alpha & one\nsecond line\n\n"},
    };
    for (const auto& d : decks) {
        SCOPED_TRACE(d.deck);
        const TessaryRun cat = RunTessary({"cat", FixturePath(d.deck)});
        ASSERT_EQ(cat.status, 0) << cat.err;
        EXPECT_EQ(cat.out, std::string(d.slide) + "Slide 2\nSecond slide\nTwo lines\n");
    }
}

// info names the kind of package by its main part's content type, whatever the file's name.
TEST(TessaryPPTX, InfoNamesTheKindOfPackage) {
    TemporaryFolder folder;
    // clang-format off
    const struct { const char* fixture; const char* format; } kinds[] = {
        {"pptx/realworld/notes.pptx",    "PresentationML package (PPTX)"},
        {"pptx/realworld/macro.pptm",    "macro-enabled PresentationML package (PPTM)"},
        {"pptx/realworld/show.ppsx",     "PresentationML slide show (PPSX)"},
        {"pptx/realworld/template.potx", "PresentationML template (POTX)"},
    };
    // clang-format on
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.fixture);
        // Under a name of no kind too: the content types decide.
        const std::string renamed = folder.native("deck.zip");
        WriteFileText(renamed, ReadFileText(FixturePath(kind.fixture)));
        for (const std::string& path : {FixturePath(kind.fixture), renamed}) {
            const TessaryRun info = RunTessary({"info", path});
            ASSERT_EQ(info.status, 0) << info.err;
            EXPECT_EQ(info.out.rfind("file: " + path + "\nformat: " + kind.format + "\npassword protection: none\n", 0),
                      0u)
                << info.out;
        }
    }
}

// A macro-enabled deck, a slide show and a template saved as .pptx become presentation packages:
// the main part's content type, read back with zipfile and lxml (pptx_main_type.py), is that of a
// .pptx, which other programs refuse to open under any other.
TEST(TessaryPPTX, OtherKindsSavedAsPPTXBecomePresentations) {
    TemporaryFolder folder;
    const std::string saved = folder.native("saved.pptx");
    for (const char* deck : {"macro.pptm", "show.ppsx", "template.potx"}) {
        SCOPED_TRACE(deck);
        const TessaryRun convert = RunTessary({"convert", FixturePath(std::string("pptx/realworld/") + deck), saved});
        ASSERT_EQ(convert.status, 0) << convert.err;
        const ToolRun type = RunPythonChecker(FixturePath("pptx/pptx_main_type.py") + " '" + saved + "'");
        if (type.status == kToolMissing) GTEST_SKIP() << "lxml is not installed";
        ASSERT_EQ(type.status, 0) << type.output;
        EXPECT_EQ(type.output, "application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml\n");
    }
}

// A file the program does not read as a presentation says what it is; a deck with a part that does
// not read is damaged for every command, and a save names the input, not the output.
TEST(TessaryPPTX, OtherKindsAndDamagedPartsAreNamed) {
    TemporaryFolder folder;
    const std::string out = folder.native("out.pptx");
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    const auto deck = [](const char* name) { return FixturePath(std::string("pptx/realworld/") + name); };
    const Case cases[] = {
        {{"cat", deck("pp40only.ppt")},
         deck("pp40only.ppt") + ": unsupported: a slide show (PPT) in a format older than 1997 (the 4.0 format)"},
        {{"info", deck("theme_only.thmx")},
         deck("theme_only.thmx") +
             ": not a presentation, document or workbook package (its main part is /theme/theme/theme1.xml, "
             "application/vnd.openxmlformats-officedocument.theme+xml)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
        const TessaryRun run = RunTessary(c.arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err.rfind("tessary: " + c.error, 0), 0u) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    // A damaged deck has one verdict, whichever command reads it: the part at fault and why.
    struct Damaged {
        const char* name;
        const char* cause;
    };
    const Damaged damaged[] = {
        {"damaged_theme.pptx", "damaged: ppt/theme/theme1.xml does not decompress ("},
        {"damaged_notes_master.pptx", "damaged: ppt/notesMasters/notesMaster1.xml does not decompress ("},
        {"deep_slide.pptx", "damaged: ppt/slides/slide2.xml is not well-formed XML (nesting deeper than"},
        {"lost_slide.ppt", "damaged: part of the file could not be read"},
    };
    for (const Damaged& d : damaged) {
        for (const std::vector<std::string>& arguments :
             {std::vector<std::string>{"info", deck(d.name)}, std::vector<std::string>{"cat", deck(d.name)},
              std::vector<std::string>{"convert", deck(d.name), out},
              std::vector<std::string>{"convert", deck(d.name), folder.native("out.txt")}}) {
            SCOPED_TRACE(arguments[0] + " " + d.name + (arguments.size() > 2 ? " " + arguments[2] : ""));
            const TessaryRun run = RunTessary(arguments);
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err.rfind("tessary: " + deck(d.name) + ": " + d.cause, 0), 0u) << run.err;
            EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
            EXPECT_FALSE(std::filesystem::exists(out));
            EXPECT_FALSE(std::filesystem::exists(folder.native("out.txt")));
        }
    }
}

// Every package fixture saved again: unchanged parts, sound XML, the same text for LibreOffice
// (where it is installed), and our own reader's text unchanged.
TEST(TessaryPPTX, PackagesSavedAgainPassThePackageChecker) {
    if (!HavePythonModule("lxml")) GTEST_SKIP() << "python3-lxml is not installed";
    TemporaryFolder folder;
    std::string pairs;
    for (const char* fixture : {"pptx/lo_deck.pptx", "pptx/pptxgenjs.pptx", "ooxml/lo.pptx", "pptx/inherit_deck.pptx",
                                "pptx/lo_effects.pptx"}) {
        SCOPED_TRACE(fixture);
        const std::string out = folder.native(std::filesystem::path(fixture).filename().string());
        const TessaryRun convert = RunTessary({"convert", FixturePath(fixture), out});
        ASSERT_EQ(convert.status, 0) << convert.err;
        EXPECT_EQ(convert.err, "");
        EXPECT_EQ(RunTessary({"cat", out}).out, RunTessary({"cat", FixturePath(fixture)}).out);
        pairs += " '" + FixturePath(fixture) + "' '" + out + "'";
    }
    // LibreOffice starts cold for every run: one run reads every pair.
    const ToolRun check = RunPythonChecker(FixturePath("ooxml/check_package.py") + " --order loose" +
                                           (HaveCommand("soffice") ? " --convert" : "") + pairs);
    EXPECT_EQ(check.status, 0) << check.output;
}

TEST(TessaryPPTX, AProtectedPackageIsSavedProtectedUnderFreshSalts) {
    if (!HaveCommand("msoffcrypto-tool")) GTEST_SKIP() << "msoffcrypto-tool is not installed";
    TemporaryFolder folder;
    const std::string plainText = RunTessary({"cat", FixturePath("pptx/lo_deck.pptx")}).out;
    for (const char* fixture : {"pptx/lo_deck-standard-aes128.pptx", "pptx/lo_deck-agile-sha512-aes256.pptx"}) {
        SCOPED_TRACE(fixture);
        const Environment password = {{"TESSARY_PASSWORD", kPresentationPassword}};
        const std::string first = folder.native("first.pptx"), second = folder.native("second.pptx");
        ASSERT_EQ(RunTessary({"convert", FixturePath(fixture), first}, password).status, 0);
        ASSERT_EQ(RunTessary({"convert", FixturePath(fixture), second}, password).status, 0);
        EXPECT_NE(ReadFileText(first), ReadFileText(second));
        // Fresh keys: the encryption information, which holds the salts, differs between two saves.
        if (HavePythonModule("olefile")) {
            const auto information = [](const std::string& path) {
                return RunPythonChecker(
                    "-c \"import olefile, sys; sys.stdout.write(olefile.OleFileIO(sys.argv[1])"
                    ".openstream('EncryptionInfo').read().hex())\" '" +
                    path + "'");
            };
            const ToolRun one = information(first), two = information(second);
            ASSERT_EQ(one.status, 0) << one.output;
            ASSERT_EQ(two.status, 0) << two.output;
            EXPECT_FALSE(one.output.empty());
            EXPECT_NE(one.output, two.output);
        }
        // Readable by its owner only, as every copy of a protected input.
        EXPECT_EQ(RunShell("stat -c %a '" + first + "'").output, "600\n");
        const std::string decrypted = folder.native("decrypted.pptx");
        const ToolRun decrypt = RunShell("msoffcrypto-tool -p '" + std::string(kPresentationPassword) + "' '" + first +
                                         "' '" + decrypted + "'");
        ASSERT_EQ(decrypt.status, 0) << decrypt.output;
        EXPECT_EQ(RunShell("unzip -tq '" + decrypted + "' >/dev/null").status, 0);
        EXPECT_EQ(RunTessary({"cat", decrypted}).out, plainText);
        EXPECT_EQ(RunTessary({"cat", first}, password).out, plainText);
        EXPECT_EQ(RunTessary({"cat", first}, {{"TESSARY_PASSWORD", "not it"}}).status, 1);
    }
}

// A binary slide show becomes a package every reader takes: sound zip and XML, consistent lists,
// the same text for our own reader, and for LibreOffice the same slides, shapes (kinds, boxes
// within 1/576 inch), pictures and their crops, backgrounds and notes as in the source
// (tests/fixtures/pptx/lo_converted.py); what the package cannot hold is named on one line. A
// picture's crop was dropped (no "a:srcRect"): cropped_picture.ppt's crop differed.
TEST(TessaryPPTX, ABinarySlideShowConvertsToAPackage) {
    if (!HavePythonModule("lxml")) GTEST_SKIP() << "python3-lxml is not installed";
    TemporaryFolder folder;
    struct Case {
        const char* deck;
        const char* notCarried;  // the line on standard error after "not carried over: "
    };
    const Case cases[] = {
        {"ppt/model", ""},  // backgrounds of colour and picture, one followed from each master; a hidden slide
        {"ppt/features", "3 transitions, 1 group, 1 animation"},  // a group, a picture, an embedded object
        {"ppt/drawing", "2 shape adjustments, 2 groups"},  // preset shapes, a line, connectors, nested groups
        {"ppt/shapetext", ""},  // runs, outline levels, a field, notes of two paragraphs
        {"ppt/animations", "2 animations"},
        {"ppt/patched-shapes", "3 transitions, 1 group, 1 animation"},  // an anchor of neither length
        {"slides/cropped_picture", ""},  // a picture cropped on every side beside its uncropped copy
    };
    std::string pairs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deck);
        const std::string source = FixturePath(std::string(c.deck) + ".ppt");
        const std::string out = folder.native(std::filesystem::path(c.deck).filename().string() + ".pptx");
        pairs += " '" + source + "' '" + out + "'";
        const TessaryRun convert = RunTessary({"convert", source, out});
        ASSERT_EQ(convert.status, 0) << convert.err;
        EXPECT_EQ(convert.err,
                  *c.notCarried ? "tessary: " + out + ": not carried over: " + c.notCarried + "\n" : std::string());
        EXPECT_EQ(RunShell("unzip -tq '" + out + "' >/dev/null").status, 0);
        const ToolRun lists = RunPythonChecker(FixturePath("pptx/check_lists.py") + " '" + out + "'");
        EXPECT_EQ(lists.status, 0) << lists.output;
        const std::string parts = folder.native("parts");
        ASSERT_EQ(
            RunShell("rm -rf '" + parts + "' && mkdir '" + parts + "' && cd '" + parts + "' && unzip -q '" + out + "'")
                .status,
            0);
        if (HaveCommand("xmllint")) {
            const ToolRun xml =
                RunShell("cd '" + parts + "' && find . -name '*.xml' -o -name '*.rels' | xargs xmllint --noout");
            EXPECT_EQ(xml.status, 0) << xml.output;
        }
        const TessaryRun cat = RunTessary({"cat", out});
        EXPECT_EQ(cat.status, 0) << cat.err;
        EXPECT_EQ(cat.out, PresentationScript("'" + out + "'").output);
        EXPECT_EQ(cat.out, RunTessary({"cat", source}).out);
    }
    // One LibreOffice run reads every pair. Where it reads otherwise, the model holds what the
    // records say: an anchor of neither length gives an empty box (LibreOffice takes the master
    // placeholder's). The slide-number field stays a field, which LibreOffice reads as one in both.
    if (HaveCommand("soffice")) {
        const ToolRun compared = RunPythonChecker(FixturePath("pptx/lo_converted.py") + pairs);
        EXPECT_EQ(compared.output,
                  "patched-shapes.ppt: rect 0.7882 1.9689 9.4496 3.5433 => rect 0.0000 0.0000 0.0004 0.0004\n");
    }
    // A protected slide show opens with its password and becomes a plain package only its owner
    // reads; a wrong password writes nothing.
    const std::string out = folder.native("protected.pptx");
    const TessaryRun wrong =
        RunTessary({"convert", FixturePath("ppt/model-rc4-128.ppt"), out}, {{"TESSARY_PASSWORD", "not it"}});
    EXPECT_EQ(wrong.status, 1);
    EXPECT_NE(wrong.err.find(": wrong password\n"), std::string::npos) << wrong.err;
    EXPECT_FALSE(std::filesystem::exists(out));
    const TessaryRun right =
        RunTessary({"convert", FixturePath("ppt/model-rc4-128.ppt"), out}, {{"TESSARY_PASSWORD", "Fixture 2026"}});
    ASSERT_EQ(right.status, 0) << right.err;
    EXPECT_EQ(ReadFileText(out).substr(0, 2), "PK");
    EXPECT_EQ(RunShell("stat -c %a '" + out + "'").output, "600\n");
    EXPECT_EQ(RunTessary({"cat", out}).out, RunTessary({"cat", FixturePath("ppt/model.ppt")}).out);
}

// A notes page whose body placeholder holds no text has no notes: 53446.ppt's notes pages keep
// such bodies, and its conversion stopped on reading their text. Its slides' text is the package's.
TEST(TessaryPPTX, ANotesPageWithAnEmptyBodyConverts) {
    TemporaryFolder folder;
    const std::string source = FixturePath("slides/53446.ppt"), out = folder.native("53446.pptx");
    const TessaryRun convert = RunTessary({"convert", source, out});
    ASSERT_EQ(convert.status, 0) << convert.err;
    EXPECT_EQ(RunShell("unzip -tq '" + out + "' >/dev/null").status, 0);
    const TessaryRun cat = RunTessary({"cat", out});
    EXPECT_EQ(cat.status, 0) << cat.err;
    EXPECT_NE(cat.out.find("Natural Gas Risk Book Hierarchy"), std::string::npos);
}

}  // namespace
}  // namespace tsr::testing
