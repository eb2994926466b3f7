#pragma once
// Calls on a control's owner a method of a fixed name when the owner has one: a slot or a
// Q_INVOKABLE found through Qt's meta-object at each call. The names are the controls' own constants.
#include <QByteArray>
#include <QMetaMethod>
#include <QVariant>

class QObject;

namespace controls {

// The owner's method `name` taking no argument; invalid when there is none.
QMetaMethod ownerMethod(const QObject* owner, const char* name);
// The owner's method `name` taking one pointer to a QObject class that `argument` is an instance of.
QMetaMethod ownerMethod(const QObject* owner, const char* name, const QObject* argument);
// The owner's method `name` taking one value of the type named `typeName` (by value or const reference).
QMetaMethod ownerMethod(const QObject* owner, const char* name, const QByteArray& typeName);

// Calls `name()` on the owner. False when the owner has no such method. The method's answer, when it
// gives one, goes to `answer` (left invalid for a method without result).
bool callOwner(QObject* owner, const char* name, QVariant* answer = nullptr);
// Calls `name(argument)` on the owner.
bool callOwner(QObject* owner, const char* name, QObject* argument, QVariant* answer = nullptr);
// Calls `name(value)` on the owner, the value being of the registered type `typeName`.
bool callOwnerWithValue(QObject* owner, const char* name, const QByteArray& typeName, const void* value,
                        QVariant* answer = nullptr);

// How a notified owner's answer reads as a yes or no: only a logical false is a no.
bool answerIsYes(const QVariant& answer);

}  // namespace controls
