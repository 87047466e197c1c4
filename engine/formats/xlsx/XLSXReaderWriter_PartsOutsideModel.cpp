/*
 * Tallies charts, comments, tables and pivot tables in a pass over the content types list, then
 * pictures in a pass over the archive's entries. Where either source is absent, its counters stay
 * 0. The package itself must not be null.
 */
#include "engine/formats/xlsx/XLSXReaderWriter_PartsOutsideModel.h"

#include <string_view>

#include "engine/containers/XMLDocument.h"
#include "engine/containers/XMLTag.h"
#include "engine/containers/ZipFile.h"
#include "engine/formats/xlsx/XLSXDocument.h"
#include "engine/ooxml/ContentTypes.h"

namespace tsr::XLSXReaderWriter {

PartsOutsideModel CountPartsOutsideModel(XLSXDocument* package) {
    PartsOutsideModel parts;
    struct Kind {
        std::u16string_view contentType;  // of the parts counted, empty for pictures by folder
        uint32_t* count;
    };
    // Each row points at the counter in parts that its content type raises, so a further kind
    // counted by part needs only a field and a row.
    Kind kinds[] = {
        {u"application/vnd.openxmlformats-officedocument.drawingml.chart+xml", &parts.charts},
        {u"application/vnd.openxmlformats-officedocument.spreadsheetml.comments+xml", &parts.comments},
        {u"", &parts.pictures},
        {u"application/vnd.openxmlformats-officedocument.spreadsheetml.table+xml", &parts.tables},
        {u"application/vnd.openxmlformats-officedocument.spreadsheetml.pivotTable+xml", &parts.pivotTables},
    };
    const XMLTag* types = package->m_pContentTypes && package->m_pContentTypes->m_pXMLDocument
                              ? package->m_pContentTypes->m_pXMLDocument->GetRootTag()
                              : nullptr;
    for (uint32_t i = 0; types && i < types->GetSubTagCount(); ++i) {
        const XMLTag* type = types->GetSubTag(i);
        const Ref<String> contentType = type->GetUnquotedAttributeValue(String::literal(u"ContentType").get());
        const Ref<String> partName = type->GetUnquotedAttributeValue(String::literal(u"PartName").get());
        // Default entries give a type to a file extension and have no PartName, so only entries
        // for a single part get past here.
        if (!contentType || !partName) continue;
        for (Kind& kind : kinds) {
            // The pictures row has no type and is passed over; the archive pass below fills its
            // counter.
            if (kind.contentType.empty() || contentType->view() != kind.contentType) continue;
            if (kind.contentType.ends_with(u"comments+xml")) {
                // A comments part holds each comment of its sheet.
                const Ref<XMLDocument> comments = package->GetXMLDocumentFromZippedFile(partName.get());
                const XMLTag* root = comments ? comments->GetRootTag() : nullptr;
                for (uint32_t j = 0; root && j < root->GetSubTagCount(); ++j) {
                    const XMLTag* list = root->GetSubTag(j);
                    // Matching the end of the name accepts a prefixed tag such as x:commentList
                    // and passes over the authors list. A list of three comments adds 3.
                    if (list->NameView().ends_with(u"commentList")) *kind.count += list->GetSubTagCount();
                }
            } else {
                ++*kind.count;
            }
        }
    }
    if (!package->m_pZipFile) return parts;
    for (const auto& object : *package->m_pZipFile->m_pZippedFiles) {
        auto* entry = dynamic_cast<ZippedFile*>(object.get());
        // Archive paths have no leading slash, unlike part names. Pictures usually get their type
        // by extension, so the list above would not name them one by one.
        if (entry && entry->GetFilePath() && entry->GetFilePath()->view().starts_with(u"xl/media/")) ++parts.pictures;
    }
    return parts;
}

}  // namespace tsr::XLSXReaderWriter
