/*
 * Lists paragraph styles in their own faces and hands the chosen one to the delegate.
 * setViewDelegate fills _styles in row order: the fixed names first, each taken by a document
 * style of that name or else by a newly made one, then the rest of documentParagraphStyles. Row
 * count, height, cell and selection index that vector by path.row, so changing it calls for a
 * reloadData. Height and cell both go through faceNameOfStyle and scale(), so they follow the same
 * face, size and zoom.
 */
#include "Classes/UI/Choosers/ParagraphStyleChooserView.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>

#include "Classes/UI/Choosers/ParagraphStyleStandaloneViewController.h"
#include "Classes/UI/Choosers/SwitchableViewController.h"
#include "Classes/UI/DialogBarButtons.h"
#include "Classes/UI/foundation/FontManager.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentIterator1.h"
#include "engine/richtext/model/NamedStyle.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "platform/foundation/Format.h"
#include "platform/text/TextFont.h"
#include "platform/ui/UIControls.h"

namespace tsr {

namespace {

struct NamedStyleRow {
    const char16_t* key;
    double size;
    bool bold;
};

// The order here is the row order on screen. kNamedStyleCount fixes the length: an extra entry
// does not compile until the count is raised, while a count larger than the list would leave rows
// with a null key.
constexpr NamedStyleRow kNamedStyleRows[ParagraphStyleChooserView::kNamedStyleCount] = {
    {u"Title", 36, true},         {u"Subtitle", 24, false},     {u"Heading 1", 18, true}, {u"Heading 2", 16, true},
    {u"Subheading 1", 18, false}, {u"Subheading 2", 16, false}, {u"Body", 12, false}};

constexpr double kNominalStyleSize = 12;

// Ignores case for A to Z, so a document's "heading 1" takes the "Heading 1" row; other letters
// must match exactly. The sizes are compared first because this form of std::equal would read past
// the end of a shorter b.
bool sameStyleName(std::u16string_view a, std::u16string_view b) {
    auto lower = [](char16_t unit) { return unit >= u'A' && unit <= u'Z' ? char16_t(unit - u'A' + u'a') : unit; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char16_t x, char16_t y) { return lower(x) == lower(y); });
}

}  // namespace

ParagraphStyleChooserView::ParagraphStyleChooserView()
    : ParagraphStyleChooserView(RectMake(0, 0, 320, 436), UITableView::StylePlain) {}

ParagraphStyleChooserView::ParagraphStyleChooserView(const Rect& frame, UITableView::Style style)
    : UITableView(frame, style) {
    setDataSource(this);
    setDelegate(this);
}

// The table is its own data source and delegate; both are cleared first so that the base class,
// destroyed later, cannot call back into overrides that are already gone.
ParagraphStyleChooserView::~ParagraphStyleChooserView() {
    setDataSource(nullptr);
    setDelegate(nullptr);
    _styles.clear();
}

void ParagraphStyleChooserView::setViewDelegate(ParagraphStyleChooserViewDelegate* delegate) {
    m_viewDelegate = delegate;
    DocumentInfo* info = delegate ? delegate->documentInfo() : nullptr;
    Document1* document = info ? info->document() : nullptr;
    std::vector<Ref<NamedStyle>> own = documentParagraphStyles(document);
    for (const NamedStyleRow& row : kNamedStyleRows) {
        // The document's own style of the row's name takes the row, with the document's formatting.
        const Ref<String> name = DialogText(row.key);
        const auto same = std::find_if(own.begin(), own.end(), [&](const Ref<NamedStyle>& style) {
            return sameStyleName(style->styleName()->view(), name->view());
        });
        // Taking the match out of own keeps it from being listed again after the fixed rows. It is
        // copied before the erase, which invalidates the iterator. If two document styles share
        // the name, the first takes the row and the second stays in the tail.
        if (same != own.end()) {
            _styles.push_back(*same);
            own.erase(same);
            continue;
        }
        Ref<NamedStyle> style = make<NamedStyle>(document);
        style->setStyleName(DialogText(row.key).get());
        style->m_pCharacterStyle->SetFontSize(row.size);
        style->m_pCharacterStyle->SetBold_(row.bold);
        Ref<String> face = String::literal(u"Helvetica");
        style->m_pCharacterStyle->SetFontName_(face.get());
        _styles.push_back(style);
    }
    _styles.insert(_styles.end(), own.begin(), own.end());
    reloadData();
}

std::vector<Ref<NamedStyle>> ParagraphStyleChooserView::documentParagraphStyles(Document1* document) {
    std::vector<Ref<NamedStyle>> styles;
    DocumentContent* content = document ? document->GetDocumentContent() : nullptr;
    if (!content || document->GetStyleCount() == 0) return styles;
    // The styles the document's paragraphs are in, then the ones its style sheet offers first.
    class UsedStyles : public DocumentIterator1 {
    public:
        void HandleObjectStart(BaseChildObject1* node, int32_t, int32_t, int32_t) override {
            auto* paragraph = cast<Paragraph1>(node);
            ParagraphStyle1* style = paragraph ? paragraph->GetParagraphStyle() : nullptr;
            if (NamedStyle* named = style ? style->GetNamedStyle() : nullptr) used.insert(named);
        }
        std::unordered_set<const NamedStyle*> used;
    };
    // A first pass over the content gathers the named styles in use; the loop then walks the style
    // sheet, so the result has its order and a style is listed once however many paragraphs are in
    // it.
    Ref<UsedStyles> walk = make<UsedStyles>();
    content->Iterate(walk.get());
    for (uint32_t i = 0; i < document->GetStyleCount(); ++i) {
        NamedStyle* style = document->GetStyle(i);
        if (!style || style->m_eKind != NamedStyle::kParagraphKind || !style->styleName() ||
            style->styleName()->empty())
            continue;
        // Use outranks the flags: a hidden style that a paragraph is in still gets a row, whereas
        // an unused one must be a quick style and not hidden.
        if (walk->used.count(style) || (style->m_bQuickStyle && !style->m_bHidden)) styles.push_back(style);
    }
    return styles;
}

Ref<String> ParagraphStyleChooserView::faceNameOfStyle(const NamedStyle* style, float* nominalSize) {
    CharacterStyle* character = style ? style->m_pCharacterStyle.get() : nullptr;
    double size = kNominalStyleSize;
    bool bold = false, italic = false;
    ObjectRef name;
    if (character) {
        // A size that is NaN, infinite, zero or negative falls back to 12 like a missing one,
        // since the result goes into font creation and row height.
        if (!character->GetFontSize(&size) || !std::isfinite(size) || size <= 0) size = kNominalStyleSize;
        if (!character->GetBold(&bold)) bold = false;
        if (!character->GetItalic(&italic)) italic = false;
        character->GetFontName(&name);
    }
    if (nominalSize) *nominalSize = float(size);
    return GetStyledFontName(GetFontFamilyIndex(name.Str()), bold, italic);
}

float ParagraphStyleChooserView::scale() const {
    // Asked afresh for every row: the page's zoom may have changed since the last.
    const float s = m_viewDelegate ? m_viewDelegate->naturalScaleFactorForPoint(1.0f) : 1.0f;
    return std::isfinite(s) && s > 0 ? s : 1.0f;
}

int32_t ParagraphStyleChooserView::tableViewNumberOfRowsInSection(UITableView*, int32_t section) {
    if (section == 0) return int32_t(_styles.size());
    return section == 1 ? 1 : 0;
}

double ParagraphStyleChooserView::tableViewHeightForRowAtIndexPath(UITableView*, UIIndexPath path) {
    if (path.section != 0 || path.row < 0 || size_t(path.row) >= _styles.size()) return kMinimumRowHeight;
    float size = 0;
    Ref<String> face = faceNameOfStyle(_styles[size_t(path.row)].get(), &size);
    Ref<text::TextFont> font = text::TextFont::fontWithName(face->view(), size);
    const double textHeight = font ? font->sizeWithString(u"XXX").height : size;
    // The text is measured at its nominal size and scaled afterwards, with 20 points of padding. A
    // text height of 42 at scale 1.5 gives 63 + 20 = 83; one of 14 at scale 1 gives 34 and is
    // raised to 40.
    return std::max(kMinimumRowHeight, textHeight * scale() + 20);
}

Ref<UITableViewCell> ParagraphStyleChooserView::tableViewCellForRowAtIndexPath(UITableView* table, UIIndexPath path) {
    // Every row its own cell: each label keeps the face it was made with.
    Ref<String> identifier = String::create(format::PrintfU16("s%dr%d", path.section, path.row));
    Ref<UITableViewCell> cell = table->dequeueReusableCellWithIdentifier(identifier.get());
    if (!cell) {
        cell = make<UITableViewCell>(UITableViewCell::CellStyleValue1, identifier);
        cell->textLabel()->setBackgroundColor(UIColor::clearColor());
        cell->textLabel()->setFont(UIBoldSystemFont(17));
        cell->textLabel()->setAdjustsFontSizeToFitWidth(true);
    }
    if (path.section == 1 && path.row == 0) {
        cell->textLabel()->setText(DialogText(u"Style Options"));
        cell->setAccessoryType(UITableViewCell::AccessoryDisclosureIndicator);
    } else if (path.section == 0 && path.row >= 0 && size_t(path.row) < _styles.size()) {
        const NamedStyle* style = _styles[size_t(path.row)].get();
        float size = 0;
        Ref<String> face = faceNameOfStyle(style, &size);
        // Font and text are set outside the creation branch, so a reused cell follows a new zoom
        // or a new style in its row. The size is cut to whole points: 16 at scale 0.7 is 11.2 and
        // draws at 11.
        cell->textLabel()->setFont(text::TextFont::fontWithName(face->view(), std::trunc(scale() * size)));
        cell->textLabel()->setText(Ref<String>(style->styleName()));
    }
    return cell;
}

void ParagraphStyleChooserView::tableViewDidSelectRowAtIndexPath(UITableView*, UIIndexPath path) {
    if (path.section == 1 && path.row == 0) {
        Ref<ParagraphStyleStandaloneViewController> options = make<ParagraphStyleStandaloneViewController>();
        options->setTitle(DialogText(u"Style Options"));
        // The cast gives null when the delegate does not also implement ParagraphStyleDelegate;
        // the panel then shows its default values and its controls change nothing.
        options->setViewDelegate(dynamic_cast<ParagraphStyleDelegate*>(m_viewDelegate));
        options->setMomentaryCharacterStyleButtons(false);
        if (auto* container = dynamic_cast<SwitchableViewContainer*>(superview()))
            container->pushViewController(options, true);
        deselectRowAtIndexPath(path, true);
    } else if (path.section == 0 && path.row >= 0 && size_t(path.row) < _styles.size()) {
        if (m_viewDelegate)
            m_viewDelegate->paragraphStyleChooserViewDidChooseNamedStyle(_styles[size_t(path.row)].get());
    }
}

}  // namespace tsr
