// The formula-code list of the shell: the codes of the formula-code table shown in the shell's
// formula combo, the clean-up of dead rows, the look-up of a file's code and the registration of a
// new code. The table is opened for one operation at a time and closed again.
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "core/problem/problem_model.h"
#include "core/program_state.h"
#include "core/tables/table_openers.h"
#include "core/tables/table_server.h"
#include "core/text/file_functions.h"
#include "core/text/turkish_text.h"
#include "platform/bare_name.h"
#include "platform/message_service.h"
#include "shell/shell_window.h"

namespace {

const QString kCode = QStringLiteral("FEED_KOD");
const QString kFileNameField = QStringLiteral("DATA_FNAME");
constexpr int kListedCodeWidth = 15;

// Closes the formula-code table when the operation ends.
struct FormulaTable {
    FormulaTable() : open(FKDATAFOPEN()) {}
    ~FormulaTable() { openedTables().OFEEDKOD.reset(); }
    DBSERVERR& table() const { return *openedTables().OFEEDKOD; }
    const bool open;
};

// The names of the files in a folder, Turkish upper-cased.
QSet<QString> upperCasedFileNames(const QString& folder) {
    QSet<QString> names;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        names.insert(TRUPPERQZ(name));
    return names;
}

void info(QWidget* owner, const QString& text) {
    platform::MessageService::current().show(
        {owner, QStringLiteral("Uyarı..."), text, platform::mb::Ok | platform::mb::IconInformation});
}

bool sameCode(const QString& a, const QString& b) { return TRUPPERQZ(a.trimmed()) == TRUPPERQZ(b.trimmed()); }

}  // namespace

SSHELLWINDOW::FormulaCodeList SSHELLWINDOW::GETFKODLIST() {
    FormulaCodeList list;
    FormulaTable formulas;
    if (!formulas.open) return list;
    DBSERVERR& table = formulas.table();

    // Dead rows: no code, no file name, or no such file in the data folder. Without the data folder
    // nothing can be told dead, and nothing is removed.
    const QString dataDir = programState().CDATADIR;
    if (!dataDir.isEmpty() && ISDIR(dataDir)) {
        const QSet<QString> files = upperCasedFileNames(dataDir);
        const bool previous = table.deletedVisible();
        table.setDeletedVisible(true);
        int deleted = 0;
        for (table.goTop(); !table.eof(); table.skip()) {
            if (table.deleted()) {
                ++deleted;
                continue;
            }
            const QString code = table.fieldGet(kCode).toString().trimmed();
            const QString name = table.fieldGet(kFileNameField).toString().trimmed();
            const bool dead = code.isEmpty() || name.isEmpty() || !platform::isBareName(name) ||
                              !files.contains(TRUPPERQZ(name));
            if (dead && table.deleteRecord() && table.deleted()) ++deleted;
        }
        // Only a table held alone may be rebuilt; a shared one keeps its rows marked deleted.
        if (deleted > 0 && !table.isShared()) table.pack();
        table.setDeletedVisible(previous);
        if (!table.isShared()) table.reindex();
        table.commit();
    }

    list.append({placeholderItem(), placeholderItem()});
    for (table.goTop(); !table.eof(); table.skip()) {
        if (table.deleted()) continue;
        const QString code = table.fieldGet(kCode).toString().trimmed();
        const QString name = table.fieldGet(kFileNameField).toString().trimmed();
        if (code.isEmpty() || name.isEmpty()) continue;
        list.append({code, name});
    }
    return list;
}

void SSHELLWINDOW::fillFormulaCombo() {
    if (!ocb_) return;
    const int current = ocb_->currentIndex();
    const QSignalBlocker blocker(ocb_);
    ocb_->clear();
    for (const auto& entry : afkodlist_) ocb_->addItem(entry.first, entry.second);
    ocb_->setCurrentIndex(current < ocb_->count() ? current : -1);
}

void SSHELLWINDOW::REFILLCB() {
    afkodlist_ = GETFKODLIST();
    fillFormulaCombo();
}

QString SSHELLWINDOW::KODBUL(const QString& pathOrName) {
    FormulaTable formulas;
    if (!formulas.open) return QString();
    DBSERVERR& table = formulas.table();
    QString name = GETFILENAME(pathOrName);
    name = name.mid(name.lastIndexOf(QLatin1Char('\\')) + 1);
    const QString wanted = TRUPPERQZ(name.trimmed());
    for (table.goTop(); !table.eof(); table.skip()) {
        if (table.deleted()) continue;
        if (TRUPPERQZ(table.fieldGet(kFileNameField).toString().trimmed()) == wanted)
            return table.fieldGet(kCode).toString().trimmed();
    }
    return QString();
}

void SSHELLWINDOW::SETFCODETOCB(const QString& pathOrName) {
    if (!ocb_) return;
    const QString code = KODBUL(pathOrName);
    if (code.isEmpty()) {
        const QSignalBlocker blocker(ocb_);
        ocb_->setCurrentIndex(ocb_->count() > 0 ? 0 : -1);
        ocb_->update();
        return;
    }
    for (int i = 0; i < afkodlist_.size() && i < ocb_->count(); ++i) {
        if (sameCode(afkodlist_[i].first, code)) {
            const QSignalBlocker blocker(ocb_);
            ocb_->setCurrentIndex(i);
            ocb_->update();
            return;
        }
    }
}

bool SSHELLWINDOW::ADDFEEDKOD(const QString& code, const QString& fileName) {
    FormulaTable formulas;
    if (!formulas.open) return false;
    DBSERVERR& table = formulas.table();
    const QString padded = code.left(kListedCodeWidth).leftJustified(kListedCodeWidth, QLatin1Char(' '));
    // Codes are one code whatever their letter case.
    for (table.goTop(); !table.eof(); table.skip()) {
        if (table.deleted()) continue;
        if (sameCode(table.fieldGet(kCode).toString(), padded)) {
            info(this, padded + QStringLiteral(" kodu mevcut...\r\n\r\nBu kodu değiştiriniz..."));
            return false;
        }
    }
    if (!table.APPEND()) {
        info(this, QStringLiteral("Karma Yem Kodları Veritabanına kayıt ekleme başarısız...\r\n\r\nSonra tekrar deneyiniz..."));
        return false;
    }
    table.fieldPut(kCode, padded);
    table.fieldPut(kFileNameField, fileName);
    table.commit();
    table.reindex();
    afkodlist_.append({padded.trimmed(), fileName});
    fillFormulaCombo();
    return true;
}

void SSHELLWINDOW::EXDOKODEKLE() {
    if (!hooks_.codeEntryDialog) return;  // the entry dialog is not part of the program yet
    const int remembered = ocb_ ? ocb_->currentIndex() : -1;
    if (hooks_.codeEntryDialog(*this) != 1) return;
    REFILLCB();
    if (ocb_) {
        const QSignalBlocker blocker(ocb_);
        ocb_->setCurrentIndex(remembered < ocb_->count() ? remembered : 0);
        ocb_->update();
    }
}

QString SSHELLWINDOW::resolveDataFile(const QString& name) const {
    const QString folder = programState().CDATADIR;
    const std::optional<QString> exact = platform::resolveBareName(folder, name);
    if (!exact) return QString();
    if (QFileInfo(*exact).isFile()) return *exact;
    // Names were written on a system that ignores letter case.
    const QString wanted = TRUPPERQZ(name.trimmed());
    for (const QString& candidate : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (TRUPPERQZ(candidate) == wanted) return QDir(folder).filePath(candidate);
    return *exact;
}

void SSHELLWINDOW::LISTBOXSELECT() {
    if (!ocb_) return;
    const QString value = ocb_->currentData().toString().trimmed();
    if (value == placeholderItem()) {
        if (workingProblem().ODATAFILE) {
            SETFCODETOCB(workingProblem().CPROBFILE);
            // Back to the grid of the editing window that was at work.
            if (QWidget* window = activeChildWindow()) window->setFocus();
        }
        return;
    }
    if (value.isEmpty()) return;
    const QString path = resolveDataFile(value);
    if (path.isEmpty()) {  // not a bare name: never looked for outside the data folder
        refuseMissingFile(value);
        return;
    }
    DOOPENFILE(path, QStringLiteral("H"));
}
