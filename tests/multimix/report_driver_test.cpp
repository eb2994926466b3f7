// The report driver of the multi-mix program over a small solved set: the choice "Rapor Seçimi", the
// one-formula and the all-formulas roads with their real dialogs driven by clicks, the files they write
// (text reports, the work text, the PDF checked with qpdf and pdftotext), the viewer start, and what a
// cancel or a failed write leaves. Loading a formula and the report editor are stand-ins that record
// what the driver asked of them.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <memory>

#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/program_state.h"
#include "core/text/file_functions.h"
#include "frame/report_parameters_dialog.h"
#include "multimix/report_driver.h"
#include "platform/locale_text.h"
#include "tests/common/program_folders.h"
#include "tests/common/test_support.h"
#include "tests/core/set/report_fixtures.h"
#include "tests/editing/modal_script.h"
#include "tests/reports/pdf_test_support.h"

namespace {
namespace report_driver_test {

using namespace multimix;
using namespace reportfixtures;

namespace {

// Loads the fixture formula into the report's model and records every call.
class RecordingRoads : public ReportRoads {
public:
    // One log for all roads, so a comparison with the whole list checks the order of the steps as
    // well as their presence.
    QStringList calls;
    // Set to false, it makes both the current and the saved load fail.
    bool loads = true;

    void closeChildWindows(QWidget*, MultiMixState&) override { calls.append(QStringLiteral("close")); }
    bool loadCurrentFormula(QWidget*, MultiMixState&, ProblemModel& model, int position) override {
        return load(model, QStringLiteral("current"), position);
    }
    bool loadSavedFormula(QWidget*, MultiMixState&, ProblemModel& model, int position) override {
        return load(model, QStringLiteral("saved"), position);
    }
    // The path is read at the moment of the call, so the logged line also proves that the driver
    // had set lastReport() before it opened the editor.
    void REPORTPAD(QWidget*) override { calls.append(QStringLiteral("REPORTPAD ") + lastReport().CLASTREPORT); }

private:
    bool load(ProblemModel& m, const QString& kind, int position) {
        // Logged before the check below, so a load that is refused still shows up in the calls.
        calls.append(kind + QLatin1Char(' ') + QString::number(position));
        // A failed load leaves the model untouched.
        if (!loads) return false;
        m.AYMGIR = formulaFeeds();
        m.ABMGIR = formulaNutrients();
        // The capacity of 1000 is the base of the mixer amounts in the report: a feed with a share
        // of 30 % gets 300.00.
        m.APARMS = {QStringLiteral("K"), QStringLiteral("    1000.00"), QStringLiteral("Krş"), QStringLiteral("Kg"),
                    QStringLiteral("Öztürk Yem Sanayi A.Ş."), QStringLiteral("Yumurta Tavuğu Yemi"), QStringLiteral("Ayşe Çelik"),
                    QStringLiteral("     0.000")};
        return true;
    }
};

// A test first arms the answers to the coming dialogs and then calls the driver, which blocks in
// each dialog until its answer has run. Afterwards it compares the logged roads, the files under
// the temporary root, lastReport() and the recorded messages.
class MultiMixReportDriver : public ::testing::Test {
protected:
    ScopedProgramFolders programFolders;
    void SetUp() override {
        resetProgramState();
        resetProblemModel();
        lastReport() = {};  // no report of an earlier case
        programFolders.programDir(buildpaths::path(buildpaths::kSourceDir) + QStringLiteral("/data"));
        // The blank in the folder name matters: the viewer test checks that the PDF path still
        // arrives as a single argument.
        programFolders.userRoot(root.path() + QStringLiteral("/Pelvan_Riz10 Veriler"));
        // Built from CUSERROOT, so the user root has to be set first.
        programFolders.dataDir(programState().CUSERROOT + QStringLiteral("/Data"));
        // Only the data folder is made here. "PDF_Out" is left out, so the cancel cases can take
        // its absence as proof that nothing was written there.
        QDir().mkpath(programState().CDATADIR);
        MultiMixState& s = set_;
        // The middle row has no code: the choice skips it.
        s.AFORMULSET = {{QStringLiteral("F1"), QStringLiteral("10"), QStringLiteral("F1.PKD")},
                        {QString(), QStringLiteral("5"), QStringLiteral("X.PKD")},
                        {QStringLiteral("F2"), QStringLiteral("20"), QStringLiteral("F2.PKD")}};
        // By position: company, preparer, price unit and weight unit. The one-formula reports take
        // their units from here.
        s.AMBPARMS = {QStringLiteral("Öztürk Yem Sanayi A.Ş."), QStringLiteral("Ayşe Çelik"), QStringLiteral("Krş"), QStringLiteral("Kg")};
        s.CSETDESC = QStringLiteral("KANATLI SETİ");
        s.ATUMYM = setRows();
        s.NMBTONS = 30.0;
        s.NMBSAVEDTONS = 27.001;
        // The difference of the two amounts above: 30.0 - 27.001 = 2.999. The values are set by
        // hand and must agree, as the report's total line is compared with them.
        s.NMBSAVEDTONSDIFF = 2.999;
        s.NMBCOST = 23736.63;
        s.NMBSAVEDCOST = 20491.35;
        // With zero solves RAPORAL refuses to start, so the tests of the current report need at
        // least one.
        s.NMBSOLVES = 1;
        s.CMBOPTIMUM = QStringLiteral("E");
    }
    void TearDown() override {
        resetProgramState();
        resetProblemModel();
    }

    QString dataFile(const QString& name) const { return programState().CDATADIR + QLatin1Char('/') + name; }
    QString pdfPath() const { return programState().CUSERROOT + QStringLiteral("/PDF_Out/Pelvan_Cok_Cozum_Sonuclari.pdf"); }
    QString workTextPath() const { return programState().CUSERROOT + QStringLiteral("/PDF_Out/pdfteks1.txt"); }
    QString text(const QString& path) const { return QString::fromUtf8(testsupport::readBytes(path)); }

    // Answers the next KYPARMGIR_WIN: the clicks, then "Tamam" (or "İptal").
    static void answerParameters(std::function<void(KYPARMGIR_WIN*)> clicks, bool confirm = true) {
        // The script runs later, when the dialog is already open, so the clicks are captured by
        // value; references to this function's parameters would be dangling by then.
        editingtests::whenModal<KYPARMGIR_WIN>([clicks, confirm](KYPARMGIR_WIN* d) {
            clicks(d);
            QTest::mouseClick(confirm ? d->PBTAMAMButton() : d->PBIPTALButton(), Qt::LeftButton);
        });
    }
    // An empty company means that the field is left as the dialog filled it, not that it is
    // cleared.
    static void answerSetData(bool pdf, const QString& company = QString(), bool confirm = true) {
        editingtests::whenModal<MB_RAPVERI_DLG>([pdf, company, confirm](MB_RAPVERI_DLG* d) {
            if (pdf) QTest::mouseClick(d->RB_PDF(), Qt::LeftButton);
            if (!company.isEmpty()) d->SLE_SKADI()->setText(company);
            QTest::mouseClick(confirm ? d->PB_TAMAMButton() : d->PB_IPTALButton(), Qt::LeftButton);
        });
    }

    // Deleted with its contents at the end of each test, so no report file is carried over to the
    // next one.
    QTemporaryDir root;
    // A fixed time makes the report headings comparable: it prints as "05/03/2024" and "17:04:09".
    platform::FixedClock clock{QDateTime(QDate(2024, 3, 5), QTime(17, 4, 9))};
    // Declared after the clock it points to, so it is destroyed first and the pointer does not
    // outlive its target. The same holds for roads and roadsScope below.
    platform::ScopedClock clockScope{&clock};
    testsupport::RecordedMessages messages;
    MultiMixState set_;  // the open set of the test
    RecordingRoads roads;
    ScopedReportRoads roadsScope{&roads};
    QWidget shell;
};

// Items count from 1 and begin with the entry for all formulas, so item 3 is "F2" in set row 3
// although only two formulas are listed. Position 0 stands for all formulas and is also the answer
// for an item outside the list, such as 0 or 4.
TEST_F(MultiMixReportDriver, ChoiceKeepsTheSetPositionOfEveryItem) {
    const ReportChoice choice = reportChoice(set_);
    EXPECT_EQ(choice.items, (QStringList{QStringLiteral("Tüm Formüller"), QStringLiteral("F1"), QStringLiteral("F2")}));
    EXPECT_EQ(choice.positionOf(1), 0);
    EXPECT_EQ(choice.positionOf(2), 1);
    EXPECT_EQ(choice.positionOf(3), 3) << "the row without a code shifts nothing";
    EXPECT_EQ(choice.positionOf(4), 0);
    EXPECT_EQ(choice.positionOf(0), 0);
}

TEST_F(MultiMixReportDriver, SavedFullReportOfTheThirdItem) {
    // Shared with the script, which fills it with the items each choice dialog showed.
    auto offered = std::make_shared<QList<QStringList>>();
    editingtests::chooseInChoiceDialogs({QStringLiteral("F2")}, offered);
    // No clicks are made: the dialog opens on a full text report, and that is what is confirmed.
    answerParameters([](KYPARMGIR_WIN*) {});
    KRAPORAL(&shell, set_);

    ASSERT_EQ(offered->size(), 1);
    EXPECT_EQ(offered->at(0), reportChoice(set_).items);
    const QString file = dataFile(QStringLiteral("F2.TXT"));
    // The child windows are closed before the formula is loaded, and the editor opens last, once
    // the file is written.
    EXPECT_EQ(roads.calls, (QStringList{QStringLiteral("close"), QStringLiteral("saved 3"), QStringLiteral("REPORTPAD ") + file}));
    EXPECT_EQ(lastReport().CLASTREPORT, file);
    const QString report = text(file);
    EXPECT_EQ(lastReport().CLASTREPORTTEXT, report);
    const QStringList lines = linesOf(report);
    // Stops the test here if the report is too short, because the lines below are read by index.
    ASSERT_GT(lines.size(), 20);
    EXPECT_EQ(lines[1].trimmed(), QStringLiteral("EN DÜŞÜK MALİYETLİ ÇOKLU KARMA YEM FORMÜLÜ HAZIRLAMA PROGRAMI"));
    EXPECT_EQ(lines[2].trimmed(), QStringLiteral("Tarih: 05/03/2024  Saat: 17:04:09"));
    EXPECT_TRUE(report.contains(QStringLiteral("§ DOSYA: Coklu Karma Set Dosyasi..: Adsız.PCK")));
    EXPECT_TRUE(report.contains(QStringLiteral("Formül Veri Dosyası.: F2.PKD")));
    EXPECT_TRUE(report.contains(QStringLiteral("§ KARMA YEM ADI/KODU: Yumurta Tavuğu Yemi (F2)")));
    // 30 % of 20 t at 50 Krş/Kg: 6 t and 3000 TL (factor 10 for Krş per Kg).
    const QString misir = lines.filter(QStringLiteral("MISIR")).value(0);
    // The columns are one character apart: share at 52, mixer amount at 64, tonnage at 76 and cost
    // at 89. The mixer amount is 30 % of the capacity of 1000.
    EXPECT_EQ(misir.mid(52, 11), QStringLiteral("     30.000"));
    EXPECT_EQ(misir.mid(64, 11), QStringLiteral("     300.00"));
    EXPECT_EQ(misir.mid(76, 12), QStringLiteral("       6.000"));
    EXPECT_EQ(misir.mid(89, 11), QStringLiteral("    3000.00"));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(MultiMixReportDriver, CurrentSummaryAsPdfOpensInTheViewer) {
    pdftest::RecordingOpener opener;
    editingtests::chooseInChoiceDialogs({QStringLiteral("F1")});
    answerParameters([](KYPARMGIR_WIN* d) {
        // The order counts: the PDF button is enabled only after the summary has been chosen.
        QTest::mouseClick(d->RB_OZET(), Qt::LeftButton);
        QTest::mouseClick(d->RB_PDF(), Qt::LeftButton);
    });
    // The constructor runs the whole report. The object is kept so that its model can be read
    // afterwards, and as RAPORAL is bypassed no "close" is logged.
    const PCK_REPORT report(&shell, set_);

    EXPECT_EQ(roads.calls, (QStringList{QStringLiteral("current 1")}));
    EXPECT_EQ(lastReport().CLASTREPORT, pdfPath());
    EXPECT_FALSE(QFile::exists(dataFile(QStringLiteral("F1.TXT")))) << "a PDF summary writes no text report";
    // A chapter is a heading paired with the path of the work text that holds its body.
    EXPECT_EQ(report.model().AOZET.value(1), (QStringList{QStringLiteral("ÇÖZÜM SONUÇLARI :"), workTextPath()}));
    EXPECT_TRUE(text(workTextPath()).startsWith(QStringLiteral("        § KARMA YEM ADI/KODU: Yumurta Tavuğu Yemi (F1)")));

    // qpdf ends with 0 only if it finds neither errors nor warnings in the file's structure.
    const pdftest::ToolResult check = pdftest::runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdfPath()});
    ASSERT_TRUE(check.started);
    EXPECT_EQ(check.exitCode, 0) << check.out.constData();
    // The expected texts are plain ASCII because the PDF carries the Turkish letters without their
    // marks: "Öztürk" reads "Ozturk", and "§" becomes "$".
    const QString plain = pdftest::pdfToText(pdfPath());
    for (const char* expected : {"Pelvan_Cok S 1.1", "Ozturk Yem Sanayi A.S.", "Tarih: 05/03/2024", "Saat: 17:04:09",
                                 "$ COZUM SONUCLARI :", "KARMA YEM ADI/KODU: Yumurta Tavugu Yemi (F1)", "SOYA KUSPESI 44",
                                 "Sayfa 1"})
        EXPECT_TRUE(plain.contains(QString::fromUtf8(expected))) << expected << "\n" << plain.toStdString();
    EXPECT_FALSE(plain.contains(QStringLiteral("Ruduva_Rir")));
    // The recorder writes one line per argument, so a path split at its blank would give two
    // lines.
    EXPECT_EQ(opener.waitForRecord(), (pdfPath() + QLatin1Char('\n')).toUtf8()) << "one argument, blanks kept";
}

TEST_F(MultiMixReportDriver, AllFormulasAsTextGoToTheEditor) {
    editingtests::chooseInChoiceDialogs({QStringLiteral("Tüm Formüller")});
    answerSetData(false);
    RAPORAL(&shell, set_);

    // The set was not loaded from a file, so the report takes the name "Adsız".
    const QString file = dataFile(QStringLiteral("Adsız.TXT"));
    EXPECT_EQ(roads.calls, (QStringList{QStringLiteral("close"), QStringLiteral("REPORTPAD ") + file}));
    const QStringList lines = linesOf(text(file));
    ASSERT_GT(lines.size(), 10);
    EXPECT_EQ(lines[0].trimmed(), QStringLiteral("Pelvan_Cok S 1.0"));
    EXPECT_EQ(lines[2].trimmed(), QStringLiteral("Öztürk Yem Sanayi A.Ş."));
    // The first 37 characters hold the label and are cut off; simplified() then folds the padding
    // between the columns into single blanks.
    EXPECT_EQ(lines.filter(QStringLiteral("TOPLAM:")).value(0).mid(37).simplified(),
              QStringLiteral("- 30.000 27.001 2.999 23736.63"));
}

TEST_F(MultiMixReportDriver, AllFormulasPdfReplacesTheEarlierOne) {
    pdftest::RecordingOpener opener;
    // Both passes write to the same path. The two company names show afterwards which report the
    // file holds.
    for (const QString& company : {QStringLiteral("Birinci Firma"), QStringLiteral("İkinci Firma")}) {
        editingtests::chooseInChoiceDialogs({QStringLiteral("Tüm Formüller")});
        answerSetData(true, company);
        KRAPORAL(&shell, set_);
        EXPECT_EQ(lastReport().CLASTREPORT, pdfPath());
    }
    const QString plain = pdftest::pdfToText(pdfPath());
    EXPECT_TRUE(plain.contains(QStringLiteral("Ikinci Firma"))) << plain.toStdString();
    EXPECT_FALSE(plain.contains(QStringLiteral("Birinci Firma")));
    EXPECT_TRUE(plain.contains(QStringLiteral("COKLU KARMA KODU: KANATLI SETI")));
    EXPECT_TRUE(plain.contains(QStringLiteral("K.Maliyet,")));
    QStringList written = QDir(programState().CUSERROOT + QStringLiteral("/PDF_Out")).entryList(QDir::Files);
    written.sort();
    // The exact list shows that the second run added no numbered copy and left no other work file
    // behind.
    EXPECT_EQ(written, (QStringList{QStringLiteral("Pelvan_Cok_Cozum_Sonuclari.pdf"), QStringLiteral("pdfteks1.txt")}));
    EXPECT_FALSE(QFile::exists(dataFile(QStringLiteral("Adsız.TXT"))));
    EXPECT_EQ(roads.calls.count(QStringLiteral("close")), 2);
    // A PDF goes to the viewer, so the text editor must stay closed.
    EXPECT_FALSE(roads.calls.join(' ').contains(QStringLiteral("REPORTPAD")));
}

// Cancelling at any step writes nothing and shows nothing.
struct CancelCase {
    const char* name;
    // Arms the answers only, so it has to run before KRAPORAL opens the first dialog.
    std::function<void()> script;
    QStringList calls;
};

TEST_F(MultiMixReportDriver, CancelAtAnyStepWritesNothing) {
    // Each case cancels one dialog later than the choice. Cancelling the report data still logs
    // "saved 1", because the formula is loaded before its dialog opens.
    const std::vector<CancelCase> cases = {
        {"choice", [] { editingtests::chooseInChoiceDialogs({QString()}); }, {QStringLiteral("close")}},
        {"set data",
         [] {
             editingtests::chooseInChoiceDialogs({QStringLiteral("Tüm Formüller")});
             answerSetData(false, QString(), false);
         },
         {QStringLiteral("close")}},
        {"report data",
         [] {
             editingtests::chooseInChoiceDialogs({QStringLiteral("F1")});
             answerParameters([](KYPARMGIR_WIN*) {}, false);
         },
         {QStringLiteral("close"), QStringLiteral("saved 1")}},
    };
    for (const CancelCase& c : cases) {
        SCOPED_TRACE(c.name);
        roads.calls.clear();
        // A made-up earlier report: a cancel must leave it as the last one.
        lastReport().CLASTREPORT = QStringLiteral("/önceki/rapor.TXT");
        c.script();
        KRAPORAL(&shell, set_);
        EXPECT_EQ(roads.calls, c.calls);
        EXPECT_EQ(lastReport().CLASTREPORT, QStringLiteral("/önceki/rapor.TXT"));
        EXPECT_TRUE(QDir(programState().CDATADIR).entryList(QDir::Files).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(programState().CUSERROOT + QStringLiteral("/PDF_Out")));
    }
}

TEST_F(MultiMixReportDriver, FormulaThatDoesNotLoadAsksNothing) {
    // The load comes before the report data dialog, so no answer is armed for that dialog: it must
    // not open.
    roads.loads = false;
    editingtests::chooseInChoiceDialogs({QStringLiteral("F2")});
    KRAPORAL(&shell, set_);
    EXPECT_EQ(roads.calls, (QStringList{QStringLiteral("close"), QStringLiteral("saved 3")}));
    EXPECT_TRUE(QDir(programState().CDATADIR).entryList(QDir::Files).isEmpty());
}

TEST_F(MultiMixReportDriver, ReportThatCannotBeWrittenOpensNothing) {
    lastReport().CLASTREPORT = QStringLiteral("/önceki/rapor.TXT");
    // The earlier folder was made in SetUp, so the path is switched to one whose parent is absent
    // and opening the file for writing fails.
    programFolders.dataDir(root.path() + QStringLiteral("/yok/Data"));  // no such folder
    editingtests::chooseInChoiceDialogs({QStringLiteral("F1")});
    answerParameters([](KYPARMGIR_WIN*) {});
    KRAPORAL(&shell, set_);
    // The absent REPORTPAD entry is the point: lastReport() still names the earlier file, and an
    // editor opened now would show that one.
    EXPECT_EQ(roads.calls, (QStringList{QStringLiteral("close"), QStringLiteral("saved 1")})) << "not the previous report";
    EXPECT_EQ(lastReport().CLASTREPORT, QStringLiteral("/önceki/rapor.TXT"));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Hata..."));
    EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("Rapor dosyası oluşturmada hata!")));
}

TEST_F(MultiMixReportDriver, WorkTextThatCannotBeWrittenMakesNoPdf) {
    pdftest::RecordingOpener opener;
    // "PDF_Out" cannot be made: a file stands in its place.
    testsupport::writeBytes(programState().CUSERROOT + QStringLiteral("/PDF_Out"), "dosya");
    editingtests::chooseInChoiceDialogs({QStringLiteral("Tüm Formüller")});
    answerSetData(true);
    const PCK_KREPORT report(&shell, set_);
    // Still empty from SetUp, so the failed run has not registered a PDF that does not exist.
    EXPECT_EQ(lastReport().CLASTREPORT, QString());
    // Only the entry at index 0 is there; a successful report adds its chapter at index 1.
    EXPECT_EQ(report.model().AOZET.size(), 1) << "no chapter without its text";
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("Rapor dosyası oluşturmada hata!")));
    // The recorder's file appears only when the viewer is started.
    EXPECT_FALSE(QFile::exists(opener.record()));
}

TEST_F(MultiMixReportDriver, CurrentReportWaitsForASetSolve) {
    // No dialog answers are armed, as the warning must come before the choice.
    set_.NMBSOLVES = 0;
    RAPORAL(&shell, set_);
    EXPECT_TRUE(roads.calls.isEmpty()) << "not even the child windows are closed";
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Uyarı..."));
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("Henüz çoklu çözüm yapılmadı..."));
}

// The cost factor of the one-formula reports is the set's, whatever the formula stored.
TEST_F(MultiMixReportDriver, CostFactorFromTheSetsUnits) {
    struct Case {
        const char* price;
        const char* weight;
        double factor;
    };
    // The factor turns a price per weight unit into main currency per ton: Krş per Kg gives 1000 /
    // 100 = 10, and Krş per Ton gives 1 / 100 = 0.01. Cent counts like Krş and $ like TL, while
    // empty units leave the price as it is.
    for (const Case& c : {Case{"Krş", "Kg", 10}, Case{"TL", "Kg", 1000}, Case{"Krş", "Ton", 0.01}, Case{"TL", "Ton", 1},
                          Case{"$", "Kg", 1000}, Case{"Cent", "Kg", 10}, Case{"", "", 1}}) {
        SCOPED_TRACE(std::string(c.price) + "/" + c.weight);
        set_.AMBPARMS = {QString(), QString(), QString::fromUtf8(c.price), QString::fromUtf8(c.weight)};
        // This constructor takes only the set and opens no dialog, so the factor can be checked
        // alone. NCARPAN is read after PAAGBIRCARP has worked it out.
        PCK_KREPORT report(set_);
        report.PAAGBIRCARP();
        EXPECT_DOUBLE_EQ(report.NCARPAN, c.factor);
    }
}

TEST_F(MultiMixReportDriver, ReportFileNamesStayInTheirFolders) {
    const QString data = programState().CDATADIR;
    EXPECT_EQ(formulaReportPath(QStringLiteral("F1.PKD")), data + QStringLiteral("/F1.TXT"));
    // Only the last extension is replaced, so the inner dot of "ana.yem" stays; a name without a
    // dot simply gets ".TXT" added.
    EXPECT_EQ(formulaReportPath(QStringLiteral("ana.yem.PKD")), data + QStringLiteral("/ana.yem.TXT"));
    EXPECT_EQ(formulaReportPath(QStringLiteral("NOKTASIZ")), data + QStringLiteral("/NOKTASIZ.TXT"));
    // A name that carries a folder part, is ".." or is empty gives an empty path, so the report
    // cannot land outside the data folder.
    for (const char* refused : {"../F1.PKD", "/etc/F1.PKD", "alt/F1.PKD", "..", ""})
        EXPECT_EQ(formulaReportPath(QString::fromUtf8(refused)), QString()) << refused;
    EXPECT_EQ(setReportPath(set_), data + QStringLiteral("/Adsız.TXT"));
    EXPECT_EQ(reportWorkTextPath(), programState().CUSERROOT + QStringLiteral("/PDF_Out/pdfteks1.txt"));
}

}  // namespace

}  // namespace report_driver_test
}  // namespace
