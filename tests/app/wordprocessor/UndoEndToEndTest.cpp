// A plain-text file written by Python (tests/fixtures/light/make_undo_text.py) opened through the
// store, edited through the editor view step by step with undo recorded, then undone, redone and
// saved as .docx for python-docx and LibreOffice (tests/fixtures/light/check_light_docx.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/OfficeFileManager.h"
#include "app/wordprocessor/light/DOCXCreatorDocumentIterator.h"
#include "app/wordprocessor/light/EngineDocumentConversion.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/PlainTextFiles.h"
#include "app/wordprocessor/light/Table.h"
#include "engine/richtext/edit/Document1.h"
#include "platform/foundation/Utf.h"
#include "platform/graphics/Picture.h"
#include "tests/app/wordprocessor/LightTestSupport.h"
#include "tests/app/wordprocessor/UndoTestSupport.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

// The serialized objects allow a stricter comparison than the plain text, which has no styles. A
// document that yields no data gives an empty vector.
std::vector<uint8_t> undoLightBytes(const Document* document) {
    Ref<Data> data = document->dataFromDocumentObjects(document->objects());
    return data ? std::vector<uint8_t>(data->bytes(), data->bytes() + data->length()) : std::vector<uint8_t>();
}

// The plain-text export, as UTF-8: it writes UTF-16 with a byte-order mark once the text needs it.
std::string undoPlainText(Document* document) {
    Ref<Data> data = DocumentToTextData(document);
    if (!data) return std::string();
    const uint8_t* bytes = data->bytes();
    const size_t length = data->length();
    // Without the FF FE mark the bytes are returned as they stand.
    if (length < 2 || bytes[0] != 0xFF || bytes[1] != 0xFE) return std::string(bytes, bytes + length);
    std::u16string units;
    // Units start after the two-byte mark, low byte first: AC 20 becomes U+20AC. An odd last byte
    // is ignored.
    for (size_t k = 2; k + 1 < length; k += 2) units.push_back(char16_t(bytes[k] | bytes[k + 1] << 8));
    return utf::encodeUTF8(units);
}

// The checker's lines for the one file; empty with skipped set when a tool is missing.
std::vector<std::string> undoCheckerLines(const std::string& mode, const std::string& path, bool& skipped) {
    const testing::ToolRun run = testing::RunPythonChecker("'" + testing::FixturePath("light/check_light_docx.py") +
                                                           "' " + mode + " '" + path + "'");
    // A missing tool is reported through skipped, so the caller can skip; a checker that ran and
    // failed is a test failure. Lines starting with "== " are dropped, so indexes and counts in
    // the result refer to the remaining lines.
    skipped = run.status == testing::kToolMissing;
    if (skipped) return {};
    EXPECT_EQ(run.status, 0) << run.output;
    std::vector<std::string> lines;
    std::istringstream in(run.output);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("== ", 0) != 0) lines.push_back(line);
    return lines;
}

bool anyLineHas(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

struct UndoScriptEditor {
    Ref<Document> document;
    Ref<lighttest::PinnedFontView> view = make<lighttest::PinnedFontView>(1.0f);

    // The index counts all top-level objects, tables included, so paragraph numbers shift as the
    // script inserts and deletes. The cast gives null when the object there is not a paragraph.
    Paragraph* at(int32_t index) const { return cast<Paragraph>(document->GetObjectAtIndex(index)); }
    // Switching the selection off makes the next step act at the caret and not on a range left by
    // an earlier select.
    void caret(Paragraph* paragraph, int32_t index) {
        paragraph->updateInsertionPointFromCharIndex(view->insertionPoint(), index);
        view->selectionRange()->setSelected(false);
    }
    void caretAtEnd(Paragraph* paragraph) { caret(paragraph, paragraph->getCharacterCount()); }
    // The two ends may lie in different paragraphs. The view's insertion point is moved to the
    // start of the range as well, so caret and selection agree.
    void select(Paragraph* from, int32_t start, Paragraph* to, int32_t end) {
        Ref<InsertionPoint> a = make<InsertionPoint>(), b = make<InsertionPoint>();
        from->updateInsertionPointFromCharIndex(a.get(), start);
        to->updateInsertionPointFromCharIndex(b.get(), end);
        view->selectRange(a.get(), b.get());
        view->insertionPoint()->fromInsertionPoint(a.get());
    }
    // Closing the step here makes each call one entry on the undo stack, however many characters
    // it types.
    void type(std::u16string_view text) {
        view->writeCharacterAtCurrentInsertionPoint(String::create(text).get(), true);
        view->endUndoStep();
    }
};

TEST(LightUndoEndToEnd, AScriptOfStepsUndoesToTheFileAndRedoesToTheEdit) {
    if (!testing::HavePython()) GTEST_SKIP() << "python3 is not installed";
    testing::TemporaryFolder folder;
    const std::string textPath = folder.native("plain.txt");
    const testing::ToolRun made =
        testing::RunPythonChecker("'" + testing::FixturePath("light/make_undo_text.py") + "' '" + textPath + "'");
    ASSERT_EQ(made.status, 0) << made.output;
    const std::string fileBytes = testing::ReadFileText(textPath);

    UndoScriptEditor e;
    e.document = OfficeFileManager::documentFromTextFile(String::fromUTF8(textPath).get(), nullptr, nullptr);
    ASSERT_NE(e.document, nullptr);
    ASSERT_EQ(e.document->objects()->count(), 4u);
    // An unedited document must export to exactly the file's bytes. Only then does a later
    // difference point to editing or undo and not to reading or writing.
    ASSERT_EQ(undoPlainText(e.document.get()), fileBytes);
    // The file as the editor shows it freshly read: at the view's width.
    e.view->setDocument(e.document);
    e.document->setWidth(400);
    e.document->recalculateLines();
    // This baseline is taken after the lines are laid out and before the first edit; each full
    // undo has to give it back byte for byte.
    const std::vector<uint8_t> freshBytes = undoLightBytes(e.document.get());
    const std::string freshRuns = lighttest::lightRuns(e.document.get());

    // --- the script ---
    e.caret(e.at(0), 0);
    e.type(u"Start: ");
    e.caret(e.at(1), 5);
    e.type(u"MID");
    e.caretAtEnd(e.at(3));
    e.type(u" End.");
    // The deletion runs across a paragraph break and joins the first two paragraphs, leaving
    // three. It ends at index 4 of the second, so "MID", typed at 5, survives.
    e.select(e.at(0), 40, e.at(1), 4);
    e.view->deleteCharacterBeforeCurrentInsertionPoint(true, false);
    e.view->endUndoStep();
    // Copying changes nothing in the document and so adds no undo step. The range again spans a
    // paragraph break, so the paste brings in a break too and makes four paragraphs.
    Ref<MutableArray> copied = MutableArray::create();
    {
        Ref<SelectionRange> range = make<SelectionRange>();
        e.at(1)->updateInsertionPointFromCharIndex(range->ipstart(), 0);
        e.at(2)->updateInsertionPointFromCharIndex(range->ipend(), 5);
        e.document->copySelectionToArray(range.get(), copied.get());
    }
    e.caretAtEnd(e.at(2));
    e.view->pasteObjects(copied.get(), true);
    e.view->endUndoStep();
    // An 8 by 6 grey picture needs 48 bytes, one for each pixel.
    Ref<Picture> picture = make<Picture>(8, 6, PixelLayout::Grey, std::vector<uint8_t>(48, 0x40));
    e.caret(e.at(0), 2);
    e.view->insertImage(picture.get(), 100, true);
    e.view->endUndoStep();
    e.caret(e.at(1), 0);
    // The table takes index 1, which moves the three paragraphs after it to indexes 2 to 4.
    Table* table = e.view->insertTable(3, 3, true);
    e.view->endUndoStep();
    ASSERT_NE(table, nullptr);
    // The caret is not placed first: the text goes wherever insertTable left the insertion point.
    e.type(u"cell text");
    // The picture occupies index 2, after "St", so 3 to 8 covers the five characters "art: ".
    e.select(e.at(0), 3, e.at(0), 8);
    Ref<StyleChange> bold = make<StyleChange>();
    bold->setBold(true);
    // The mask names bold as the one attribute to apply; font and size are expected unchanged in
    // the saved file.
    bold->setMask(kStyleChangeBold);
    e.view->applyStyle(bold.get(), true);
    e.view->endUndoStep();
    e.select(e.at(2), 1, e.at(4), 2);
    // Value 1 is read back as "center" below. The selection stays in place, so the indent that
    // follows applies to the same three paragraphs.
    e.view->setAlignment(1, true);
    e.view->endUndoStep();
    e.view->indentRight(true);
    e.view->endUndoStep();
    {
        // Indexes start at zero, so this is the middle cell of the 3 by 3 table.
        auto* cell = cast<TableRow>(table->GetObjectAtIndex(1))->cellAtIndex(1);
        e.caret(cast<Paragraph>(cell->firstDocumentObject()), 0);
    }
    // The first three bytes are the colour, found again as fill=80C0FF in the saved file.
    e.view->setCellBackgroundColour(0x80C0FFFFu, true);
    e.view->endUndoStep();

    const std::string editedText = undoPlainText(e.document.get());
    const std::vector<uint8_t> editedBytes = undoLightBytes(e.document.get());
    const std::string editedRuns = lighttest::lightRuns(e.document.get());
    // If the script had changed nothing, the undo checks below would pass without proving
    // anything.
    ASSERT_NE(editedText, fileBytes);
    const uint32_t steps = e.view->undoManager()->undoStack()->count();
    // Four typed texts, the deletion, the paste, the picture, the table, bold, alignment, indent
    // and cell colour make twelve.
    EXPECT_EQ(steps, 12u);

    // The loops run until the manager has nothing left, so they rely on canUndo and canRedo
    // turning false and not on the count of twelve.
    auto undoAll = [&] {
        while (e.view->undoManager()->canUndo()) e.view->undo();
    };
    auto redoAll = [&] {
        while (e.view->undoManager()->canRedo()) e.view->redo();
    };
    undoAll();
    EXPECT_EQ(undoPlainText(e.document.get()), fileBytes);
    EXPECT_EQ(undoLightBytes(e.document.get()), freshBytes) << freshRuns << "-- now:\n"
                                                            << lighttest::lightRuns(e.document.get());
    redoAll();
    EXPECT_EQ(undoPlainText(e.document.get()), editedText);
    EXPECT_EQ(undoLightBytes(e.document.get()), editedBytes) << editedRuns << "-- now:\n"
                                                             << lighttest::lightRuns(e.document.get());
    // The second round shows that the steps recorded while redoing can themselves be undone back
    // to the file.
    undoAll();
    redoAll();
    undoAll();
    EXPECT_EQ(undoPlainText(e.document.get()), fileBytes);
    EXPECT_EQ(undoLightBytes(e.document.get()), freshBytes) << freshRuns << "-- now:\n"
                                                            << lighttest::lightRuns(e.document.get());

    // --- what independent tools read of the two saves ---
    const std::string original = folder.native("undone.docx"), edited = folder.native("edited.docx");
    // The document is in its undone state here, so this save must come before redoAll; the edited
    // file is written after it.
    ASSERT_TRUE(SaveDocumentToDOCXFile(e.document.get(), String::fromUTF8(original).get()));
    redoAll();
    ASSERT_TRUE(SaveDocumentToDOCXFile(e.document.get(), String::fromUTF8(edited).get()));

    bool skipped = false;
    const std::vector<std::string> described = undoCheckerLines("describe", edited, skipped);
    // The undo and redo comparisons above have already run by now, so a missing tool skips only
    // the checks on the saved files.
    if (skipped) GTEST_SKIP() << "python-docx is not installed";
    // The picture went in after "St"; "art: " was made bold.
    EXPECT_TRUE(anyLineHas(described, "r \"St\"|")) << ::testing::PrintToString(described);
    EXPECT_TRUE(anyLineHas(described, "r \"art: \"|font=Helvetica|size=10|b=1"));
    EXPECT_TRUE(anyLineHas(described, "pic "));
    EXPECT_TRUE(anyLineHas(described, "cell text"));
    EXPECT_TRUE(anyLineHas(described, "table cols=3"));
    EXPECT_TRUE(anyLineHas(described, "fill=80C0FF"));
    // The light .docx writer carries indents but no alignment; the store's engine route carries
    // both.
    EXPECT_EQ(std::count(described.begin(), described.end(), "p left=540 line=1"), 3)
        << ::testing::PrintToString(described);
    const std::string engineRoute = folder.native("edited-engine.docx");
    Ref<Document1> engine = EngineDocumentFromDocument(e.document.get());
    ASSERT_NE(engine, nullptr);
    ASSERT_TRUE(
        OfficeFileManager::saveDocumentToDocXFile(engine.get(), String::fromUTF8(engineRoute).get(), nullptr, nullptr));
    const std::vector<std::string> alignments = undoCheckerLines("aligns", engineRoute, skipped);
    // The three paragraphs after the table are centred, the first is not.
    ASSERT_GE(alignments.size(), 4u);
    EXPECT_NE(alignments[0], "center");
    // The list is read from its end because the check above only asks for at least four entries,
    // not for an exact number.
    EXPECT_EQ(std::vector<std::string>(alignments.end() - 3, alignments.end()),
              (std::vector<std::string>{"center", "center", "center"}));

    const std::vector<std::string> editedText2 = undoCheckerLines("lotext", edited, skipped);
    if (skipped) GTEST_SKIP() << "LibreOffice is not installed";
    EXPECT_TRUE(anyLineHas(editedText2, "MID"));
    EXPECT_TRUE(anyLineHas(editedText2, "End."));
    const std::vector<std::string> undoneText = undoCheckerLines("lotext", original, skipped);
    std::vector<std::string> fileLines;
    std::istringstream in(fileBytes);
    for (std::string line; std::getline(in, line);) {
        // getline leaves the \r of a \r\n ending on the line, which would not match the checker's
        // lines.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        fileLines.push_back(line);
    }
    // The undone save is compared line by line in full, so leftover text from the edits would fail
    // here too.
    EXPECT_EQ(undoneText, fileLines);
}

}  // namespace
}  // namespace tsr
