#pragma once
// One field of an account form: the key its value is stored under, the label and hint the form
// shows, the value a new account starts with, its kind and its group, and the definition's
// operation that runs when its control changes. Fields are made once by their definition and never
// change afterwards.
//
// The form's controls live above this library, so a field's control is seen here through
// CloudFormControl, which the account form fills in with its own text fields and switches.
#include <cstdint>
#include <functional>

#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class CloudServiceAccountDefinition;
class StorageService;

enum PropertyFieldType : int32_t {
    PropertyFieldNumber = 0,
    PropertyFieldSwitch = 1,
    PropertyFieldText = 2,
    PropertyFieldSecure = 3,
    PropertyFieldReadOnly = 4,
};

// A definition's change operation; it receives the account being edited.
using CloudFieldChangeMethod = void (CloudServiceAccountDefinition::*)(StorageService* account);

// What an account reads of a form's control and how it hears of a change.
class CloudFormControl : public Object {
public:
    enum class Kind { Text, Switch, Other };
    virtual Kind controlKind() const = 0;
    // A text control's text; null when it has none (a switch answers null too).
    virtual Ref<String> text() const = 0;
    virtual void setText(const String* text) = 0;
    // A switch's state; false for other kinds.
    virtual bool isOn() const = 0;
    // Called on the main thread after each change of the control's value.
    virtual void addValueChangedHandler(std::function<void(CloudFormControl*)> handler) = 0;
};

class CloudServicePropertyField : public Object {
public:
    // The label and placeholder arrive localized; the field keeps copies of every text.
    static Ref<CloudServicePropertyField> initWithData(const char* definitionClass, const String* key,
                                                       const String* label, const String* placeholderText,
                                                       Object* defaultValue, PropertyFieldType fieldType,
                                                       int32_t groupNumber, CloudFieldChangeMethod onChangeMethod);
    // The same with the label and placeholder looked up in the application's string table by
    // those keys; an empty placeholder key stays the empty text.
    static Ref<CloudServicePropertyField> initLocalized(const char* definitionClass, const char* key,
                                                        const char* labelKey, const char* placeholderKey,
                                                        Object* defaultValue, PropertyFieldType fieldType,
                                                        int32_t groupNumber,
                                                        CloudFieldChangeMethod onChangeMethod = nullptr);

    int32_t groupNumber() const { return m_iGroupNumber; }
    // The name of the definition class that made the field.
    const char* serviceClass() const { return m_classServiceClass; }
    String* key() const { return m_psKey.get(); }
    String* label() const { return m_psLabel.get(); }
    PropertyFieldType propertyFieldType() const { return m_enumFieldType; }
    String* placeholder() const { return m_psPlaceholderText.get(); }
    Object* defaultValue() const { return m_defaultValue.get(); }
    CloudFieldChangeMethod onChangeMethod() const { return m_onChangeMethod; }

private:
    PropertyFieldType m_enumFieldType = PropertyFieldText;
    Ref<String> m_psKey;
    Ref<String> m_psLabel;
    Ref<String> m_psPlaceholderText;
    Ref<Object> m_defaultValue;
    int32_t m_iGroupNumber = 0;
    const char* m_classServiceClass = "";
    CloudFieldChangeMethod m_onChangeMethod = nullptr;
};

}  // namespace tsr
