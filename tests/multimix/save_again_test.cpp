// "Kaydet" of the example set that fails and keeps its record (a put-back refused, or every rename and the removal
// of the journal refused, as by a disk turned read-only), and what the user does next in the same run: closes the set
// without saving, presses "Kaydet" again (nothing edited since, or something), or presses it again and it fails too;
// or, the set's amount edited again, saves only some of the files: the set file alone at the close ("Evet" to the
// set, "Hayır" to the formulas), under a new name ("Farklı Kaydet"), the formulas alone at the close ("Hayır" to the
// set, "Evet" to the formulas), or one formula written back alone.
// The failure box says what the next start does, and the next start does it and tells it as a failed save; the second
// "Kaydet" asks no question (what the failed save changed is not another program's), writes only what differs and
// retires the first record; one failing too names both records and the next start ends the set as the user saved it
// last. A save of some of the files wins for those (the ones it writes, and the formulas of its scope it leaves
// because they hold what it would write): the next start leaves them as it saved them, does with the others what the
// failure box said, and its box names the files left as saved. Two starts and an opening follow each session: the
// first start tells what it did in one box, the second and the opening have nothing to tell, and the files hold byte
// for byte what the box says, nothing left beside them and nothing in the trash.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>

#include <cerrno>
#include <cmath>
#include <functional>

#include "core/problem/problem_file_format.h"
#include "core/program_state.h"
#include "core/set/formula_object.h"
#include "core/set/multimix_state.h"
#include "core/tables/save_journal.h"
#include "core/text/number_text.h"
#include "frame/app_startup.h"
#include "multimix/set_saving.h"
#include "platform/dbf/dbf_table.h"
#include "platform/system_error.h"
#include "tests/multimix/example_set_shell.h"

namespace {
namespace save_again_test {

namespace {

using namespace multimix;

QString dataFile(const QString& name) { return programState().CDATADIR + QLatin1Char('/') + name; }


// The price a problem file holds for a feedstuff, by value (-1: none).
double priceInFile(const QString& file, const QString& feedstuff) {
    platform::DbfTable table;
    if (!table.open(file, platform::DbfShare::Shared, platform::DbfAccess::ReadOnly)) return -1;
    for (bool more = table.goTop(); more && !table.eof(); more = table.skip(1))
        if (table.fieldGet(pkd::YMADI).toString().trimmed() == feedstuff)
            return numberTextValue(table.fieldGet(pkd::YMFIAT).toString());
    return -1;
}

// The amount of the set file's first row.
QString firstAmount(const QString& file) {
    platform::DbfTable table;
    if (!table.open(file, platform::DbfShare::Shared, platform::DbfAccess::ReadOnly) || !table.goTop()) return {};
    return table.fieldGet(QStringLiteral("PAMOUNT")).toString().trimmed();
}

enum class Then { Nothing, AgainAsItIs, AgainEdited, FailsToo, SetAloneAtClose, SaveAs, FormulasAtClose, OneFormula };

struct Failure {
    const char* name;
    std::function<int(const QString&)> fault;
    QStringList newAfter;  // the files the failed save left with its new contents
    bool finishes;         // what its box says the next start does
    bool noted;            // its journal says it failed (else the next start takes it for a save cut short)
    QStringList backByItself = {};  // the files it put back itself: their new contents are in no file
    // The set (the example set of three formulas, or one of five) and how many of its formulas the user edits, the
    // first ones.
    QString set = "ORNEK.PCK";
    int edited = 3;
};

bool isJournalRemoval(const QString& step) {
    return step.startsWith("remove ") && step.endsWith(savejournal::kJournalSuffix);
}

const Failure kFailures[] = {
    {"NothingBack",
     [](const QString& step) { return step == "rename ORNEK2.PKD" || step.startsWith("put back ") ? EIO : 0; },
     {"ORNEK.PCK", "ORNEK1.PKD"}, true, true},
    {"TheSetFileBack",
     [](const QString& step) { return step == "rename ORNEK2.PKD" || step == "put back ORNEK1.PKD" ? EIO : 0; },
     {"ORNEK1.PKD"}, false, true, {"ORNEK.PCK"}},
    {"EveryRenameTheJournalAndItsNoteRefused",
     [](const QString& step) { return step.startsWith("rename ") || isJournalRemoval(step) || step == "note" ? EROFS : 0; },
     {}, true, false},
    {"EveryRenameAndTheJournalRefused",
     [](const QString& step) { return step.startsWith("rename ") || isJournalRemoval(step) ? EROFS : 0; }, {}, false,
     true},
    // Two formulas edited, every rename failing from the third (the put-backs too).
    {"TwoFormulasRenamesFailingFromTheThird",
     [](const QString& step) {
         return (step.startsWith("rename ") && step != "rename ORNEK.PCK" && step != "rename ORNEK1.PKD") ||
                        step.startsWith("put back ")
                    ? EIO
                    : 0;
     },
     {"ORNEK.PCK", "ORNEK1.PKD"}, true, true, {}, "ORNEK.PCK", 2},
    // Five formulas edited, the fourth and the sixth rename failing: the fourth file's, then the second put-back.
    {"FiveFormulasTheFourthAndSixthRenameFailing",
     [](const QString& step) { return step == "rename ORNEK3.PKD" || step == "put back ORNEK1.PKD" ? EIO : 0; },
     {"ORNEK1.PKD"}, false, true, {"BES.PCK", "ORNEK2.PKD"}, "BES.PCK", 5},
};

struct Case {
    Failure failure;
    Then then;
};

void PrintTo(const Case& c, std::ostream* os) {
    static const char* const thens[] = {"ThenClosed",          "ThenAgainAsItIs", "ThenAgainEdited", "ThenFailsToo",
                                        "ThenSetAloneAtClose", "ThenSaveAs",      "ThenFormulasAtClose", "ThenOneFormula"};
    *os << c.failure.name << "_" << thens[int(c.then)];
}

// The set's values: the first row's amount, and each formula's first priced feedstuff with its price.
struct Values {
    QString amount;
    QMap<QString, std::pair<QString, double>> prices;  // formula file -> feedstuff, price
};

class SaveAgain : public multimixtest::ExampleSetShellTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        ExampleSetShellTest::SetUp();
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir_.filePath("xdg-data")));
        ASSERT_TRUE(QDir().mkpath(QDir::homePath()));
        const Failure& failure = GetParam().failure;
        set_ = failure.set;
        const int formulas = set_ == "BES.PCK" ? 5 : 3;
        setFiles_ = {set_};
        inFirst_ = {set_};
        for (int k = 1; k <= formulas; ++k) {
            setFiles_.append(QString("ORNEK%1.PKD").arg(k));
            if (k <= failure.edited) inFirst_.append(setFiles_.last());
        }
        if (set_ == "BES.PCK") makeSetOfFive();
        for (const QString& name : setFiles_) original_[name] = testsupport::readBytes(dataFile(name));
        others_ = QDir(programState().CDATADIR).entryList(QDir::Files | QDir::Hidden);
        for (const QString& name : setFiles_) others_.removeAll(name);
        ASSERT_TRUE(shell_->DOOPENFILE(dataFile(set_)));
        messages_.clear();
    }
    void TearDown() override {
        setGroupSaveFault({});
        forgetKeptSaveRecords();
        qunsetenv("XDG_DATA_HOME");
        ExampleSetShellTest::TearDown();
    }

    // The set of five: the example set's rows and two more, over copies of its first two formulas (solved, as a set's
    // formulas must be).
    void makeSetOfFive() {
        ASSERT_TRUE(QFile::copy(dataFile("ORNEK1.PKD"), dataFile("ORNEK4.PKD")));
        ASSERT_TRUE(QFile::copy(dataFile("ORNEK2.PKD"), dataFile("ORNEK5.PKD")));
        ASSERT_TRUE(QFile::copy(dataFile("ORNEK.PCK"), dataFile(set_)));
        platform::DbfTable table;
        ASSERT_TRUE(table.open(dataFile(set_)));
        for (int k = 4; k <= 5; ++k) {
            ASSERT_TRUE(table.appendBlank());
            ASSERT_TRUE(table.fieldPut(QStringLiteral("KNAME"), QString("ORNEK%1").arg(k)));
            ASSERT_TRUE(table.fieldPut(QStringLiteral("PAMOUNT"), QString::number(k)));
            ASSERT_TRUE(table.fieldPut(QStringLiteral("DFPAN"), QString("ORNEK%1.PKD").arg(k)));
        }
        ASSERT_TRUE(table.commit());
    }

    // The user's edits: the first row's amount, and the price of the first priced feedstuff of each formula the case
    // edits raised.
    Values edit(double raise, const QString& amount) {
        MultiMixState& s = shell_->openSet();
        Values values;
        s.AFORMULSET[0].PAMOUNT = amount;
        values.amount = amount;
        for (int k = 0; k < s.AFORMULOBJ.size() && k < GetParam().failure.edited; ++k) {
            auto o = std::make_shared<SFORMULAREAD>(*s.AFORMULOBJ[k]);
            for (YMGIRROW& row : o->ACFYMGIR) {
                if (row.YMPRICE.trimmed().isEmpty()) continue;
                const double price = numberTextValue(row.YMPRICE) + raise;
                row.YMPRICE = numberField(price, 11, 3);
                values.prices[s.AFORMULSET[k].DFPAN.trimmed()] = {row.YMNAME.trimmed(), price};
                break;
            }
            o->LFDEG = o->LFYMDEG = true;
            s.AFORMULOBJ[k] = o;
        }
        s.LFORMULDEG = true;
        return values;
    }
    // Whether the files hold the values (and the set file its amount).
    bool hold(const Values& values) const {
        if (firstAmount(dataFile(set_)) != values.amount) return false;
        for (auto it = values.prices.cbegin(); it != values.prices.cend(); ++it)
            if (std::abs(priceInFile(dataFile(it.key()), it.value().first) - it.value().second) > 1e-9) return false;
        return true;
    }
    static QStringList journals() {
        return QDir(programState().CDATADIR).entryList({"*" + savejournal::kJournalSuffix}, QDir::Files | QDir::Hidden);
    }
    // The data folder's files but those that were there besides the set's, and the trash's.
    QStringList setFolder() const {
        QStringList names = QDir(programState().CDATADIR).entryList(QDir::Files | QDir::Hidden);
        for (const QString& name : others_) names.removeAll(name);
        return names;
    }
    QStringList trashed() const { return QDir(dir_.filePath("xdg-data/Trash/files")).entryList(QDir::Files | QDir::Hidden); }
    QStringList boxTexts() const {
        QStringList texts;
        for (const platform::MessageBoxRequest& box : messages_.shown) texts.append(box.text);
        return texts;
    }
    // "Kaydet", its boxes.
    QStringList kaydet() {
        messages_.clear();
        shell_->FILESAVE();
        return boxTexts();
    }
    // A start of the program: the journals, the clean-up and their box (none: nothing to tell).
    QStringList start() {
        messages_.clear();
        startup::takeUpSavesCopyDataAndClean(QString(), programState().CUSERROOT, {startup::kProgramName});
        return boxTexts();
    }

    QMap<QString, QByteArray> original_;
    QStringList others_;
    QString set_;          // the set file
    QStringList setFiles_;  // it and its formulas
    QStringList inFirst_;   // those the failed save writes: it and the formulas edited
};

TEST_P(SaveAgain, TheNextStartDoesWhatTheFailureBoxSaidAndASecondKaydetRetiresTheRecord) {
    const Failure& failure = GetParam().failure;
    const Then then = GetParam().then;

    const Values first = edit(50, "12");
    setGroupSaveFault(failure.fault);
    const QStringList firstBoxes = kaydet();
    setGroupSaveFault({});
    ASSERT_EQ(firstBoxes.size(), 1) << firstBoxes.join("\n").toStdString();
    const QString failureBox = firstBoxes[0];
    EXPECT_TRUE(failureBox.startsWith(setSaveFailedText())) << failureBox.toStdString();
    EXPECT_TRUE(failureBox.contains(failure.finishes ? "kaydı tamamlar: " : "kaydı geri alır: dosyaların hepsi kayıttan önceki"))
        << failureBox.toStdString();
    ASSERT_EQ(journals().size(), 1);
    const QString firstJournal = journals()[0];
    for (const QString& name : setFiles_)
        EXPECT_EQ(testsupport::readBytes(dataFile(name)) == original_[name], !failure.newAfter.contains(name))
            << name.toStdString();
    QMap<QString, QByteArray> afterFirst;
    for (const QString& name : setFiles_) afterFirst[name] = testsupport::readBytes(dataFile(name));
    // What the failed save wrote of each file: in its place, or in its work file beside it (the file beside it that
    // holds neither the file's bytes nor its old ones).
    QMap<QString, QByteArray> firstNew;
    for (const QString& name : setFiles_) {
        // A file the save did not write holds what it held.
        firstNew[name] = failure.newAfter.contains(name) || !inFirst_.contains(name) ? afterFirst[name] : QByteArray();
        for (const QString& beside : setFolder().filter(QRegularExpression("^" + QRegularExpression::escape(name) + "\\.tmp")))
            if (testsupport::readBytes(dataFile(beside)) != original_[name])
                firstNew[name] = testsupport::readBytes(dataFile(beside));
        // None: the failed save put the file back itself, and its new contents with it.
    }
    // The files a later save of some of them covers.
    QStringList covered;
    testsupport::ScriptedFileDialogs fileDialogs;

    Values last = first;
    QStringList secondBoxes;
    switch (then) {
    case Then::Nothing: break;
    case Then::AgainAsItIs: secondBoxes = kaydet(); break;
    case Then::AgainEdited:
        last = edit(1, "13");
        secondBoxes = kaydet();
        break;
    case Then::FailsToo:
        last = edit(1, "13");
        setGroupSaveFault([last = "rename " + inFirst_.last()](const QString& step) {
            return step == last || step.startsWith("put back ") ? EIO : 0;
        });
        secondBoxes = kaydet();
        setGroupSaveFault({});
        break;
    case Then::SetAloneAtClose:
    case Then::FormulasAtClose: {
        // The set's amount edited again: the close asks of the set, then of the formulas.
        shell_->openSet().AFORMULSET[0].PAMOUNT = "13";
        const bool set = then == Then::SetAloneAtClose;
        messages_.clear();
        messages_.answer(set ? platform::mb::IdYes : platform::mb::IdNo);
        messages_.answer(set ? platform::mb::IdNo : platform::mb::IdYes);
        shell_->FILECLOSE();
        ASSERT_TRUE(shell_->openSet().AFORMULSET.isEmpty());
        ASSERT_EQ(messages_.shown.size(), 2) << boxTexts().join("\n").toStdString();
        covered = set ? QStringList{set_} : setFiles_.mid(1);
        break;
    }
    case Then::SaveAs:
        shell_->openSet().AFORMULSET[0].PAMOUNT = "13";
        shell_->openSet().LSETDEG = true;
        fileDialogs.answer(dataFile("YENI.PCK"));
        messages_.clear();
        ASSERT_TRUE(shell_->FILESAVEAS()) << boxTexts().join("\n").toStdString();
        secondBoxes = boxTexts();
        // Saved into its own file first, then copied: the new file is no file of the record.
        covered = {set_};
        break;
    case Then::OneFormula: {
        MultiMixState& s = shell_->openSet();
        QString reason;
        ASSERT_EQ(s.AFORMULOBJ[1]->PROBDBFUPDATE(s.AFORMULSET[1].DFPAN, &reason), SFORMULAREAD::WriteBack::Written)
            << reason.toStdString();
        covered = {s.AFORMULSET[1].DFPAN.trimmed()};
        break;
    }
    }
    for (const QString& box : secondBoxes)
        EXPECT_FALSE(box.contains("başka bir program tarafından değiştirilmiş")) << box.toStdString();
    QMap<QString, QByteArray> afterSecond;
    for (const QString& name : setFiles_) afterSecond[name] = testsupport::readBytes(dataFile(name));
    switch (then) {
    case Then::Nothing: EXPECT_EQ(journals(), QStringList{firstJournal}); break;
    case Then::AgainAsItIs:
        // Only what differs is written: a file the failed save left new is not written again.
        for (const QString& name : setFiles_)
            EXPECT_EQ(afterSecond[name] == afterFirst[name], failure.newAfter.contains(name) || !inFirst_.contains(name)) << name.toStdString();
        [[fallthrough]];
    case Then::AgainEdited:
        EXPECT_TRUE(secondBoxes.isEmpty()) << secondBoxes.join("\n").toStdString();
        EXPECT_TRUE(journals().isEmpty()) << "the record retired";
        EXPECT_EQ(setFolder(), [this] {
            QStringList sorted = setFiles_;
            sorted.sort();
            return sorted;
        }());
        break;
    case Then::SetAloneAtClose:
    case Then::SaveAs:
    case Then::FormulasAtClose:
    case Then::OneFormula:
        EXPECT_TRUE(secondBoxes.isEmpty()) << secondBoxes.join("\n").toStdString();
        EXPECT_EQ(journals(), QStringList{firstJournal}) << "the record stands for the files not saved again";
        // Of the files covered, what the user saved stands; the record's files of the others all stay.
        for (const QString& name : setFiles_) {
            if (covered.contains(name)) {
                EXPECT_TRUE(setFolder().filter(QRegularExpression("^" + QRegularExpression::escape(name) + "\\.tmp")).isEmpty())
                    << name.toStdString();
            } else {
                EXPECT_EQ(afterSecond[name], afterFirst[name]) << name.toStdString();
                bool newKept = firstNew[name].isEmpty() || afterSecond[name] == firstNew[name];
                bool oldKept = afterSecond[name] == original_[name];
                for (const QString& beside : setFolder().filter(QRegularExpression("^" + QRegularExpression::escape(name) + "\\.tmp"))) {
                    newKept = newKept || testsupport::readBytes(dataFile(beside)) == firstNew[name];
                    oldKept = oldKept || testsupport::readBytes(dataFile(beside)) == original_[name];
                }
                EXPECT_TRUE(newKept && (oldKept || failure.finishes)) << name.toStdString();
            }
        }
        break;
    case Then::FailsToo:
        ASSERT_EQ(secondBoxes.size(), 1) << secondBoxes.join("\n").toStdString();
        EXPECT_TRUE(secondBoxes[0].contains("Aynı dosyaların daha önce başarısız olan bir kaydının günlüğü " +
                                            dataFile(firstJournal) +
                                            " de korunuyor. Programın bir sonraki açılışı ya da bir setin açılışı önce bu "
                                            "kaydı tamamlar; o önceki kaydın günlüğünü ve dosyalarını, artık gereksiz "
                                            "oldukları için siler."))
            << secondBoxes[0].toStdString();
        EXPECT_EQ(journals().size(), 2);
        break;
    }

    // The set closed, whatever it asks answered "Hayır".
    messages_.clear();
    for (int i = 0; i < 3; ++i) messages_.answer(platform::mb::IdNo);
    shell_->FILECLOSE();
    ASSERT_TRUE(shell_->openSet().AFORMULSET.isEmpty());
    QMap<QString, QByteArray> saved;
    for (const QString& name : setFiles_) saved[name] = testsupport::readBytes(dataFile(name));

    const QStringList firstStart = start();
    const QStringList secondStart = start();
    EXPECT_TRUE(secondStart.isEmpty()) << secondStart.join("\n").toStdString();
    EXPECT_TRUE(journals().isEmpty());
    EXPECT_TRUE(trashed().isEmpty()) << trashed().join(", ").toStdString();
    // The set opened again: nothing to tell.
    messages_.clear();
    ASSERT_TRUE(shell_->DOOPENFILE(dataFile(set_)));
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join("\n").toStdString();
    messages_.clear();
    for (int i = 0; i < 3; ++i) messages_.answer(platform::mb::IdNo);
    shell_->FILECLOSE();
    QStringList setFiles = setFiles_;
    if (then == Then::SaveAs) setFiles.append("YENI.PCK");
    switch (then) {
    case Then::Nothing: {
        ASSERT_EQ(firstStart.size(), 1);
        const QString stem = set_ + (failure.noted ? " setinin başarısız olan kaydı " : " setinin yarıda kesilen kaydı ");
        EXPECT_TRUE(firstStart[0].startsWith(
            stem + (failure.finishes ? "tamamlandı." : "geri alındı; set dosyası ve formülleri kayıttan önceki halleriyle duruyor.")))
            << firstStart[0].toStdString();
        EXPECT_FALSE(failure.noted && firstStart[0].contains("Çöküş")) << firstStart[0].toStdString();
        if (failure.finishes) {
            EXPECT_TRUE(hold(first));
            break;
        }
        // Undone: the files as they were byte for byte, the failed save's new contents left beside them, set aside, but
        // of those it put back itself, which no file holds; the box says which, word for word.
        for (const QString& name : setFiles_) EXPECT_EQ(testsupport::readBytes(dataFile(name)), original_[name]) << name.toStdString();
        const auto labelOf = [](const QString& name) {
            return name.endsWith(".PCK") ? name : name.section('.', 0, 0) + " (" + name + ")";
        };
        QStringList kept, aside, nowhere;
        for (const QString& name : setFiles_) {
            kept.append(labelOf(name));
            if (failure.backByItself.contains(name)) nowhere.append(labelOf(name));
            else aside.append(dataFile(name + ".kaydin-yeni-icerigi"));
            EXPECT_EQ(QFileInfo::exists(dataFile(name + ".kaydin-yeni-icerigi")), !failure.backByItself.contains(name))
                << name.toStdString();
        }
        EXPECT_EQ(firstStart[0],
                  stem + "geri alındı; set dosyası ve formülleri kayıttan önceki halleriyle duruyor.\n\nEski içeriklerini "
                         "koruyanlar (bu kayıttaki değişiklikleri kaydedilmedi):\n" + kept.join('\n') +
                      "\n\nBu kaydın yeni içerikleri, yanlarında şu adlarla saklandı:\n" + aside.join('\n') +
                      (nowhere.isEmpty() ? QString()
                                         : "\n\nBaşarısız olan kaydın yerlerine koyup sonra eski içeriklerini kendisi geri "
                                           "koyduğu dosyalar; bu kaydın onlara yazdığı yeni içerikler hiçbir dosyada yok:\n" +
                                               nowhere.join('\n')));
        for (const QString& name : setFolder()) {
            if (setFiles_.contains(name)) continue;
            EXPECT_TRUE(name.endsWith(".kaydin-yeni-icerigi")) << name.toStdString();
            setFiles.append(name);
            const QString of = name.section(".kaydin", 0, 0);
            if (of == set_) EXPECT_EQ(firstAmount(dataFile(name)), first.amount);
            else EXPECT_DOUBLE_EQ(priceInFile(dataFile(name), first.prices.value(of).first), first.prices.value(of).second) << name.toStdString();
        }
        break;
    }
    case Then::AgainAsItIs:
    case Then::AgainEdited:
        EXPECT_TRUE(firstStart.isEmpty()) << firstStart.join("\n").toStdString();
        for (const QString& name : setFiles_) EXPECT_EQ(testsupport::readBytes(dataFile(name)), afterSecond[name]) << name.toStdString();
        EXPECT_TRUE(hold(last));
        break;
    case Then::FailsToo:
        ASSERT_EQ(firstStart.size(), 1);
        EXPECT_TRUE(firstStart[0].startsWith(set_ + " setinin başarısız olan kaydı tamamlandı.")) << firstStart[0].toStdString();
        EXPECT_TRUE(firstStart[0].contains("Aynı dosyaların daha önce başarısız olan kaydının günlüğü (" + firstJournal +
                                           "), bu kayıt onun yerini aldığı için"))
            << firstStart[0].toStdString();
        EXPECT_FALSE(firstStart[0].contains("Set bütün değil")) << firstStart[0].toStdString();
        EXPECT_TRUE(hold(last));
        break;
    case Then::SetAloneAtClose:
    case Then::SaveAs:
    case Then::FormulasAtClose:
    case Then::OneFormula: {
        ASSERT_EQ(firstStart.size(), 1);
        const QString stem = set_ + (failure.noted ? " setinin başarısız olan kaydı" : " setinin yarıda kesilen kaydı");
        EXPECT_TRUE(firstStart[0].startsWith(
            stem + (failure.finishes ? ", sonraki bir kaydınızın kapsadığı dosyalar dışında, tamamlandı."
                                     : " geri alındı; sonraki bir kaydınızın kapsadığı dosyalar kaydettiğiniz gibi, öteki "
                                       "dosyalar kayıttan önceki halleriyle duruyor.")))
            << firstStart[0].toStdString();
        EXPECT_FALSE(firstStart[0].contains("bütün değil")) << firstStart[0].toStdString();
        // The files left as saved, named each once under their heading.
        const QString heading = "\n\nSonraki bir kaydınızla kaydettiğiniz gibi bırakılanlar (bu kaydın onlardaki "
                                "değişikliklerinin yerini o kayıt aldı):\n";
        const qsizetype at = firstStart[0].indexOf(heading);
        ASSERT_GE(at, 0) << firstStart[0].toStdString();
        const QStringList listed = firstStart[0].mid(at + heading.size()).section("\n\n", 0, 0).split('\n');
        QStringList ofRecord;  // the files covered that the record names
        for (const QString& name : covered)
            if (inFirst_.contains(name)) ofRecord.append(name);
        ASSERT_EQ(listed.size(), ofRecord.size()) << firstStart[0].toStdString();
        for (const QString& name : ofRecord)
            EXPECT_EQ(listed.filter(name).size(), 1) << name.toStdString() << ": " << firstStart[0].toStdString();
        // Byte for byte: the files covered as the user saved them, the others as the failure box said.
        for (const QString& name : setFiles_) {
            const QByteArray expected =
                covered.contains(name) ? saved[name] : failure.finishes ? firstNew[name] : original_[name];
            EXPECT_EQ(testsupport::readBytes(dataFile(name)), expected) << name.toStdString();
        }
        // An undo sets aside only the new contents of files no later save covered, each the failed save's.
        for (const QString& name : setFolder()) {
            if (setFiles.contains(name)) continue;
            const QString of = name.section(".kaydin", 0, 0);
            EXPECT_TRUE(name.endsWith(".kaydin-yeni-icerigi") && !failure.finishes && !covered.contains(of))
                << name.toStdString();
            EXPECT_EQ(testsupport::readBytes(dataFile(name)), firstNew.value(of)) << name.toStdString();
            setFiles.append(name);
        }
        break;
    }
    }
    QStringList expected = setFiles;
    expected.sort();
    EXPECT_EQ(setFolder(), expected) << "nothing of the saves left beside the set";
}

std::vector<Case> allCases() {
    std::vector<Case> cases;
    for (const Failure& failure : kFailures)
        for (const Then then : {Then::Nothing, Then::AgainAsItIs, Then::AgainEdited, Then::FailsToo, Then::SetAloneAtClose,
                                Then::SaveAs, Then::FormulasAtClose, Then::OneFormula})
            cases.push_back({failure, then});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(FailedSaves, SaveAgain, ::testing::ValuesIn(allCases()), ::testing::PrintToStringParamName());

}  // namespace

}  // namespace save_again_test
}  // namespace
