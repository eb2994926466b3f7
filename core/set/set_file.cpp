#include "core/set/set_file.h"

#include "core/problem/name_matcher.h"

#include <QFileInfo>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>

#include "core/problem/problem_file_format.h"
#include "core/program_state.h"
#include "core/set/formula_object.h"
#include "core/set/multimix_state.h"
#include "core/text/file_functions.h"
#include "core/text/messages.h"
#include "core/text/turkish_text.h"
#include "platform/atomic_write.h"
#include "platform/bare_name.h"
#include "platform/locale_text.h"
#include "platform/message_service.h"
#include "platform/same_file.h"

namespace multimix {

namespace {

void info(QWidget* owner, const QString& caption, const QString& text) {
    platform::MessageService::current().show({owner, caption, text, platform::mb::IconInformation});
}

QString fieldText(platform::DbfTable& table, const QString& field) {
    return table.fieldGet(field).toString().trimmed();
}

// A text of the set file as a box shows it: characters that do not print become "?".
QString shownText(QString text) {
    for (QChar& c : text)
        if (!c.isPrint()) c = QLatin1Char('?');
    return text;
}

// The box of a set row the open leaves out by itself: why, and that the set file loses the row at the
// next save (the file keeps it till then).
void tellRowLeftOut(QWidget* owner, const QString& reason) {
    info(owner, QStringLiteral("Dikkat..."), reason + QStringLiteral("\r\n\r\n") + rowLeftOutTillNextSaveText());
}

QString rowHead(int recNo, const QString& code, const QString& dataFile) {
    return QString::number(recNo) + QStringLiteral(". satır - ") + formulaLabel(shownText(code), shownText(dataFile)) +
           QStringLiteral(": ");
}

}  // namespace

QString largestProductionAmountText() { return QStringLiteral("99999.999"); }

ProductionAmountFault productionAmountFault(const QString& text) {
    const QString t = text.trimmed();
    std::optional<double> value = platform::parseFixed(t);
    const bool plain = value.has_value();
    if (!plain) {
        // Read as a number of any form only to say what is wrong with it ("1e30" is too large).
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator);
        bool ok = false;
        const double any = c.toDouble(t, &ok);
        if (ok) value = any;
    }
    if (!value || !std::isfinite(*value)) return ProductionAmountFault::NotNumber;
    if (!(*value > 0.0)) return ProductionAmountFault::NotPositive;
    if (*value > kLargestProductionAmount) return ProductionAmountFault::TooLarge;
    if (!plain || t.size() > 11) return ProductionAmountFault::NotPlain;
    return ProductionAmountFault::None;
}

bool usableProductionAmount(const QString& text) { return productionAmountFault(text) == ProductionAmountFault::None; }

QString productionAmountRefusal(const QString& amount) {
    const QString quoted = QStringLiteral("Üretim miktarı \"") + shownText(amount) + QStringLiteral("\" ");
    switch (productionAmountFault(amount)) {
    case ProductionAmountFault::None:
        return {};
    case ProductionAmountFault::TooLarge:
        return quoted + QStringLiteral("çok büyük; en fazla ") + largestProductionAmountText() +
               QStringLiteral(" ton olabilir.");
    case ProductionAmountFault::NotPlain:
        return quoted + QStringLiteral("geçersiz; üs kullanmadan, en çok 11 karakterle yazılmalıdır.");
    case ProductionAmountFault::NotNumber:
    case ProductionAmountFault::NotPositive:
        break;
    }
    return quoted + QStringLiteral("geçersiz; sıfırdan büyük bir sayı olmalıdır.");
}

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
    return formulaLabel(code, dataFile) + QStringLiteral(" kod'lu formül okunmadı!\r\n\r\n") + rowGoesAtNextSaveText() +
           QStringLiteral("\r\n\r\nBuna rağmen, devam edilsin mi?");
}

QString rowGoesAtNextSaveText() {
    return QStringLiteral("Devam edilirse bu satır sete alınmaz; set dosyası onu şimdilik saklıyor, set bir sonraki "
                          "kaydedilişinde bu satır set dosyasından silinecek.");
}

QString setRowsLeftOutText(const QStringList& lines) {
    return QStringLiteral("Set dosyasının şu satırları sete alınmadı:\r\n\r\n") + lines.join(QStringLiteral("\r\n")) +
           QStringLiteral("\r\n\r\n") + rowsGoAtNextSaveText();
}

QString rowLeftOutTillNextSaveText() {
    return QStringLiteral("Bu satır sete alınmadı; set dosyası onu şimdilik saklıyor, set bir sonraki kaydedilişinde bu "
                          "satır set dosyasından silinecek.");
}

QString rowsGoAtNextSaveText() {
    return QStringLiteral("Set dosyası bu satırları şimdilik saklıyor; set bir sonraki kaydedilişinde bu satırlar set "
                          "dosyasından silinecek.");
}

QString badAmountRowText(int recNo, const QString& code, const QString& dataFile, const QString& amount) {
    return rowHead(recNo, code, dataFile) + productionAmountRefusal(amount);
}

bool isFormulaFileName(const QString& name) { return name.trimmed().endsWith(QStringLiteral(".PKD"), Qt::CaseInsensitive); }

QString notFormulaFileRowText(int recNo, const QString& code, const QString& dataFile, const QString& linkTarget) {
    const QString head = rowHead(recNo, code, dataFile);
    if (!linkTarget.isEmpty())
        return head + QStringLiteral("Formül dosyası, adı \".PKD\" ile bitmeyen bir dosyaya bağlantı (") +
               shownText(GETFILENAME2(linkTarget)) + QStringLiteral("); set yalnız .PKD formül dosyalarını kaydeder.");
    return head + QStringLiteral("Formül dosyasının adı \".PKD\" ile bitmiyor; set yalnız .PKD formül dosyalarını kaydeder.");
}

QString emptyFieldRowText(int recNo, const QString& code, const QString& dataFile, const QString& amount) {
    if (code.isEmpty() && dataFile.isEmpty() && amount.isEmpty())
        return QString::number(recNo) + QStringLiteral(". satır: Satır boş.");
    const QString head = rowHead(recNo, code, dataFile);
    if (code.isEmpty() && dataFile.isEmpty()) return head + QStringLiteral("Formül kodu ve formül dosyası boş.");
    return head + (code.isEmpty() ? QStringLiteral("Formül kodu boş.") : QStringLiteral("Formül dosyası boş."));
}

QString repeatedCodeRowText(int recNo, const QString& code, const QString& dataFile, int earlierRecNo) {
    return rowHead(recNo, code, dataFile) + QStringLiteral("Formül kodu ") + QString::number(earlierRecNo) +
           QStringLiteral(". satırda da var.");
}

QString repeatedFileRowText(int recNo, const QString& code, const QString& dataFile, int earlierRecNo) {
    return rowHead(recNo, code, dataFile) + QStringLiteral("Formül dosyası ") + QString::number(earlierRecNo) +
           QStringLiteral(". satırda da var.");
}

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
        table.appendBlank();
        table.close();
    } else {
        MESS2(QStringLiteral("Dosya açma başarısız..."));
    }
    return true;
}

std::optional<QString> setPathRefusal(const QString& path) {
    if (path.isEmpty()) return QString();
    if (path.size() <= 3 || TRUPPERQZ(path.right(4)) != setfile::EXTENSION)
        return GETFILENAME2(path) + notSetFileText();
    if (!QFileInfo(path).isFile()) return GETFILENAME2(path) + setFileMissingText();
    return std::nullopt;
}

void READSETDATA(MultiMixState& s, platform::DbfTable& table, QWidget* owner) {
    s.AFORMULSET.clear();
    const bool hasDescription = table.fieldPos(setfile::DESCRI) > 0;
    // The records taken so far by their code and by their file (two paths of one file on disk are the same
    // file): each record's file is looked at a fixed number of times, not once more for every record
    // after it.
    QHash<QString, int> takenCodes;
    QHash<platform::FileOnDisk, int> takenFiles;
    QStringList leftOut;  // records left out for their amount or as repeats: one box at the end
    for (bool more = table.goTop(); more && !table.eof(); more = table.skip()) {
        const int recNo = table.recNo();
        const SETROW row{fieldText(table, setfile::KNAME), fieldText(table, setfile::PAMOUNT),
                         fieldText(table, setfile::DFPAN)};
        // A record without a code or a data file names no formula; the next save drops it like the others.
        if (row.KNAME.isEmpty() || row.DFPAN.isEmpty()) {
            leftOut.append(emptyFieldRowText(recNo, row.KNAME, row.DFPAN, row.PAMOUNT));
            continue;
        }
        // The description stands on a complete record 1.
        if (recNo == 1 && hasDescription && !row.PAMOUNT.isEmpty()) s.CSETDESC = fieldText(table, setfile::DESCRI);
        if (row.KNAME.contains(QLatin1Char('_'))) {
            tellRowLeftOut(owner, formulaCodeRefusedText(row.KNAME));
            continue;
        }
        // Formula files lie in the data folder: a name with a folder part counts as missing.
        const std::optional<QString> file = platform::resolveBareName(programState().CDATADIR, row.DFPAN);
        if (!file || !QFileInfo(*file).isFile()) {
            tellRowLeftOut(owner, formulaFileMissingText(row.DFPAN));
            continue;
        }
        // The save of a set writes formula files (".PKD") only, the file a link leads to as well: a set
        // whose every road saves what it opens takes no other.
        if (!isFormulaFileName(row.DFPAN)) {
            leftOut.append(notFormulaFileRowText(recNo, row.KNAME, row.DFPAN));
            continue;
        }
        if (const QString target = platform::replacementTarget(*file); !isFormulaFileName(target)) {
            leftOut.append(notFormulaFileRowText(recNo, row.KNAME, row.DFPAN, target));
            continue;
        }
        // The amount is the formula's share of the set: the amounts dialog's rule holds for the file too.
        if (!usableProductionAmount(row.PAMOUNT)) {
            leftOut.append(badAmountRowText(recNo, row.KNAME, row.DFPAN, row.PAMOUNT));
            continue;
        }
        // A formula stands once in a set: its code names its rows in the joined problem, and its file is
        // written back once.
        if (const auto sameCode = takenCodes.constFind(row.KNAME); sameCode != takenCodes.cend()) {
            leftOut.append(repeatedCodeRowText(recNo, row.KNAME, row.DFPAN, *sameCode));
            continue;
        }
        const std::optional<platform::FileOnDisk> onDisk = platform::fileOnDisk(*file);
        if (!onDisk) {  // gone since it was looked at
            tellRowLeftOut(owner, formulaFileMissingText(row.DFPAN));
            continue;
        }
        if (const auto sameFile = takenFiles.constFind(*onDisk); sameFile != takenFiles.cend()) {
            leftOut.append(repeatedFileRowText(recNo, row.KNAME, row.DFPAN, *sameFile));
            continue;
        }
        takenCodes.insert(row.KNAME, recNo);
        takenFiles.insert(*onDisk, recNo);
        s.AFORMULSET.append(row);
    }
    if (!leftOut.isEmpty()) info(owner, QStringLiteral("Dikkat..."), setRowsLeftOutText(leftOut));
}

bool KCOZUMVARMI(const SFORMULAREAD& formula) {
    for (const YMGIRROW& row : formula.ACFYMGIR)
        if (!row.YMKCOZUM.trimmed().isEmpty()) return true;
    return false;
}

std::optional<bool> savedSolutionInFile(const QString& dataFile) {
    const std::optional<QString> path = platform::resolveBareName(programState().CDATADIR, dataFile);
    if (!path || !QFileInfo(*path).isFile()) return std::nullopt;
    platform::DbfTable table;
    if (!table.open(*path, platform::DbfShare::Shared, platform::DbfAccess::ReadOnly) || table.status())
        return std::nullopt;
    // A file of an earlier layout without the field holds no saved solution.
    if (table.fieldPos(pkd::YMKCOZUM) <= 0 || table.fieldPos(pkd::YMADI) <= 0) return false;
    for (bool more = table.goTop(); more && !table.eof(); more = table.skip())
        if (!fieldText(table, pkd::YMADI).isEmpty() && !fieldText(table, pkd::YMKCOZUM).isEmpty()) return true;
    return false;
}

namespace {

// The matching dialog's own caption.
const QString CB_HSEC_CAPTION = QStringLiteral("Eşleştirme Diyaloğu");

// The name questions of one formula's read, each naming the formula ("D3 (D3.PKD)") in the dialog's
// caption: two formulas with the same unknown name give two dialogs one can tell apart.
class FormulaNameMatcher : public NameMatcher {
public:
    FormulaNameMatcher(NameMatcher* matcher, QString formula) : matcher_(matcher), formula_(std::move(formula)) {}
    NameMatchAnswer match(const NameMatchRequest& request) override {
        NameMatchRequest named = request;
        named.caption = (request.caption.isEmpty() ? CB_HSEC_CAPTION : request.caption) + QStringLiteral(" - ") + formula_;
        return (matcher_ ? *matcher_ : NameMatcher::current()).match(named);
    }

private:
    NameMatcher* matcher_;
    QString formula_;
};

}  // namespace

std::optional<QList<std::shared_ptr<SFORMULAREAD>>> READFASOBJARR(MultiMixState& s, const ProblemModel& working,
                                                                  QWidget* owner,
                                                                  const QList<FormulaReuse>& reuse,
                                                                  NameMatcher* matcher) {
    // The rows left out leave the set only when the whole read goes through.
    QList<SETROW> set = s.AFORMULSET;
    QList<std::shared_ptr<SFORMULAREAD>> objects;
    int i = 0;
    while (i < set.size()) {
        const SETROW row = set[i];
        std::shared_ptr<SFORMULAREAD> formula;
        for (const FormulaReuse& kept : reuse)
            if (!formula && kept.formula && kept.code == row.KNAME && kept.file == row.DFPAN) formula = kept.formula;
        if (formula) {
            objects.append(formula);
            ++i;
            continue;
        }
        FormulaNameMatcher named(matcher, formulaLabel(row.KNAME, row.DFPAN));
        formula = std::make_shared<SFORMULAREAD>(working, owner, row.DFPAN, row.KNAME, &named);
        if (formula->RESULT == 1) {
            if (KCOZUMVARMI(*formula)) {
                objects.append(formula);
                ++i;
                continue;
            }
            tellRowLeftOut(owner, noSavedSolutionText(row.KNAME));
            set.removeAt(i);
            continue;
        }
        const int answer = platform::MessageService::current().show(
            {owner, QStringLiteral("Uyarı..."), formulaNotReadText(row.KNAME, row.DFPAN),
             platform::mb::YesNo | platform::mb::IconQuestion});
        if (answer != platform::mb::IdYes) return std::nullopt;
        set.removeAt(i);
    }
    s.AFORMULSET = set;
    return objects;
}

std::optional<SetFileContent> readSetFileContent(platform::DbfTable& table) {
    if (!table.isOpen() || table.status()) return std::nullopt;
    SetFileContent content;
    content.hasDescription = table.fieldPos(setfile::DESCRI) > 0;
    const auto text = [&table](const QString& field) { return table.fieldGet(field).toString().trimmed(); };
    for (bool more = table.goTop(); more && !table.eof(); more = table.skip(1))
        content.records.append({text(setfile::KNAME), text(setfile::PAMOUNT), text(setfile::DFPAN),
                                content.hasDescription ? text(setfile::DESCRI) : QString(), table.deleted()});
    table.goTop();
    return content;
}

bool setFileHolds(const MultiMixState& s, const SetFileContent& content) {
    if (content.records.size() != s.AFORMULSET.size()) return false;
    for (qsizetype i = 0; i < content.records.size(); ++i) {
        const SetFileRecord& record = content.records[i];
        const SETROW& row = s.AFORMULSET[i];
        if (record.deleted || record.KNAME != row.KNAME.trimmed() || record.DFPAN != row.DFPAN.trimmed() ||
            !sameCellEntry(record.PAMOUNT, row.PAMOUNT.trimmed()))
            return false;
        if (content.hasDescription && record.DESCRI != (i == 0 ? s.CSETDESC.trimmed() : QString())) return false;
    }
    return true;
}

}  // namespace multimix
