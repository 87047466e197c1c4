#include "app/wordprocessor/light/Paragraph.h"

#include <algorithm>

#include "Classes/UI/foundation/FontManager.h"
#include "app/wordprocessor/light/ImageBlock.h"
#include "app/wordprocessor/light/StyleObject.h"
#include "app/wordprocessor/light/TextBlock.h"
#include "platform/foundation/Exception.h"
#include "platform/graphics/Picture.h"

namespace tsr {

Ref<StyleChange> CopyOfStyle(const StyleObject* style) {
    Ref<StyleChange> copy = make<StyleChange>(style);
    return copy;
}

Ref<StyleChange> CopyOfRunStyle(const StyleObject* style) {
    Ref<StyleChange> copy = make<StyleChange>(style);
    if (const auto* change = dynamic_cast<const StyleChange*>(style)) copy->setMask(change->mask());
    return copy;
}

Paragraph::Paragraph() : _lines(MutableArray::create()), _spellingErrors(MutableArray::create()) {}

Paragraph::~Paragraph() {
    if (_lines) _lines->removeAllObjects();
}

Ref<Paragraph> Paragraph::initWithParent(BaseChildObject* parent) {
    Ref<Paragraph> paragraph = make<Paragraph>();
    paragraph->setParent(parent);
    if (parent) paragraph->setScaleLeftAndRightMargins(parent->scaleLeftAndRightMargins());
    paragraph->initializeWithText(String::literal(u"").get());
    return paragraph;
}

Ref<Paragraph> Paragraph::initWithText(const String* text) {
    Ref<Paragraph> paragraph = make<Paragraph>();
    paragraph->initializeWithText(text);
    return paragraph;
}

Ref<StyleChange> Paragraph::newDefaultStyle() const {
    Ref<StyleChange> style = make<StyleChange>(false, false, false, FontManager::GetDefaultFontIndex(), 10.0f,
                                               kLightOpaqueBlack, kLightNoColor);
    resetStyleToDefaultParagraphStyle(style.get());
    return style;
}

void Paragraph::initializeWithText(const String* text) {
    Ref<StyleChange> style = newDefaultStyle();
    _currentStyle = style;
    addTextBlockWithText(text, CopyOfStyle(style.get()), true);
    setLineSpacing(240);
    setBLineSpacingIsMultiplier(true);
}

void Paragraph::resetStyleToDefaultParagraphStyle(StyleObject* style) const {
    const StyleChange* defaults = defaultParagraphStyle();
    if (!defaults || !style) return;
    style->setBold(defaults->bold());
    style->setItalic(defaults->italic());
    style->setUnderline(defaults->underline());
    style->setFontSize(defaults->fontSize());
    style->setFontNameIndex(defaults->fontNameIndex(), defaults->fileFontName());
    style->setColor(defaults->color());
    style->setBackColor(defaults->backColor());
}

Block* Paragraph::blockAtIndex(int32_t index) const { return cast<Block>(GetObjectAtIndex(index)); }
int32_t Paragraph::blockCount() const { return objects() ? int32_t(objects()->count()) : 0; }

Ref<TextBlock> Paragraph::NewTextBlock(bool add, bool setupStyle) {
    Ref<TextBlock> block = make<TextBlock>();
    if (setupStyle) block->setStyle(newDefaultStyle());
    if (add) AddObject(block);
    return block;
}

Ref<ImageBlock> Paragraph::NewImageBlock(bool add) {
    Ref<ImageBlock> block = make<ImageBlock>();
    if (add) AddObject(block);
    return block;
}

Ref<TextBlock> Paragraph::addTextBlockWithText(const String* text, Ref<StyleChange> style, bool add) {
    Ref<TextBlock> block = make<TextBlock>();
    block->setText(text ? text : String::literal(u"").get());
    block->setStyle(std::move(style));
    if (add) AddObject(block);
    return block;
}

void Paragraph::pushStyle(Ref<StyleObject> style) { _currentStyle = std::move(style); }

void Paragraph::addText(const String* text) { addTextBlockWithText(text, CopyOfStyle(_currentStyle.get()), true); }

void Paragraph::addImage(Ref<Picture> picture) {
    AddObject(make<ImageBlock>(std::move(picture), CopyOfStyle(_currentStyle.get())));
}

void Paragraph::removeAllBlocks() {
    if (objects()) objects()->removeAllObjects();
}

int32_t Paragraph::getCharacterCount() const {
    int64_t total = 0;
    for (int32_t k = 0, n = blockCount(); k < n; ++k)
        if (const Block* block = blockAtIndex(k)) total += block->blockLength();
    return int32_t(total);
}

bool Paragraph::containsCharacters() const {
    for (int32_t k = 0, n = blockCount(); k < n; ++k)
        if (const Block* block = blockAtIndex(k); block && block->blockLength() > 0) return true;
    return false;
}

void Paragraph::removeBlock(Block* block) {
    if (objects() && block) objects()->removeObjectIdenticalTo(block);
}

void Paragraph::insertString(const String* string, InsertionPoint* p) {
    if (!p || !p->block() || !string) return;
    if (auto* field = cast<TextBlock>(p->block()); field && field->slideNumberField()) {
        // Text typed at a field goes in a run of its own before or after it, in its style.
        const int32_t at = indexOfObject(field);
        if (at == kLightNotFound) return;
        const bool before = p->uiBlockIndex() == 0;
        Ref<TextBlock> typed = make<TextBlock>();
        typed->setStyle(CopyOfRunStyle(field->style()));
        typed->setText(string);
        InsertObject(typed, uint32_t(before ? at : at + 1));
        // The caret after the typed text: what is typed next joins it.
        p->setBlock(typed);
        p->setUiBlockIndex(uint32_t(typed->blockLength()));
        return;
    }
    if (!cast<TextBlock>(p->block())) {
        Ref<Block> picture = p->block();
        const bool after = p->uiBlockIndex() != 0;
        Ref<Array> list = Array::create({Ref<Object>(make<TextBlock>())});
        cast<TextBlock>(list->objectAtIndex(0))->setStyle(CopyOfStyle(picture->style()));
        insertBlocks(list.get(), p);
        if (after) moveForwards(p, nullptr, false);
        else moveBackwards(p, nullptr, false);
    }
    auto* block = cast<TextBlock>(p->block());
    if (!block) return;
    if (p->uiBlockIndex() < uint32_t(block->blockLength())) block->insertString(string, int32_t(p->uiBlockIndex()));
    else block->appendString(string);
    block->setWidth(0);
}

static Ref<Picture> copyOfParagraphPicture(const Picture* picture) {
    if (!picture) return nullptr;
    return make<Picture>(picture->pixelWidth(), picture->pixelHeight(), picture->layout(), picture->pixels());
}

Ref<ImageBlock> Paragraph::insertImage(Picture* picture, InsertionPoint* p, uint16_t ratio) {
    const Block* at = p ? p->block() : nullptr;
    Ref<ImageBlock> block =
        make<ImageBlock>(copyOfParagraphPicture(picture), CopyOfStyle(at ? at->style() : _currentStyle.get()));
    block->imageAttributes()->m_usXRatio = ratio;
    block->imageAttributes()->m_usYRatio = ratio;
    Ref<Array> list = Array::create({Ref<Object>(block)});
    insertBlocks(list.get(), p);
    return block;
}

void Paragraph::insertBlockCopy(Block* source, uint32_t index) {
    Ref<Block> copy;
    if (auto* text = cast<TextBlock>(source)) {
        Ref<TextBlock> plain = make<TextBlock>();
        plain->setText(text->text());
        plain->setStyle(CopyOfRunStyle(text->style()));
        plain->setSlideNumberField(text->slideNumberField());
        copy = plain;
    } else if (auto* image = cast<ImageBlock>(source)) {
        copy = make<ImageBlock>(image, CopyOfRunStyle(image->style()));
    }
    if (copy) InsertObject(copy, index);
}

void Paragraph::insertBlocks(const Array* blocks, InsertionPoint* p) {
    if (!blocks || !p) return;
    Block* at = p->block();
    if (blocks->count() == 1 && at) {
        auto* only = cast<TextBlock>(blocks->objectAtIndex(0));
        // A run in the caret's own style and class joins the caret's run rather than splitting it;
        // a slide-number field stays a run of its own.
        if (only && !only->slideNumberField() && only->style() && at->style() &&
            only->style()->isEqualTo(at->style()) && typeid(*at) != typeid(ImageBlock) &&
            dynamic_cast<const TextBlock*>(at) &&
            (typeid(*only) == typeid(*at) || (typeid(*at) == typeid(TextBlock)))) {
            insertString(only->text(), p);
            return;
        }
    }
    uint32_t index = 0;
    const int32_t found = at ? indexOfObject(at) : kLightNotFound;
    if (p->uiBlockIndex() != 0) {
        if (at) splitBlock(at, p->uiBlockIndex());
        index = found == kLightNotFound ? 0 : uint32_t(found) + 1;
    } else {
        index = found == kLightNotFound ? 0 : uint32_t(found);
    }
    for (uint32_t k = 0; k < blocks->count(); ++k)
        if (auto* block = cast<Block>(blocks->objectAtIndex(k))) insertBlockCopy(block, index + k);
}

void Paragraph::splitBlock(Block* block, uint32_t index) {
    if (!block) return;
    const int32_t found = indexOfObject(block);
    const uint32_t after = found == kLightNotFound ? 1 : uint32_t(found) + 1;
    Ref<TextBlock> tail = make<TextBlock>();
    tail->setStyle(CopyOfStyle(block->style()));
    if (auto* text = cast<TextBlock>(block)) {
        const uint32_t length = uint32_t(text->blockLength());
        const uint32_t at = std::min(index, length);
        tail->setText(text->text()->substring(at, length - at).get());
        text->deleteCharactersInRange(at, length - at);
        text->setWidth(0);
    }
    InsertObject(tail, after);
}

void Paragraph::splitParagraphInto(Paragraph* newParagraph, InsertionPoint* p) {
    if (!newParagraph || !p || !p->block()) return;
    Ref<Block> at = p->block();
    const int32_t b = indexOfObject(at);
    if (b == kLightNotFound) return;
    const bool isText = cast<TextBlock>(at.get()) != nullptr;
    if (isText) splitBlock(at, p->uiBlockIndex());
    const int32_t s = (isText || p->uiBlockIndex() != 0) ? 1 : 0;
    const int32_t moving = blockCount() - b - s;
    if (moving >= 1) {
        newParagraph->removeAllBlocks();
        for (int32_t k = 0; k < moving; ++k) {
            Ref<Block> block = blockAtIndex(b + s);
            objects()->removeObjectAtIndex(uint32_t(b + s));
            newParagraph->AddObject(block);
        }
    }
    if (blockCount() == 0) addTextBlockWithText(nullptr, CopyOfStyle(at->style()), true);
}

// A piece of a text block, whole or in part, in a block of its own: a piece of a slide-number
// field is the field still, so that an undo or a paste of it gives the field back (an empty piece,
// the edge of a range beside the field, is not: it would bring a number of its own).
static void appendCopyOfTextPiece(Paragraph* target, const TextBlock* source, const String* piece) {
    Ref<TextBlock> copy = target->addTextBlockWithText(piece, CopyOfRunStyle(source->style()), true);
    copy->setSlideNumberField(source->slideNumberField() && piece && !piece->empty());
}

static void appendCopyOfParagraphBlock(Paragraph* target, Block* source) {
    if (auto* text = cast<TextBlock>(source)) {
        appendCopyOfTextPiece(target, text, text->text());
    } else if (auto* image = cast<ImageBlock>(source)) {
        target->AddObject(make<ImageBlock>(image, CopyOfRunStyle(image->style())));
    }
}

void Paragraph::copySelection(SelectionRange* range, Paragraph* target) const {
    if (!range || !target || !range->ipstart() || !range->ipend()) return;
    Block* first = range->ipstart()->block();
    Block* last = range->ipend()->block();
    const uint32_t s = range->ipstart()->uiBlockIndex(), e = range->ipend()->uiBlockIndex();
    if (first == last) {
        if (!first) return;
        if (auto* text = cast<TextBlock>(first)) appendCopyOfTextPiece(target, text, textFromSelection(range).get());
        // A picture is in the range only when the range runs over it: a range that ends before it
        // (or starts after it) would take a picture that a deletion of the same range keeps.
        else if (s == 0 && e >= 1) appendCopyOfParagraphBlock(target, first);
        return;
    }
    const int32_t i = indexOfObject(first), j = indexOfObject(last);
    if (i == kLightNotFound || j == kLightNotFound) return;
    if (auto* text = cast<TextBlock>(first)) {
        const uint32_t length = uint32_t(text->blockLength());
        const uint32_t at = std::min(s, length);
        appendCopyOfTextPiece(target, text, text->text()->substring(at, length - at).get());
    } else if (s == 0) {
        appendCopyOfParagraphBlock(target, first);
    }
    for (int32_t k = i + 1; k < j; ++k) appendCopyOfParagraphBlock(target, blockAtIndex(k));
    if (auto* text = cast<TextBlock>(last)) {
        const uint32_t at = std::min(e, uint32_t(text->blockLength()));
        appendCopyOfTextPiece(target, text, text->text()->substring(0, at).get());
    } else if (e == 1) {
        appendCopyOfParagraphBlock(target, last);
    }
}

Ref<SelectionRange> Paragraph::rangeBetween(Block* first, uint32_t start, Block* last, uint32_t end) const {
    Ref<SelectionRange> range = make<SelectionRange>();
    auto* self = const_cast<Paragraph*>(this);
    range->ipstart()->setParagraph(self);
    range->ipstart()->setBlock(first);
    range->ipstart()->setUiBlockIndex(start);
    range->ipend()->setParagraph(self);
    range->ipend()->setBlock(last);
    range->ipend()->setUiBlockIndex(end);
    return range;
}

Ref<SelectionRange> Paragraph::rangeFromStartTo(const InsertionPoint* p) const {
    return rangeBetween(blockAtIndex(0), 0, p->block(), p->uiBlockIndex());
}

Ref<SelectionRange> Paragraph::rangeToEndFrom(const InsertionPoint* p) const {
    Block* last = blockAtIndex(blockCount() - 1);
    return rangeBetween(p->block(), p->uiBlockIndex(), last, last ? uint32_t(last->blockLength()) : 0);
}

void Paragraph::copyFromStartToInsertionPointIntoParagraph(InsertionPoint* p, Paragraph* target) const {
    if (!target || !p) return;
    copyAttributes(target);
    Ref<SelectionRange> range = rangeFromStartTo(p);
    copySelection(range.get(), target);
}

void Paragraph::copyFromInsertionPointToEndIntoParagraph(InsertionPoint* p, Paragraph* target) const {
    if (!target || !p) return;
    copyAttributes(target);
    Ref<SelectionRange> range = rangeToEndFrom(p);
    copySelection(range.get(), target);
}

void Paragraph::copyFromStartToInsertionPoint(InsertionPoint* p, DocumentObject* target) const {
    if (auto* paragraph = cast<Paragraph>(target)) copyFromStartToInsertionPointIntoParagraph(p, paragraph);
    else DocumentObject::copyFromStartToInsertionPoint(p, target);
}

void Paragraph::copyFromInsertionPointToEnd(InsertionPoint* p, DocumentObject* target) const {
    if (auto* paragraph = cast<Paragraph>(target)) copyFromInsertionPointToEndIntoParagraph(p, paragraph);
    else DocumentObject::copyFromInsertionPointToEnd(p, target);
}

void Paragraph::copyIntoObject(DocumentObject* target) const {
    copyAttributes(target);
    auto* paragraph = cast<Paragraph>(target);
    if (!paragraph) return;
    paragraph->removeAllBlocks();
    for (int32_t k = 0, n = blockCount(); k < n; ++k) appendCopyOfParagraphBlock(paragraph, blockAtIndex(k));
}

Ref<DocumentObject> Paragraph::newObjectOfSameClass() const { return make<Paragraph>(); }

Ref<BaseChildObject> Paragraph::copyObject() const { return CopyObjectOfClass(this); }

void Paragraph::copyListMarksInto(Paragraph* paragraph) const {
    if (!paragraph || paragraph == this) return;
    paragraph->_bulletText = _bulletText;
    paragraph->_bulletFontName = _bulletFontName;
    paragraph->_bulletSize = _bulletSize;
    paragraph->_numberScheme = _numberScheme;
    paragraph->_listMarkHangTwips = _listMarkHangTwips;
}

void Paragraph::copyAttributes(BaseChildObject* target) const {
    DocumentObject::copyAttributes(target);
    copyListMarksInto(cast<Paragraph>(target));
}

void Paragraph::Copy(BaseChildObject* target) const {
    DocumentObject::Copy(target);
    auto* paragraph = cast<Paragraph>(target);
    if (!paragraph || paragraph == this) return;
    copyListMarksInto(paragraph);
    paragraph->setLineSpacing(lineSpacing());
    paragraph->setBLineSpacingIsMultiplier(bLineSpacingIsMultiplier());
    if (_currentStyle) paragraph->_currentStyle = CopyOfStyle(_currentStyle.get());
}

bool Paragraph::deleteCharacterBeforeInsertionPoint(InsertionPoint* p) {
    if (!p || blockCount() == 0) return false;
    Ref<Block> caretBlock = p->block();
    const int32_t caretIndex = indexOfObject(caretBlock);
    if (caretIndex == kLightNotFound) return false;
    if (p->uiBlockIndex() == 0 && caretIndex == 0) return false;
    const bool fromLaterBlock = p->uiBlockIndex() == 0;
    if (fromLaterBlock) {
        moveInsertionPointToPreviousBlock(p, caretBlock);
        if (p->block() && p->block()->blockLength() == 0) {
            removeBlock(p->block());
            p->setBlock(caretBlock);
            p->setUiBlockIndex(0);
            return true;
        }
    }
    Ref<Block> block = p->block();
    bool emptied = !cast<TextBlock>(block.get());
    if (auto* text = cast<TextBlock>(block.get())) {
        const uint32_t i = p->uiBlockIndex();
        if (i >= 1 && i <= uint32_t(text->blockLength())) text->deleteCharactersInRange(i - 1, 1);
        text->setWidth(0);
        if (text->blockLength() == 0) emptied = true;
        else if (!fromLaterBlock) p->setUiBlockIndex(i - 1);
    }
    if (emptied) {
        const int32_t index = indexOfObject(block);
        if (index != kLightNotFound && index > 0) {
            moveInsertionPointToPreviousBlock(p, block);
            removeBlock(block);
        } else {
            p->setBlock(block);
            p->setUiBlockIndex(0);
        }
    }
    if (fromLaterBlock && indexOfObject(caretBlock) != kLightNotFound) {
        p->setBlock(caretBlock);
        p->setUiBlockIndex(0);
    }
    return true;
}

bool Paragraph::deleteCharactersInRange(SelectionRange* range) {
    if (!range || !range->ipstart() || !range->ipend()) return true;
    Ref<Block> first = range->ipstart()->block();
    Ref<Block> last = range->ipend()->block();
    if (!first || !last) return true;
    deleteBlocksInRange(range);
    // A paragraph keeps a run to type into: a deletion that took its last block (a picture
    // standing alone) leaves an empty run of that block's style.
    if (blockCount() == 0) addTextBlockWithText(nullptr, CopyOfStyle(first->style()), true);
    return true;
}

void Paragraph::deleteBlocksInRange(SelectionRange* range) {
    Ref<Block> first = range->ipstart()->block();
    Ref<Block> last = range->ipend()->block();
    const uint32_t s = range->ipstart()->uiBlockIndex(), e = range->ipend()->uiBlockIndex();
    if (first == last) {
        if (auto* text = cast<TextBlock>(first.get())) {
            try {
                if (e > s) text->deleteCharactersInRange(s, e - s);
            } catch (const Exception&) {
                // A range outside the text deletes nothing; the caller repositions the caret anyway.
            }
            text->setWidth(0);
        } else if (s == 0 && e == 1) {
            removeBlock(first);
        }
        return;
    }
    const int32_t i = indexOfObject(first), j = indexOfObject(last);
    if (i == kLightNotFound || j == kLightNotFound || i > j) return;
    std::vector<Ref<Block>> between;
    for (int32_t k = i + 1; k < j; ++k) between.emplace_back(blockAtIndex(k));
    if (auto* text = cast<TextBlock>(first.get())) {
        if (s == 0) {
            removeBlock(first);
        } else {
            const uint32_t length = uint32_t(text->blockLength());
            if (s < length) text->deleteCharactersInRange(s, length - s);
            text->setWidth(0);
            text->setHeight(0);
        }
    } else if (s == 0) {
        range->ipstart()->setUiBlockIndex(1);
        removeBlock(first);
    }
    for (Ref<Block>& block : between) removeBlock(block);
    if (auto* text = cast<TextBlock>(last.get())) {
        const uint32_t length = uint32_t(text->blockLength());
        if (e == length && blockCount() >= 2) {
            removeBlock(last);
        } else {
            text->deleteCharactersInRange(0, std::min(e, length));
            text->setWidth(0);
            text->setHeight(0);
            if (e == length && blockCount() == 1 && text->ownStyle())
                resetStyleToDefaultParagraphStyle(text->ownStyle());
        }
    } else if (e == 1) {
        removeBlock(last);
    }
    return;
}

void Paragraph::deleteCharactersFromStartToInsertionPoint(InsertionPoint* p) {
    if (!p || blockCount() == 0) return;
    Ref<SelectionRange> range = rangeFromStartTo(p);
    deleteCharactersInRange(range.get());
}

void Paragraph::deleteCharactersToEndFromInsertionPoint(InsertionPoint* p) {
    if (!p || blockCount() == 0) return;
    Ref<SelectionRange> range = rangeToEndFrom(p);
    deleteCharactersInRange(range.get());
}

// A picture reads as one space in extracted text.
static std::u16string_view paragraphBlockText(Block* block) {
    if (auto* text = cast<TextBlock>(block)) return text->text() ? text->text()->view() : std::u16string_view();
    if (cast<ImageBlock>(block)) return u" ";
    return {};
}

Ref<String> Paragraph::textFromDocumentObject() const {
    std::u16string text;
    for (int32_t k = 0, n = blockCount(); k < n; ++k) text.append(paragraphBlockText(blockAtIndex(k)));
    return String::create(std::move(text));
}

Ref<String> Paragraph::textFromSelection(SelectionRange* range) const {
    if (!range || !range->ipstart() || !range->ipend()) return String::create(std::u16string());
    Block* first = range->ipstart()->block();
    Block* last = range->ipend()->block();
    const uint32_t s = range->ipstart()->uiBlockIndex(), e = range->ipend()->uiBlockIndex();
    const int32_t i = indexOfObject(first), j = indexOfObject(last);
    if (i == kLightNotFound || j == kLightNotFound) return String::create(std::u16string());
    std::u16string text;
    if (i == j) {
        const std::u16string_view whole = paragraphBlockText(first);
        if (s < whole.size() && e > s) text.assign(whole.substr(s, e - s));
        return String::create(std::move(text));
    }
    const std::u16string_view head = paragraphBlockText(first);
    if (cast<ImageBlock>(first)) {
        if (s == 0) text.append(head);
    } else if (s < head.size()) {
        text.append(head.substr(s));
    }
    for (int32_t k = i + 1; k < j; ++k) text.append(paragraphBlockText(blockAtIndex(k)));
    const std::u16string_view tail = paragraphBlockText(last);
    if (cast<ImageBlock>(last)) {
        if (e == 1) text.append(tail);
    } else {
        text.append(tail.substr(0, std::min<size_t>(e, tail.size())));
    }
    return String::create(std::move(text));
}

}  // namespace tsr
