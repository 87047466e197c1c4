#pragma once
// A named style of a document's style sheet: a name with the character and paragraph formatting
// it stands for. Styles based on it inherit what they do not set themselves; its own paragraph
// style may in turn be based on another named style.
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class DocSerializeHelper;

class DOC_STD;
class Document1;

class NamedStyle : public Object {
public:
    // document: the document whose style sheet holds the style (it owns the style, so it is not
    // retained). The new style has no name and its own empty character and paragraph styles.
    explicit NamedStyle(Document1* document = nullptr);
    ~NamedStyle() override;

    // The name as the user interface reads and sets it.
    String* styleName() const { return m_psName.get(); }
    // Keeps the string given.
    void setStyleName(String* name);

    // A named style of the same document with a copy of the name and of both styles' contents,
    // and the same DOC style definition.
    Ref<NamedStyle> copy() const;
    void setContent(NamedStyle* target) const;
    // The engine byte format: the record's length, and reading and writing it at a moving offset.
    uint32_t GetLength(DocSerializeHelper* context);
    void Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context);
    void Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context);

    Document1* m_pDocument = nullptr;
    Ref<String> m_psName;
    Ref<CharacterStyle> m_pCharacterStyle;
    Ref<ParagraphStyle1> m_pParagraphStyle;
    // The style definition of the DOC file the style was read from; not owned.
    DOC_STD* m_pSTD = nullptr;
    // What the style sheet defines the style for. A DOC file's runs are linked to their
    // paragraph's style as well as to the character styles they take, and a writer of another
    // format tells the two by this (m_pSTD may be gone by then); a table or list style formats
    // nothing here and is kept for its name.
    enum Kind : uint8_t { kParagraphKind, kCharacterKind, kTableKind, kNumberingKind };
    Kind m_eKind = kParagraphKind;
    // The style a paragraph typed after one of this style takes, as the style sheet names it;
    // none where it names none (the same style). Not kept alive: the document holds both.
    WeakRef<NamedStyle> m_pNextStyle;
    // The paragraph style's character twin and the other way round, where the sheet links two.
    WeakRef<NamedStyle> m_pLinkedStyle;
    // The style sheet hides the style from the lists of styles a user chooses from; it offers it
    // among the few shown first.
    bool m_bHidden = false;
    bool m_bQuickStyle = false;
    // The identifier of the package style it was read from, by which the package's paragraphs
    // name it; none for a style read from elsewhere or made here.
    Ref<String> m_psStyleId;
};

}  // namespace tsr
