#include "engine/richtext/model/DocData.h"

#include <vector>

#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocSerializeHelper.h"
#include "engine/richtext/model/NamedStyle.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/TextRun.h"
#include "platform/foundation/Exception.h"

namespace tsr {

namespace {

// Kinds of the objects of document data.
constexpr uint8_t kDocDataParagraphKind = 0;
constexpr uint8_t kDocDataTableKind = 1;
constexpr uint8_t kDocDataRowKind = 2;
constexpr uint8_t kDocDataCellKind = 3;

uint8_t docDataKindOf(BaseChildObject1* node) {
    if (dynamic_cast<Paragraph1*>(node)) return kDocDataParagraphKind;
    if (dynamic_cast<Table1*>(node)) return kDocDataTableKind;
    if (dynamic_cast<TableRow1*>(node)) return kDocDataRowKind;
    if (dynamic_cast<TableCell1*>(node)) return kDocDataCellKind;
    return kDocDataParagraphKind;
}

Ref<BaseChildObject1> newDocDataObject(uint8_t kind) {
    switch (kind) {
        case kDocDataParagraphKind: return make<Paragraph1>(true);
        case kDocDataTableKind: return make<Table1>();
        case kDocDataRowKind: return make<TableRow1>();
        case kDocDataCellKind: return make<TableCell1>();
        default: DocSerializeHelper::Fail();
    }
}

// The paragraph that text data fills next, with the run its text goes into.
TextRun* appendTextDataParagraph(DocData* content) {
    Ref<Paragraph1> paragraph = make<Paragraph1>(true);
    content->AddDataObject(paragraph.get());
    return paragraph->NewTextRun(0xFFFFFFFFu);
}

void setTextDataRunText(TextRun* run, std::u16string_view text) {
    if (!text.empty()) run->m_psText = MutableString::create(text);
}

}  // namespace

DocData::DocData(Document1* document, uint16_t type)
    : m_pDocument(document), m_iType(type), m_data(MutableArray::create()) {}

DocData::~DocData() = default;

void DocData::AddDataObject(BaseChildObject1* node) { m_data->addObject(Ref<Object>(node)); }

Ref<Data> DocData::ConvertToNSData(bool document) {
    const bool previous = m_pDocument ? m_pDocument->SetInternalCallsAllowed(true) : true;
    Ref<Data> data = document ? ConvertToDocumentNSData() : ConvertToTextNSData();
    if (m_pDocument) m_pDocument->SetInternalCallsAllowed(previous);
    return data;
}

Ref<DocData> DocData::ConvertFromNSData(Document1* document, const Data* data, bool asDocument) {
    return asDocument ? ConvertFromDocumentNSData(document, data) : ConvertFromTextNSData(document, data);
}

Ref<Data> DocData::ConvertToDocumentNSData() {
    std::vector<BaseChildObject1*> objects;
    for (uint32_t i = 0; i < m_data->count(); ++i)
        if (auto* node = dynamic_cast<BaseChildObject1*>(m_data->objectAtIndex(i))) objects.push_back(node);
    try {
        DocSerializeHelper sizing(false, 0);
        sizing.m_uiLayout = DocSerializeHelper::kMarkStyleLayout;
        uint64_t total = 8;
        for (BaseChildObject1* node : objects) total += 1 + uint64_t(node->GetLength(&sizing));
        if (m_bAddParagraphTerminator) ++total;
        if (total > 0xFFFFFFFFu) return nullptr;
        std::vector<uint8_t> bytes(total);
        DocSerializeHelper context(false, uint32_t(total));
        context.m_uiLayout = DocSerializeHelper::kMarkStyleLayout;
        uint32_t offset = 0;
        // The first field, once reserved and written 0, says the layout of the records.
        context.WriteUInt16(bytes.data(), offset, context.m_uiLayout);
        context.WriteUInt16(bytes.data(), offset, m_iType);
        context.WriteUInt32(bytes.data(), offset, uint32_t(objects.size()));
        for (BaseChildObject1* node : objects) {
            context.WriteUInt8(bytes.data(), offset, docDataKindOf(node));
            node->Write(bytes.data(), offset, &context);
        }
        // A copy that took the last paragraph's mark says so after the objects; one that did not
        // writes the bytes of before, which readers of before still read.
        if (m_bAddParagraphTerminator) context.WriteUInt8(bytes.data(), offset, 1);
        return Data::create(std::move(bytes));
    } catch (const Exception&) {
        return nullptr;
    }
}

Ref<DocData> DocData::ConvertFromDocumentNSData(Document1* document, const Data* data) {
    if (!data || data->length() > 0xFFFFFFFFu) return nullptr;
    const uint8_t* bytes = data->bytes();
    DocSerializeHelper context(true, uint32_t(data->length()));
    // The records name styles by name: the pasting document's style of that name and kind.
    context.m_namedStyleOf = [document](std::u16string_view name, uint8_t kind) {
        return document ? document->GetStyleNamed(name, kind) : nullptr;
    };
    try {
        uint32_t offset = 0;
        // Any other value than the layouts with style names reads as the data of before them,
        // whose field was reserved and never checked.
        if (const uint16_t layout = context.ReadUInt16(bytes, offset);
            layout == DocSerializeHelper::kStyleNamesLayout || layout == DocSerializeHelper::kMarkStyleLayout)
            context.m_uiLayout = layout;
        Ref<DocData> content = make<DocData>(document, context.ReadUInt16(bytes, offset));
        const uint32_t count = context.ReadUInt32(bytes, offset);
        for (uint32_t i = 0; i < count; ++i) {
            Ref<BaseChildObject1> node = newDocDataObject(context.ReadUInt8(bytes, offset));
            node->Read(bytes, offset, &context);
            content->AddDataObject(node.get());
        }
        // Data of before ends with its objects, and then pastes without a closing mark.
        if (offset < data->length()) {
            const uint8_t mark = context.ReadUInt8(bytes, offset);
            if (mark != 1 || offset != data->length()) DocSerializeHelper::Fail();
            content->SetAddParagraphTerminator(true);
        }
        return content;
    } catch (const Exception&) {
        return nullptr;
    }
}

Ref<Data> DocData::ConvertToTextNSData() {
    Ref<MutableString> text = MutableString::create();
    for (uint32_t i = 0; i < m_data->count(); ++i) {
        auto* node = dynamic_cast<BaseChildObject1*>(m_data->objectAtIndex(i));
        if (!node) continue;
        Ref<MutableString> own = node->GetText(false);
        text->appendString(own.get());
        // A paragraph with its mark already ends in its break.
        if (!own || !own->view().ends_with(u"\r\n")) text->append(u"\r\n");
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(2 * text->length());
    for (char16_t unit : text->view()) {
        bytes.push_back(uint8_t(unit));
        bytes.push_back(uint8_t(unit >> 8));
    }
    return Data::create(std::move(bytes));
}

Ref<DocData> DocData::ConvertFromTextNSData(Document1* document, const Data* data) {
    Ref<DocData> content = make<DocData>(document, kRangeType);
    TextRun* run = appendTextDataParagraph(content.get());
    std::u16string units;
    if (data) {
        units.resize(data->length() / 2);
        for (size_t i = 0; i < units.size(); ++i)
            units[i] = char16_t(data->bytes()[2 * i] | (data->bytes()[2 * i + 1] << 8));
    }
    std::u16string_view rest = units;
    // A carriage return with its line feed is one break, as the text form writes after every
    // paragraph; either on its own is one too.
    for (size_t brk = rest.find_first_of(u"\r\n"); brk != std::u16string_view::npos;
         brk = rest.find_first_of(u"\r\n")) {
        setTextDataRunText(run, rest.substr(0, brk));
        const bool pair = rest[brk] == u'\r' && brk + 1 < rest.size() && rest[brk + 1] == u'\n';
        rest = rest.substr(brk + (pair ? 2 : 1));
        if (rest.empty()) return content;
        run = appendTextDataParagraph(content.get());
    }
    setTextDataRunText(run, rest);
    return content;
}

}  // namespace tsr
