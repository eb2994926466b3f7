#pragma once
// Two small helpers the files of this folder share for their system calls and their probes; internal to
// core/tables.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <functional>

namespace tablefiles {

// A path as the system calls take it.
inline QByteArray native(const QString& path) { return QFile::encodeName(path); }

// Tells a probe (when there is one) the name of the step about to be taken.
inline void tell(const std::function<void(const QString&)>& probe, const QString& step) {
    if (probe) probe(step);
}

}  // namespace tablefiles
