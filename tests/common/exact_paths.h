#pragma once
// Paths as long as a test means them, on every machine. What a window shows of a path (a folder box, a
// path field, a report's folder line) depends on its length, and a folder below QDir::tempPath() is as
// long as the user's TMPDIR makes it ("/tmp/user/0/a-longer-temporary-folder/..."). A test whose result
// depends on a path's length makes its folders below a `ShortTemporaryDir`, a temporary folder directly
// below /tmp (which every Linux system has, whatever TMPDIR names) whose path has a known length, and
// names the length it means with `pathOfLength` / `folderOfLength`.
#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>

namespace testsupport {

// Reports a failure of the running test, or on the error output outside a test (in a test's main).
inline void reportPathFailure(const QString& message) {
    if (::testing::UnitTest::GetInstance()->current_test_info())
        ADD_FAILURE() << message.toStdString();
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

// A temporary folder "/tmp/<prefix>XXXXXX" (six random letters for the X), removed with the object: its
// path is 11 characters and the prefix's long. When it cannot be made, the running test fails with the
// system's reason, and the object is not valid (its paths are empty).
class ShortTemporaryDir {
public:
    explicit ShortTemporaryDir(const QString& prefix = QStringLiteral("fs"))
        : dir_(QStringLiteral("/tmp/") + prefix + QStringLiteral("XXXXXX")) {
        if (!dir_.isValid())
            reportPathFailure(QStringLiteral("cannot make the temporary folder /tmp/%1XXXXXX: %2").arg(prefix, dir_.errorString()));
    }
    ShortTemporaryDir(const ShortTemporaryDir&) = delete;
    ShortTemporaryDir& operator=(const ShortTemporaryDir&) = delete;

    bool isValid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

// `start`, then as many `fill` letters as make the path exactly `length` characters long (one at least),
// then `end`: "<start>kkkk<end>". When `start` and `end` leave no room for a letter, the running test fails
// with the lengths, and the path is empty.
inline QString pathOfLength(const QString& start, qsizetype length, const QString& end = {}, QChar fill = u'D') {
    const qsizetype letters = length - start.size() - end.size();
    if (start.isEmpty() || letters < 1) {
        reportPathFailure(QStringLiteral("no path of %1 characters begins with '%2' (%3 characters) and ends with '%4' (%5)")
                              .arg(length)
                              .arg(start)
                              .arg(start.size())
                              .arg(end)
                              .arg(end.size()));
        return {};
    }
    return start + QString(letters, fill) + end;
}

// The folder that pathOfLength names, made with the folders above it; empty, and a failure of the running
// test, when it cannot be.
inline QString folderOfLength(const QString& start, qsizetype length, const QString& end = {}, QChar fill = u'D') {
    const QString folder = pathOfLength(start, length, end, fill);
    if (folder.isEmpty()) return {};
    if (!QDir().mkpath(folder)) {
        reportPathFailure(QStringLiteral("cannot make the folder '%1'").arg(folder));
        return {};
    }
    return folder;
}

}  // namespace testsupport
