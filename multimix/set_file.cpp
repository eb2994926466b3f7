/*
 * Checks, creates and reads set files, and turns the rows of a set into formula objects. A path
 * goes through setPathRefusal first; READSETDATA then fills the shared AFORMULSET from the open
 * table, and READFASOBJARR builds one object per remaining row. Both readers tell the user about a
 * row they drop, and neither touches the table's records. READFASOBJARR takes its rows from
 * AFORMULSET, so that list must be filled before it runs.
 */
#include "multimix/set_file.h"

#include <QFileInfo>

#include "core/program_state.h"
#include "core/text/file_functions.h"
#include "core/text/messages.h"
#include "core/text/turkish_text.h"
#include "multimix/formula_object.h"
#include "multimix/multimix_state.h"
#include "platform/bare_name.h"
#include "platform/message_service.h"

namespace multimix {

namespace {

void info(QWidget* owner, const QString& caption, const QString& text) {
    platform::MessageService::current().show({owner, caption, text, platform::mb::IconInformation});
}

// Character fields are padded with blanks to their width: a two-letter code in the 15-wide KNAME
// comes with 13 blanks behind it. Trimming lets a blank field test as empty and codes compare
// equal.
QString fieldText(platform::DbfTable& table, const QString& field) {
    return table.fieldGet(field).toString().trimmed();
}

}  // namespace

// Starts with a space because setPathRefusal puts the file name in front.
QString notSetFileText() { return QStringLiteral(" dosyası bir Pelvan_Cok 1.1 veri dosyası değil..."); }
QString setFileMissingText() { return QStringLiteral(" dosyası bulunamıyor..."); }

QString formulaFileMissingText(const QString& dataFile) {
    return dataFile + QStringLiteral(" formül dosyası yok\r\n\r\nLütfen <Karma Yem Kodu>-><Düzenle> komutunu çalıştıralım!");
}

QString formulaCodeRefusedText(const QString& code) {
    return code + QStringLiteral(" : Formül kodunda \"_\" kullanılamaz! Formül sete alınmadı.");
}

QString noSavedSolutionText(const QString& code) {
    return code + QStringLiteral(" kodlu formülün kayıtlı çözümü bulunmamaktadır");
}

QString formulaNotReadText(const QString& code, const QString& dataFile) {
    return code + QLatin1Char('(') + dataFile + QStringLiteral(") kod'lu formül okunmadı!\r\n\r\nBuna rağmen, devam edilsin mi?");
}

// Each entry is name, type, length, decimals. The amount is held as text too, so it must fit 11
// characters.
QList<platform::DbfField> MB_DFILESTRUCT() {
    return {{setfile::KNAME, 'C', 15, 0},
            {setfile::PAMOUNT, 'C', 11, 0},
            {setfile::DFPAN, 'C', 50, 0},
            {setfile::DESCRI, 'C', 20, 0}};
}

bool CREATE_MB_DATAFILE(const QString& path) {
    if (!platform::DbfTable::create(path, MB_DFILESTRUCT())) {
        MESS2(QStringLiteral("Dosya oluşturma başarısız..."));
        return false;
    }
    platform::DbfTable table;
    if (table.open(path, platform::DbfShare::Exclusive) && !table.status()) {
        // READSETDATA passes over this record without a box, since its fields trim to empty.
        table.appendBlank();
        table.close();
    } else {
        MESS2(QStringLiteral("Dosya açma başarısız..."));
    }
    return true;
}

// Callers must test whether there is a value, not whether the text is empty: an empty path is
// refused with an empty text. The extension is tested before existence, so a missing file with
// another extension gets the wrong-type text.
std::optional<QString> setPathRefusal(const QString& path) {
    if (path.isEmpty()) return QString();
    if (path.size() <= 3 || TRUPPERQZ(path.right(4)) != setfile::EXTENSION)
        return GETFILENAME2(path) + notSetFileText();
    if (!QFileInfo(path).isFile()) return GETFILENAME2(path) + setFileMissingText();
    return std::nullopt;
}

void READSETDATA(platform::DbfTable& table, QWidget* owner) {
    MultiMixState& s = multiMixState();
    s.AFORMULSET.clear();
    const bool hasDescription = table.fieldPos(setfile::DESCRI) > 0;
    for (bool more = table.goTop(); more && !table.eof(); more = table.skip()) {
        const SETROW row{fieldText(table, setfile::KNAME), fieldText(table, setfile::PAMOUNT),
                         fieldText(table, setfile::DFPAN)};
        if (row.KNAME.isEmpty() || row.PAMOUNT.isEmpty() || row.DFPAN.isEmpty()) continue;
        // The description stands on a complete record 1.
        if (table.recNo() == 1 && hasDescription) s.CSETDESC = fieldText(table, setfile::DESCRI);
        // Tested after the description is taken, so a refused record 1 still names the set.
        if (row.KNAME.contains(QLatin1Char('_'))) {
            info(owner, QStringLiteral("Dikkat..."), formulaCodeRefusedText(row.KNAME));
            continue;
        }
        // Formula files lie in the data folder: a name with a folder part counts as missing.
        const std::optional<QString> file = platform::resolveBareName(programState().CDATADIR, row.DFPAN);
        if (!file || !QFileInfo(*file).isFile()) {
            info(owner, QStringLiteral("Dikkat..."), formulaFileMissingText(row.DFPAN));
            continue;
        }
        s.AFORMULSET.append(row);
    }
}

// One row is enough, and "0" counts as a saved value: only blank text does not.
bool KCOZUMVARMI(const SFORMULAREAD& formula) {
    for (const YMGIRROW& row : formula.ACFYMGIR)
        if (!row.YMKCOZUM.trimmed().isEmpty()) return true;
    return false;
}

std::optional<QList<std::shared_ptr<SFORMULAREAD>>> READFASOBJARR(QWidget* owner, const QList<FormulaReuse>& reuse) {
    // The rows left out leave the set only when the whole read goes through.
    QList<SETROW> set = multiMixState().AFORMULSET;
    QList<std::shared_ptr<SFORMULAREAD>> objects;
    int i = 0;
    // Keeps objects[k] matched to set[k]. The index moves only past a kept row, because a removal
    // shifts the next row into place: with A, B, C and B dropped at 1, C is read at 1 next and the
    // objects are A, C.
    while (i < set.size()) {
        const SETROW row = set[i];
        std::shared_ptr<SFORMULAREAD> formula;
        // The first matching entry wins; one with a null object is skipped, so the file is read
        // instead. A reused object is not tested for a saved solution.
        for (const FormulaReuse& kept : reuse)
            if (!formula && kept.formula && kept.code == row.KNAME && kept.file == row.DFPAN) formula = kept.formula;
        if (formula) {
            objects.append(formula);
            ++i;
            continue;
        }
        formula = std::make_shared<SFORMULAREAD>(owner, row.DFPAN, row.KNAME);
        if (formula->RESULT == 1) {
            if (KCOZUMVARMI(*formula)) {
                objects.append(formula);
                ++i;
                continue;
            }
            info(owner, QStringLiteral("Dikkat..."), noSavedSolutionText(row.KNAME));
            set.removeAt(i);
            continue;
        }
        const int answer = platform::MessageService::current().show(
            {owner, QStringLiteral("Uyarı..."), formulaNotReadText(row.KNAME, row.DFPAN),
             platform::mb::YesNo | platform::mb::IconQuestion});
        // Closing the box without choosing Yes stops too, before AFORMULSET is assigned.
        if (answer != platform::mb::IdYes) return std::nullopt;
        set.removeAt(i);
    }
    // The list may be empty or hold one formula and still count as read, so the caller checks the
    // size.
    multiMixState().AFORMULSET = set;
    return objects;
}

}  // namespace multimix
