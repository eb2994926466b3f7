/*
 * Finds a slot or invokable method by name through an object's meta-object and calls it at once.
 * The ownerMethod overloads differ in the test they give findMethod for the parameter's type; the
 * calling functions look the method up and pass it to invoke. A failed lookup travels as an
 * invalid QMetaMethod and ends as false.
 */
#include "controls/owner_methods.h"

#include <QMetaObject>
#include <QObject>

namespace controls {

namespace {

bool isCallable(const QMetaMethod& m) {
    return m.methodType() == QMetaMethod::Slot || m.methodType() == QMetaMethod::Method;
}

// A candidate with the right name and count that accept refuses does not end the search, so
// another overload, even one in a base class, can still match.
template <typename Accept>
QMetaMethod findMethod(const QObject* owner, const char* name, int parameters, Accept accept) {
    if (!owner || !name) return {};
    const QMetaObject* meta = owner->metaObject();
    for (int i = meta->methodCount() - 1; i >= 0; --i) {  // the most derived class first
        const QMetaMethod m = meta->method(i);
        if (!isCallable(m) || m.parameterCount() != parameters || m.name() != name) continue;
        if (accept(m)) return m;
    }
    return {};
}

bool invoke(QObject* owner, const QMetaMethod& m, QVariant* answer, QGenericArgument argument = {}) {
    if (!m.isValid()) return false;
    const QMetaType result = m.returnMetaType();
    // A void method has no result storage to offer, so it is invoked without a return argument.
    if (result.id() == QMetaType::Void || !result.isValid()) {
        if (answer) *answer = QVariant();
        return m.invoke(owner, Qt::DirectConnection, argument);
    }
    // Default-constructed storage of the return type, which the call fills in place; it reaches
    // the answer only if the call succeeded.
    QVariant value(result);
    const bool ok = m.invoke(owner, Qt::DirectConnection, QGenericReturnArgument(m.typeName(), value.data()),
                             argument);
    if (answer) *answer = ok ? value : QVariant();
    return ok;
}

}  // namespace

QMetaMethod ownerMethod(const QObject* owner, const char* name) {
    return findMethod(owner, name, 0, [](const QMetaMethod&) { return true; });
}

QMetaMethod ownerMethod(const QObject* owner, const char* name, const QObject* argument) {
    if (!argument) return {};
    return findMethod(owner, name, 1, [argument](const QMetaMethod& m) {
        const QMetaType type = m.parameterMetaType(0);
        const QMetaObject* wanted = type.metaObject();
        return (type.flags() & QMetaType::PointerToQObject) && wanted && argument->metaObject()->inherits(wanted);
    });
}

QMetaMethod ownerMethod(const QObject* owner, const char* name, const QByteArray& typeName) {
    // Normalizing both names makes "const QString&" and "QString" compare equal.
    const QByteArray wanted = QMetaObject::normalizedType(typeName.constData());
    return findMethod(owner, name, 1, [&wanted](const QMetaMethod& m) {
        return QMetaObject::normalizedType(m.parameterTypes().value(0).constData()) == wanted;
    });
}

bool callOwner(QObject* owner, const char* name, QVariant* answer) {
    return invoke(owner, ownerMethod(owner, name), answer);
}

bool callOwner(QObject* owner, const char* name, QObject* argument, QVariant* answer) {
    const QMetaMethod m = ownerMethod(owner, name, argument);
    if (!m.isValid()) return false;
    // The parameter is a pointer to a class the argument inherits: hand over the pointer itself.
    const QByteArray type = m.parameterTypes().value(0);
    // QGenericArgument takes the address of the value, and here the value is itself a pointer. The
    // address of a local is enough because the direct call ends before this function returns.
    return invoke(owner, m, answer, QGenericArgument(type.constData(), &argument));
}

bool callOwnerWithValue(QObject* owner, const char* name, const QByteArray& typeName, const void* value,
                        QVariant* answer) {
    const QMetaMethod m = ownerMethod(owner, name, typeName);
    if (!m.isValid() || !value) return false;
    return invoke(owner, m, answer, QGenericArgument(typeName.constData(), value));
}

bool answerIsYes(const QVariant& answer) {
    // An invalid answer, as left by a void method, is not of type Bool and therefore reads as yes.
    return answer.metaType().id() != QMetaType::Bool || answer.toBool();
}

}  // namespace controls
