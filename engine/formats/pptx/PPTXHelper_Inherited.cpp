#include "engine/formats/pptx/PPTXHelper_Inherited.h"

#include "engine/containers/XMLTag.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/foundation/RirizoReruzu_Strings.h"

namespace tsr::PPTXHelper {

namespace {

bool placeholderTypeIs(const String* type, const char16_t* value) {
    return RirizoReruzu::MatchString(type, String::literal(value).get());
}

}  // namespace

bool PlaceholdersMatch(const XMLTag* candidate, const XMLTag* wanted, bool parentIsLayout) {
    if (!candidate || !wanted) return false;
    const Ref<String> typeName = String::literal(u"type");
    const Ref<String> candidateType = candidate->GetUnquotedAttributeValue(typeName.get());
    const Ref<String> wantedType = wanted->GetUnquotedAttributeValue(typeName.get());
    const bool typesMatch =
        RirizoReruzu::MatchString(candidateType.get(), wantedType.get()) ||
        (RirizoReruzu::IsEmptySafe(candidateType.get()) && placeholderTypeIs(wantedType.get(), u"body")) ||
        (RirizoReruzu::IsEmptySafe(wantedType.get()) && placeholderTypeIs(candidateType.get(), u"body")) ||
        (placeholderTypeIs(candidateType.get(), u"title") && placeholderTypeIs(wantedType.get(), u"ctrTitle"));
    if (!typesMatch) return false;
    const Ref<String> indexName = String::literal(u"idx");
    const Ref<String> candidateIndex = candidate->GetUnquotedAttributeValue(indexName.get());
    const Ref<String> wantedIndex = wanted->GetUnquotedAttributeValue(indexName.get());
    if (parentIsLayout) return RirizoReruzu::MatchString(candidateIndex.get(), wantedIndex.get());
    if (RirizoReruzu::IsEmptySafe(candidateIndex.get()) || RirizoReruzu::IsEmptySafe(wantedIndex.get())) return true;
    return RirizoReruzu::MatchString(candidateIndex.get(), wantedIndex.get());
}

}  // namespace tsr::PPTXHelper
