// The word processor's edit check driven through the editor on the headless host, as a person
// edits: a seeded script of text typed and Return pressed through the keys, stretches selected by
// Shift and the arrows and deleted by Backspace, bold, italic, size and alignment set through the
// tablet's format bar and its font popover or the phone's menus and docked font picker, stretches
// (within a paragraph, over its marks, or a paragraph whole with its mark) copied and pasted
// through the page's edit menu, tables and pictures put in through the insert chooser (its tables
// page, and its media page as the photo library hands a picture on), undo and redo through the
// bar's control or the menu's entries, and saves through the save control's sheet or the menu's
// entry, now and then Save As through its form under a new name, which the later saves go to. The
// .docx form edits a python-docx document on a tablet, the .doc form a LibreOffice one on a phone.
// The script keeps its own record of every character and its bold, italic and size, every
// paragraph's alignment and which paragraphs are a table's: what it set is known, what it typed is
// not (typing takes its neighbour's look), pasted text keeps the look it was copied with (a
// paragraph a pasted mark ends takes the copied one's formatting, so its alignment is not known), a
// table's empty cells and a picture's anchor are known by their place (the picture floats where its
// page shows it, so its anchor's place is read from the editor), and the rest stands as the editor
// read it at opening. The script edits around its tables, never in them. After each edit the
// editor's document must hold the record, every save read back by our reader must too, and every
// Nth save (TSR_EDIT_CHECK_READ_EVERY) is read by python-docx, the body's text and looks, or by the
// .doc piece-table reader, text only (tests/fixtures/editcheck/read_saves.py). TSR_EDIT_CHECK_EDITS
// asks for more edits, TSR_EDIT_CHECK_SEED for another seed, TSR_EDIT_CHECK_FORM (".docx" or
// ".doc") for that form alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "Classes/UI/Choosers/NewNoteObjectViewController.h"
#include "Classes/UI/Choosers/TablePresets.h"
#include "Classes/UI/MenuItem.h"
#include "Classes/UI/MenuToolbar.h"
#include "Classes/UI/SaveAs/SaveAsViewController.h"
#include "Classes/UI/foundation/FontPicker.h"
#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/LayoutRecords.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "app/wordprocessor/view/CoreTextPosition.h"
#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "platform/foundation/Data.h"
#include "platform/store/PlatformFileManager.h"
#include "platform/ui/UIMenuController.h"
#include "platform/ui/UIPopoverController.h"
#include "platform/ui/UITextField.h"
#include "tests/Classes/UI/TestEditor.h"
#include "tests/Classes/UI/WordEditorOnHost.h"
#include "tests/Classes/UI/wordprocessor/WordEditRecord.h"
#include "tests/support/EditCheckRuns.h"
#include "tests/support/Files.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

struct WordEditCase {
    const char* name;
    const char* fixture;  // under tests/fixtures
    Size window;
};

// The two forms of the filler document: python-docx's on a tablet, LibreOffice's on a phone.
const WordEditCase kFillerForms[] = {
    {".docx", "wpeditor/python-docx.docx", HeadlessHost::kTabletSize},
    {".doc", "wpeditor/lo.doc", HeadlessHost::kPhoneSize},
};

// The editor on one copy of the fixture, and what a person does with it on that device.
struct WordCheckEditor : CommandsEditorOnHost {
    bool tablet;
    WordCheckEditor(const WordEditCase& c) : CommandsEditorOnHost(c.fixture, c.window), tablet(c.window.width > 600) {
        // Save As writes into the documents folder: this editor's own.
        platformstore::setDocumentsFolder(folder.path().string());
        editor->setShowSaveButton(true);
        editor->showKeyboard(nullptr);
        host.advance(1);
    }
    ~WordCheckEditor() {
        while (UIAlertView* alert = UIAlertView::currentAlert()) {
            alert->setDelegate(nullptr);
            alert->dismissWithClickedButtonIndex(0);
        }
        platformstore::setDocumentsFolder(std::nullopt);
    }
    // The page view first again, for the typing that follows a chooser or a form, as a touch on the
    // text leaves it: no picture active, no table selected.
    void backToTyping() {
        if (CoreTextPageView* active = page()->GetActivePageView()) active->setActiveFrameView(nullptr);
        if (page()->TableSelectionOverlayVisible()) page()->deselectSelectedTable(false);
        if (!page()->isFirstResponder()) {
            editor->showKeyboard(nullptr);
            host.advance(1);
        }
    }
    // The page's edit menu shown over the selection, and its button for the action touched.
    void menuAction(const char* action) {
        page()->showMenu();
        host.runUntilIdle();
        TapEditMenuAction(host, action);
    }
    // The insert button's chooser of pictures, tables and shapes: a popover on the tablet, a
    // screen pushed on the phone.
    NewNoteObjectViewController* insertChooser() {
        editor->showNoteObjectChooser();
        host.runUntilIdle();
        UIViewController* shown = editor->popOverController() ? editor->popOverController()->contentViewController()
                                                              : editor->navigationController()->topViewController();
        if (auto* navigation = dynamic_cast<UINavigationController*>(shown)) shown = navigation->topViewController();
        return dynamic_cast<NewNoteObjectViewController*>(shown);
    }
    void insertTable(uint32_t rows, uint32_t columns) {
        NewNoteObjectViewController* chooser = insertChooser();
        ASSERT_NE(chooser, nullptr);
        Ref<TableProperties> properties = make<TableProperties>();
        properties->numberOfNormalRows = rows;
        properties->numberOfNormalColumns = columns;
        // What the tables page's cell hands on when touched.
        chooser->tableWasSelected(properties.get());
        host.runUntilIdle();
        backToTyping();
    }
    // A picture picked on the chooser's media page, as its photo library hands it on.
    void insertPicture(uint32_t width, uint32_t height) {
        NewNoteObjectViewController* chooser = insertChooser();
        ASSERT_NE(chooser, nullptr);
        ASSERT_NE(chooser->imagePicker(), nullptr);
        std::vector<uint8_t> bytes(size_t(width) * height * 4);
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i % 4 == 3 ? 0xFF : (i * 37) % 251);
        Ref<UIImage> image = UIImage::imageWithCGImage(graphics::Image::create(
            width, height, graphics::ImageFormat::ARGB32, width * 4, bytes.data(), bytes.size()));
        chooser->imagePickerControllerDidFinishPickingImage(chooser->imagePicker(), image.get(), "");
        host.runUntilIdle();
        backToTyping();
    }
    // The last save as our reader reads it back.
    Ref<Document1> savedRead(bool doc, ErrorOb* error = nullptr) const {
        const std::vector<uint8_t> bytes = ReadFileBytes(item->filename()->toUTF8());
        Ref<Data> data = Data::create(bytes.data(), bytes.size());
        return doc ? DOCReaderWriter::DocumentFromDOCData(data.get(), error, nullptr)
                   : DOCXReaderWriter::DocumentFromDOCXData(data.get(), error, nullptr);
    }
    void key(const char* name) { EXPECT_TRUE(host.key(name)) << name; }
    // The caret put where a touch puts it: through the text input's selection, which closes the
    // step to undo that typing keeps open.
    void caretAt(size_t at) { select(at, at); }
    // A stretch selected the same way, as the handles leave it.
    void select(size_t from, size_t to) {
        Ref<DocumentRange> range = document()->newRange(uint32_t(from), uint32_t(to));
        page()->setSelectedTextRange(CoreTextRange::initWithDocumentRange(range.get()).get());
        editor->selectionChanged();
        host.runUntilIdle();
    }
    // The phone's menu toolbar entry of that title, chosen.
    void choose(const char* title) { ChooseMenuToolbarEntry(host, editor->menuToolbar(), title); }
    void bold() {
        if (tablet) tapSegment(barControl(DocumentViewController::GetCharacterStyleControlButtonIndex()), 0);
        else choose("Bold");
    }
    void italic() {
        if (tablet) tapSegment(barControl(DocumentViewController::GetCharacterStyleControlButtonIndex()), 1);
        else choose("Italic");
    }
    void align(int32_t alignment) {
        static const char* const kEntries[] = {"Left Align", "Middle Align", "Right Align", "Justify Align"};
        if (tablet) tapSegment(barControl(15), alignment);
        else choose(kEntries[alignment]);
    }
    void size(int32_t points) {
        if (tablet) {
            tapSegment(editor->GetFontControl(), 1);
            auto* fonts = cast<UINavigationController>(editor->popOverController()->contentViewController());
            ASSERT_NE(fonts, nullptr);
            auto* picker = cast<FontPicker>(fonts->topViewController()->view());
            ASSERT_NE(picker, nullptr);
            picker->SetSelectedFontSize(points);
            editor->iPadFontChanged();
        } else {
            choose("Font Style");
            FontPicker* picker = editor->dockedFontPicker();
            ASSERT_NE(picker, nullptr);
            picker->SetSelectedFontSize(points);
            editor->fontPickerDone();
        }
        host.advance(0.5);
    }
    void undo(bool redo) {
        if (tablet) tapSegment(barControl(8), redo ? 1 : 0);
        else choose(redo ? "Redo" : "Undo");
        host.runUntilIdle();
    }
    // Saved as a person saves: the tablet's save control and its sheet's "Save" (or "Save As"),
    // the phone's menu.
    void save(bool as = false) {
        if (tablet) {
            tapSegment(barControl(0), 0);
            ASSERT_TRUE(TapActionSheetButton(host, as ? 1 : 0)) << "the save control shows its sheet";
            host.runUntilIdle();
        } else {
            choose(as ? "Save As" : "Save");
        }
        host.advance(1);
        // The page view keeps its first responder for the next typing.
        backToTyping();
    }
    // Save As through its form: the name field emptied by Backspace and the new name typed, then
    // the form's "Save".
    void saveAs(const std::u16string& name) {
        save(true);
        SaveAsViewController* form = editor->saveAsForm();
        ASSERT_NE(form, nullptr);
        UITextField* field = form->filenameTextField();
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(field->isFirstResponder());
        for (size_t n = field->text() ? field->text()->view().size() : 0; n > 0; --n) key("Backspace");
        ASSERT_TRUE(host.insertText(name));
        ASSERT_EQ(field->text()->view(), name);
        ASSERT_TRUE(form->navigationItem()->rightBarButtonItem()->sendAction());
        host.advance(1);
        EXPECT_EQ(editor->saveAsForm(), nullptr) << "the form closed";
        backToTyping();
    }
};

}  // namespace

TEST(WordEditorEditCheck, SeededEditsThroughTheEditorReadBackByOurReaderAndOthers) {
    const uint64_t wanted = EditCheckSetting("TSR_EDIT_CHECK_EDITS", 60);
    const uint64_t seed = EditCheckSetting("TSR_EDIT_CHECK_SEED", 20270102);
    const uint64_t every = EditCheckSetting("TSR_EDIT_CHECK_READ_EVERY", 2);
    const WordEditCase cases[] = {
        {".docx", "wpeditor/python-docx.docx", HeadlessHost::kTabletSize},
        {".doc", "wpeditor/lo.doc", HeadlessHost::kPhoneSize},
    };
    const char* onlyForm = std::getenv("TSR_EDIT_CHECK_FORM");
    for (const WordEditCase& c : cases) {
        if (onlyForm && *onlyForm && std::string(onlyForm) != c.name) continue;
        SCOPED_TRACE(c.name);
        const bool doc = std::string(c.name) == ".doc";
        std::mt19937_64 random(seed + (doc ? 1 : 0));
        IndependentSaveReading reading(every);
        uint64_t edits = 0, saves = 0, editors = 0, savedAs = 0;
        while (edits < wanted) {
            WordCheckEditor on(c);
            ++editors;
            ASSERT_NE(on.document(), nullptr);
            ASSERT_TRUE(on.page()->isFirstResponder());
            WordRecord record = wordRecordOf(on.document());
            WordRecordHistory history;
            size_t caret = 0;  // the script's own caret: where it last left the selection's end
            std::string steps;  // this editor's edits so far, for the message of a fault
            for (int step = 0; step < 30 && edits < wanted; ++step, ++edits) {
                const size_t editable = record.text.size() - 1;  // the last paragraph mark stays
                // The script edits around its tables, never in them.
                auto inTable = [&](size_t g) { return wordInTable(record, g); };
                auto somewhere = [&] { return wordPlaceOutsideTables(record, random); };
                // A stretch within one paragraph: a caret put there, then Shift and Right.
                auto selectStretch = [&](size_t* from, size_t* to) {
                    *from = somewhere();
                    size_t end = *from;
                    for (uint64_t n = 1 + random() % 8; n > 0 && end < editable && record.text[end] != u'\r'; --n)
                        ++end;
                    on.caretAt(*from);
                    for (size_t k = *from; k < end; ++k) on.key("Shift+Right");
                    *to = end;
                };
                // A stretch that may run over paragraph marks, never into a table; a fourth of them
                // a paragraph whole, from its start through its mark (the last one's stays).
                auto selectAcross = [&](size_t* from, size_t* to) {
                    *from = somewhere();
                    size_t end = *from;
                    if (random() % 4 == 0) {
                        while (*from > 0 && record.text[*from - 1] != u'\r' && record.text[*from - 1] != kRowMark)
                            --*from;
                        end = std::min(record.text.find(u'\r', *from) + 1, editable);
                    } else {
                        for (uint64_t n = 1 + random() % 24; n > 0 && end < editable && !inTable(end); --n) ++end;
                    }
                    on.caretAt(*from);
                    for (size_t k = *from; k < end; ++k) on.key("Shift+Right");
                    *to = end;
                };
                auto remember = [&] { history.remember(record); };
                std::string what;
                // Read back after each save, and Save As, by our reader and now and then another.
                auto readSave = [&]() {
                    const std::vector<uint8_t> bytes = ReadFileBytes(on.item->filename()->toUTF8());
                    Ref<Data> saved = Data::create(bytes.data(), bytes.size());
                    ErrorOb error;
                    Ref<Document1> read = doc ? DOCReaderWriter::DocumentFromDOCData(saved.get(), &error, nullptr)
                                              : DOCXReaderWriter::DocumentFromDOCXData(saved.get(), &error, nullptr);
                    ASSERT_NE(read, nullptr) << "seed " << seed << ", editor " << editors << ", step " << step;
                    ASSERT_EQ(wordDifference(wordRecordOf(read.get()), record), "")
                        << "our reader, seed " << seed << ", editor " << editors << ", after:" << steps;
                    reading.Take(saved.get(), c.name, wordListing(record));
                    ++saves;
                };
                const uint64_t pick = random() % 18;
                switch (pick) {
                    case 0:
                    case 1:
                    case 2: {  // a word typed at a caret, now and then with Return after it
                        size_t at = random() % 3 ? somewhere() : std::min(caret, editable);
                        // An undo after typing leaves the script's caret where the text was, which
                        // may now be in a table just put in: it types around its tables.
                        if (inTable(at)) at = somewhere();
                        on.caretAt(at);
                        std::u16string typed;
                        for (uint64_t n = 1 + random() % 6; n > 0; --n) typed.push_back(char16_t(u'a' + random() % 26));
                        if (random() % 3 == 0) typed.push_back(u' ');
                        remember();
                        ASSERT_TRUE(on.host.insertText(typed));
                        wordInsert(record, at, typed);
                        caret = at + typed.size();
                        what = "typed \"" + wordUTF8(typed) + "\" at " + std::to_string(at);
                        break;
                    }
                    case 3: {  // Return at a caret
                        const size_t at = somewhere();
                        on.caretAt(at);
                        remember();
                        on.key("Enter");
                        wordInsert(record, at, u"\r");
                        caret = at + 1;
                        what = "Return at " + std::to_string(at);
                        break;
                    }
                    case 4: {  // Backspace at a caret, a paragraph mark joining two now and then
                        const size_t at = somewhere();
                        if (at == 0 || inTable(at - 1)) break;
                        on.caretAt(at);
                        remember();
                        on.key("Backspace");
                        wordErase(record, at - 1, at);
                        caret = at - 1;
                        what = "Backspace at " + std::to_string(at);
                        break;
                    }
                    case 5: {  // a stretch selected by the keys and deleted
                        size_t from = 0, to = 0;
                        selectStretch(&from, &to);
                        if (from == to) break;
                        remember();
                        on.key("Backspace");
                        wordErase(record, from, to);
                        caret = from;
                        what = "deleted " + std::to_string(from) + ".." + std::to_string(to);
                        break;
                    }
                    case 6:
                    case 7: {  // bold or italic turned over a stretch whose look is known
                        size_t from = 0, to = 0;
                        selectStretch(&from, &to);
                        if (from == to) break;
                        const bool isBold = pick == 6;
                        bool known = true, allOn = true;
                        for (size_t g = from; g < to; ++g) {
                            const int8_t v = isBold ? record.looks[g].bold : record.looks[g].italic;
                            known = known && v >= 0;
                            allOn = allOn && v == 1;
                        }
                        if (!known) break;
                        remember();
                        if (isBold) on.bold();
                        else on.italic();
                        for (size_t g = from; g < to; ++g)
                            (isBold ? record.looks[g].bold : record.looks[g].italic) = !allOn;
                        caret = to;
                        what = std::string(isBold ? "bold " : "italic ") + (allOn ? "off " : "on ") +
                               std::to_string(from) + ".." + std::to_string(to);
                        break;
                    }
                    case 8: {  // a size over a stretch
                        size_t from = 0, to = 0;
                        selectStretch(&from, &to);
                        if (from == to) break;
                        static const int32_t kSizes[] = {9, 11, 14, 18, 24};
                        const int32_t points = kSizes[random() % 5];
                        // The chooser applies its face and its size as two steps to undo: the
                        // tablet's the face first, the phone's the size first (the face is not
                        // in the record).
                        remember();
                        WordRecord sized = record;
                        for (size_t g = from; g < to; ++g) sized.looks[g].halfPoints = int16_t(points * 2);
                        history.undone.push_back(on.tablet ? record : sized);
                        on.size(points);
                        record = sized;
                        caret = to;
                        what =
                            "size " + std::to_string(points) + " " + std::to_string(from) + ".." + std::to_string(to);
                        break;
                    }
                    case 9: {  // the caret's paragraph aligned
                        const size_t at = somewhere();
                        const int32_t alignment = int32_t(random() % 4);
                        on.caretAt(at);
                        remember();
                        on.align(alignment);
                        record.aligned[wordParagraphAt(record, at)] = int8_t(alignment);
                        caret = at;
                        what = "aligned " + std::to_string(alignment) + " at " + std::to_string(at);
                        break;
                    }
                    case 10:
                    case 11: {  // undo, or redo
                        const bool redo = pick == 11;
                        if (!history.step(redo, record)) break;
                        on.undo(redo);
                        what = redo ? "redo" : "undo";
                        break;
                    }
                    case 12:
                    case 13: {  // saved, and read back by our reader and, now and then, another
                        on.save();
                        readSave();
                        if (HasFatalFailure()) return;
                        what = "saved";
                        break;
                    }
                    case 14: {  // a stretch copied and pasted elsewhere through the page's edit menu
                        size_t from = 0, to = 0;
                        if (random() % 3 == 0) selectAcross(&from, &to);
                        else selectStretch(&from, &to);
                        if (from == to) break;
                        const std::u16string copied = record.text.substr(from, to - from);
                        // A pasted picture is placed where it stood on its page, not at the caret.
                        if (copied.find(kAnchorGlyph) != std::u16string::npos) break;
                        const std::vector<WordLook> looks(record.looks.begin() + std::ptrdiff_t(from),
                                                          record.looks.begin() + std::ptrdiff_t(to));
                        on.menuAction("copy:");
                        if (HasFatalFailure()) return;
                        const size_t at = somewhere();
                        on.caretAt(at);
                        remember();
                        on.menuAction("paste:");
                        if (HasFatalFailure()) return;
                        // The pasted text keeps the look it was copied with. A paragraph a pasted mark
                        // ends is in the copied one's formatting, as far as that one set it; the text
                        // after the caret stays in the paragraph pasted into, in its alignment.
                        const size_t into = wordParagraphAt(record, at);
                        wordInsert(record, at, copied);
                        std::copy(looks.begin(), looks.end(), record.looks.begin() + std::ptrdiff_t(at));
                        const size_t marks = size_t(std::count(copied.begin(), copied.end(), u'\r'));
                        std::fill_n(record.aligned.begin() + std::ptrdiff_t(into), marks, int8_t(-1));
                        caret = at + copied.size();
                        what = "copied " + std::to_string(from) + ".." + std::to_string(to) + ", pasted at " +
                               std::to_string(at);
                        break;
                    }
                    case 15: {  // a table chosen on the insert chooser, at a caret
                        const size_t at = somewhere();
                        const uint32_t rows = uint32_t(1 + random() % 3), columns = uint32_t(1 + random() % 3);
                        on.caretAt(at);
                        remember();
                        on.insertTable(rows, columns);
                        if (HasFatalFailure()) return;
                        // Its empty cells, each a paragraph, and the rows' marks; the paragraph it
                        // goes into is split before it where it went in after the paragraph's start.
                        std::u16string table;
                        for (uint32_t r = 0; r < rows; ++r) table += std::u16string(columns, u'\r') + kRowMark;
                        const std::u16string held = wordRecordOf(on.document()).text;
                        const size_t added = held.size() > record.text.size() ? held.size() - record.text.size() : 0;
                        const std::u16string put = held.substr(at, added);
                        ASSERT_TRUE(added && held.compare(0, at, record.text, 0, at) == 0 &&
                                    held.compare(at + added, std::u16string::npos, record.text, at) == 0 &&
                                    (put == table || put == u"\r" + table || put == table + u"\r" ||
                                     put == u"\r" + table + u"\r"))
                            << "a " << rows << " x " << columns << " table at " << at << " put \"" << wordUTF8(put)
                            << "\", seed " << seed << ", editor " << editors << ", after:" << steps;
                        const size_t cells = put.find(table);
                        size_t paragraph = wordParagraphAt(record, at);
                        wordInsert(record, at, put);
                        for (size_t k = 0; k < put.size(); ++k) {
                            if (put[k] != u'\r') continue;
                            if (k >= cells && k < cells + table.size()) {
                                record.tabled[paragraph] = 1;
                                record.aligned[paragraph] = -1;
                            }
                            ++paragraph;
                        }
                        caret = at;
                        what = "table " + std::to_string(rows) + " x " + std::to_string(columns) + " at " +
                               std::to_string(at);
                        break;
                    }
                    case 16: {  // a picture picked on the insert chooser's media page
                        const uint32_t width = uint32_t(8 + random() % 40), height = uint32_t(8 + random() % 40);
                        remember();
                        on.insertPicture(width, height);
                        if (HasFatalFailure()) return;
                        // It floats where the page shows it: its anchor is one glyph, wherever that is.
                        const std::u16string held = wordRecordOf(on.document()).text;
                        size_t at = 0;
                        while (at < record.text.size() && held[at] == record.text[at]) ++at;
                        ASSERT_TRUE(held.size() == record.text.size() + 1 && held[at] == kAnchorGlyph &&
                                    held.compare(at + 1, std::u16string::npos, record.text, at) == 0)
                            << "a picture put \"" << wordUTF8(held.substr(at, 4)) << "\" at " << at << ", seed " << seed
                            << ", editor " << editors << ", after:" << steps;
                        wordInsert(record, at, std::u16string(1, kAnchorGlyph));
                        what = "picture " + std::to_string(width) + " x " + std::to_string(height) + ", anchored at " +
                               std::to_string(at);
                        break;
                    }
                    case 17: {  // saved under a new name through Save As, and read back
                        const std::string name = "saved as " + std::to_string(++savedAs);
                        on.saveAs(std::u16string(String::fromUTF8(name)->view()));
                        if (HasFatalFailure()) return;
                        ASSERT_EQ(on.item->filename()->toUTF8(), on.folder.native(name + c.name));
                        readSave();
                        if (HasFatalFailure()) return;
                        what = "saved as \"" + name + "\"";
                        break;
                    }
                }
                steps += "\n  " + std::to_string(step) + ": " + (what.empty() ? "nothing" : what);
                ASSERT_EQ(wordDifference(wordRecordOf(on.document()), record), "")
                    << "seed " << seed << ", editor " << editors << ", after:" << steps;
            }
        }
        PrintEditorCheckRun(c.name, editors, edits, saves, reading, seed);
    }
}

namespace {

// style_names.py's lines of a file (python-docx's names of each body paragraph's style and its
// runs' character styles, through LibreOffice's conversion for a .doc); empty when its tools are
// missing.
std::vector<std::string> pastedStyleLines(const std::string& path) {
    const ToolRun run = RunPythonChecker("'" + FixturePath("docx/style_names.py") + "' '" + path + "'");
    if (run.status == kToolMissing) return {};
    EXPECT_EQ(run.status, 0) << run.output;
    std::vector<std::string> lines;
    for (size_t start = 0; start < run.output.size();) {
        const size_t end = run.output.find('\n', start);
        lines.push_back(run.output.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (!lines.empty() && lines.back() == "==") lines.pop_back();
    return lines;
}

}  // namespace

// Paragraphs copied and pasted inside another paragraph through the page's edit menu: the paragraph
// the pasted mark ends (the text before the caret and the first pasted paragraph) takes the copied
// paragraph's style and alignment, and the one holding the text after the caret keeps its own, in
// the editor's document, in our reading of the save and in python-docx's (of LibreOffice's
// conversion for the .doc). The copied paragraphs are aligned through the editor first, so that
// their formatting differs from the target's, whose style differs from the last copied one's. A
// paragraph copied whole, its mark included, and pasted at another's start is a paragraph of its
// own in its own style before the one pasted into.
TEST(WordEditorEditCheck, ParagraphsPastedInsideAParagraphLeaveItsStyleToTheTextAfterTheCaret) {
    struct PasteCase {
        WordEditCase form;
        const char16_t* from;  // the copy starts at it, inside or at the start of a paragraph
        const char16_t* to;  // and ends after it, inside the next paragraph or after a mark
        const char16_t* into;  // the caret goes right before it
        const char* was;  // the style line of the paragraph pasted into, or null: the last line
        const char* first;  // the two lines it becomes
        const char* second;
    };
    const PasteCase cases[] = {
        {{".docx", "docx/pd_styles.docx", HeadlessHost::kTabletSize},
         u"text, upright",
         u"A lead",
         u"table, another",
         "Normal | - Tessary Term",
         "Tessary Quote | -",
         "Normal | - Tessary Term"},
        {{".doc", "docx/lo_package.doc", HeadlessHost::kPhoneSize},
         u"bold words",
         u"A second",
         u"tests",
         "Heading 1 | -",
         "Normal | -",
         "Heading 1 | -"},
        {{".docx", "docx/pd_styles.docx", HeadlessHost::kTabletSize},
         u"Quoted text",
         u"upright here.\r",
         u"After the table",
         "Normal | - Tessary Term",
         "Tessary Quote | -",
         "Normal | - Tessary Term"},
        {{".doc", "docx/lo_package.doc", HeadlessHost::kPhoneSize},
         u"Package tests",
         u"tests\r",
         u"The end.",
         nullptr,
         // The document records its changes: the pasted words are an insertion, whose runs
         // python-docx leaves out.
         "Heading 1 |",
         "Normal | -"},
    };
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(std::string(c.form.name) + ", " + wordUTF8(c.from));
        WordCheckEditor on(c.form);
        ASSERT_NE(on.document(), nullptr);
        const std::u16string text = wordRecordOf(on.document()).text;
        const auto offsetOf = [&](const char16_t* words) {
            const size_t at = text.find(words);
            EXPECT_NE(at, std::u16string::npos) << wordUTF8(words);
            return at == std::u16string::npos ? size_t(0) : at;
        };
        const size_t from = offsetOf(c.from), to = offsetOf(c.to) + std::u16string(c.to).size();
        const size_t into = offsetOf(c.into);
        ASSERT_TRUE(into < from || into >= to) << "the paste goes outside what it copies";
        ASSERT_EQ(std::count(text.begin() + std::ptrdiff_t(from), text.begin() + std::ptrdiff_t(to), u'\r'), 1);
        // The copied paragraphs centred and right-aligned; the one pasted into stays left.
        on.caretAt(from);
        on.align(ParagraphStyle1::kAlignCenter);
        on.caretAt(to);
        on.align(ParagraphStyle1::kAlignRight);
        const WordRecord before = wordRecordOf(on.document());
        const size_t target = wordParagraphAt(before, into);
        ASSERT_EQ(before.aligned[target], ParagraphStyle1::kAlignLeft);
        on.caretAt(from);
        for (size_t k = from; k < to; ++k) on.key("Shift+Right");
        on.menuAction("copy:");
        ASSERT_FALSE(HasFatalFailure());
        on.caretAt(into);
        on.menuAction("paste:");
        ASSERT_FALSE(HasFatalFailure());
        WordRecord expected = before;
        wordInsert(expected, into, text.substr(from, to - from));
        expected.aligned[target] = ParagraphStyle1::kAlignCenter;
        expected.aligned[target + 1] = ParagraphStyle1::kAlignLeft;
        const WordRecord pasted = wordRecordOf(on.document());
        ASSERT_EQ(pasted.text, expected.text);
        EXPECT_EQ(pasted.aligned, expected.aligned) << "in the editor";
        on.save();
        ASSERT_FALSE(HasFatalFailure());
        const std::string saved = on.item->filename()->toUTF8();
        Ref<Document1> read = on.savedRead(c.form.name == std::string(".doc"));
        ASSERT_NE(read, nullptr);
        const WordRecord again = wordRecordOf(read.get());
        EXPECT_EQ(again.text, expected.text);
        EXPECT_EQ(again.aligned, expected.aligned) << "read back";
        std::vector<std::string> original = pastedStyleLines(FixturePath(c.form.fixture));
        if (original.empty()) {
            std::printf("%s: the style names need python3 with python-docx (and LibreOffice for .doc)\n", c.form.name);
            continue;
        }
        // The target's line (its style's and runs' names are found on no other paragraph).
        ASSERT_FALSE(original.empty());
        if (c.was) ASSERT_EQ(std::count(original.begin(), original.end(), c.was), 1) << c.was;
        const size_t line =
            c.was ? size_t(std::find(original.begin(), original.end(), c.was) - original.begin()) : original.size() - 1;
        original[line] = c.first;
        original.insert(original.begin() + std::ptrdiff_t(line + 1), c.second);
        EXPECT_EQ(pastedStyleLines(saved), original);
    }
}


// A table put in at the end of a paragraph through the insert chooser: the empty paragraph after
// the table ends with the paragraph's old mark and keeps its formatting, as the paragraph's second
// half does when the table goes into its middle, in the editor's document and in our reading of
// the save (the check met a right-aligned paragraph whose empty paragraph after turned left).
TEST(WordEditorEditCheck, ATableAtAParagraphsEndLeavesTheParagraphAfterItInItsFormatting) {
    for (const WordEditCase& form : kFillerForms) {
        for (const bool atEnd : {true, false}) {
            SCOPED_TRACE(std::string(form.name) + (atEnd ? ", at the end" : ", in the middle"));
            WordCheckEditor on(form);
            ASSERT_NE(on.document(), nullptr);
            const WordRecord before = wordRecordOf(on.document());
            const size_t start = before.text.find(u"Filler line 24");
            ASSERT_NE(start, std::u16string::npos);
            const size_t end = before.text.find(u'\r', start);
            const size_t target = wordParagraphAt(before, start);
            on.caretAt(start + 3);
            on.align(ParagraphStyle1::kAlignRight);
            on.caretAt(atEnd ? end : start + 6);
            on.insertTable(1, 1);
            ASSERT_FALSE(HasFatalFailure());
            // The paragraph, its cell, the paragraph after the table.
            const auto expectAligned = [&](const WordRecord& held, const char* where) {
                ASSERT_EQ(held.aligned.size(), before.aligned.size() + 2) << where;
                EXPECT_EQ(held.aligned[target], ParagraphStyle1::kAlignRight) << where;
                EXPECT_EQ(held.tabled[target + 1], 1) << where;
                EXPECT_EQ(held.aligned[target + 2], ParagraphStyle1::kAlignRight) << where;
                EXPECT_EQ(held.aligned[target + 3], before.aligned[target + 1]) << where;
            };
            expectAligned(wordRecordOf(on.document()), "in the editor");
            on.save();
            ASSERT_FALSE(HasFatalFailure());
            Ref<Document1> read = on.savedRead(form.name == std::string(".doc"));
            ASSERT_NE(read, nullptr);
            expectAligned(wordRecordOf(read.get()), "read back");
        }
    }
}

// The caret on a table row's end mark, where the text input's selection can put it (the check's
// caret came there after an undo): the mark takes no text, so the caret stands at the end of the
// row's last cell, where it is drawn, and what is typed, pasted or broken there goes into that
// cell, and Backspace takes the cell's last character, in the editor's document and in our
// reading of the save. The editor did none of it.
TEST(WordEditorEditCheck, WhatGoesInOnATableRowsMarkGoesIntoTheRowsLastCell) {
    for (const WordEditCase& form : kFillerForms) {
        SCOPED_TRACE(form.name);
        WordCheckEditor on(form);
        ASSERT_NE(on.document(), nullptr);
        const size_t start = wordRecordOf(on.document()).text.find(u"Filler line 24");
        ASSERT_NE(start, std::u16string::npos);
        on.caretAt(start);
        on.insertTable(2, 2);
        ASSERT_FALSE(HasFatalFailure());
        WordRecord expected = wordRecordOf(on.document());
        const size_t word = expected.text.find(u"Filler line 24");
        ASSERT_NE(word, std::u16string::npos);
        // The second row's mark, then the first's: each edit moves the marks after it.
        const size_t first = expected.text.find(kRowMark, start);
        const size_t second = expected.text.find(kRowMark, first + 1);
        ASSERT_LT(second, word);
        ASSERT_EQ(expected.text[second - 1], u'\r');
        ASSERT_TRUE(expected.tabled[wordParagraphAt(expected, second - 1)]);
        on.select(uint32_t(word + 7), uint32_t(word + 11));
        on.menuAction("copy:");
        ASSERT_FALSE(HasFatalFailure());
        on.caretAt(second);
        ASSERT_TRUE(on.host.insertText(u"typed"));
        on.host.runUntilIdle();
        wordInsert(expected, second - 1, u"typed");
        EXPECT_EQ(wordRecordOf(on.document()).text, expected.text) << "typed";
        on.caretAt(second + 5);
        on.key("Backspace");
        wordErase(expected, second + 3, second + 4);
        EXPECT_EQ(wordRecordOf(on.document()).text, expected.text) << "deleted backward";
        on.caretAt(first);
        on.menuAction("paste:");
        ASSERT_FALSE(HasFatalFailure());
        wordInsert(expected, first - 1, u"line");
        EXPECT_EQ(wordRecordOf(on.document()).text, expected.text) << "pasted";
        on.caretAt(first + 4);
        on.key("Return");
        ASSERT_TRUE(on.host.insertText(u"after"));
        on.host.runUntilIdle();
        wordInsert(expected, first + 3, u"\rafter");
        const WordRecord held = wordRecordOf(on.document());
        EXPECT_EQ(held.text, expected.text) << "broken";
        EXPECT_EQ(held.tabled, expected.tabled) << "broken";
        on.save();
        ASSERT_FALSE(HasFatalFailure());
        Ref<Document1> read = on.savedRead(form.name == std::string(".doc"));
        ASSERT_NE(read, nullptr);
        const WordRecord again = wordRecordOf(read.get());
        EXPECT_EQ(again.text, expected.text) << "read back";
        EXPECT_EQ(again.tabled, expected.tabled) << "read back";
    }
}

// A paste that makes the document a page longer, at its end, so that the new page comes on
// screen below the displayed one: the new page has its page view (the count of pages the paste
// takes left its slot empty, a blank on screen), and a table put in through the insert chooser at a
// caret on it goes in (it went nowhere: the chooser finds no page view to act on). The check met
// this on the phone after tables, breaks and a paste had brought the text to the page's end.
TEST(WordEditorEditCheck, APageAPasteAddsIsShownAndTakesATableAtItsCaret) {
    struct GrowCase {
        WordEditCase form;
        int paragraphs;  // copied whole and pasted at the end
    };
    const GrowCase cases[] = {
        {{".doc", "wpeditor/lo.doc", HeadlessHost::kPhoneSize}, 10},
        {{".docx", "wpeditor/python-docx.docx", HeadlessHost::kTabletSize}, 10},
    };
    for (const GrowCase& c : cases) {
        SCOPED_TRACE(c.form.name);
        WordCheckEditor on(c.form);
        ASSERT_NE(on.document(), nullptr);
        DocumentInfo* info = on.page()->documentInfo();
        const int pages = info->GetPageCount();
        const std::u16string text = wordRecordOf(on.document()).text;
        const size_t from = text.find(u"Filler line 30");
        ASSERT_NE(from, std::u16string::npos);
        size_t to = from;
        for (int k = 0; k < c.paragraphs; ++k) to = text.find(u'\r', to) + 1;
        on.caretAt(from);
        for (size_t k = from; k < to; ++k) on.key("Shift+Right");
        on.menuAction("copy:");
        ASSERT_FALSE(HasFatalFailure());
        on.caretAt(text.size() - 1);
        on.menuAction("paste:");
        ASSERT_FALSE(HasFatalFailure());
        const std::u16string before = wordRecordOf(on.document()).text;
        ASSERT_EQ(before.size(), text.size() + (to - from));
        ASSERT_EQ(info->GetPageCount(), pages + 1);
        const float top = on.page()->contentOffset().y, added = on.page()->YFromPage(pages);
        ASSERT_LT(added, top + on.page()->frame().size.height) << "the new page is on screen";
        EXPECT_NE(on.page()->GetPageViewFromPageInfo(info->GetPageInfo(pages)), nullptr) << "and has its view";
        // A caret at the end of the last paragraph, on the new page.
        const size_t at = before.size() - 1;
        on.caretAt(at);
        CoreTextPageInfo* holding = info->GetPageContainingDocumentPosition(info->insertionPoint(), false);
        ASSERT_NE(holding, nullptr);
        ASSERT_EQ(holding->pageNumber(), pages);
        on.insertTable(1, 2);
        ASSERT_FALSE(HasFatalFailure());
        const std::u16string after = wordRecordOf(on.document()).text;
        EXPECT_EQ(after.compare(0, at, before, 0, at), 0);
        const std::u16string put = after.substr(at, after.size() - before.size());
        EXPECT_TRUE(put == u"\r\r\r\a" || put == u"\r\r\a") << wordUTF8(put);
    }
}

// Hidden text (tests/fixtures/wordpages/NOTE, hidden_text) through the editor's undo and clipboard:
// a delete over the run hidden by its own property, undone, and that run copied and pasted at the
// end of the next paragraph, then saved and read by lxml (the .doc through LibreOffice). Nothing is
// hidden by hand: the run comes from the file. A paste replayed the run without the property, and
// the kept file's runs took none, so the pasted words (and in a .doc the run brought back) were
// saved visible.
TEST(WordEditorEditCheck, HiddenTextStaysHiddenThroughUndoAndPaste) {
    const WordEditCase cases[] = {
        {".docx", "wordpages/hidden_text.docx", HeadlessHost::kTabletSize},
        {".doc", "wordpages/hidden_text.doc", HeadlessHost::kPhoneSize},
    };
    for (const WordEditCase& c : cases) {
        SCOPED_TRACE(c.name);
        WordCheckEditor on(c);
        ASSERT_NE(on.document(), nullptr);
        const std::u16string text = wordRecordOf(on.document()).text;
        const size_t hidden = text.find(u"own hidden words"), between = text.find(u"shown between"),
                     last = text.find(u"all of it shown.");
        ASSERT_TRUE(hidden != std::u16string::npos && between != std::u16string::npos && last != std::u16string::npos);
        const auto select = [&](size_t from, size_t to) {
            Ref<DocumentRange> range = on.document()->newRange(uint32_t(from), uint32_t(to));
            on.page()->setSelectedTextRange(CoreTextRange::initWithDocumentRange(range.get()).get());
            on.editor->selectionChanged();
            on.host.runUntilIdle();
        };
        // From inside "before" to inside "shown", deleted and brought back.
        select(hidden - 3, between + 2);
        on.key("Backspace");
        ASSERT_EQ(wordRecordOf(on.document()).text.find(u"own hidden"), std::u16string::npos);
        on.undo(false);
        ASSERT_EQ(wordRecordOf(on.document()).text, text);
        // The hidden run copied, pasted after the second paragraph's last word.
        select(hidden, hidden + 16);
        on.menuAction("copy:");
        ASSERT_FALSE(HasFatalFailure());
        on.caretAt(last + 16);
        on.menuAction("paste:");
        ASSERT_FALSE(HasFatalFailure());
        on.save();
        ASSERT_FALSE(HasFatalFailure());
        const ToolRun read = RunPythonChecker("'" + FixturePath("wordpages/hidden_runs.py") + "' '" +
                                              on.item->filename()->toUTF8() + "'");
        if (read.status == kToolMissing) {
            std::printf("%s: reading the save needs python3 with lxml (and LibreOffice for .doc)\n", c.name);
            continue;
        }
        ASSERT_EQ(read.status, 0) << read.output;
        EXPECT_EQ(read.output,
                  "Shown before [own hidden words] shown between [styled hidden words] shown again styled but shown "
                  "shown last.\nA second paragraph, all of it shown.[own hidden words]\n");
    }
}

// A table that a page break splits, then an edit on the page before it: the page's end lies in the
// table's cells, and each cell's resume point was counted from the cell's paragraph, which the
// edit moves by itself, so the shift every later page end takes moved it twice. The next edit on
// the following page laid it out from past its own text, the layout came to hold pages beyond the
// document's end, a caret put in the first table scrolled to one of them, and the table then put in
// at the caret went nowhere (the check's seed 101 on the tablet, cut down to these steps). The
// check's own .doc is one page, so the .doc form opens LibreOffice's .doc of the .docx, which lays
// out on two pages as the .docx does.
TEST(WordEditorEditCheck, AnEditBeforeATableAPageBreakSplitsKeepsThePagesAfterIt) {
    const WordEditCase forms[] = {
        {".docx", "wpeditor/python-docx.docx", HeadlessHost::kTabletSize},
        {".doc", "wpeditor/lo-from-python-docx.doc", HeadlessHost::kTabletSize},
    };
    for (const WordEditCase& form : forms) {
        SCOPED_TRACE(form.name);
        WordCheckEditor on(form);
        ASSERT_NE(on.document(), nullptr);
        DocumentInfo* info = on.page()->documentInfo();
        // The first table at the first page's end, so that the break splits it.
        const size_t split = info->pageInfos()[0]->pageContinuationInfo()->GetLastDocumentPosition()->GetGlyphOffset();
        const size_t first = split - 12;
        on.caretAt(first);
        on.insertTable(3, 2);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NE(info->pageInfos()[0]->pageContinuationInfo()->tablePosition(), nullptr)
            << "the break is in the table";
        on.caretAt(574);
        on.key("Backspace");
        on.caretAt(301);
        ASSERT_TRUE(on.host.insertText(u"umqbkv "));
        on.host.runUntilIdle();
        const std::u16string typed = wordRecordOf(on.document()).text;
        const size_t second = typed.find(u"Filler line 33") + 50;
        on.caretAt(second);
        on.insertTable(2, 3);
        ASSERT_FALSE(HasFatalFailure());
        // Each page resumes after the one before it, and the view has no more pages than the layout.
        const int pages = info->GetPageCount();
        uint32_t end = 0;
        for (int i = 0; i < pages; ++i) {
            DocumentPosition* last = info->pageInfos()[size_t(i)]->pageContinuationInfo()->GetLastDocumentPosition();
            ASSERT_NE(last, nullptr) << "page " << i;
            EXPECT_GT(last->GetGlyphOffset(), end) << "page " << i;
            end = last->GetGlyphOffset();
        }
        // A caret in the first table's second row, and a table put in there.
        const std::u16string before = wordRecordOf(on.document()).text;
        const size_t cell = before.find(u"\r\r\r\a") + 4;
        ASSERT_LT(cell, second);
        on.caretAt(cell);
        EXPECT_LE(on.page()->contentOffset().y + on.page()->frame().size.height / 2, on.page()->contentSize().height);
        EXPECT_EQ(int(on.page()->contentSize().height), int(on.page()->YFromPage(info->GetPageCount())));
        on.insertTable(2, 2);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_GT(wordRecordOf(on.document()).text.size(), before.size()) << "the table went in";
    }
}

// A deletion that drops pages, its undo and the deletion again: the view holds no view of a page
// the layout dropped, shows none, is not scrolled to one, and its content is as high as the
// layout's pages (a view that kept a dropped page showed it past the document's end and lost the
// next command at the caret, as seed 101's stop did). The document is made three pages or more by
// pasting it at its end, and the second half then selected and deleted by Backspace, the view
// scrolled to the last page first.
TEST(WordEditorEditCheck, PagesADeletionDropsLeaveNoViewBehind) {
    for (const WordEditCase& form : kFillerForms) {
        SCOPED_TRACE(form.name);
        WordCheckEditor on(form);
        ASSERT_NE(on.document(), nullptr);
        DocumentInfo* info = on.page()->documentInfo();
        auto length = [&] { return wordRecordOf(on.document()).text.size(); };
        auto expectPagesHeld = [&](const char* step) {
            SCOPED_TRACE(step);
            CoreTextScrollView* view = on.page();
            const int32_t pages = info->GetPageCount();
            EXPECT_EQ(view->pageCount(), pages);
            EXPECT_LT(int32_t(view->displayedPage()), pages);
            for (uint32_t slot = 0; slot < 3; ++slot) {
                CoreTextPageView* shown = view->pageViewInSlot(slot);
                const CoreTextPageInfo* page = shown ? shown->pageInfo() : nullptr;
                if (!page) {
                    EXPECT_TRUE(!shown || !shown->superview()) << "slot " << slot << " shows nothing on screen";
                    continue;
                }
                const auto& listed = info->pageInfos();
                EXPECT_NE(std::find_if(listed.begin(), listed.end(), [&](const auto& p) { return p.get() == page; }),
                          listed.end())
                    << "slot " << slot << " holds a page the layout dropped";
                EXPECT_LT(page->pageNumber(), pages) << "slot " << slot;
            }
            EXPECT_EQ(int(view->contentSize().height), int(view->YFromPage(pages)));
            EXPECT_LE(view->contentOffset().y + view->frame().size.height / 2, view->contentSize().height);
        };
        while (info->GetPageCount() < 3) {
            const size_t before = length();
            on.select(0, before - 1);
            on.menuAction("copy:");
            on.caretAt(before - 1);
            on.menuAction("paste:");
            ASSERT_GT(length(), before) << "the paste went in";
        }
        ASSERT_FALSE(HasFatalFailure());
        on.caretAt(length() - 1);
        expectPagesHeld("at the end");
        const int32_t pagesBefore = info->GetPageCount();
        const size_t half = length() / 2;
        on.select(half, length() - 1);
        on.key("Backspace");
        EXPECT_EQ(length(), half + 1);
        EXPECT_LT(info->GetPageCount(), pagesBefore) << "the deletion dropped pages";
        expectPagesHeld("deleted");
        on.undo(false);
        EXPECT_GT(length(), half + 1);
        expectPagesHeld("undone");
        on.select(half, length() - 1);
        on.key("Backspace");
        EXPECT_EQ(length(), half + 1);
        expectPagesHeld("deleted again");
    }
}

namespace {

// The body's paragraphs in order.
std::vector<Paragraph1*> wordParagraphsOf(Document1* document) {
    std::vector<Paragraph1*> paragraphs;
    std::function<void(BaseChildObject1*)> walk = [&](BaseChildObject1* object) {
        if (!object) return;
        if (auto* paragraph = dynamic_cast<Paragraph1*>(object)) paragraphs.push_back(paragraph);
        for (uint32_t i = 0; i < object->GetObjectCount(); ++i) walk(object->GetObject(i));
    };
    for (uint32_t s = 0; s < document->GetSectionCount(); ++s) walk(document->GetSection(s));
    return paragraphs;
}

// The size of a paragraph's mark in half points, -1 without a mark style.
int32_t wordMarkHalfPoints(Paragraph1* paragraph) {
    double size = 0;
    if (!paragraph || !paragraph->m_markStyle || !paragraph->m_markStyle->GetFontSize(&size)) return -1;
    return int32_t(std::lround(size * 2));
}

}  // namespace

// An empty paragraph's line is as tall as its mark's face makes it: a deletion that took its mark
// or the one before it, undone, must give it its mark's style back, or its line shrinks to the
// default face's and the text after it moves up. Both marks in one stretch, the one before alone
// (Backspace at the empty paragraph's start) and its own alone; undo, redo and undo again; and the
// save made after it keeps the size.
TEST(WordEditorEditCheck, AnUndoneDeletionGivesAnEmptyParagraphItsMarksSizeAgain) {
    const WordEditCase cases[] = {
        {".docx", "wordpages/empty_marks.docx", HeadlessHost::kTabletSize},
        {".doc", "wordpages/empty_marks.doc", HeadlessHost::kPhoneSize},
    };
    const char* const deletions[] = {"the marks either side", "the mark before", "its own mark"};
    for (const WordEditCase& c : cases) {
        for (int how = 0; how < 3; ++how) {
            SCOPED_TRACE(std::string(c.name) + ", " + deletions[how]);
            WordCheckEditor on(c);
            ASSERT_NE(on.document(), nullptr);
            const std::u16string text = wordRecordOf(on.document()).text;
            const size_t empty = text.find(u"Above the marks.\r\rBetween") + 17;
            ASSERT_NE(empty, std::u16string::npos + 17);
            ASSERT_EQ(wordMarkHalfPoints(wordParagraphsOf(on.document()).at(1)), 56);
            // Where the paragraph after the empty one starts on its page.
            const auto nextLineY = [&] {
                Ref<DocumentRange> at = on.document()->newRange(uint32_t(empty + 1), uint32_t(empty + 1));
                return on.page()
                    ->caretRectForPosition(CoreTextPosition::initWithDocumentPosition(at->GetStart()).get())
                    .origin.y;
            };
            const double before = nextLineY();
            if (how == 0) on.select(empty - 1, empty + 1);
            else if (how == 1) on.caretAt(empty);
            else on.select(empty, empty + 1);
            on.key("Backspace");
            ASSERT_EQ(wordRecordOf(on.document()).text.size(), text.size() - (how == 0 ? 2 : 1));
            for (bool again : {false, true}) {
                SCOPED_TRACE(again ? "undone again after a redo" : "undone");
                on.undo(false);
                ASSERT_EQ(wordRecordOf(on.document()).text, text);
                EXPECT_EQ(wordMarkHalfPoints(wordParagraphsOf(on.document()).at(1)), 56);
                EXPECT_NEAR(nextLineY(), before, 0.5);
                if (!again) on.undo(true);
            }
            // Saved after the undo, the mark's size is in the file: our reader, then python-docx
            // (.docx) or LibreOffice (.doc) read it.
            on.save();
            ASSERT_FALSE(HasFatalFailure());
            Ref<Document1> read = on.savedRead(c.name == std::string(".doc"));
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(wordMarkHalfPoints(wordParagraphsOf(read.get()).at(1)), 56) << "read back";
            const ToolRun others = RunPythonChecker("'" + FixturePath("editcheck/mark_sizes.py") + "' '" +
                                                    on.item->filename()->toUTF8() + "'");
            if (others.status == kToolMissing) {
                std::printf("%s: the other reader is missing: %s\n", c.name, others.output.c_str());
                continue;
            }
            ASSERT_EQ(others.status, 0) << others.output;
            EXPECT_EQ(others.output.substr(0, others.output.find("Between")), "Above the marks.|-\n|56\n");
        }
    }
}

// The forward Delete key as a person at a keyboard presses it: the character after the caret, a
// selection, a paragraph's mark (the next paragraph joins it), each given back by undo; nothing at
// the document's end, before a table, in a table's cells or at a row's end. The result saved and
// read back.
TEST(WordEditorEditCheck, ForwardDeleteTakesWhatFollowsTheCaretAndUndoGivesItBack) {
    for (const WordEditCase& form : kFillerForms) {
        SCOPED_TRACE(form.name);
        WordCheckEditor on(form);
        ASSERT_NE(on.document(), nullptr);
        const WordRecord original = wordRecordOf(on.document());
        const size_t start = original.text.find(u"Filler line 24");
        ASSERT_NE(start, std::u16string::npos);
        const size_t mark = original.text.find(u'\r', start);
        ASSERT_LT(mark + 1, original.text.size());
        WordRecord expected = original;

        on.caretAt(start + 7);
        on.key("Delete");
        wordErase(expected, start + 7, start + 8);
        EXPECT_EQ(wordDifference(wordRecordOf(on.document()), expected), "") << "after the caret";
        on.caretAt(mark - 1);
        on.key("Delete");
        wordErase(expected, mark - 1, mark);
        EXPECT_EQ(wordDifference(wordRecordOf(on.document()), expected), "") << "the paragraph's mark";
        EXPECT_EQ(wordRecordOf(on.document()).aligned.size(), original.aligned.size() - 1) << "joined";
        on.select(start, start + 3);
        on.key("Delete");
        wordErase(expected, start, start + 3);
        EXPECT_EQ(wordDifference(wordRecordOf(on.document()), expected), "") << "a selection";
        const uint32_t length = on.document()->GetGlyphLength();
        on.caretAt(length - 1);
        on.key("Delete");
        EXPECT_EQ(wordRecordOf(on.document()).text, expected.text) << "at the document's end";

        on.save();
        ASSERT_FALSE(HasFatalFailure());
        Ref<Document1> read = on.savedRead(form.name == std::string(".doc"));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(wordRecordOf(read.get()).text, expected.text) << "read back";

        for (int k = 0; k < 3; ++k) on.undo(false);
        EXPECT_EQ(wordDifference(wordRecordOf(on.document()), original), "") << "undone";
        EXPECT_EQ(wordRecordOf(on.document()).aligned, original.aligned) << "undone";

        on.caretAt(start);
        on.insertTable(2, 2);
        ASSERT_FALSE(HasFatalFailure());
        const WordRecord withTable = wordRecordOf(on.document());
        const std::u16string& tabled = withTable.text;
        ASSERT_TRUE(withTable.tabled.at(wordParagraphAt(withTable, start)));
        ASSERT_FALSE(withTable.tabled.at(wordParagraphAt(withTable, start - 1)));
        const size_t row = tabled.find(kRowMark, start);
        ASSERT_NE(row, std::u16string::npos);
        const size_t stops[] = {start - 1, start, row - 1};  // before the table, an empty cell, a row's end
        for (size_t at : stops) {
            SCOPED_TRACE(at);
            on.caretAt(at);
            on.key("Delete");
            EXPECT_EQ(wordRecordOf(on.document()).text, tabled);
        }
    }
}
