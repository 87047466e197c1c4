// The edit scripts of tests/fixtures/light/edits replayed on a light document: after every step
// the paragraph texts and the caret's place equal what replay_edits.py, a model of the editing
// rules written in Python strings, printed for the same script, and the document's plain-text
// export at the end equals its export lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/PlainTextFiles.h"
#include "app/wordprocessor/light/Table.h"
#include "app/wordprocessor/light/TextBlock.h"
#include "tests/app/wordprocessor/LightTestSupport.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"

namespace tsr {
namespace {

using lighttest::PinnedFontView;

// A newline at the end of the text adds no line of its own, while empty lines in between are kept:
// "a\n\nb\n" gives "a", "" and "b". The expected file is read by position, one line per step, so a
// dropped empty line would shift every later comparison.
std::vector<std::string> splitEditLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// Each byte becomes one UTF-16 unit, with no decoding, so scripts keep to ASCII and the character
// indexes in them count bytes and units alike. The function below is the same step backwards.
std::u16string widenEditText(const std::string& text) { return std::u16string(text.begin(), text.end()); }
std::string narrowEditText(std::u16string_view text) { return std::string(text.begin(), text.end()); }

// The paragraphs in reading order: cells row by row, left to right, nested tables in place.
void collectEditParagraphs(const DocumentObjectContainer* container, std::vector<Paragraph*>& out) {
    // A container that has no object list yet adds nothing.
    if (!container->objects()) return;
    for (const Ref<Object>& object : container->objects()->objects()) {
        if (auto* paragraph = cast<Paragraph>(object.get())) {
            // The position in this list is the paragraph number that the scripts and the state
            // lines use, so the order of this walk is part of the file format.
            out.push_back(paragraph);
        } else if (auto* table = cast<Table>(object.get())) {
            for (int32_t r = 0; r < int32_t(table->objects()->count()); ++r) {
                auto* row = cast<TableRow>(table->GetObjectAtIndex(r));
                for (int32_t c = 0; c < row->cellCount(); ++c) collectEditParagraphs(row->cellAtIndex(c), out);
            }
        }
    }
}

// Holds one document, its view and one caret for the length of a script. Call build once, then
// step for each edit; the caret has no place in the document until build ends.
struct EditScriptReplay {
    Ref<Document> document = make<Document>();
    Ref<PinnedFontView> view = make<PinnedFontView>(1.0f);
    Ref<InsertionPoint> caret = make<InsertionPoint>();

    EditScriptReplay() {
        document->registerView(view.get());
        // A table that build puts in the body comes out 450 wide from this.
        document->setWidth(500);
    }

    // Builds the document with two stacks: the open containers, and the open tables with the
    // container depth at which each began. For table, row, cell, para, cell, para, end, the table
    // notes depth 1, each cell cuts the stack back to 1 and pushes itself to make 2, and end
    // returns to the document. A nested table notes a greater depth, so closing it leaves the
    // outer cell open.
    void build(const std::vector<std::string>& items) {
        std::vector<DocumentObjectContainer*> containers{document.get()};
        std::vector<std::pair<Table*, size_t>> tables;
        for (const std::string& item : items) {
            // An item without a space gives npos here, and the whole item becomes the word.
            const std::string word = item.substr(0, item.find(' '));
            if (word == "para") {
                Ref<Paragraph> paragraph = containers.back()->NewParagraph();
                // The text starts after "para " at index 5; a bare "para" makes an empty
                // paragraph.
                const std::string text = item.size() > 5 ? item.substr(5) : std::string();
                cast<TextBlock>(paragraph->blockAtIndex(0))->setText(String::create(widenEditText(text)).get());
            } else if (word == "table") {
                DocumentObjectContainer* owner = containers.back();
                Ref<Table> table = make<Table>();
                owner->addDocumentObject(table);
                // As the editor makes them: 25 pixels in on each side in the body, the cell's width
                // inside a cell.
                table->setWidth(owner == document.get() ? owner->width() - 50 : owner->width());
                tables.emplace_back(table.get(), containers.size());
            } else if (word == "row") {
                // Closes the cell of the row before, so that nothing more lands in it.
                containers.resize(tables.back().second);
                tables.back().first->NewRow();
            } else if (word == "cell") {
                containers.resize(tables.back().second);
                // The cell joins the row added last, so a "row" item has to come before the first
                // "cell" of a table.
                auto* row = cast<TableRow>(tables.back().first->objects()->lastObject());
                Ref<TableCell> cell = make<TableCell>();
                row->addCell(cell);
                containers.push_back(cell.get());
            } else if (word == "end") {
                // Items after "end" go to the container that holds the table.
                containers.resize(tables.back().second);
                tables.pop_back();
            } else {
                // FAIL returns from the enclosing function, which therefore has to return void;
                // the same holds for step and type.
                FAIL() << "unknown item " << item;
            }
        }
        document->recalculateLines();
        // The caret starts at the first paragraph in reading order, so the items must make at
        // least one.
        paragraphs().front()->moveInsertionPointToStart(caret.get());
    }

    std::vector<Paragraph*> paragraphs() const {
        std::vector<Paragraph*> out;
        collectEditParagraphs(document.get(), out);
        return out;
    }

    // Turns a place such as "2:5" into an insertion point at index 5 of paragraph 2. The numbers
    // are looked up in the document as it stands now, so the same place can mean another paragraph
    // after an edit. A paragraph number past the end throws from at().
    Ref<InsertionPoint> at(const std::string& place) const {
        const size_t colon = place.find(':');
        Ref<InsertionPoint> p = make<InsertionPoint>();
        paragraphs()
            .at(std::stoul(place.substr(0, colon)))
            ->updateInsertionPointFromCharIndex(p.get(), std::stoi(place.substr(colon + 1)));
        return p;
    }

    // The two characters backslash and n become one newline unit, so a script line can hold a
    // break: a\nb is sent as three units in a single call. Any other backslash is typed as it is.
    void type(const std::string& text) {
        std::u16string units;
        for (size_t k = 0; k < text.size(); ++k) {
            if (text[k] == '\\' && k + 1 < text.size() && text[k + 1] == 'n') {
                units += u'\n';
                ++k;
            } else {
                units += char16_t(text[k]);
            }
        }
        // The paragraph's parent takes the text, so typing in a table cell goes to that cell and
        // not to the document.
        auto* container = cast<DocumentObjectContainer>(caret->paragraph()->parent());
        ASSERT_NE(container, nullptr);
        container->writeCharacter(String::create(units).get(), caret.get());
    }

    void step(const std::string& line) {
        const size_t space = line.find(' ');
        const std::string word = line.substr(0, space);
        const std::string rest = space == std::string::npos ? std::string() : line.substr(space + 1);
        if (word == "caret") {
            caret = at(rest);
        } else if (word == "type") {
            // "type 2:5 abc" moves the caret and then types "abc"; "type abc" types at the caret.
            // A first word with a colon and more text after it is read as a place, so a script
            // can't type "12:30 pm" without giving a place first.
            const size_t gap = rest.find(' ');
            const std::string head = rest.substr(0, gap);
            if (head.find(':') != std::string::npos && gap != std::string::npos && gap + 1 < rest.size()) {
                caret = at(head);
                type(rest.substr(gap + 1));
            } else {
                type(rest);
            }
        } else if (word == "return") {
            // This is a backslash and an n, which type turns into the newline.
            type("\\n");
        } else if (word == "backspace") {
            document->deleteCharacterBeforeInsertionPoint(caret.get());
        } else if (word == "delete") {
            std::istringstream in(rest);
            // With no third word the mode stays empty and the flag below is false.
            std::string start, end, mode;
            in >> start >> end >> mode;
            Ref<SelectionRange> range = make<SelectionRange>();
            // Both ends are found before anything is deleted, since their paragraph numbers refer
            // to the document before the edit.
            range->setIpstart(at(start));
            range->setIpend(at(end));
            document->deleteCharactersInRange(range.get(), mode == "keep");
            // The caret goes to wherever the deletion left the range's start.
            caret = range->ipstart()->copy();
        } else if (word == "forward" || word == "back") {
            for (int n = std::stoi(rest); n > 0; --n) {
                if (word == "forward") document->moveForwards(caret.get());
                else document->moveBackwards(caret.get());
            }
        } else {
            FAIL() << "unknown step " << line;
        }
        // The editor's part after every edit: lines broken again and laid out.
        document->recalculateLines();
    }

    // One line for the whole document, such as "1:3", a tab, "ab", a tab, "cde" for a caret at the
    // end of the second paragraph.
    std::string state() const {
        const std::vector<Paragraph*> list = paragraphs();
        auto* holder = cast<Paragraph>(caret->paragraph());
        std::string out;
        const auto found = std::find(list.begin(), list.end(), holder);
        // A caret whose paragraph an edit removed from the document shows as "orphan", so it fails
        // the comparison instead of passing unnoticed.
        out += found == list.end() ? std::string("orphan") : std::to_string(found - list.begin());
        out += ":" + std::to_string(holder ? holder->charIndexOfInsertionPoint(caret.get()) : -1);
        for (const Paragraph* paragraph : list)
            out += "\t" + narrowEditText(paragraph->textFromDocumentObject()->view());
        return out;
    }

    // Unlike splitEditLines, this keeps what follows the last break: "a\r\n" gives "a" and an
    // empty line, and the expected file needs that empty line too.
    std::vector<std::string> exportLines() const {
        Ref<Data> data = CreateTextDataFromDocument(document.get());
        std::string text(reinterpret_cast<const char*>(data->bytes()), data->length());
        std::vector<std::string> lines;
        size_t from = 0;
        for (size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
            lines.push_back(text.substr(from, at - from));
        lines.push_back(text.substr(from));
        return lines;
    }
};

// The parameter is the name shared by a script's .edits and .expected files.
class EditScripts : public ::testing::TestWithParam<const char*> {};

TEST_P(EditScripts, EveryStepMatchesTheStringModel) {
    const std::string base = testing::FixturePath(std::string("light/edits/") + GetParam());
    const std::vector<std::string> script = splitEditLines(testing::ReadFileText(base + ".edits"));
    const std::vector<std::string> expected = splitEditLines(testing::ReadFileText(base + ".expected"));
    std::vector<std::string> items, steps;
    bool inSteps = false;
    for (const std::string& line : script) {
        // Blank lines and lines starting with # count neither as items nor as steps, so they have
        // no line in the expected file.
        if (line.empty() || line[0] == '#') continue;
        if (line == "---") inSteps = true;
        else (inSteps ? steps : items).push_back(line);
    }
    EditScriptReplay replay;
    replay.build(items);
    // There is one expected line per step and then the "=export" line, so the file must have more
    // lines than there are steps. This also keeps the indexes below in range.
    ASSERT_GT(expected.size(), steps.size());
    for (size_t k = 0; k < steps.size(); ++k) {
        replay.step(steps[k]);
        // Stops at the first difference, because each later step builds on this state.
        ASSERT_EQ(replay.state(), expected[k]) << "after step " << k + 1 << ": " << steps[k];
    }
    ASSERT_EQ(expected[steps.size()], "=export");
    const std::vector<std::string> wanted(expected.begin() + std::ptrdiff_t(steps.size()) + 1, expected.end());
    EXPECT_EQ(replay.exportLines(), wanted);
}

// The committed expected files are what the model prints now.
TEST_P(EditScripts, ExpectedFileIsTheModelsOutput) {
    const std::string base = testing::FixturePath(std::string("light/edits/") + GetParam());
    const testing::ToolRun run =
        testing::RunPythonChecker(testing::FixturePath("light/edits/replay_edits.py") + " '" + base + ".edits'");
    // Without the tool for running the script the check is skipped, not failed.
    if (run.status == testing::kToolMissing) GTEST_SKIP() << run.output;
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, testing::ReadFileText(base + ".expected"));
}

// Each name runs through both tests above, which makes twelve; a new script needs its two files
// and its name here.
INSTANTIATE_TEST_SUITE_P(Light, EditScripts,
                         ::testing::Values("paragraphs", "ranges", "table_ranges", "table_moves", "nested",
                                           "nested_ranges"));

}  // namespace
}  // namespace tsr
