// "Kaydet" of the example set that fails and keeps its record (a put-back refused, or every rename and the removal
// of the journal refused, as by a disk turned read-only), and what the user does next in the same run: closes the set
// without saving, presses "Kaydet" again (nothing edited since, or something), or presses it again and it fails too.
// The failure box says what the next start does, and the next start does it and tells it as a failed save; the second
// "Kaydet" asks no question (what the failed save changed is not another program's), writes only what differs and
// retires the first record; one failing too names both records and the next start ends the set as the user saved it
// last. Two starts follow each session: the first tells what it did in one box, the second has nothing to tell, and
// the files hold byte for byte what the box says, nothing left beside them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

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

const QStringList kSetFiles = {"ORNEK.PCK", "ORNEK1.PKD", "ORNEK2.PKD", "ORNEK3.PKD"};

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

enum class Then { Nothing, AgainAsItIs, AgainEdited, FailsToo };

struct Failure {
    const char* name;
    std::function<int(const QString&)> fault;
    QStringList newAfter;  // the files the failed save left with its new contents
    bool finishes;         // what its box says the next start does
    bool noted;            // its journal says it failed (else the next start takes it for a save cut short)
    QStringList backByItself = {};  // the files it put back itself: their new contents are in no file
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
};

struct Case {
    Failure failure;
    Then then;
};

void PrintTo(const Case& c, std::ostream* os) {
    static const char* const thens[] = {"ThenClosed", "ThenAgainAsItIs", "ThenAgainEdited", "ThenFailsToo"};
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
        for (const QString& name : kSetFiles) original_[name] = testsupport::readBytes(dataFile(name));
        others_ = QDir(programState().CDATADIR).entryList(QDir::Files | QDir::Hidden);
        for (const QString& name : kSetFiles) others_.removeAll(name);
        ASSERT_TRUE(shell_->DOOPENFILE(dataFile("ORNEK.PCK")));
        messages_.clear();
    }
    void TearDown() override {
        setGroupSaveFault({});
        forgetKeptSaveRecords();
        qunsetenv("XDG_DATA_HOME");
        ExampleSetShellTest::TearDown();
    }

    // The user's edits: the first row's amount, and the price of each formula's first priced feedstuff raised.
    Values edit(double raise, const QString& amount) {
        MultiMixState& s = shell_->openSet();
        Values values;
        s.AFORMULSET[0].PAMOUNT = amount;
        values.amount = amount;
        for (int k = 0; k < s.AFORMULOBJ.size(); ++k) {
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
    static bool hold(const Values& values) {
        if (firstAmount(dataFile("ORNEK.PCK")) != values.amount) return false;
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
    for (const QString& name : kSetFiles)
        EXPECT_EQ(testsupport::readBytes(dataFile(name)) == original_[name], !failure.newAfter.contains(name))
            << name.toStdString();
    QMap<QString, QByteArray> afterFirst;
    for (const QString& name : kSetFiles) afterFirst[name] = testsupport::readBytes(dataFile(name));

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
        setGroupSaveFault([](const QString& step) { return step == "rename ORNEK3.PKD" || step.startsWith("put back ") ? EIO : 0; });
        secondBoxes = kaydet();
        setGroupSaveFault({});
        break;
    }
    for (const QString& box : secondBoxes)
        EXPECT_FALSE(box.contains("başka bir program tarafından değiştirilmiş")) << box.toStdString();
    QMap<QString, QByteArray> afterSecond;
    for (const QString& name : kSetFiles) afterSecond[name] = testsupport::readBytes(dataFile(name));
    switch (then) {
    case Then::Nothing: EXPECT_EQ(journals(), QStringList{firstJournal}); break;
    case Then::AgainAsItIs:
        // Only what differs is written: a file the failed save left new is not written again.
        for (const QString& name : kSetFiles)
            EXPECT_EQ(afterSecond[name] == afterFirst[name], failure.newAfter.contains(name)) << name.toStdString();
        [[fallthrough]];
    case Then::AgainEdited:
        EXPECT_TRUE(secondBoxes.isEmpty()) << secondBoxes.join("\n").toStdString();
        EXPECT_TRUE(journals().isEmpty()) << "the record retired";
        EXPECT_EQ(setFolder(), QStringList({"ORNEK.PCK", "ORNEK1.PKD", "ORNEK2.PKD", "ORNEK3.PKD"}));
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

    const QStringList firstStart = start();
    const QStringList secondStart = start();
    EXPECT_TRUE(secondStart.isEmpty()) << secondStart.join("\n").toStdString();
    EXPECT_TRUE(journals().isEmpty());
    EXPECT_TRUE(trashed().isEmpty()) << trashed().join(", ").toStdString();
    QStringList setFiles = kSetFiles;
    switch (then) {
    case Then::Nothing: {
        ASSERT_EQ(firstStart.size(), 1);
        const QString stem = failure.noted ? "ORNEK.PCK setinin başarısız olan kaydı " : "ORNEK.PCK setinin yarıda kesilen kaydı ";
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
        for (const QString& name : kSetFiles) EXPECT_EQ(testsupport::readBytes(dataFile(name)), original_[name]) << name.toStdString();
        const auto labelOf = [](const QString& name) {
            return name.endsWith(".PCK") ? name : name.section('.', 0, 0) + " (" + name + ")";
        };
        QStringList kept, aside, nowhere;
        for (const QString& name : kSetFiles) {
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
            if (kSetFiles.contains(name)) continue;
            EXPECT_TRUE(name.endsWith(".kaydin-yeni-icerigi")) << name.toStdString();
            setFiles.append(name);
            const QString of = name.section(".kaydin", 0, 0);
            if (of == "ORNEK.PCK") EXPECT_EQ(firstAmount(dataFile(name)), first.amount);
            else EXPECT_DOUBLE_EQ(priceInFile(dataFile(name), first.prices.value(of).first), first.prices.value(of).second) << name.toStdString();
        }
        break;
    }
    case Then::AgainAsItIs:
    case Then::AgainEdited:
        EXPECT_TRUE(firstStart.isEmpty()) << firstStart.join("\n").toStdString();
        for (const QString& name : kSetFiles) EXPECT_EQ(testsupport::readBytes(dataFile(name)), afterSecond[name]) << name.toStdString();
        EXPECT_TRUE(hold(last));
        break;
    case Then::FailsToo:
        ASSERT_EQ(firstStart.size(), 1);
        EXPECT_TRUE(firstStart[0].startsWith("ORNEK.PCK setinin başarısız olan kaydı tamamlandı.")) << firstStart[0].toStdString();
        EXPECT_TRUE(firstStart[0].contains("Aynı dosyaların daha önce başarısız olan kaydının günlüğü (" + firstJournal +
                                           "), bu kayıt onun yerini aldığı için"))
            << firstStart[0].toStdString();
        EXPECT_FALSE(firstStart[0].contains("Set bütün değil")) << firstStart[0].toStdString();
        EXPECT_TRUE(hold(last));
        break;
    }
    QStringList expected = setFiles;
    expected.sort();
    EXPECT_EQ(setFolder(), expected) << "nothing of the saves left beside the set";
}

std::vector<Case> allCases() {
    std::vector<Case> cases;
    for (const Failure& failure : kFailures)
        for (const Then then : {Then::Nothing, Then::AgainAsItIs, Then::AgainEdited, Then::FailsToo})
            cases.push_back({failure, then});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(FailedSaves, SaveAgain, ::testing::ValuesIn(allCases()), ::testing::PrintToStringParamName());

}  // namespace

}  // namespace save_again_test
}  // namespace
