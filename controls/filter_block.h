#pragma once
// A condition bound to the object it is evaluated against (for a record filter, the data server), so
// that the pair travels as one value and is evaluated later.
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>

class FILTERBLOCK {
public:
    using Condition = std::function<QVariant(QObject*)>;

    FILTERBLOCK(QObject* object, Condition condition) : object_(object), condition_(std::move(condition)) {}

    // The condition's answer for the object; an invalid value once destroyed (nothing is evaluated).
    QVariant EVAL() const { return condition_ ? condition_(object_) : QVariant(); }
    // Lets go of the object and the condition.
    FILTERBLOCK* DESTROY() {
        object_ = nullptr;
        condition_ = nullptr;
        return this;
    }

    QObject* ODB() const { return object_; }
    bool hasCondition() const { return bool(condition_); }

private:
    QPointer<QObject> object_;
    Condition condition_;
};
