// The light word processor's edit check driven through its editor on the headless host, as a person
// edits: a seeded script of words typed and Return pressed through the keyboard, Backspace at a
// caret and over a selected stretch, stretches (within a paragraph or over its marks) copied and
// pasted through the edit menu, undo and redo from the tablet's bar or the phone's menu, and saves
// from the save control's sheet or the menu; in the .docx form also bold, italic, size and
// alignment set from the tablet's format bar and its font popover or the phone's menus and docked
// font picker, and tables and pictures put in through the table chooser and the photo library. The
// .docx form edits python-docx's document (tests/fixtures/light/editcheck) on a tablet and a phone
// in turn; the .txt forms a UTF-8 file with LF line ends and a last break on a phone, and an
// ISO 8859-1 file with CR LF and no last break on a tablet. The caret
// and the selections are set through the view's selection, as a touch and the handles leave them.
// The script keeps its own record of every character in the engine's form
// (tests/Classes/UI/wordprocessor/WordEditRecord.h) with its bold, italic and size and every
// paragraph's alignment where it set them, which paragraphs are a table's, and for a text file its
// encoding (the file's own, UTF-8 once a character does not fit a one-byte form), line end and last
// break; the rest stands as the editor read it at opening. After each edit the editor's document
// must hold the record; every save is read back by our reader (the engine's .docx reader; the
// light text import, whose file form must be the record's), and every Nth
// (TSR_EDIT_CHECK_READ_EVERY) by python-docx or by Python's own decoding
// (tests/fixtures/editcheck/read_saves.py). TSR_EDIT_CHECK_EDITS asks for more edits,
// TSR_EDIT_CHECK_SEED for another seed, TSR_EDIT_CHECK_FORM (".docx", ".txt", ".txt-latin1") for
// that form alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "Classes/UI/Choosers/NewNoteObjectViewController.h"
#include "Classes/UI/SlidingToolbar.h"
#include "Classes/UI/foundation/FontPicker.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/EngineDocumentConversion.h"
#include "app/wordprocessor/light/ImageBlock.h"
#include "app/wordprocessor/light/InsertionPoint.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/PlainTextFiles.h"
#include "app/wordprocessor/light/StyleObject.h"
#include "app/wordprocessor/light/Table.h"
#include "app/wordprocessor/light/TableProperties.h"
#include "app/wordprocessor/light/TextBlock.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "fuzz/FuzzLightEdit.h"
#include "platform/foundation/Data.h"
#include "platform/graphics/Picture.h"
#include "platform/services/Pasteboard.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImagePickerController.h"
#include "platform/ui/UIPopoverController.h"
#include "platform/ui/UIValueControls.h"
#include "tests/Classes/UI/LightEditorOnHost.h"
#include "tests/Classes/UI/TestEditor.h"
#include "tests/Classes/UI/WordEditorOnHost.h"
#include "tests/Classes/UI/wordprocessor/WordEditRecord.h"
#include "tests/support/EditCheckRuns.h"
#include "tests/support/Files.h"

using namespace tsr;
using namespace tsr::testing;
using fuzzing::kLightPictureGlyph;
using fuzzing::lightDOCXSaveDifference;
using fuzzing::lightInsertTyped;
using fuzzing::lightPlaceAt;
using fuzzing::lightRecordOf;
using fuzzing::lightTextListing;
using fuzzing::lightTextSaveDifference;

namespace {

struct LightEditCase {
    const char* name;
    const char* extension;
    const char* fixture;  // under tests/fixtures, for a .docx
    const char* bytes;  // a text file's own bytes
    TextFileForm form;  // and its form
    Size window;
};

const LightEditCase kLightEditCases[] = {
    {".docx", ".docx", "light/editcheck/python-docx.docx", nullptr, {}, HeadlessHost::kTabletSize},
    {".txt",
     ".txt",
     nullptr,
     "A plain caf\xC3\xA9 note\nwith a second line\n\nand a last one\n",
     {TextFileForm::Encoding::UTF8, u"\n", true, u'\n'},
     HeadlessHost::kPhoneSize},
    {".txt-latin1",
     ".txt",
     nullptr,
     "Une note \xE9t\xE9\r\nsur deux lignes",
     {TextFileForm::Encoding::Latin1, u"\r\n", false, u'\n'},
     HeadlessHost::kTabletSize},
};

// The light editor on a copy of the case's file, and what a person does with it on that device.
struct LightCheckEditor : TextEditorOnHost {
    const LightEditCase& form;
    bool tablet;
    TemporaryFolder library;
    explicit LightCheckEditor(const LightEditCase& c, Size window)
        : TextEditorOnHost(c.bytes, window, true, c.fixture ? "letter.docx" : "notes.txt"),
          form(c),
          tablet(window.width > 600) {
        if (c.fixture) {
            // The light editor opens a word-processing file as its light document: the engine's
            // reading of the file, brought over.
            const std::vector<uint8_t> bytes = ReadFileBytes(FixturePath(c.fixture));
            Ref<Data> data = Data::create(bytes.data(), bytes.size());
            Ref<Document1> engine = DOCXReaderWriter::DocumentFromDOCXData(data.get(), nullptr, nullptr);
            if (engine) item->setWorkbook(CreateDocumentFromEngineDocument(engine.get()));
        }
        load();
        UIImagePickerController::setPhotoLibraryFolder(library.path().string());
        backToTyping();
    }
    ~LightCheckEditor() {
        UIImagePickerController::setPhotoLibraryFolder("");
        while (UIAlertView* alert = UIAlertView::currentAlert()) {
            alert->setDelegate(nullptr);
            alert->dismissWithClickedButtonIndex(0);
        }
    }
    void backToTyping() {
        if (editor->popOverController()) editor->popoverCancelled();
        if (!view()->isFirstResponder()) editor->showKeyboard();
        host.runUntilIdle();
    }
    UISegmentedControl* barControl(int32_t index) const {
        return cast<UISegmentedControl>(editor->formatBarView()->items()[size_t(index)]->customView());
    }
    void tapSegment(UISegmentedControl* control, int32_t segment) { TapSegment(host, control, segment); }
    void choose(const char* title) { ChooseMenuToolbarEntry(host, editor->toolBarViewControl(), title); }
    // The selection from one glyph to another (equal: a caret), as a touch and the handles leave
    // it: typing before and after a touch are separate steps.
    void select(const WordRecord& record, size_t from, size_t to) {
        // A touch on the text puts away a table's overlay, which the table put in last leaves up.
        if (view()->TableSelectionOverlayVisible()) view()->hideSelectionOverlayForTable(false);
        SelectionRange* range = view()->selectedRange();
        lightPlaceAt(document(), record, from, range->ipstart());
        lightPlaceAt(document(), record, to, range->ipend());
        view()->insertionPoint()->fromInsertionPoint(range->ipstart());
        range->setSelected(from != to);
        view()->setUndoBoundary();
        editor->insertionPointChanged();
        view()->setNeedsDisplay();
        host.runUntilIdle();
    }
    void key(const char* name) { EXPECT_TRUE(host.key(name)) << name; }
    void menuAction(const char* action) {
        view()->showMenu();
        host.runUntilIdle();
        TapEditMenuAction(host, action);
    }
    void bold() {
        if (tablet) tapSegment(barControl(WordProcessorViewController::kCharacterStyleItemIndex), 0);
        else choose("Bold");
    }
    void italic() {
        if (tablet) tapSegment(barControl(WordProcessorViewController::kCharacterStyleItemIndex), 1);
        else choose("Italic");
    }
    void align(int32_t alignment) {
        static const char* const kEntries[] = {"Left Align", "Middle Align", "Right Align", "Justify Align"};
        if (tablet) tapSegment(barControl(6), alignment);
        else choose(kEntries[alignment]);
    }
    // The tablet's font popover, or the phone's docked font picker and its Done.
    void size(int32_t points) {
        if (!tablet) {
            choose("Font Style");
            FontPicker* picker = editor->fontPicker();
            ASSERT_NE(picker, nullptr);
            picker->SetSelectedFontSize(points);
            editor->fontPickerDone();
            host.advance(0.5);
            backToTyping();
            return;
        }
        tapSegment(editor->GetFontControl(), 1);
        ASSERT_NE(editor->popOverController(), nullptr);
        auto* fonts = cast<UINavigationController>(editor->popOverController()->contentViewController());
        ASSERT_NE(fonts, nullptr);
        auto* picker = cast<FontPicker>(fonts->topViewController()->view());
        ASSERT_NE(picker, nullptr);
        picker->SetSelectedFontSize(points);
        editor->iPadFontChanged();
        host.advance(0.5);
        backToTyping();
    }
    void undo(bool redo) {
        if (tablet) tapSegment(barControl(form.fixture ? 21 : 6), redo ? 1 : 0);
        else choose(redo ? "Redo" : "Undo");
        host.runUntilIdle();
    }
    void save() {
        if (tablet) {
            tapSegment(barControl(0), 0);
            ASSERT_TRUE(TapActionSheetButton(host, 0)) << "the save control shows its sheet";
            host.runUntilIdle();
        } else {
            choose("Save");
        }
        host.advance(1);
        // A save that failed says so (a full disk, say): that is no lost edit, and no read back.
        if (UIAlertView* alert = UIAlertView::currentAlert())
            FAIL() << "the save said: " << (alert->title() ? alert->title()->toUTF8() : "") << ": "
                   << (alert->message() ? alert->message()->toUTF8() : "");
        backToTyping();
    }
    // A table of that size from the table chooser, at the caret: the bar's popover on the tablet,
    // the screen the menu pushes on the phone.
    void insertTable(uint32_t rows, uint32_t columns) {
        CreateTableViewController* chooser = nullptr;
        if (tablet) {
            tapSegment(barControl(WordProcessorViewController::kTableAndPictureItemIndex), 0);
            ASSERT_NE(editor->popOverController(), nullptr);
            auto* holder = cast<UINavigationController>(editor->popOverController()->contentViewController());
            ASSERT_NE(holder, nullptr);
            chooser = dynamic_cast<CreateTableViewController*>(holder->viewControllers().front().get());
        } else {
            choose("Insert Table");
            host.advance(1);
            chooser = dynamic_cast<CreateTableViewController*>(navigation->topViewController());
        }
        ASSERT_NE(chooser, nullptr);
        Ref<TableProperties> properties = make<TableProperties>();
        properties->numberOfNormalRows = rows;
        properties->numberOfNormalColumns = columns;
        chooser->tableWasSelected(properties.get());
        host.advance(1);
        EXPECT_EQ(navigation->topViewController(), editor.get());
        backToTyping();
    }
    // A picture of that size picked in the photo library, at the caret: the bar's popover on the
    // tablet, the library the menu presents on the phone.
    void insertPicture(uint32_t width, uint32_t height) {
        std::vector<uint8_t> pixels(size_t(width) * height * 4);
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i % 4 == 3 ? 0xFF : (i * 37) % 251);
        Ref<Picture> picture = make<Picture>(width, height, PixelLayout::RGBA, std::move(pixels));
        const Ref<Data> png = UIImage::imageWithPicture(picture.get())->pngData();
        library.write("picked.png", std::string(reinterpret_cast<const char*>(png->bytes()), png->length()));
        UIImagePickerController* pictures = nullptr;
        if (tablet) {
            tapSegment(barControl(WordProcessorViewController::kTableAndPictureItemIndex), 1);
            ASSERT_NE(editor->popOverController(), nullptr);
            pictures = dynamic_cast<UIImagePickerController*>(editor->popOverController()->contentViewController());
        } else {
            choose("Insert Picture");
            host.advance(1);
            pictures = dynamic_cast<UIImagePickerController*>(editor->presentedViewController());
        }
        ASSERT_NE(pictures, nullptr);
        pictures->pick("picked.png");
        host.advance(1);
        backToTyping();
    }
};

// What our reader finds in the editor's save, against the record; empty when it holds it.
std::string lightSaveDifference(const LightCheckEditor& on, const WordRecord& record, std::vector<uint8_t>* bytes) {
    *bytes = ReadFileBytes(on.path);
    Ref<Data> data = Data::create(bytes->data(), bytes->size());
    return on.form.fixture ? lightDOCXSaveDifference(data.get(), record)
                           : lightTextSaveDifference(data.get(), record, on.form.form);
}

}  // namespace

TEST(LightEditorEditCheck, SeededEditsThroughTheEditorReadBackByOurReaderAndOthers) {
    const uint64_t wanted = EditCheckSetting("TSR_EDIT_CHECK_EDITS", 40);
    const uint64_t seed = EditCheckSetting("TSR_EDIT_CHECK_SEED", 20270102);
    const uint64_t every = EditCheckSetting("TSR_EDIT_CHECK_READ_EVERY", 3);
    const char* onlyForm = std::getenv("TSR_EDIT_CHECK_FORM");
    for (size_t f = 0; f < std::size(kLightEditCases); ++f) {
        const LightEditCase& c = kLightEditCases[f];
        if (onlyForm && *onlyForm && std::string(onlyForm) != c.name) continue;
        SCOPED_TRACE(c.name);
        const bool docx = c.fixture != nullptr;
        std::mt19937_64 random(seed + f);
        IndependentSaveReading reading(every);
        uint64_t edits = 0, saves = 0, editors = 0;
        while (edits < wanted) {
            Pasteboard::setGeneralPasteboard(nullptr);
            // The .docx form on a tablet and a phone in turn.
            LightCheckEditor on(c, docx && editors % 2 == 1 ? HeadlessHost::kPhoneSize : c.window);
            ++editors;
            ASSERT_NE(on.document(), nullptr);
            WordRecord record = lightRecordOf(on.document());
            WordRecordHistory history;
            std::string steps;  // this editor's edits so far, for the message of a fault
            const auto where = [&] {
                return "seed " + std::to_string(seed) + ", editor " + std::to_string(editors) + ", after:" + steps;
            };
            for (int step = 0; step < 30 && edits < wanted; ++step, ++edits) {
                const size_t editable = record.text.size() - 1;  // the last paragraph mark stays
                // The script edits around its tables and pictures, never in them.
                auto inTable = [&](size_t g) { return wordInTable(record, g); };
                auto somewhere = [&] { return wordPlaceOutsideTables(record, random); };
                // A stretch within one paragraph, or, a third of the time, one that may run over
                // paragraph marks (never into a table).
                auto selectStretch = [&](bool across, size_t* from, size_t* to) {
                    *from = somewhere();
                    size_t end = *from;
                    for (uint64_t n = 1 + random() % (across ? 24 : 8);
                         n > 0 && end < editable && !inTable(end) && (across || record.text[end] != u'\r'); --n)
                        ++end;
                    while (end > *from && inTable(end)) --end;
                    on.select(record, *from, end);
                    *to = end;
                };
                auto remember = [&] { history.remember(record); };
                // Typed words: letters, now and then a letter past ASCII or, rarely, past 8 bits.
                auto word = [&] {
                    std::u16string typed;
                    for (uint64_t n = 1 + random() % 6; n > 0; --n) {
                        const uint64_t r = random() % 60;
                        typed.push_back(r == 0 ? u'\u20AC' : r == 1 ? u'\u00E9' : char16_t(u'a' + r % 26));
                    }
                    if (random() % 3 == 0) typed.push_back(u' ');
                    return typed;
                };
                std::string what;
                const uint64_t pick = random() % (docx ? 17 : 10);
                switch (pick) {
                    case 0:
                    case 1:
                    case 2: {  // a word typed at a caret
                        const size_t at = somewhere();
                        on.select(record, at, at);
                        const std::u16string typed = word();
                        remember();
                        ASSERT_TRUE(on.host.insertText(typed)) << where();
                        on.host.runUntilIdle();
                        lightInsertTyped(record, at, typed);
                        what = "typed \"" + wordUTF8(typed) + "\" at " + std::to_string(at);
                        break;
                    }
                    case 3: {  // Return at a caret
                        const size_t at = somewhere();
                        on.select(record, at, at);
                        remember();
                        on.key("Enter");
                        lightInsertTyped(record, at, u"\r");
                        what = "Return at " + std::to_string(at);
                        break;
                    }
                    case 4: {  // Backspace at a caret, a paragraph mark joining two now and then
                        const size_t at = somewhere();
                        if (at == 0 || inTable(at - 1) || record.text[at - 1] == kLightPictureGlyph) break;
                        on.select(record, at, at);
                        remember();
                        on.key("Backspace");
                        wordErase(record, at - 1, at);
                        what = "Backspace at " + std::to_string(at);
                        break;
                    }
                    case 5: {  // a stretch selected and deleted
                        size_t from = 0, to = 0;
                        selectStretch(random() % 3 == 0, &from, &to);
                        if (from == to) break;
                        remember();
                        on.key("Backspace");
                        wordErase(record, from, to);
                        what = "deleted " + std::to_string(from) + ".." + std::to_string(to);
                        break;
                    }
                    case 6:
                    case 7: {  // undo, or redo
                        const bool redo = pick == 7;
                        if (!history.step(redo, record)) break;
                        on.undo(redo);
                        what = redo ? "redo" : "undo";
                        break;
                    }
                    case 8:  // saved, and read back by our reader and, now and then, another
                    case 16: {  // (the .docx form saves more often: it has more to save)
                        on.save();
                        if (HasFatalFailure()) return;
                        std::vector<uint8_t> bytes;
                        ASSERT_EQ(lightSaveDifference(on, record, &bytes), "") << "our reader, " << where();
                        Ref<Data> saved = Data::create(bytes.data(), bytes.size());
                        reading.Take(saved.get(), c.extension,
                                     docx ? wordListing(record) : lightTextListing(record, c.form));
                        ++saves;
                        what = "saved";
                        break;
                    }
                    case 9: {  // a stretch copied and pasted elsewhere through the edit menu
                        size_t from = 0, to = 0;
                        selectStretch(random() % 3 == 0, &from, &to);
                        if (from == to) break;
                        const std::u16string copied = record.text.substr(from, to - from);
                        const std::vector<WordLook> looks(record.looks.begin() + std::ptrdiff_t(from),
                                                          record.looks.begin() + std::ptrdiff_t(to));
                        on.menuAction("copy:");
                        if (HasFatalFailure()) return;
                        const size_t at = somewhere();
                        on.select(record, at, at);
                        remember();
                        on.menuAction("paste:");
                        if (HasFatalFailure()) return;
                        // The pasted text keeps the look it was copied with; the paragraphs its marks
                        // end are in an alignment the script no longer knows.
                        const size_t into = wordParagraphAt(record, at);
                        wordInsert(record, at, copied);
                        std::copy(looks.begin(), looks.end(), record.looks.begin() + std::ptrdiff_t(at));
                        const size_t marks = size_t(std::count(copied.begin(), copied.end(), u'\r'));
                        std::fill_n(record.aligned.begin() + std::ptrdiff_t(into), marks + (marks ? 1 : 0), int8_t(-1));
                        what = "copied " + std::to_string(from) + ".." + std::to_string(to) + ", pasted at " +
                               std::to_string(at);
                        break;
                    }
                    case 10:
                    case 11: {  // bold or italic turned over a stretch, from its first character's
                        size_t from = 0, to = 0;
                        selectStretch(false, &from, &to);
                        if (from == to) break;
                        // A picture first gives the stretch the opposite of its own style, which no
                        // one sees: the script starts its stretches on text.
                        if (record.text[from] == kLightPictureGlyph) break;
                        const bool isBold = pick == 10;
                        // The bar turns the stretch to the opposite of what its first character
                        // shows, read from the editor where the script does not know it.
                        int8_t first = isBold ? record.looks[from].bold : record.looks[from].italic;
                        if (first < 0) {
                            const WordLook shown = lightRecordOf(on.document()).looks[from];
                            first = isBold ? shown.bold : shown.italic;
                        }
                        remember();
                        if (isBold) on.bold();
                        else on.italic();
                        for (size_t g = from; g < to; ++g)
                            if (record.text[g] != kLightPictureGlyph)
                                (isBold ? record.looks[g].bold : record.looks[g].italic) = int8_t(!first);
                        what = std::string(isBold ? "bold " : "italic ") + (first ? "off " : "on ") +
                               std::to_string(from) + ".." + std::to_string(to);
                        break;
                    }
                    case 12: {  // a size over a stretch from the font popover
                        size_t from = 0, to = 0;
                        selectStretch(false, &from, &to);
                        if (from == to) break;
                        static const int32_t kSizes[] = {9, 11, 14, 18, 24};
                        const int32_t points = kSizes[random() % 5];
                        // The tablet's popover applies its face, then its size, as two steps to undo
                        // (the face is not in the record); the phone's picker its size, then its face,
                        // as one.
                        remember();
                        if (on.tablet) history.undone.push_back(record);
                        on.size(points);
                        if (HasFatalFailure()) return;
                        for (size_t g = from; g < to; ++g)
                            if (record.text[g] != kLightPictureGlyph) record.looks[g].halfPoints = int16_t(points * 2);
                        what =
                            "size " + std::to_string(points) + " " + std::to_string(from) + ".." + std::to_string(to);
                        break;
                    }
                    case 13: {  // the caret's paragraph aligned
                        const size_t at = somewhere();
                        const int32_t alignment = int32_t(random() % 4);
                        on.select(record, at, at);
                        remember();
                        on.align(alignment);
                        record.aligned[wordParagraphAt(record, at)] = int8_t(alignment);
                        what = "aligned " + std::to_string(alignment) + " at " + std::to_string(at);
                        break;
                    }
                    case 14:
                    case 15: {  // a table from the chooser, or a picture from the library, at a caret
                        const size_t at = somewhere();
                        on.select(record, at, at);
                        remember();
                        const uint32_t a = uint32_t(1 + random() % 3), b = uint32_t(1 + random() % 3);
                        if (pick == 14) on.insertTable(a, b);
                        else on.insertPicture(a * 12, b * 12);
                        if (HasFatalFailure()) return;
                        // What went in, found between the record's text before and after the caret.
                        const WordRecord held = lightRecordOf(on.document());
                        size_t same = 0;
                        while (same < at && same < held.text.size() && held.text[same] == record.text[same]) ++same;
                        const size_t added =
                            held.text.size() > record.text.size() ? held.text.size() - record.text.size() : 0;
                        ASSERT_TRUE(added && same == at &&
                                    held.text.compare(at + added, std::u16string::npos, record.text, at) == 0)
                            << (pick == 14 ? "a table" : "a picture") << " at " << at << " put \""
                            << wordUTF8(held.text.substr(same, added)) << "\", " << where();
                        const std::u16string put = held.text.substr(at, added);
                        size_t paragraph = wordParagraphAt(record, at);
                        wordInsert(record, at, put);
                        // The new table's paragraphs are its cells; the paragraph split around it keeps
                        // its alignment.
                        for (size_t k = 0; k < put.size(); ++k) {
                            if (put[k] != u'\r') continue;
                            if (held.tabled[paragraph]) {
                                record.tabled[paragraph] = 1;
                                record.aligned[paragraph] = -1;
                            }
                            ++paragraph;
                        }
                        what = std::string(pick == 14 ? "table " : "picture ") + std::to_string(a) + " x " +
                               std::to_string(b) + " at " + std::to_string(at);
                        break;
                    }
                }
                steps += "\n  " + std::to_string(step) + ": " + (what.empty() ? "nothing" : what);
                ASSERT_EQ(wordDifference(lightRecordOf(on.document()), record), "") << where();
            }
        }
        PrintEditorCheckRun(c.name, editors, edits, saves, reading, seed);
    }
}

namespace {

// The editor's .docx save as our reader and python-docx read it, against the record.
void expectSaveReadsAs(const LightCheckEditor& on, const WordRecord& record, IndependentSaveReading& reading) {
    std::vector<uint8_t> bytes;
    EXPECT_EQ(lightSaveDifference(on, record, &bytes), "") << "our reader";
    Ref<Data> saved = Data::create(bytes.data(), bytes.size());
    reading.Take(saved.get(), ".docx", wordListing(record));
    reading.Read();
}

}  // namespace

// A line of nothing but spaces typed into a word-processing document and saved: the save keeps the
// spaces, in the file (our reader, python-docx) and on screen, and undo then takes the typing and
// the line away as it came. The .docx save emptied every such paragraph of the open document
// before writing it, behind its undo (the check's seed 20270102 typed a space on a line of its own).
TEST(LightEditorEditCheck, ALineOfSpacesIsSavedAndStaysOnScreen) {
    LightCheckEditor on(kLightEditCases[0], kLightEditCases[0].window);
    ASSERT_NE(on.document(), nullptr);
    const WordRecord before = lightRecordOf(on.document());
    const size_t end = before.text.find(u'\r');
    on.select(before, end, end);
    on.key("Enter");
    ASSERT_TRUE(on.host.insertText(u"   "));
    on.host.runUntilIdle();
    WordRecord expected = before;
    wordInsert(expected, end, u"\r   ");
    ASSERT_EQ(wordDifference(lightRecordOf(on.document()), expected), "") << "typed";
    on.save();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(wordDifference(lightRecordOf(on.document()), expected), "") << "on screen after the save";
    IndependentSaveReading reading(1);
    expectSaveReadsAs(on, expected, reading);
    on.undo(false);
    on.undo(false);
    EXPECT_EQ(wordDifference(lightRecordOf(on.document()), before), "") << "undone";
    on.undo(true);
    on.undo(true);
    EXPECT_EQ(wordDifference(lightRecordOf(on.document()), expected), "") << "redone";
    if (!reading.unavailable().empty()) GTEST_SKIP() << reading.unavailable();
    EXPECT_EQ(reading.read(), 1u);
}

// A copy from a paragraph's mark into the next paragraph (a centred one), pasted through the edit
// menu at the start of a left-aligned paragraph, then undone: the paragraph pasted into is left
// aligned again, in the editor and in the save (our reader, python-docx), and redo brings the
// paste back. The undo deleted the pasted range as a deletion from a paragraph's start does,
// which keeps the last paragraph's formatting, here the copied one's (the light edit check met it
// after a table; the editor shows it without one).
TEST(LightEditorEditCheck, APasteOverAMarkUndoneLeavesTheParagraphItsOwnAlignment) {
    Pasteboard::setGeneralPasteboard(nullptr);
    LightCheckEditor on(kLightEditCases[0], kLightEditCases[0].window);
    ASSERT_NE(on.document(), nullptr);
    const WordRecord before = lightRecordOf(on.document());
    const size_t mark = before.text.find(u'\r'), target = before.text.find(u"Large words");
    ASSERT_EQ(before.aligned[1], 1) << "the second paragraph is centred";
    ASSERT_EQ(before.aligned[2], 0);
    on.select(before, mark, mark + 4);
    on.menuAction("copy:");
    ASSERT_FALSE(HasFatalFailure());
    on.select(before, target, target);
    on.menuAction("paste:");
    ASSERT_FALSE(HasFatalFailure());
    WordRecord pasted = lightRecordOf(on.document());
    ASSERT_EQ(pasted.text.size(), before.text.size() + 4);
    on.undo(false);
    EXPECT_EQ(wordDifference(lightRecordOf(on.document()), before), "") << "undone";
    on.save();
    ASSERT_FALSE(HasFatalFailure());
    IndependentSaveReading reading(1);
    expectSaveReadsAs(on, before, reading);
    on.undo(true);
    EXPECT_EQ(wordDifference(lightRecordOf(on.document()), pasted), "") << "redone";
    if (!reading.unavailable().empty()) GTEST_SKIP() << reading.unavailable();
    EXPECT_EQ(reading.read(), 1u);
}
