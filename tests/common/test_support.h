#pragma once
// Shared helpers of the test executables.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/file_dialog_service.h"
#include "platform/font_dialog_service.h"
#include "platform/message_service.h"
#include "platform/print_service.h"

namespace testsupport {

// A scripted message service installed for the lifetime of the object.
class RecordedMessages : public platform::ScriptedMessageService {
public:
    RecordedMessages() : scope_(this) {}

private:
    platform::ScopedMessageService scope_;
};

// A scripted file-dialog service installed for the lifetime of the object.
class ScriptedFileDialogs : public platform::ScriptedFileDialogService {
public:
    ScriptedFileDialogs() : scope_(this) {}

private:
    platform::ScopedFileDialogService scope_;
};

// A scripted print-dialog service installed for the lifetime of the object.
class ScriptedPrintDialogs : public platform::ScriptedPrintService {
public:
    ScriptedPrintDialogs() : scope_(this) {}

private:
    platform::ScopedPrintService scope_;
};

// A scripted font-dialog service installed for the lifetime of the object.
class ScriptedFontDialogs : public platform::ScriptedFontDialogService {
public:
    ScriptedFontDialogs() : scope_(this) {}

private:
    platform::ScopedFontDialogService scope_;
};

// Reads a whole file as bytes; empty when missing.
QByteArray readBytes(const QString& path);
// Writes bytes to a file, creating it; returns false on failure.
bool writeBytes(const QString& path, const QByteArray& bytes);
// The files of the folder of `prefix` whose names begin with its file name, hidden ones too, by name: the
// work files that a program names from that prefix with random letters after it ("<file>.yeniXXXXXX").
QStringList filesNamedFrom(const QString& prefix);
// Path of a golden file below tests/golden.
QString goldenPath(const QString& name);
// Path of a fixture below tests/fixtures.
QString fixturePath(const QString& name);

}  // namespace testsupport
