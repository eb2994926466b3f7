// The list-view add dialogs over the shipped reference tables, worked with clicks: "Yem Maddesi Ekle"
// in pick-only mode and in normal mode (group filter, feedstuffs added with their reference cells,
// ratio and group rows), "Besin Maddesi Ekle" (a formula without matrix, the feedstuff matching with its
// skip and its cancel), and the matrix growers ADDMATCOL / ADDMATROW.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTest>

#include <functional>
#include <memory>

#include "controls/icon_push_button.h"
#include "core/problem/model_services.h"
#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/set/multimix_state.h"
#include "core/tables/table_openers.h"
#include "core/text/number_text.h"
#include "frame/dialogs/cb_hsec.h"
#include "editing/check_list_dialog.h"
#include "multimix/list_view_add_dialogs.h"
#include "platform/locale_text.h"
#include "tests/common/active_window.h"
#include "tests/common/combo_pick.h"
#include "tests/common/modal_steps.h"
#include "tests/common/test_support.h"
#include "tests/common/wait_until.h"
#include "tests/editing/shipped_reference.h"
#include "tests/multimix/list_view_clicks.h"

namespace {
namespace list_view_add_dialogs_test {

namespace {

using namespace multimix;
using listviewclicks::clickItemText;

// The reference feedstuffs as their source lists them (data/reference/feedstuffs.csv): record n is line
// n and has the code n.
struct SourceFeedstuff {
    // Read from the CSV columns 0 to 2: name, group and price. The name is kept unpadded, as the
    // dialogs show it and as AYMNAMES holds it.
    QString name;
    QString group;
    double price = 0;
    // Nutrient values keyed by the header text of their column, such as "HP" or "KM", so a test
    // can look one up by the name a nutrient row carries.
    QMap<QString, double> values;
};

// Reads the CSV anew on each call and splits on bare commas, so a quoted field with a comma in it
// would shift the columns after it. A file that cannot be opened gives an empty list, after which
// sourceCode() answers 0.
QList<SourceFeedstuff> sourceFeedstuffs() {
    QFile file(buildpaths::path(buildpaths::kSourceDir, "/data/reference/feedstuffs.csv"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Trimming also takes off a carriage return at the end of the line, which would otherwise stay
    // in the last nutrient's key and make its lookup miss.
    const QStringList header = lines.value(0).trimmed().split(QLatin1Char(','));
    QList<SourceFeedstuff> result;
    for (const QString& line : lines.mid(1)) {
        const QStringList fields = line.trimmed().split(QLatin1Char(','));
        SourceFeedstuff f{fields.value(0), fields.value(1), fields.value(2).toDouble(), {}};
        // Nutrients start at column 4; column 3 is passed over. A line with too few fields yields
        // 0 for the missing ones, since value() returns an empty string beyond the end.
        for (int c = 4; c < header.size(); ++c) f.values.insert(header[c], fields.value(c).toDouble());
        result.append(f);
    }
    return result;
}

// Turns a name into its code, the 1-based position in the source list: the first feedstuff is 1,
// and the first match wins if a name occurs twice. An unknown name gives 0, so a caller that
// indexes with the code less one must pass a name the CSV has.
int sourceCode(const QString& name) {
    const QList<SourceFeedstuff> all = sourceFeedstuffs();
    for (int i = 0; i < all.size(); ++i)
        if (all[i].name == name) return i + 1;
    return 0;
}

// The parts of the working problem an addition may touch.
struct ModelState {
    // AYMGIR, AYMNAMES and the two stock lists run parallel, one entry per feedstuff, as ABMGIR
    // and ABMNAMES do per nutrient. Comparing them together shows an addition that extended one
    // list and not its partner.
    QList<YMGIRROW> AYMGIR;
    QStringList AYMNAMES;
    QList<bool> AYMSTOK, AYMSTOKVIEW;
    QList<BMGIRROW> ABMGIR;
    QStringList ABMNAMES, ABMUNITS;
    QList<QStringList> AMATRIS;
    // The change flags in the order modelState() fills them: LYMDEG, LYMSTOKDEG, LBMDEG, LMATDEG.
    // A failure prints them as a bare list, so the order is needed to read it.
    QList<bool> flags;
    // Compares member by member, so a field added to the struct joins the comparisons without
    // further work, but it must also be added to modelState() and to PrintTo.
    bool operator==(const ModelState&) const = default;
};
// GoogleTest finds this by its name and argument type and uses it when a comparison of two states
// fails; without it the message would show raw bytes.
void PrintTo(const ModelState& m, std::ostream* os) {
    testprint::Fields(os, "ModelState")("AYMGIR", m.AYMGIR)("AYMNAMES", m.AYMNAMES)("AYMSTOK", m.AYMSTOK)(
        "AYMSTOKVIEW", m.AYMSTOKVIEW)("ABMGIR", m.ABMGIR)("ABMNAMES", m.ABMNAMES)("ABMUNITS", m.ABMUNITS)(
        "AMATRIS", m.AMATRIS)("flags", m.flags);
}

// The values are matched to the struct's members by position, so the order here must follow the
// declaration. Swapping two lists of the same type, such as AYMSTOK and AYMSTOKVIEW, would still
// compile.
ModelState modelState() {
    const ProblemModel& m = problemModel();
    return {m.AYMGIR, m.AYMNAMES, m.AYMSTOK, m.AYMSTOKVIEW, m.ABMGIR, m.ABMNAMES, m.ABMUNITS, m.AMATRIS,
            {m.LYMDEG, m.LYMSTOKDEG, m.LBMDEG, m.LMATDEG}};
}

// AMATRIS holds one row per nutrient and one cell per feedstuff in each row. With 4 nutrients and
// 2 feedstuffs it must be 4 rows of 2 cells; without nutrients an empty matrix passes whatever the
// number of feedstuffs.
bool matrixRectangular() {
    const ProblemModel& m = problemModel();
    if (m.AMATRIS.size() != m.ABMNAMES.size()) return false;
    for (const QStringList& row : m.AMATRIS)
        if (row.size() != m.AYMNAMES.size()) return false;
    return true;
}

class MultiMixListViewAddDialogs : public editingtests::ShippedReferenceTest {
protected:
    void SetUp() override {
        ShippedReferenceTest::SetUp();
    }
    void TearDown() override {
        ShippedReferenceTest::TearDown();
    }

    // Opens the feedstuff dialog and chooses a group of the combo box by clicks (row 1 is "HEPSİ").
    static void chooseGroup(YEMMADEKLE_WIN& d, int row, int expectedItems) {
        // The dialog must already be open and active, since the combo box is worked with real
        // clicks. Rows count from 0, and row 0 is the entry that lists nothing.
        testsupport::pickByClick(d.CB_GRPLIST(), row);
        EXPECT_EVENTUALLY(d.itemCount() == expectedItems) << d.itemCount();
    }
    // Ticks the items of the named feedstuffs by clicks on their names.
    static void tickNames(ListViewDialog& d, const QStringList& names) {
        // Item numbers and text columns differ in their base: items count from 1, columns from 0,
        // so column 2 is the name. Item 0 therefore serves as "not found" and stops the search
        // loop once it is replaced.
        for (const QString& name : names) {
            int item = 0;
            for (int i = 1; i <= d.itemCount() && !item; ++i)
                if (d.itemText(i, 2) == name) item = i;
            // A failed ASSERT returns from this helper, not from the test that called it: the
            // remaining names stay unticked and the test goes on with its own checks.
            ASSERT_GT(item, 0) << name.toStdString();
            clickItemText(d.list(), item, 2);
        }
    }

    // The names (third column) of the items shown in the grey of what the working problem holds.
    static QStringList greyNames(ListViewDialog& d) {
        QStringList names;
        // itemText() counts items from 1 while the tree widget's topLevelItem() counts from 0,
        // hence the i - 1.
        for (int i = 1; i <= d.itemCount(); ++i)
            if (d.list()->topLevelItem(i - 1)->foreground(2).color() == HELDTEXTCOLOUR) names << d.itemText(i, 2);
        return names;
    }
    // The names the working problem holds of those the dialog lists.
    static QStringList heldNames(ListViewDialog& d, const QStringList& held) {
        // Walks the dialog's items rather than `held`, so the result is in list order and can be
        // compared directly with greyNames(), which walks the same way. Held names the dialog does
        // not list, such as a ratio row's, drop out.
        QStringList names;
        for (int i = 1; i <= d.itemCount(); ++i)
            if (held.contains(d.itemText(i, 2))) names << d.itemText(i, 2);
        return names;
    }
    // The box that names what an addition passed over.
    static void expectNamed(const platform::MessageBoxRequest& box, const QString& text, const QStringList& names) {
        // The text and the names are checked apart because the names travel in the box's details,
        // in the order the dialog passed them over.
        EXPECT_EQ(box.caption, "Bilgi...");
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.kind, platform::mb::Ok | platform::mb::IconInformation);
        EXPECT_EQ(box.details, names);
    }

    // Stands in for the user at message boxes: answer() must be called before the click that
    // brings up a question, because the question is answered while that click is still being
    // handled. `shown` grows with each box until clear().
    testsupport::RecordedMessages messages;
};

TEST_F(MultiMixListViewAddDialogs, PickOnlyHandsTheTickedCodesOverAndAddsNothing) {
    ASSERT_TRUE(loadExample("ORNEK1.PKD"));
    struct Case {
        const char* what;
        QStringList ticked;
        bool confirm;
        int nresult;
        // The codes expected in AYMEKLEKOD. After a cancel the list must be empty even though an
        // item was ticked.
        QList<int> codes;
    } cases[] = {
        {"nothing ticked, confirmed", {}, true, 1, {}},
        {"two ticked, confirmed", {"Arpa", "Melas"}, true, 1, {sourceCode("Arpa"), sourceCode("Melas")}},
        {"a feedstuff the formula has, confirmed", {"Mısır"}, true, 1, {sourceCode("Mısır")}},
        {"ticked, then İptal", {"Arpa"}, false, 0, {}},
    };
    // Taken once for the four cases: pick-only mode must not touch the working problem, so no
    // reload is needed between them.
    const ModelState before = modelState();
    for (const Case& c : cases) {
        // The third argument turns pick-only mode on. A new dialog for each case keeps the ticks
        // and the result of the one before out of it.
        YEMMADEKLE_WIN d(problemModel(), nullptr, true);
        ASSERT_TRUE(d.ready()) << c.what;
        EXPECT_TRUE(d.pickOnly());
        ASSERT_TRUE(testsupport::openAsActiveDialog(&d)) << c.what;
        // The list is empty until a group is chosen, so the entry for all groups is picked first
        // to make each named feedstuff available for ticking.
        chooseGroup(d, 1, int(sourceFeedstuffs().size()));
        EXPECT_TRUE(greyNames(d).isEmpty()) << c.what << ": nothing is added, nothing is grey";
        tickNames(d, c.ticked);
        QTest::mouseClick(c.confirm ? d.confirmButton() : d.cancelButton(), Qt::LeftButton);
        EXPECT_FALSE(d.isVisible()) << c.what;
        EXPECT_EQ(d.NRESULT, c.nresult) << c.what;
        EXPECT_EQ(d.AYMEKLEKOD, c.codes) << c.what;
        EXPECT_TRUE(messages.shown.isEmpty()) << c.what << ": no question in pick-only mode";
        EXPECT_EQ(modelState(), before) << c.what << ": the working problem stays as it was";
        EXPECT_FALSE(openedTables().OREFMAT) << c.what << ": the reference matrix is closed again";
    }
}

TEST_F(MultiMixListViewAddDialogs, GroupComboFiltersTheList) {
    const QList<SourceFeedstuff> source = sourceFeedstuffs();
    ASSERT_FALSE(source.isEmpty());
    // Builds the expected combo box: the two fixed entries, then each group once in the order it
    // first occurs in the source. An alphabetical order in the dialog would fail the comparison
    // below.
    QStringList groups{YEMMADEKLE_WIN::NOGROUPITEM, YEMMADEKLE_WIN::ALLITEM};
    for (const SourceFeedstuff& f : source)
        if (!groups.contains(f.group)) groups.append(f.group);
    // Keeps source order, so the checks below cover the order of the items as well as which ones
    // are shown.
    auto namesOf = [&](const QString& group) {
        QStringList names;
        for (const SourceFeedstuff& f : source)
            if (group == YEMMADEKLE_WIN::ALLITEM || f.group == group) names.append(f.name);
        return names;
    };

    YEMMADEKLE_WIN d(problemModel(), nullptr, true);
    ASSERT_TRUE(d.ready());
    ASSERT_TRUE(testsupport::openAsActiveDialog(&d));
    EXPECT_EQ(d.windowTitle(), "Yem Maddesi Ekle");
    EXPECT_EQ(d.FIXEDTEXT1()->text(), "Tek tıklama/Boşluk tuşu ile seçim");
    QStringList comboItems;
    for (int i = 0; i < d.CB_GRPLIST()->count(); ++i) comboItems.append(d.CB_GRPLIST()->itemText(i));
    EXPECT_EQ(comboItems, groups);
    EXPECT_EQ(d.itemCount(), 0) << "empty until a group is chosen";

    struct Case {
        QString group;
        QStringList names;
    } cases[] = {
        {"Küspe", namesOf("Küspe")},
        {YEMMADEKLE_WIN::ALLITEM, namesOf(YEMMADEKLE_WIN::ALLITEM)},
        {"Mineral", namesOf("Mineral")},
        {YEMMADEKLE_WIN::NOGROUPITEM, {}},
    };
    for (const Case& c : cases) {
        // The position in `groups` can serve as the combo box row because the two lists were
        // compared item by item above.
        const int row = int(groups.indexOf(c.group));
        ASSERT_GE(row, 0);
        testsupport::pickByClick(d.CB_GRPLIST(), row);
        EXPECT_EVENTUALLY(d.itemCount() == int(c.names.size())) << c.group.toStdString();
        for (int i = 1; i <= d.itemCount(); ++i) {
            const QString name = d.itemText(i, 2);
            EXPECT_EQ(name, c.names[i - 1]) << c.group.toStdString();
            // The code is shown right-aligned in three places, so code 7 reads as two spaces and a
            // 7. It is the position in the whole source, not in the filtered list.
            EXPECT_EQ(d.itemText(i, 1), QString::number(sourceCode(name)).rightJustified(3)) << name.toStdString();
            EXPECT_DOUBLE_EQ(numberTextValue(d.itemText(i, 3)), source[sourceCode(name) - 1].price) << name.toStdString();
        }
        // The focus is checked just for groups with items; for the entry that lists nothing no
        // claim is made about where it goes.
        if (d.itemCount() > 0) { EXPECT_TRUE(d.list()->hasFocus()) << c.group.toStdString(); }
    }
}

TEST_F(MultiMixListViewAddDialogs, NormalModeAddsTwoFeedstuffsWithTheirCellsAndRatioAndGroupRows) {
    ASSERT_TRUE(loadExample("ORNEK1.PKD"));
    ProblemModel& m = problemModel();
    const int hp = nutrientIndex(problemModel(), "HP");
    const int km = nutrientIndex(problemModel(), "KM");
    ASSERT_GE(hp, 0);
    ASSERT_GE(km, 0);
    // Two rows that are not in the reference matrix are added first: a ratio, whose cells are
    // worked out from the HP and KM rows, and below it a group row filled with 1.0000. They show
    // how a new feedstuff's cell is made for each kind.
    appendNutrientRow(problemModel(), BMGIRROW::blank(101, "HP/KM", RATIOUNIT), ratioRowCells(m.AMATRIS[hp], m.AMATRIS[km]));
    appendNutrientRow(problemModel(), BMGIRROW::blank(102, "Tahil_Grp", DERIVEDPERCENTUNIT), QStringList(m.AYMNAMES.size(), "     1.0000"));
    // Brings the view list level with the stock list, so that the equality checked after the
    // addition shows that both were extended.
    m.AYMSTOKVIEW = m.AYMSTOK;
    // Taken after the ratio and group rows went in, so the comparisons below measure the addition
    // alone.
    const ModelState before = modelState();
    const qsizetype feedstuffs = m.AYMGIR.size();

    YEMMADEKLE_WIN d(problemModel(), nullptr);
    ASSERT_TRUE(d.ready());
    EXPECT_FALSE(d.pickOnly());
    ASSERT_TRUE(testsupport::openAsActiveDialog(&d));
    chooseGroup(d, 1, int(sourceFeedstuffs().size()));
    EXPECT_TRUE(greyNames(d).contains("Mısır") && !greyNames(d).contains("Arpa"));
    EXPECT_EQ(greyNames(d), heldNames(d, m.AYMNAMES)) << "what the formula has is grey";
    // Ticked in another order than the list's on purpose: the codes handed over are expected in
    // list order, with Mısır first.
    tickNames(d, {"Arpa", "Melas", "Mısır"});  // Mısır is in the formula already
    messages.answer(platform::mb::IdYes);
    QTest::mouseClick(d.confirmButton(), Qt::LeftButton);

    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.NRESULT, 1);
    // Mısır's code is among the chosen ones although it is not added: ANKODNO records what was
    // ticked, and feedstuffs already held are passed over later and named in the second box.
    EXPECT_EQ(d.ANKODNO, (QList<int>{sourceCode("Mısır"), sourceCode("Arpa"), sourceCode("Melas")})) << "in list order";
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(messages.shown[0].caption, "Uyarı...");
    EXPECT_EQ(messages.shown[0].text, "Seçilen yem maddeleri aktif girişlere eklenecek!");
    EXPECT_EQ(messages.shown[0].kind, platform::mb::YesNo | platform::mb::IconExclamation);
    expectNamed(messages.shown[1], "Aktif matriste zaten bulunan yem maddeleri eklenmedi:", {"Mısır"});

    // Three were ticked but two columns are added. The new ones go to the end, which the next
    // check confirms by comparing the old part unchanged.
    ASSERT_EQ(m.AYMGIR.size(), feedstuffs + 2);
    EXPECT_EQ(m.AYMGIR.mid(0, feedstuffs), before.AYMGIR);
    EXPECT_EQ(m.AYMNAMES.mid(feedstuffs), (QStringList{"Arpa", "Melas"}));
    EXPECT_EQ(m.AYMGIR[feedstuffs].YMKOD, sourceCode("Arpa"));
    // The row holds the name padded to 25 characters while AYMNAMES holds it bare, so the two must
    // be compared in their own forms.
    EXPECT_EQ(m.AYMGIR[feedstuffs].YMNAME, QString("Arpa").leftJustified(25));
    EXPECT_DOUBLE_EQ(numberTextValue(m.AYMGIR[feedstuffs + 1].YMPRICE), sourceFeedstuffs()[sourceCode("Melas") - 1].price);
    EXPECT_EQ(m.AYMSTOK, before.AYMSTOK + QList<bool>({true, true})) << "one in-stock flag per added feedstuff";
    EXPECT_EQ(m.AYMSTOKVIEW, m.AYMSTOK);
    EXPECT_TRUE(matrixRectangular());
    QString why;
    EXPECT_TRUE(modelListsAligned(problemModel(), &why)) << why.toStdString();

    // Looked up anew by name after the addition, rather than reusing positions from before it.
    const int ratio = nutrientIndex(problemModel(), "HP/KM");
    const int group = nutrientIndex(problemModel(), "Tahil_Grp");
    for (int c = int(feedstuffs); c < m.AYMNAMES.size(); ++c) {
        const SourceFeedstuff f = sourceFeedstuffs()[sourceCode(m.AYMNAMES[c]) - 1];
        EXPECT_DOUBLE_EQ(numberTextValue(m.AMATRIS[hp][c]), f.values.value("HP")) << f.name.toStdString();
        EXPECT_DOUBLE_EQ(numberTextValue(m.AMATRIS[nutrientIndex(problemModel(), "MET")][c]), f.values.value("MET")) << f.name.toStdString();
        // The ratio comes from the source values, rounded to 4 decimals and then written 11
        // characters wide. With HP 12 and KM 88, for example, 0.13636 becomes 0.1364 and the cell
        // is five spaces followed by 0.1364.
        EXPECT_EQ(m.AMATRIS[ratio][c], platform::formatFixed(MROUND(f.values.value("HP") / f.values.value("KM"), 4), 11, 4))
            << f.name.toStdString();
        // AKTORANHES takes the feedstuff's number counted from 1, hence c + 1, and must give the
        // same rounded ratio as the cell it was written to.
        EXPECT_DOUBLE_EQ(d.AKTORANHES("HP/KM", c + 1), MROUND(f.values.value("HP") / f.values.value("KM"), 4));
        // The group row held 1.0000 throughout before, so 0.0000 shows that a new feedstuff starts
        // outside the group instead of copying its neighbours.
        EXPECT_EQ(m.AMATRIS[group][c], "     0.0000") << "a group row's cell of a new feedstuff";
    }
    EXPECT_TRUE(m.LYMDEG && m.LMATDEG && m.LYMSTOKDEG);
    EXPECT_EQ(d.NRESULT, 1);
    EXPECT_FALSE(openedTables().OREFMAT || openedTables().OBMDESC);
}

TEST_F(MultiMixListViewAddDialogs, NormalModeAddsNothingOnNoOrWithNothingTicked) {
    ASSERT_TRUE(loadExample("ORNEK1.PKD"));
    // One state serves both cases because neither may change the problem; a leak in the first
    // would also show in the second.
    const ModelState before = modelState();
    struct Case {
        const char* what;
        QStringList ticked;
        int answer;
        // With nothing ticked no question may come up at all, so the Yes prepared for that case
        // goes unused.
        int questions;
    } cases[] = {
        {"the question answered No", {"Arpa"}, platform::mb::IdNo, 1},
        {"nothing ticked", {}, platform::mb::IdYes, 0},
    };
    for (const Case& c : cases) {
        messages.clear();
        YEMMADEKLE_WIN d(problemModel(), nullptr);
        ASSERT_TRUE(testsupport::openAsActiveDialog(&d)) << c.what;
        chooseGroup(d, 1, int(sourceFeedstuffs().size()));
        tickNames(d, c.ticked);
        messages.answer(c.answer);
        QTest::mouseClick(d.confirmButton(), Qt::LeftButton);
        EXPECT_FALSE(d.isVisible()) << c.what;
        // Confirming with nothing ticked ends with 0 here, whereas pick-only mode gives 1 for the
        // same clicks.
        EXPECT_EQ(d.NRESULT, 0) << c.what;
        EXPECT_EQ(messages.shown.size(), c.questions) << c.what;
        EXPECT_EQ(modelState(), before) << c.what;
    }
}

TEST_F(MultiMixListViewAddDialogs, NutrientsOnAFormulaWithoutMatrixComeAfterAgirlikAndKm) {
    struct Case {
        const char* what;
        QStringList feedstuffs;
        QStringList ticked;
        QStringList rows;
        // AGIRLIK and KM are put in first without being ticked. When KM is ticked too, it must not
        // come twice: the codes stay 1, 2, 3.
        QList<int> codes;
    } cases[] = {
        {"two feedstuffs, HP and LIZ", {"Arpa", "Melas"}, {"HP", "LIZ"}, {"AGIRLIK", "KM", "HP", "LIZ"}, {1, 2, 3, 14}},
        {"two feedstuffs, KM ticked too", {"Arpa", "Melas"}, {"KM", "HP"}, {"AGIRLIK", "KM", "HP"}, {1, 2, 3}},
        {"no feedstuff yet", {}, {"HP"}, {"AGIRLIK", "KM", "HP"}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        resetProblemModel();
        messages.clear();
        ProblemModel& m = problemModel();
        for (const QString& name : c.feedstuffs) {
            // The three per-feedstuff lists are filled together to keep them aligned. The names
            // are ones the reference knows, so no matching dialog interrupts the addition.
            m.AYMGIR.append(YMGIRROW::blank(sourceCode(name), name));
            m.AYMNAMES.append(name);
            m.AYMSTOK.append(true);
        }
        BESMADEKLE_WIN d(problemModel(), nullptr);
        ASSERT_TRUE(d.ready()) << c.what;
        ASSERT_TRUE(testsupport::openAsActiveDialog(&d)) << c.what;
        EXPECT_EQ(d.windowTitle(), "Besin Maddesi Ekle");
        ASSERT_EQ(d.itemCount(), 18) << c.what;
        // Nutrient codes are right-aligned in two places, against three in the feedstuff dialog.
        EXPECT_EQ((QStringList{d.itemText(3, 1), d.itemText(3, 2), d.itemText(3, 3)}), (QStringList{" 3", "HP", "%"}));
        tickNames(d, c.ticked);
        messages.answer(platform::mb::IdYes);
        QTest::mouseClick(d.confirmButton(), Qt::LeftButton);

        EXPECT_EQ(d.NRESULT, 1) << c.what;
        // One box means the question alone: a ticked KM that the dialog would have put in anyway
        // is not reported as already present.
        ASSERT_EQ(messages.shown.size(), 1) << c.what;
        EXPECT_EQ(messages.shown[0].text, "Seçilen besin maddeleri aktif girişlere eklenecek!");
        EXPECT_EQ(m.ABMNAMES, c.rows) << c.what;
        QList<int> codes;
        for (const BMGIRROW& row : m.ABMGIR) codes.append(row.BMKOD);
        EXPECT_EQ(codes, c.codes) << c.what << ": the definitions' codes, AGIRLIK 1 and KM 2";
        EXPECT_TRUE(matrixRectangular()) << c.what;
        // Row 0 is AGIRLIK, whose cells are 1 and not reference values. In the case without
        // feedstuffs the row is empty and the loop does not run.
        for (const QString& cell : m.AMATRIS.value(0)) EXPECT_EQ(numberTextValue(cell), 1.0) << c.what << ": AGIRLIK";
        for (int f = 0; f < m.AYMNAMES.size(); ++f) {
            const SourceFeedstuff source = sourceFeedstuffs()[sourceCode(m.AYMNAMES[f]) - 1];
            // Starts at 1 because AGIRLIK was checked above; KM and the ticked nutrients must
            // carry the source's value for their feedstuff.
            for (int r = 1; r < m.ABMNAMES.size(); ++r)
                EXPECT_DOUBLE_EQ(numberTextValue(m.AMATRIS[r][f]), source.values.value(m.ABMNAMES[r]))
                    << c.what << ": " << source.name.toStdString() << " " << m.ABMNAMES[r].toStdString();
        }
        EXPECT_TRUE(m.LBMDEG && m.LMATDEG) << c.what;
        EXPECT_EQ(d.NRESULT, 1) << c.what;
        EXPECT_FALSE(openedTables().OREFMAT || openedTables().OBMDESC) << c.what;
    }
}

TEST_F(MultiMixListViewAddDialogs, NutrientsTheFormulaHasAreGreyAddNothingAndAreNamed) {
    ASSERT_TRUE(loadExample("ORNEK1.PKD"));
    const ModelState before = modelState();
    BESMADEKLE_WIN d(problemModel(), nullptr);
    ASSERT_TRUE(testsupport::openAsActiveDialog(&d));
    EXPECT_TRUE(greyNames(d).contains("HP") && !greyNames(d).contains("HYAG"));
    EXPECT_EQ(greyNames(d), heldNames(d, before.ABMNAMES)) << "what the formula has is grey";
    tickNames(d, {"KM", "HP"});
    messages.answer(platform::mb::IdYes);
    QTest::mouseClick(d.confirmButton(), Qt::LeftButton);
    // Being passed over does not count as a refusal: the result is 1 as after a real addition, so
    // a caller cannot tell from NRESULT that something was added.
    EXPECT_EQ(d.NRESULT, 1) << "the addition ran to its end";
    ASSERT_EQ(messages.shown.size(), 2) << "the question, then what was passed over";
    expectNamed(messages.shown[1], "Aktif matriste zaten bulunan besin maddeleri eklenmedi:", {"KM", "HP"});
    // The codes of the ticked nutrients, KM 2 and HP 3, are recorded even though both were passed
    // over.
    EXPECT_EQ(d.chosen, (QList<int>{2, 3}));
    const ProblemModel& m = problemModel();
    EXPECT_EQ(m.ABMGIR, before.ABMGIR);
    EXPECT_EQ(m.AMATRIS, before.AMATRIS);
    // The flags must stay down, or the problem would count as changed after an addition that left
    // it alone.
    EXPECT_FALSE(m.LBMDEG || m.LMATDEG) << "nothing added: nothing changed";
}

// Two feedstuffs the reference matrix does not know by name: the first skipped in the real matching
// dialog, then the second either skipped (the cells stay blank, nobody is asked twice) or cancelled (the
// formula is as before, to the last cell and flag).
TEST_F(MultiMixListViewAddDialogs, FeedstuffMatchingSkipsOrCancelsTheWholeAddition) {
    ASSERT_TRUE(loadExample("ORNEK1.PKD"));
    ProblemModel& m = problemModel();
    // Renames the feedstuffs at positions 1 and 3 in both forms, padded in the row and bare in the
    // name list, so that they agree with each other but not with the reference.
    for (int i : {1, 3}) {
        const QString name = QStringLiteral("Bilinmeyen %1").arg(i);
        m.AYMGIR[i].YMNAME = name.leftJustified(25);
        m.AYMNAMES[i] = name;
    }
    // Taken after the renaming, so that restoring it for the second case brings the unknown names
    // back and drops the rows the first case added.
    const ProblemModelSnapshot start(problemModel());
    const ModelState before = modelState();
    // Makes a step for ModalSteps from a pointer to the getter of a button: the step checks that
    // the open dialog is the matching one and clicks that button in it.
    auto press = [](ICONPUSHBUTTON* (CB_HSEC::*button)() const) {
        return [button](QWidget* w) {
            auto* matching = qobject_cast<CB_HSEC*>(w);
            ASSERT_NE(matching, nullptr);
            EXPECT_EQ(matching->windowTitle(), "Yem Maddelerini Eşleştir");
            QTest::mouseClick((matching->*button)(), Qt::LeftButton);
        };
    };
    struct Case {
        const char* what;
        bool cancelSecond;
    } cases[] = {{"both skipped", false}, {"the second cancelled", true}};
    for (const Case& c : cases) {
        start.restore();
        messages.clear();
        BESMADEKLE_WIN d(problemModel(), nullptr);
        ASSERT_TRUE(testsupport::openAsActiveDialog(&d)) << c.what;
        tickNames(d, {"HYAG", "HKUL"});
        messages.answer(platform::mb::IdYes);
        // The steps must be in place before the confirming click: the matching dialogs are modal
        // and open inside it, so the click does not return until both have been dealt with.
        testsupport::ModalSteps steps(
            {press(&CB_HSEC::PB_ATLAButton), press(c.cancelSecond ? &CB_HSEC::PBIPTALButton : &CB_HSEC::PB_ATLAButton)});
        QTest::mouseClick(d.confirmButton(), Qt::LeftButton);
        // Two nutrients are added but two dialogs are expected, not four: the question is put per
        // feedstuff and its answer holds for both nutrients.
        EXPECT_EQ(steps.met(), (QStringList{"CB_HSEC", "CB_HSEC"})) << c.what << ": each unknown feedstuff asked once";
        EXPECT_FALSE(d.isVisible()) << c.what;
        if (c.cancelSecond) {
            EXPECT_EQ(d.NRESULT, 0) << c.what;
            // The first feedstuff had already been skipped when the second was cancelled, so this
            // shows that the cancel takes back the whole addition and not just the part after it.
            EXPECT_EQ(modelState(), before) << c.what;
        } else {
            EXPECT_EQ(d.NRESULT, 1) << c.what;
            EXPECT_EQ(m.AYMNAMES, before.AYMNAMES) << c.what << ": skipped feedstuffs stay in the formula";
            EXPECT_EQ(m.ABMNAMES.mid(before.ABMNAMES.size()), (QStringList{"HYAG", "HKUL"})) << c.what;
            EXPECT_TRUE(matrixRectangular()) << c.what;
            for (const QString& n : {QStringLiteral("HYAG"), QStringLiteral("HKUL")}) {
                // Columns 1 and 3 are the renamed feedstuffs; a skipped one gets the blank cell
                // B11() for each new nutrient, which keeps the matrix rectangular.
                EXPECT_EQ(m.AMATRIS[nutrientIndex(problemModel(), n)][1], B11()) << c.what;
                EXPECT_EQ(m.AMATRIS[nutrientIndex(problemModel(), n)][3], B11()) << c.what;
                // Column 0 kept its known name, so its cell must carry the source value: skipping
                // one feedstuff does not blank the others.
                EXPECT_DOUBLE_EQ(numberTextValue(m.AMATRIS[nutrientIndex(problemModel(), n)][0]),
                                 sourceFeedstuffs()[sourceCode(m.AYMNAMES[0]) - 1].values.value(n));
            }
        }
    }
}

TEST_F(MultiMixListViewAddDialogs, WithoutAReferenceTableTheDialogsEndAtOnce) {
    // The table has to be gone before the dialogs are constructed, since ready() is asked straight
    // after construction.
    ASSERT_TRUE(QFile::remove(rootFile("PVNREFMAT.DBF")));
    YEMMADEKLE_WIN pick(problemModel(), nullptr, true);
    EXPECT_FALSE(pick.ready());
    // exec() must return 0 without waiting for input; a dialog that opened here would hold up the
    // test.
    EXPECT_EQ(pick.exec(), 0);
    EXPECT_EQ(pick.NRESULT, 0);
    BESMADEKLE_WIN nutrients(problemModel(), nullptr);
    EXPECT_FALSE(nutrients.ready());
    EXPECT_EQ(nutrients.exec(), 0);
    EXPECT_TRUE(tablesClosed());
    EXPECT_EQ(messages.shown.size(), 2) << "the opener told the user each time";
}

// Needs neither tables nor dialogs, so it is a plain TEST that sets the three lists by hand and
// calls the growers directly.
TEST(MultiMixMatrixGrowers, AddMatColAndAddMatRow) {
    const QString b = B11();
    const QString v = "     2.0000";
    struct Case {
        const char* what;
        QStringList nutrients;
        QStringList feedstuffs;
        QList<QStringList> matrix;
        bool column;  // ADDMATCOL, else ADDMATROW
        // The number of columns or rows the matrix must have afterwards, counted from 1. With n =
        // 2 a matrix of one column gains one blank cell in each row, while one already that size
        // keeps its cells.
        int n;
        // An empty matrix takes its other dimension from the name lists. A first column without
        // nutrients still makes one row with one blank cell, while a first row without feedstuffs
        // is a row with no cells.
        QList<QStringList> expected;
    } cases[] = {
        {"column: empty matrix, two nutrients", {"AGIRLIK", "KM"}, {}, {}, true, 1, {{b}, {b}}},
        {"column: empty matrix, no nutrient", {}, {}, {}, true, 1, {{b}}},
        {"column: one cell short", {"A", "B"}, {"x"}, {{v}, {v}}, true, 2, {{v, b}, {v, b}}},
        {"column: wide enough", {"A"}, {"x"}, {{v}}, true, 1, {{v}}},
        {"row: empty matrix, two feedstuffs", {}, {"x", "y"}, {}, false, 1, {{b, b}}},
        {"row: empty matrix, no feedstuff", {}, {}, {}, false, 1, {{}}},
        {"row: one row short", {"A", "B"}, {"x", "y"}, {{v, v}}, false, 2, {{v, v}, {b, b}}},
        {"row: enough rows", {"A"}, {"x"}, {{v}}, false, 1, {{v}}},
    };
    for (const Case& c : cases) {
        resetProblemModel();
        ProblemModel& m = problemModel();
        m.ABMNAMES = c.nutrients;
        m.AYMNAMES = c.feedstuffs;
        m.AMATRIS = c.matrix;
        c.column ? ADDMATCOL(problemModel(), c.n) : ADDMATROW(problemModel(), c.n);
        EXPECT_EQ(m.AMATRIS, c.expected) << c.what;
        // Raised in each case, also where the matrix was large enough and its cells did not
        // change.
        EXPECT_TRUE(m.LMATDEG) << c.what;
    }
    // The problem model is shared by the whole program, so the hand-made lists are cleared for
    // whichever test runs next.
    resetProblemModel();
}

}  // namespace

}  // namespace list_view_add_dialogs_test
}  // namespace
