#include "Classes/UI/spreadsheet/FormulaBar.h"

#include <string_view>

#include "Classes/UI/spreadsheet/WorkSheetViewController.h"
#include "platform/foundation/StringTable.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UINavigationController.h"

namespace tsr {

namespace {

// An owned copy in which a missing text is the empty one, never none.
Ref<String> formulaBarCopy(const String* text) {
    return String::create(text ? std::u16string(text->view()) : std::u16string());
}

bool formulaBarOnTablet() { return UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiom::Pad; }

}  // namespace

Rect FormulaTextField::textRectForBounds(const Rect& bounds) const {
    return RectMake(bounds.origin.x, bounds.origin.y + 3, bounds.size.width - 30, bounds.size.height - 3);
}

FormulaBar::FormulaBar(const Rect& frame) : UIView(frame) {
    setBackgroundColor(UIColor::whiteColor());
    m_formulaField = newTextField();
    m_coordLabel = newLabelControl();
    m_formulaField->setDelegate(this);
    addSubview(m_formulaField);
    addSubview(m_coordLabel);
}

FormulaBar::~FormulaBar() {
    if (m_formulaField) m_formulaField->setDelegate(nullptr);
}

Ref<FormulaTextField> FormulaBar::newTextField() {
    Ref<FormulaTextField> field = make<FormulaTextField>(Rect{});
    field->setBorderStyle(UITextField::BorderStyle::None);
    field->setTextColor(UIColor::blackColor());
    field->setBackgroundColor(UIColor::whiteColor());
    std::u16string placeholder(stringtable::Lookup(u"Enter value").value_or(u""));
    field->setPlaceholder(String::create(std::move(placeholder)));
    // The field shows the cell's formula or nothing at all: named in words of its own.
    field->setAccessibilityLabel(String::create(stringtable::Lookup(u"Formula").value_or(u"Formula")));
    field->traits().autocorrectionType = UITextInputTraits::Autocorrection::No;
    field->traits().keyboardType = UITextInputTraits::Keyboard(m_keyboardType);
    field->traits().returnKeyType = UITextInputTraits::ReturnKey::Done;
    field->setClearButtonMode(UITextField::ViewMode::WhileEditing);
    return field;
}

Ref<UILabel> FormulaBar::newLabelControl() {
    Ref<UILabel> label = make<UILabel>(Rect{});
    label->setFont(UISystemFont(16));
    label->setTextColor(UIColor::colorWithRedGreenBlueAlpha(0, 0, 1, 1));
    return label;
}

void FormulaBar::layoutSubviews() {
    const double w = frame().size.width, h = frame().size.height;
    m_formulaField->setFrame(RectMake(w / 4 + 5, 0, 3 * w / 4 - 5, h));
    m_coordLabel->setFrame(RectMake(5, 0, w / 4 - 5, h));
}

void FormulaBar::drawRect(const Rect& rect, graphics::Context* context) {
    UIView::drawRect(rect, context);
    const double x = frame().size.width / 4 + 1;
    context->setStrokeColor(graphics::Color{0, 0, 0, 1, 4});
    context->setLineWidth(1);
    context->beginPath();
    context->moveToPoint(x, rect.origin.y);
    context->addLineToPoint(x, rect.origin.y + rect.size.height);
    context->strokePath();
}

void FormulaBar::setKeyboardInputView(UIView* view) {
    if (formulaBarOnTablet()) m_formulaField->setInputView(view);
}

void FormulaBar::hideKeyboard() { m_formulaField->resignFirstResponder(); }

void FormulaBar::setKeyboardType(int32_t type) {
    m_keyboardType = type;
    m_formulaField->traits().keyboardType = UITextInputTraits::Keyboard(type);
}

bool FormulaBar::setFocus() { return m_formulaField->becomeFirstResponder(); }

bool FormulaBar::hasFocus() const { return m_formulaField->isFirstResponder(); }

void FormulaBar::setCoord(Ref<String> coord) { m_coordLabel->setText(std::move(coord)); }

String* FormulaBar::Coord() const { return m_coordLabel->text(); }

String* FormulaBar::Formula() const { return m_formulaField->text(); }

void FormulaBar::setFormula(Ref<String> text) {
    m_formulaField->setText(text);
    m_currentFormula = formulaBarCopy(text.get());
    m_psPreviousValue = formulaBarCopy(m_formulaField->text());
}

void FormulaBar::appendFormula(const String* reference) {
    std::u16string text = m_currentFormula ? std::u16string(m_currentFormula->view()) : std::u16string();
    if (reference) text += reference->view();
    m_formulaField->setText(String::create(std::move(text)));
    m_appendedFormula = formulaBarCopy(reference);
}

bool FormulaBar::cellClickWillUpdateFormula() const {
    const String* text = m_formulaField->text();
    if (!m_formulaField->isEditing() || !text || text->empty()) return false;
    const std::u16string_view t = text->view();
    if (m_appendedFormula && !m_appendedFormula->empty()) {
        const size_t at = t.find(m_appendedFormula->view());
        if (at != std::u16string_view::npos && at + m_appendedFormula->view().size() == t.size()) return true;
    }
    const char16_t last = t.back();
    if (std::u16string_view(u"(*+,-/<=>^").find(last) != std::u16string_view::npos) return true;
    return last == u':' && t.find(u'(') != std::u16string_view::npos;
}

bool FormulaBar::textFieldShouldChangeCharactersInRange(UITextField* field, uint32_t location, uint32_t length,
                                                        const std::u16string& replacement) {
    std::u16string text = field->text() ? std::u16string(field->text()->view()) : std::u16string();
    if (uint64_t(location) + length > text.size()) return false;
    text.replace(location, length, replacement);
    m_currentFormula = String::create(std::move(text));
    m_appendedFormula = nullptr;
    return true;
}

bool FormulaBar::textFieldShouldClear(UITextField* field) {
    const std::u16string_view now = field->text() ? field->text()->view() : std::u16string_view();
    const std::u16string_view stored = m_psPreviousValue ? m_psPreviousValue->view() : std::u16string_view();
    if (now == stored) return true;
    field->setText(formulaBarCopy(m_psPreviousValue.get()));
    return false;
}

bool FormulaBar::textFieldShouldReturn(UITextField* field) {
    if (field != m_formulaField.get()) return true;
    m_appendedFormula = nullptr;
    bool answer = true;
    if (!formulaBarOnTablet() && m_viewController && !m_viewController->hardwareKeyboardInUse()) {
        UINavigationController* navigation = m_viewController->navigationController();
        if (navigation && navigation->isNavigationBarHidden()) {
            field->resignFirstResponder();
            answer = false;
        }
    }
    if (m_viewController) {
        Ref<FormulaBar> keep(this);
        m_viewController->cellFormulaChanged(true);
    }
    return answer;
}

void FormulaBar::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    if (!touches.empty() && touches.front()->tapCount() == 1 && m_viewController) {
        const Point p = touches.front()->locationInView(m_formulaField.get());
        if (!m_formulaField->pointInside(p, event)) m_viewController->coordTouched();
    }
    UIView::touchesEnded(touches, event);
}

}  // namespace tsr
