#pragma once
// Three base classes whose teardown stops their notifications and releases the objects they own:
// BaseObject (on the root object), BaseView (on the view) and BaseViewController (on the view
// controller). Without a run-time property list, each class of the family describes its own
// properties in a table (name, retained / copied / assigned, backing field, custom getter and
// setter) and says how its backing fields are released; releaseProperties walks the table of the
// class and then of each ancestor while that ancestor belongs to the family.
//
// Teardown runs once, from the destructor of the most derived class that calls baseCleanup (so
// that its fields still exist), or else from the base's own destructor.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIViewController.h"

namespace tsr {

class BaseCleanupSupport;

enum class PropertyStorage : uint8_t { Assign, Retain, Copy };

struct PropertyDescription {
    const char* name;
    PropertyStorage storage;
    // The field that holds the value; null when the property has none (a computed one).
    const char* backingField;
    // Releases the backing field of the object handed in; null when the class has no such field
    // (a table that names a field the class lacks).
    void (*release)(BaseCleanupSupport* object);
    const char* getter = nullptr;
    const char* setter = nullptr;
};

struct ClassDescription {
    const char* name;
    const ClassDescription* ancestor;  // null past the family's root
    // Whether the class answers BaseObjectClassMethod (it is of the family).
    bool inBaseFamily;
    std::vector<PropertyDescription> properties;
};

// Releases a Ref field of a class: used in the property tables,
// {"text", PropertyStorage::Copy, "m_text", releaseField<&ZoomLabel::m_text>}.
template <auto Member>
void releaseField(BaseCleanupSupport* object);

// What the three base classes share: the notifications the object observes and its teardown.
class BaseCleanupSupport {
public:
    virtual ~BaseCleanupSupport();
    static bool BaseObjectClassMethod() { return true; }
    // The description of the object's own class.
    virtual const ClassDescription& describedClass() const = 0;
    // Observes the notification; the observation stops at teardown (or unsubscribeFromNotifications).
    void observeNotification(const String* name, std::function<void(const Dictionary* userInfo)> handler);
    size_t observedNotificationCount() const { return m_observations.size(); }
    // unsubscribeFromNotifications, then releaseProperties of the object's class; once only.
    void baseCleanup();
    bool isCleanedUp() const { return m_cleanedUp; }

private:
    friend void unsubscribeFromNotificationsOf(BaseCleanupSupport* object);
    std::vector<uint64_t> m_observations;
    bool m_cleanedUp = false;
};

template <auto Member>
struct ReleaseFieldOf;
template <class C, class T, Ref<T> C::*Member>
struct ReleaseFieldOf<Member> {
    static void run(BaseCleanupSupport* object) { (static_cast<C*>(object)->*Member).reset(); }
};
template <auto Member>
void releaseField(BaseCleanupSupport* object) {
    ReleaseFieldOf<Member>::run(object);
}

class BaseObject : public Object, public BaseCleanupSupport {
public:
    static const ClassDescription& classDescription();
    const ClassDescription& describedClass() const override { return classDescription(); }
    ~BaseObject() override;
};

class BaseView : public UIView, public BaseCleanupSupport {
public:
    BaseView() = default;
    explicit BaseView(const Rect& frame) : UIView(frame) {}
    static const ClassDescription& classDescription();
    const ClassDescription& describedClass() const override { return classDescription(); }
    ~BaseView() override;
};

class BaseViewController : public UIViewController, public BaseCleanupSupport {
public:
    static const ClassDescription& classDescription();
    const ClassDescription& describedClass() const override { return classDescription(); }
    ~BaseViewController() override;
};

// The operations every object of the family answers.
namespace ext::NSObject {
// Algorithms of the family: the class's retained and copied properties with a backing field
// are released; a listed field the class lacks is reported ("instanceVar") and skipped; then the
// same for the ancestor while it is of the family. Null class: the object's own.
void releaseProperties(BaseCleanupSupport* object, const ClassDescription* cls = nullptr);
void unsubscribeFromNotifications(BaseCleanupSupport* object);
void baseCleanup(BaseCleanupSupport* object);
// The names the class itself declares, in table order; computed once per class and kept.
Ref<Array> calcClassProperties(const ClassDescription& cls);
const Array* classProperties(const ClassDescription& cls);
// The custom getter or setter name, else the name itself, or "set" + the name with its first
// letter in upper case + ":".
Ref<String> getterSelectorForProperty(const ClassDescription& cls, const String* property);
Ref<String> setterSelectorForProperty(const ClassDescription& cls, const String* property);
// Prints the class's properties and those of every ancestor to standard output.
void debugObjectOfClass(const ClassDescription& cls);
void debugObject(const BaseCleanupSupport* object);
}  // namespace ext::NSObject

}  // namespace tsr
