/*
 * Runs the shared teardown of the base classes and answers questions about their properties from
 * static description tables. An object collects observer tokens while it lives; teardown first
 * removes those observers, then walks the tables from the object's own class upwards and resets
 * the owned fields. The selector and name-list functions read a single class's table, while the
 * debug functions print the whole ancestor chain.
 */
#include "Classes/UI/BaseClasses.h"

#include <cstdio>
#include <map>

#include "Classes/UI/UIFoundationFunctions.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"

namespace tsr {

namespace {

// Searches the table of this class alone, so a property declared by an ancestor is not found here.
// Returns null when nothing matches.
const PropertyDescription* findDeclaredProperty(const ClassDescription& cls, std::u16string_view name) {
    for (const PropertyDescription& p : cls.properties)
        if (String::fromUTF8(p.name)->view() == name) return &p;
    return nullptr;
}

}  // namespace

void unsubscribeFromNotificationsOf(BaseCleanupSupport* object) {
    // Clearing the list after the removals makes a second call harmless, which matters because
    // teardown and the destructor both come through here.
    for (uint64_t token : object->m_observations) NotificationCenter::defaultCenter().removeObserver(token);
    object->m_observations.clear();
}

BaseCleanupSupport::~BaseCleanupSupport() { unsubscribeFromNotificationsOf(this); }

void BaseCleanupSupport::observeNotification(const String* name,
                                             std::function<void(const Dictionary* userInfo)> handler) {
    // The token is the only handle for removing the observer later. A handler that captures its
    // object relies on that removal, since the notification center outlives the object.
    m_observations.push_back(NotificationCenter::defaultCenter().addObserver(
        name, [handler = std::move(handler)](const String*, const Dictionary* info) { handler(info); }));
}

void BaseCleanupSupport::baseCleanup() {
    if (m_cleanedUp) return;
    // Set before the work starts, so that a release which leads back here returns at once instead
    // of releasing twice.
    m_cleanedUp = true;
    ext::NSObject::baseCleanup(this);
}

// clang-format off
const ClassDescription& BaseObject::classDescription() {
    static const ClassDescription description{"BaseObject", nullptr, true, {}};
    return description;
}
const ClassDescription& BaseView::classDescription() {
    static const ClassDescription description{"BaseView", nullptr, true, {}};
    return description;
}
const ClassDescription& BaseViewController::classDescription() {
    static const ClassDescription description{"BaseViewController", nullptr, true, {}};
    return description;
}
// clang-format on

BaseObject::~BaseObject() { baseCleanup(); }
// Inside this destructor describedClass() resolves to BaseView's own table, which is empty. A
// subclass that wants its listed fields released through its table must therefore call
// baseCleanup() in its own destructor.
BaseView::~BaseView() { baseCleanup(); }
BaseViewController::~BaseViewController() { baseCleanup(); }

void ext::NSObject::releaseProperties(BaseCleanupSupport* object, const ClassDescription* cls) {
    if (!object) return;
    for (const ClassDescription* c = cls ? cls : &object->describedClass(); c;) {
        for (const PropertyDescription& p : c->properties) {
            // Assigned properties are not owned and computed ones have no field, so neither has
            // anything to release.
            if (p.storage == PropertyStorage::Assign || !p.backingField) continue;
            if (!p.release) {
                ReportAssertFailure("instanceVar", __FILE__, __LINE__, "releaseProperties");
                continue;
            }
            p.release(object);
        }
        // Ancestors outside the family are never touched.
        c = c->ancestor && c->ancestor->inBaseFamily ? c->ancestor : nullptr;
    }
}

void ext::NSObject::unsubscribeFromNotifications(BaseCleanupSupport* object) {
    if (object) unsubscribeFromNotificationsOf(object);
}

void ext::NSObject::baseCleanup(BaseCleanupSupport* object) {
    // Observers go first, so that no handler can run against fields that have already been reset.
    unsubscribeFromNotifications(object);
    releaseProperties(object);
}

Ref<Array> ext::NSObject::calcClassProperties(const ClassDescription& cls) {
    Ref<MutableArray> names = MutableArray::create();
    for (const PropertyDescription& p : cls.properties) names->addObject(String::fromUTF8(p.name));
    return names;
}

const Array* ext::NSObject::classProperties(const ClassDescription& cls) {
    // Kept for the life of the process, one list per class.
    static std::map<const ClassDescription*, Ref<Array>>* cache = new std::map<const ClassDescription*, Ref<Array>>;
    // The key is the address of the description, so a class must hand in the same object each
    // time, as the static ones in classDescription() are. The returned pointer stays valid because
    // the entry is never removed.
    Ref<Array>& entry = (*cache)[&cls];
    if (!entry) entry = calcClassProperties(cls);
    return entry.get();
}

// Falls back to the property's own name when the table has no entry or no custom getter; null only
// for a null property.
Ref<String> ext::NSObject::getterSelectorForProperty(const ClassDescription& cls, const String* property) {
    if (!property) return nullptr;
    const PropertyDescription* p = findDeclaredProperty(cls, property->view());
    if (p && p->getter) return String::fromUTF8(p->getter);
    return String::create(property->view());
}

Ref<String> ext::NSObject::setterSelectorForProperty(const ClassDescription& cls, const String* property) {
    if (!property) return nullptr;
    const PropertyDescription* p = findDeclaredProperty(cls, property->view());
    if (p && p->setter) return String::fromUTF8(p->setter);
    std::u16string name(property->view());
    // Only ASCII a to z is raised: "text" gives "setText:", "URL" stays as it is and gives
    // "setURL:", and an empty name gives "set:".
    if (!name.empty() && name[0] >= u'a' && name[0] <= u'z') name[0] = char16_t(name[0] - u'a' + u'A');
    return String::create(u"set" + name + u":");
}

void ext::NSObject::debugObjectOfClass(const ClassDescription& cls) {
    // Unlike releaseProperties, this goes on through ancestors outside the family.
    for (const ClassDescription* c = &cls; c; c = c->ancestor) {
        std::printf("\nproperties (%s):\n", c->name);
        for (const PropertyDescription& p : c->properties) {
            const char* kind = p.storage == PropertyStorage::Retain ? "&"
                               : p.storage == PropertyStorage::Copy ? "C"
                                                                    : "";
            std::printf("  %s {%s,V%s}\n", p.name, kind, p.backingField ? p.backingField : "");
        }
        std::printf("\nmethods (%s):\n", c->name);
    }
}

void ext::NSObject::debugObject(const BaseCleanupSupport* object) {
    if (!object) return;
    const ClassDescription& cls = object->describedClass();
    Log("object=%s", cls.name);
    for (const ClassDescription* c = &cls; c; c = c->ancestor) std::printf(" %s", c->name);
    std::printf("\n");
    debugObjectOfClass(cls);
}

}  // namespace tsr
