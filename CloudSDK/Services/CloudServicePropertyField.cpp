/*
 * Builds the field descriptions of an account form through two factories. initLocalized turns its
 * keys into strings and hands over to initWithData, which is where the members are filled in.
 */
#include "CloudSDK/Services/CloudServicePropertyField.h"

#include "CloudSDK/Services/CloudRirizoReruzu_Files.h"

namespace tsr {

namespace {

// A null text becomes an empty string.
Ref<String> copiedFieldText(const String* text) { return String::create(text ? text->view() : std::u16string_view()); }

// The key is read at once, so it must not be null; an empty one skips the table lookup.
Ref<String> localizedFieldText(const char* key) {
    return *key ? CloudRirizoReruzu::LocalizeString(String::fromUTF8(key), nullptr)
                : String::create(std::u16string_view());
}

}  // namespace

Ref<CloudServicePropertyField> CloudServicePropertyField::initWithData(
    const char* definitionClass, const String* key, const String* label, const String* placeholderText,
    Object* defaultValue, PropertyFieldType fieldType, int32_t groupNumber, CloudFieldChangeMethod onChangeMethod) {
    Ref<CloudServicePropertyField> field = make<CloudServicePropertyField>();
    // Only the pointer is kept, so the name must outlive the field, as a string literal does.
    field->m_classServiceClass = definitionClass ? definitionClass : "";
    field->m_psKey = copiedFieldText(key);
    field->m_psLabel = copiedFieldText(label);
    field->m_psPlaceholderText = copiedFieldText(placeholderText);
    // The default value is shared with the caller, not copied.
    field->m_defaultValue = Ref<Object>(defaultValue);
    field->m_enumFieldType = fieldType;
    field->m_iGroupNumber = groupNumber;
    field->m_onChangeMethod = onChangeMethod;
    return field;
}

Ref<CloudServicePropertyField> CloudServicePropertyField::initLocalized(
    const char* definitionClass, const char* key, const char* labelKey, const char* placeholderKey,
    Object* defaultValue, PropertyFieldType fieldType, int32_t groupNumber, CloudFieldChangeMethod onChangeMethod) {
    return initWithData(definitionClass, String::fromUTF8(key), localizedFieldText(labelKey),
                        localizedFieldText(placeholderKey), defaultValue, fieldType, groupNumber, onChangeMethod);
}

}  // namespace tsr
