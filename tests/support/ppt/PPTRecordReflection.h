#pragma once
// What the reflection table (PPTRecordReflection_Table.h, written by
// scripts/generate/ppt_records.py) says of each slide-show record class, so that tests and the
// fuzz target can make records of any class and walk record trees without knowing their classes.
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/formats/ppt/PPTRecordBase.h"

namespace tsr::testing {

enum class PPTReflectedKind {
    Child,  // one child record, or none
    List,  // child records in file order
    Contained,  // the record a choice child holds
    Kept,  // what a reading left inside a body, as records (PPTBlobRecordBase)
};

struct PPTReflectedChildren {
    std::string field;
    PPTReflectedKind kind;
    std::string childClass;
    std::function<std::vector<MSOfficeRecordBase*>(MSOfficeRecordBase*)> records;
};

struct PPTReflectedClass {
    std::string name;
    std::string base;  // a class outside the table ends the chain
    const std::type_info* type;
    uint8_t recVer;
    uint16_t recInstance;
    uint16_t recType;  // the header init sets
    std::function<Ref<MSOfficeRecordBase>()> make;  // empty for a base never made by itself
    std::vector<PPTReflectedChildren> children;  // its own, not its bases'
};

template <class T>
std::vector<MSOfficeRecordBase*> PPTReflectedRecords(const Ref<T>& child) {
    if (!child) return {};
    return {child.get()};
}
template <class T>
std::vector<MSOfficeRecordBase*> PPTReflectedRecords(const std::vector<Ref<T>>& list) {
    std::vector<MSOfficeRecordBase*> records;
    for (const Ref<T>& child : list) records.push_back(child.get());
    return records;
}
template <class T>
std::vector<MSOfficeRecordBase*> PPTReflectedRecords(const std::unique_ptr<std::vector<Ref<T>>>& list) {
    return list ? PPTReflectedRecords(*list) : std::vector<MSOfficeRecordBase*>();
}

// The calls the reflection table is written in.
class PPTReflectionBuilder {
public:
    template <class T, class... Arguments>
    void Class(const char* name, const char* base, uint8_t recVer, uint16_t recInstance, uint16_t recType,
               Arguments... arguments) {
        m_classes.push_back({name,
                             base,
                             &typeid(T),
                             recVer,
                             recInstance,
                             recType,
                             [=] { return Ref<MSOfficeRecordBase>(make<T>(arguments...)); },
                             {}});
    }
    template <class T>
    void Abstract(const char* name, const char* base, uint8_t recVer, uint16_t recInstance, uint16_t recType) {
        m_classes.push_back({name, base, &typeid(T), recVer, recInstance, recType, nullptr, {}});
    }
    template <class R, class M>
    void Child(const char* field, const char* childClass, M R::*member) {
        add(PPTReflectedKind::Child, field, childClass, member);
    }
    template <class R, class M>
    void List(const char* field, const char* childClass, M R::*member) {
        add(PPTReflectedKind::List, field, childClass, member);
    }
    template <class R, class M>
    void Contained(const char* field, const char* childClass, M R::*member) {
        add(PPTReflectedKind::Contained, field, childClass, member);
    }
    template <class R, class M>
    void Kept(const char* field, const char* childClass, M R::*member) {
        add(PPTReflectedKind::Kept, field, childClass, member);
    }
    std::vector<PPTReflectedClass> Take() { return std::move(m_classes); }

private:
    template <class R, class M>
    void add(PPTReflectedKind kind, const char* field, const char* childClass, M R::*member) {
        m_classes.back().children.push_back({field, kind, childClass, [member](MSOfficeRecordBase* record) {
                                                 return PPTReflectedRecords(static_cast<R*>(record)->*member);
                                             }});
    }

    std::vector<PPTReflectedClass> m_classes;
};

}  // namespace tsr::testing
