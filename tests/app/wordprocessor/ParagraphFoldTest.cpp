/*
 * Lays out ASCII texts in a monospaced font and compares the lines with stored break results, for
 * five texts at five widths each. A view registered with the document supplies the font, and the
 * same font gives the advance that turns a width in characters into a line width in points. Each
 * combination gets a new paragraph, and its lines are read back as text through selection ranges.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "tests/app/wordprocessor/ParagraphTestSupport.h"

namespace tsr {
namespace {

// Every character one advance wide.
class MonospacedView : public DocumentView {
public:
    // Only the size is taken from the style, so whatever family it names, the widths stay uniform.
    Ref<text::TextFont> FontFromStyle(const StyleObject* style) const override {
        if (!style) return nullptr;
        return text::TextFont::fontWithName(u"Liberation Mono", style->fontSize() * getScaleFactor());
    }
};

std::string readFoldFixture(const std::string& name) {
    // A file that cannot be opened gives an empty string and no error. The callers catch that: the
    // check for empty expectations covers the fold files, and the final count covers the texts.
    std::ifstream in(testing::FixturePath("light/linebreak/" + name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ParagraphFold, AsciiParagraphsBreakAsFoldAtTheSameWidth) {
    Ref<Document> document = make<Document>();
    Ref<MonospacedView> view = make<MonospacedView>();
    document->registerView(view.get());
    Ref<text::TextFont> font = view->FontFromStyle(document->defaultParagraphStyle());
    // The name is checked as well as null, because a substitute font would have other advances and
    // break lines elsewhere.
    if (!font || font->familyName() != "Liberation Mono") GTEST_SKIP() << "Liberation Mono is not installed";
    const float advance = font->widthOfString(u"x");

    std::istringstream texts(readFoldFixture("texts.txt"));
    std::string line;
    int n = 0;
    while (std::getline(texts, line)) {
        ++n;
        for (int width : {12, 17, 25, 40, 60}) {
            const std::string name = "text" + std::to_string(n) + ".w" + std::to_string(width) + ".fold";
            std::vector<std::string> expected;
            std::istringstream fold(readFoldFixture(name));
            for (std::string piece; std::getline(fold, piece);) expected.push_back(piece);
            ASSERT_FALSE(expected.empty()) << name;

            Ref<Paragraph> paragraph = Paragraph::initWithParent(document.get());
            document->AddObject(paragraph);
            Ref<String> text = String::createFromUTF8(line);
            paragraph->insertString(text.get(),
                                    [&] {
                                        Ref<InsertionPoint> p = make<InsertionPoint>();
                                        paragraph->moveInsertionPointToStart(p.get());
                                        return p;
                                    }()
                                        .get());
            // The advance is a hair over 6 points at size 10 (1229 of 2048 units): W of them need the
            // next whole point of line width.
            paragraph->setWidth(int32_t(std::ceil(float(width) * advance)));
            paragraph->recalculateLines();
            std::vector<std::string> laidOut;
            for (const Ref<Object>& object : *paragraph->lines()) {
                const Line* l = cast<Line>(object.get());
                // A line may start and end in different blocks, so both ends are given as block
                // and index.
                Ref<SelectionRange> range = paragraph->rangeBetween(l->startBlock(), l->uiStartIndexWithinBlock(),
                                                                    l->endBlock(), l->uiEndIndexWithinBlock());
                laidOut.push_back(lighttest::narrow(paragraph->textFromSelection(range.get())->view()));
            }
            EXPECT_EQ(laidOut, expected) << name;
        }
    }
    EXPECT_EQ(n, 5);
}

}  // namespace
}  // namespace tsr
