// The animal types window: its row operations and the applicability columns that move with them, the
// 50-type limit, the closing check, the save as one set (interrupted at every step by a failing step,
// a real write failure and a killed process), the creation of a missing table, and a user's round
// through the real program.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QBrush>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QMenu>
#include <QProcess>
#include <QTest>

#include "controls/icon_push_button.h"
#include "maintenance/animal_types_window.h"
#include "maintenance_harness.h"
#include "platform/grid/array_server.h"
#include "reference_fixture.h"
#include "tests/common/dbf_peer.h"
#include "tests/common/file_size_limit.h"

namespace {
namespace animal_types_test {

namespace {

using maintenancetest::Snapshot;
constexpr int kColumns = 7;  // the flag columns the tests follow

// A flag pattern in which the columns 1..7 differ from each other and from an empty column.
bool patternFlag(int row, int column) {
    if (column <= 5) return ((row + 1) >> (column - 1)) & 1;
    return row % column == 0;
}

// Column n of the applicability rows, as one text of 0 and 1 over the records.
QString columnOf(const reftables::TableRows& rows, int column) {
    QString text;
    for (const QVariantList& row : rows) text += row.at(column + 2).toBool() ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

// Which original column each of the columns 1..8 now holds (0: cleared, -1: none of them); column 8
// is empty in the original, so a column that moved past the patterned ones is seen as well.
QList<int> columnSources(const reftables::TableRows& original, const reftables::TableRows& now) {
    QList<int> sources;
    for (int column = 1; column <= kColumns + 1; ++column) {
        const QString text = columnOf(now, column);
        int source = text.contains(QLatin1Char('1')) ? -1 : 0;
        for (int from = 1; from <= kColumns && source == -1; ++from)
            if (columnOf(original, from) == text) source = from;
        sources.append(source);
    }
    return sources;
}

class AnimalTypesTest : public maintenancetest::ReferenceRootTest {
protected:
    void SetUp() override {
        ReferenceRootTest::SetUp();
        // Five types and patterned flags, written as the program writes them.
        maintenance::TableWrite types = maintenancetest::tableAsRows(root(), reftables::kAnimalTypes);
        maintenance::TableWrite applicability = maintenancetest::tableAsRows(root(), reftables::kApplicability);
        ASSERT_EQ(types.rows.size(), 5);
        for (int r = 0; r < applicability.rows.size(); ++r)
            for (int column = 1; column <= reftables::kFlagFields; ++column)
                applicability.rows[r][column + 2] = column <= kColumns && patternFlag(r, column);
        ASSERT_TRUE(maintenance::writeReferenceTables({types, applicability}).ok);
        original_ = applicability.rows;
        for (const QVariantList& row : types.rows) names_.append(row.at(1).toString().trimmed());
        for (int a = 1; a <= kColumns; ++a)
            for (int b = a + 1; b <= kColumns; ++b) ASSERT_NE(columnOf(original_, a), columnOf(original_, b));
        before_ = maintenancetest::snapshot(root());
    }

    // Names of the window's rows; fails unless every KOD equals its position.
    static QStringList rowsOf(HAY_TUR_KOD_WIND& window) {
        QStringList names;
        platform::ArrayServer* s = window.server();
        for (int rec = 1; rec <= s->lastRec(); ++rec) {
            EXPECT_EQ(s->value(rec, "KOD").toInt(), rec);
            names.append(s->value(rec, "HTNAME").toString().trimmed());
        }
        return names;
    }

    reftables::TableRows applicabilityOnDisk() {
        return maintenancetest::tableAsRows(root(), reftables::kApplicability).rows;
    }

    QStringList typesOnDisk() {
        QStringList names;
        const reftables::TableRows rows = maintenancetest::tableAsRows(root(), reftables::kAnimalTypes).rows;
        for (int i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows.at(i).at(0).toInt(), i + 1);
            names.append(rows.at(i).at(1).toString().trimmed());
        }
        return names;
    }

    void expectUnchanged() {
        EXPECT_EQ(maintenancetest::snapshot(root()), before_);
        for (const QString& name : {reftables::kAnimalTypes, reftables::kApplicability}) {
            const testsupport::PeerTable peer = testsupport::readWithDbfread(table(name));
            EXPECT_TRUE(peer.ok) << name.toStdString() << ": " << peer.error.toStdString();
        }
    }

    reftables::TableRows original_;
    QStringList names_;
    Snapshot before_;
};

QStringList without(QStringList list, int index) {
    list.removeAt(index);
    return list;
}

QStringList with(QStringList list, int index, const QString& name) {
    list.insert(index, name);
    return list;
}

// Deletions and insertions move the rows and their columns together.
TEST_F(AnimalTypesTest, RowOperationsMoveTheirColumns) {
    struct Case {
        const char* name;
        std::function<void(HAY_TUR_KOD_WIND&, testsupport::RecordedMessages&)> act;
        int cursor;           // the row current afterwards
        QList<int> sources;   // what columns 1..7 hold afterwards
        std::function<QStringList(const QStringList&)> rows;
    };
    auto at = [](HAY_TUR_KOD_WIND& w, int rec) { w.server()->goTo(rec); };
    const QList<Case> cases = {
        {"delete type 2",
         [&](HAY_TUR_KOD_WIND& w, testsupport::RecordedMessages& m) { at(w, 2); m.answer(platform::mb::IdYes); w.PBSIL(); },
         2, {1, 3, 4, 5, 6, 7, 0, 0}, [](const QStringList& n) { return without(n, 1); }},
        {"delete type 5",
         [&](HAY_TUR_KOD_WIND& w, testsupport::RecordedMessages& m) { at(w, 5); m.answer(platform::mb::IdYes); w.PBSIL(); },
         4, {1, 2, 3, 4, 6, 7, 0, 0}, [](const QStringList& n) { return without(n, 4); }},
        {"insert before type 2", [&](HAY_TUR_KOD_WIND& w, testsupport::RecordedMessages&) { at(w, 2); w.PBINS(); },
         2, {1, 0, 2, 3, 4, 5, 6, 7}, [](const QStringList& n) { return with(n, 1, QString()); }},
        {"insert before type 1", [&](HAY_TUR_KOD_WIND& w, testsupport::RecordedMessages&) { at(w, 1); w.PBINS(); },
         1, {0, 1, 2, 3, 4, 5, 6, 7}, [](const QStringList& n) { return with(n, 0, QString()); }},
        {"delete type 2, then insert before it",
         [&](HAY_TUR_KOD_WIND& w, testsupport::RecordedMessages& m) {
             at(w, 2);
             m.answer(platform::mb::IdYes);
             w.PBSIL();
             w.PBINS();
         },
         2, {1, 0, 3, 4, 5, 6, 7, 0}, [](const QStringList& n) { return with(without(n, 1), 1, QString()); }},
        {"No to the question",
         [&](HAY_TUR_KOD_WIND& w, testsupport::RecordedMessages& m) { at(w, 2); m.answer(platform::mb::IdNo); w.PBSIL(); },
         2, {1, 2, 3, 4, 5, 6, 7, 0}, [](const QStringList& n) { return n; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.clear();
        HAY_TUR_KOD_WIND window;
        ASSERT_TRUE(window.ready());
        c.act(window, messages_);
        EXPECT_EQ(rowsOf(window), c.rows(names_));
        EXPECT_EQ(window.server()->recNo(), c.cursor);
        EXPECT_EQ(columnSources(original_, window.AHTBS()), c.sources);
        EXPECT_EQ(window.applicabilityLoads(), 1);
        for (const QVariantList& row : window.AHTBS())
            for (int column = kColumns + 2; column <= reftables::kFlagFields; ++column) ASSERT_FALSE(row.at(column + 2).toBool());
        const bool moved = c.sources != QList<int>{1, 2, 3, 4, 5, 6, 7, 0};
        EXPECT_EQ(window.LHTBSCHANGED(), moved);
        for (const platform::MessageBoxRequest& box : messages_.shown)
            EXPECT_EQ(box.text, QStringLiteral("Seçili hayvan türü siliniyor!"));
    }
    EXPECT_EQ(maintenancetest::snapshot(root()), before_) << "nothing is written before a save";
}

// The form, its context menu and adding at the end.
TEST_F(AnimalTypesTest, FormMenuAndAdding) {
    HAY_TUR_KOD_WIND window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Hayvan Türleri Kod ve Ad Girişi"));
    const QList<std::pair<QString, QString>> tips = {{"PBYENI", "Yeni hayvan türü ekle"},
                                                      {"PBINS", "Araya yeni hayvan türü gir"},
                                                      {"PBSIL", "Seçili hayvan türünü sil"},
                                                      {"PBKAYDET", "Değişiklikleri kaydet ve çık"},
                                                      {"PBCIKIS", "Varsa değişiklikleri iptal et ve çık"}};
    for (const auto& [name, tip] : tips) {
        ASSERT_NE(window.button(name), nullptr) << name.toStdString();
        EXPECT_EQ(window.button(name)->toolTip(), tip);
    }
    HTK_BBROWSER* grid = window.grid();
    EXPECT_EQ(grid->gridColumn(1)->caption, QStringLiteral("Kod"));
    EXPECT_EQ(grid->gridColumn(2)->caption, QStringLiteral("Hayvan Türü"));
    EXPECT_FALSE(grid->gridColumn(1)->editable);
    EXPECT_TRUE(grid->gridColumn(2)->editable);
    EXPECT_EQ(grid->frozenColumns(), 2);
    const QAbstractItemModel* model = grid->model();
    EXPECT_EQ(model->data(model->index(0, 1), Qt::BackgroundRole).value<QBrush>().color(), QColor(128, 128, 128));
    EXPECT_NE(model->data(model->index(1, 1), Qt::BackgroundRole).value<QBrush>().color(), QColor(128, 128, 128));
    QStringList items;
    for (int id : {1266, 1267, 1268}) items << window.contextMenu()->action(id)->text() + "|" + window.contextMenu()->commandName(id);
    EXPECT_EQ(items, (QStringList{"Yeni Hayvan Türü &Ekle|PBYENI", "Araya Hayvan Türü &Gir|PBINS", "Hayvan Türü &Sil...|PBSIL"}));

    // The menu's insert runs the command; adding at the end then stops on the blank row.
    window.server()->goTo(4);
    ASSERT_TRUE(window.contextMenu()->chooseCommand(1267));
    EXPECT_EQ(rowsOf(window), with(names_, 3, QString()));
    window.server()->goTo(1);
    EXPECT_TRUE(window.PBYENI());
    EXPECT_EQ(window.server()->recNo(), 4);
    EXPECT_EQ(window.server()->lastRec(), 6);
    window.server()->fieldPut("HTNAME", QStringLiteral("Hindi"));
    EXPECT_TRUE(window.PBYENI());
    EXPECT_EQ(window.server()->recNo(), 7);
    EXPECT_EQ(rowsOf(window), with(with(names_, 3, QStringLiteral("Hindi")), 6, QString()));

    // A table without records: adding gives row 1 with code 1.
    ASSERT_TRUE(maintenance::writeReferenceTables(maintenance::animalTypeWrites({}, nullptr)).ok);
    HAY_TUR_KOD_WIND empty;
    ASSERT_TRUE(empty.ready());
    EXPECT_EQ(empty.server()->lastRec(), 0);
    empty.PBSIL();
    empty.PBINS();
    EXPECT_TRUE(empty.PBYENI());
    EXPECT_EQ(rowsOf(empty), QStringList{QString()});
}

// A delete and an insert, saved: both shifts reach the applicability table, with the types, in one set.
TEST_F(AnimalTypesTest, SaveWritesTypesAndColumnsTogether) {
    {
        HAY_TUR_KOD_WIND window;
        ASSERT_TRUE(window.ready());
        window.server()->goTo(2);
        messages_.answer(platform::mb::IdYes);
        window.PBSIL();
        window.PBINS();
        window.server()->fieldPut("HTNAME", QStringLiteral("Yeni Tür"));
        window.PBKAYDET();
        EXPECT_FALSE(window.changed());
        EXPECT_FALSE(window.LHTBSCHANGED());
        ASSERT_EQ(messages_.shown.size(), 2);
        EXPECT_EQ(messages_.shown.at(1).caption, QStringLiteral("Bilgi..."));
        EXPECT_EQ(messages_.shown.at(1).text, QStringLiteral("Değişikliklerin kaydı yapıldı..."));
    }
    EXPECT_EQ(typesOnDisk(), with(without(names_, 1), 1, QStringLiteral("Yeni Tür")));
    EXPECT_EQ(columnSources(original_, applicabilityOnDisk()), (QList<int>{1, 0, 3, 4, 5, 6, 7, 0}));
    EXPECT_EQ(reftables::checkInvariants(root()), QStringList());

    // Nothing changed: the note, and the window stays.
    messages_.clear();
    HAY_TUR_KOD_WIND window;
    window.PBKAYDET();
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.shown.at(0).text, QStringLiteral("Henüz bir değişiklik yapılmadı..."));
    EXPECT_EQ(window.result(), 0);
    EXPECT_TRUE(window.server() && window.server()->lastRec() == 5);
}

// Closing after two unnamed insertions removes both, each with its left shift, and saves on Yes.
TEST_F(AnimalTypesTest, ClosingRemovesUnnamedRows) {
    {
        HAY_TUR_KOD_WIND window;
        window.server()->goTo(2);
        window.PBINS();
        window.server()->goTo(4);
        window.PBINS();
        window.server()->goTo(1);
        window.server()->fieldPut("HTNAME", QStringLiteral("Süt Sığırı"));
        ASSERT_TRUE(window.changed());
        messages_.answer(platform::mb::IdYes);
        window.PBCIKIS();
        EXPECT_FALSE(window.LBOSKAYIT());
        ASSERT_GE(messages_.shown.size(), 1);
        EXPECT_EQ(messages_.shown.at(0).text, QStringLiteral("Hayvan Türü - Kod tanımları değişti.\n\nKaydetmek istiyor musunuz?"));
    }
    QStringList expected = names_;
    expected[0] = QStringLiteral("Süt Sığırı");
    EXPECT_EQ(typesOnDisk(), expected);
    EXPECT_EQ(columnSources(original_, applicabilityOnDisk()), (QList<int>{1, 2, 3, 4, 5, 6, 7, 0}));
    EXPECT_EQ(reftables::checkInvariants(root()), QStringList());

    // An insertion, named or not, is a change: closing asks; No writes nothing.
    before_ = maintenancetest::snapshot(root());
    for (bool edit : {true, false}) {
        messages_.clear();
        HAY_TUR_KOD_WIND window;
        window.server()->goTo(3);
        window.PBINS();
        EXPECT_TRUE(window.changed());
        if (edit) window.server()->fieldPut("HTNAME", QStringLiteral("Kanatlı"));
        messages_.answer(platform::mb::IdNo);
        window.PBCIKIS();
        ASSERT_EQ(messages_.shown.size(), 1);
        EXPECT_EQ(messages_.shown.at(0).text, QStringLiteral("Hayvan Türü - Kod tanımları değişti.\n\nKaydetmek istiyor musunuz?"));
        EXPECT_EQ(maintenancetest::snapshot(root()), before_);
    }
}

// Five types, a type inserted before the second and saved: the applicability table read back by the DBF
// peer holds every column's content one place further right (the sixth column's too), column 2 empty.
// With a flag in the last column the insertion is refused before anything changes.
TEST_F(AnimalTypesTest, InsertionKeepsEveryColumnOrIsRefused) {
    const auto peerColumn = [](const testsupport::PeerTable& peer, int column) {
        QString text;
        for (const QJsonValue& record : peer.records)
            text += record.toObject().value(QString::number(column)).toBool() ? QLatin1Char('1') : QLatin1Char('0');
        return text;
    };
    {
        HAY_TUR_KOD_WIND window;
        window.server()->goTo(2);
        window.PBINS();
        window.server()->fieldPut("HTNAME", QStringLiteral("Kuzu"));
        window.PBKAYDET();
    }
    const testsupport::PeerTable peer = testsupport::readWithDbfread(table(reftables::kApplicability));
    ASSERT_TRUE(peer.ok) << peer.error.toStdString();
    ASSERT_EQ(peer.records.size(), original_.size());
    const QString empty(original_.size(), QLatin1Char('0'));
    EXPECT_EQ(peerColumn(peer, 1), columnOf(original_, 1));
    EXPECT_EQ(peerColumn(peer, 2), empty);
    for (int column = 2; column <= kColumns; ++column)
        EXPECT_EQ(peerColumn(peer, column + 1), columnOf(original_, column)) << column;
    for (int column = kColumns + 2; column <= reftables::kFlagFields; ++column) EXPECT_EQ(peerColumn(peer, column), empty);
    EXPECT_EQ(typesOnDisk(), with(names_, 1, QStringLiteral("Kuzu")));

    // A flag in column 50: refused with the warning, nothing moved, nothing changed, nothing written.
    maintenance::TableWrite applicability = maintenancetest::tableAsRows(root(), reftables::kApplicability);
    applicability.rows[1][reftables::kFlagFields + 2] = true;
    ASSERT_TRUE(maintenance::writeReferenceTables({applicability}).ok);
    before_ = maintenancetest::snapshot(root());
    messages_.clear();
    HAY_TUR_KOD_WIND window;
    const QStringList rows = rowsOf(window);
    window.server()->goTo(2);
    window.PBINS();
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.shown.at(0).caption, QStringLiteral("Uyarı..."));
    EXPECT_TRUE(messages_.shown.at(0).text.endsWith(QStringLiteral("Hayvan türü eklenmedi.")));
    EXPECT_EQ(rowsOf(window), rows);
    EXPECT_FALSE(window.changed());
    EXPECT_FALSE(window.LHTBSCHANGED());
    for (int column = 1; column <= reftables::kFlagFields; ++column)
        EXPECT_EQ(columnOf(window.AHTBS(), column), columnOf(applicability.rows, column)) << column;
    window.PBCIKIS();
    EXPECT_EQ(messages_.shown.size(), 1) << "nothing to save";
    expectUnchanged();
}

// At 50 types, adding and inserting are refused; the flags of types 1..50 stay as they are.
TEST_F(AnimalTypesTest, FiftyTypesAreTheLimit) {
    maintenance::TableWrite types = maintenancetest::tableAsRows(root(), reftables::kAnimalTypes);
    while (types.rows.size() < 49) types.rows.append(QVariantList{types.rows.size() + 1, QStringLiteral("Tür")});
    maintenance::TableWrite applicability = maintenancetest::tableAsRows(root(), reftables::kApplicability);
    for (QVariantList& row : applicability.rows)
        for (int column = 1; column <= reftables::kFlagFields; ++column) row[column + 2] = true;
    ASSERT_TRUE(maintenance::writeReferenceTables({types, applicability}).ok);

    HAY_TUR_KOD_WIND window;
    ASSERT_TRUE(window.PBYENI());  // the 50th
    EXPECT_EQ(window.server()->lastRec(), 50);
    window.server()->fieldPut("HTNAME", QStringLiteral("Son"));
    window.server()->goTo(3);
    window.PBINS();
    EXPECT_FALSE(window.PBYENI());
    EXPECT_EQ(window.server()->lastRec(), 50);
    for (int column = 1; column <= reftables::kFlagFields; ++column)
        ASSERT_EQ(columnOf(window.AHTBS(), column), columnOf(applicability.rows, column)) << column;
    EXPECT_FALSE(window.LHTBSCHANGED());
    ASSERT_EQ(messages_.shown.size(), 2);
    for (const platform::MessageBoxRequest& box : messages_.shown) {
        EXPECT_EQ(box.caption, QStringLiteral("Uyarı..."));
        EXPECT_TRUE(box.text.startsWith(QStringLiteral("En fazla 50 hayvan türü"))) << box.text.toStdString();
    }
    // A deletion at 50 still moves the columns, and clears only the last.
    messages_.answer(platform::mb::IdYes);
    window.PBSIL();
    for (const QVariantList& row : window.AHTBS()) {
        for (int column = 1; column < 50; ++column) EXPECT_TRUE(row.at(column + 2).toBool());
        EXPECT_FALSE(row.at(52).toBool());
    }
}

// Without the applicability table, types can be renamed but not moved: the opener says why.
TEST_F(AnimalTypesTest, NoApplicabilityTableNoMoves) {
    ASSERT_TRUE(QFile::remove(table(reftables::kApplicability)));
    HAY_TUR_KOD_WIND window;
    ASSERT_TRUE(window.ready());
    window.server()->goTo(2);
    window.PBSIL();
    window.PBINS();
    EXPECT_EQ(rowsOf(window), names_);
    ASSERT_EQ(messages_.shown.size(), 3);  // at the opening and at each refusal
    for (const platform::MessageBoxRequest& box : messages_.shown)
        EXPECT_EQ(box.text, QStringLiteral("PVNHTBMSPEC.DBF dosyası yok..!"));
}

// The steps of a commit of the two tables, in order.
QStringList saveSteps() {
    return {"staged", "checked", "kept", "journal", "replaced PVNHATUKOD.DBF", "replaced PVNHTBMSPEC.DBF", "done"};
}

// A save that fails at any step, or by a real write failure, leaves both tables as they were and the
// window open with its edits; the next save goes through.
TEST_F(AnimalTypesTest, FailedSaveKeepsTablesAndEdits) {
    HAY_TUR_KOD_WIND window;
    window.server()->goTo(2);
    messages_.answer(platform::mb::IdYes);
    window.PBSIL();
    const QStringList edited = rowsOf(window);
    const reftables::TableRows copy = window.AHTBS();
    auto expectStillOpen = [&] {
        EXPECT_EQ(window.result(), 0);
        EXPECT_TRUE(window.changed());
        EXPECT_TRUE(window.LHTBSCHANGED());
        EXPECT_EQ(rowsOf(window), edited);
        EXPECT_EQ(window.AHTBS(), copy);
        expectUnchanged();
        ASSERT_FALSE(messages_.shown.isEmpty());
        EXPECT_EQ(messages_.shown.last().caption, QStringLiteral("Hata..."));
    };
    for (const QString& step : saveSteps()) {
        SCOPED_TRACE(step.toStdString());
        reftables::setTransactionProbe([step](const QString& current) { return current != step; });
        window.PBKAYDET();
        reftables::setTransactionProbe({});
        expectStillOpen();
    }
    {
        testsupport::FileSizeLimit limit(600);
        window.PBKAYDET();
    }
    expectStillOpen();
    // The closing road too: Yes, the save fails, the window stays.
    reftables::setTransactionProbe([](const QString& current) { return current != QLatin1String("journal"); });
    messages_.answer(platform::mb::IdYes);
    window.PBCIKIS();
    reftables::setTransactionProbe({});
    expectStillOpen();

    window.PBKAYDET();
    EXPECT_EQ(typesOnDisk(), edited);
    EXPECT_EQ(columnSources(original_, applicabilityOnDisk()), (QList<int>{1, 3, 4, 5, 6, 7, 0, 0}));
}

// A save killed at any step is undone by the recovery: both tables byte for byte as before.
TEST_F(AnimalTypesTest, KilledSaveIsUndone) {
    for (const QString& step : saveSteps()) {
        SCOPED_TRACE(step.toStdString());
        EXPECT_EQ(maintenancetest::runReferenceChild({"animaltypes", root(), transactionFolder(), step}), QProcess::CrashExit);
        const reftables::RecoveryStatus recovery = reftables::recoverTransaction(root(), transactionFolder());
        EXPECT_TRUE(recovery.ok) << recovery.text.toStdString();
        expectUnchanged();
    }
    EXPECT_EQ(maintenancetest::runReferenceChild({"animaltypes", root(), transactionFolder()}), QProcess::NormalExit);
    EXPECT_EQ(typesOnDisk(), without(names_, 1));
    EXPECT_EQ(columnSources(original_, applicabilityOnDisk()), (QList<int>{1, 3, 4, 5, 6, 7, 0, 0}));
}

// A missing table is created with one blank type; an interrupted creation leaves no table or a whole one.
TEST_F(AnimalTypesTest, MissingTableIsCreatedWholeOrNotAtAll) {
    ASSERT_TRUE(QFile::remove(table(reftables::kAnimalTypes)));
    before_ = maintenancetest::snapshot(root());
    const QStringList steps{"staged", "checked", "kept", "journal", "replaced PVNHATUKOD.DBF", "done"};
    auto expectNoneOrWhole = [&] {
        const Snapshot now = maintenancetest::snapshot(root());
        for (const QString& name : {reftables::kMatrix, reftables::kNutrients, reftables::kApplicability})
            EXPECT_EQ(now.value(name), before_.value(name)) << name.toStdString();
        if (!QFileInfo::exists(table(reftables::kAnimalTypes))) return false;
        const testsupport::PeerTable peer = testsupport::readWithDbfread(table(reftables::kAnimalTypes));
        EXPECT_TRUE(peer.ok) << peer.error.toStdString();
        EXPECT_EQ(peer.records.size(), 1);
        return true;
    };
    for (const QString& step : steps) {
        SCOPED_TRACE(step.toStdString());
        messages_.clear();
        reftables::setTransactionProbe([step](const QString& current) { return current != step; });
        {
            HAY_TUR_KOD_WIND window;
            EXPECT_FALSE(window.ready());
            EXPECT_EQ(window.exec(), 0);
        }
        reftables::setTransactionProbe({});
        ASSERT_EQ(messages_.shown.size(), 1);
        EXPECT_EQ(messages_.shown.at(0).text, QStringLiteral("Hayvan tür kodları veritabanı oluşturma başarısız..."));
        EXPECT_FALSE(expectNoneOrWhole());

        EXPECT_EQ(maintenancetest::runReferenceChild({"createanimaltypes", root(), transactionFolder(), step}), QProcess::CrashExit);
        EXPECT_TRUE(reftables::recoverTransaction(root(), transactionFolder()).ok);
        EXPECT_FALSE(expectNoneOrWhole()) << "a creation killed before its end is undone";
    }
    {
        testsupport::FileSizeLimit limit(60);
        HAY_TUR_KOD_WIND window;
        EXPECT_FALSE(window.ready());
    }
    EXPECT_FALSE(expectNoneOrWhole());

    messages_.clear();
    HAY_TUR_KOD_WIND window;
    ASSERT_TRUE(window.ready());
    EXPECT_TRUE(expectNoneOrWhole());
    EXPECT_EQ(rowsOf(window), QStringList{QString()});
    EXPECT_TRUE(messages_.shown.isEmpty());
}

// The window reached from the menu and used by keys and clicks only.
TEST(AnimalTypesProgram, InsertNameAndSaveThroughTheMenu) {
    maintenancetest::ProgramRun run;
    QString root;
    QString caption;
    run.thenInSelectionDialog([](TOP_DLG_WIND* dialog) { maintenancetest::logIn(dialog, 2); });
    // Alt+G opens "Veri Girişleri", K chooses "H. Türü Kod-Ad Yazımı".
    run.thenInShell([&](SSHELLWINDOW* shell) {
        root = programState().CUSERROOT;
        QTest::keyClick(shell, Qt::Key_G, Qt::AltModifier);
    });
    run.then([] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup) return false;
        QTest::keyClick(popup, Qt::Key_K);
        return true;
    });
    run.then([&] {
        auto* window = qobject_cast<HAY_TUR_KOD_WIND*>(QApplication::activeModalWidget());
        if (!window || !window->isVisible()) return false;
        caption = window->windowTitle();
        // A click on the second row, then on the insert button; a name typed into the new row.
        HTK_BBROWSER* grid = window->grid();
        const QPoint point = grid->cellRect(2, 2).center();
        QWidget* target = grid->childAt(point) ? grid->childAt(point) : grid;
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(grid, point));
        QTest::mouseClick(window->button(QStringLiteral("PBINS")), Qt::LeftButton);
        QTest::keyClick(grid, 'D');
        if (QLineEdit* editor = grid->cellEditor()) {
            QTest::keyClicks(editor, QStringLiteral("ana"));
            QTest::keyClick(editor, Qt::Key_Return);
        }
        return true;
    });
    run.then([&] {
        auto* window = qobject_cast<HAY_TUR_KOD_WIND*>(QApplication::activeModalWidget());
        if (!window) return false;
        QTest::mouseClick(window->button(QStringLiteral("PBKAYDET")), Qt::LeftButton);
        return true;
    });
    run.thenInShell([&](SSHELLWINDOW* shell) {
        run.messages.answer(platform::mb::IdYes);
        QTest::keyClick(shell, Qt::Key_F4, Qt::AltModifier);
    });
    run.thenInSelectionDialog([](TOP_DLG_WIND* dialog) { QTest::mouseClick(dialog->PBEXITBUTTON(), Qt::LeftButton); });

    // The default tables as the program starts with them, to compare with.
    const QString defaults = buildpaths::path(buildpaths::kDefaultDataDir);
    const reftables::TableRows typesBefore = maintenancetest::tableAsRows(defaults, reftables::kAnimalTypes).rows;
    const reftables::TableRows flagsBefore = maintenancetest::tableAsRows(defaults, reftables::kApplicability).rows;
    EXPECT_EQ(run.start(), 0);

    EXPECT_EQ(caption, HAY_TUR_KOD_WIND::CAPTION);
    ASSERT_FALSE(root.isEmpty());
    const reftables::TableRows types = maintenancetest::tableAsRows(root, reftables::kAnimalTypes).rows;
    ASSERT_EQ(types.size(), typesBefore.size() + 1);
    EXPECT_EQ(types.at(1).at(1).toString().trimmed(), QStringLiteral("Dana"));
    for (int i = 0; i < types.size(); ++i) {
        EXPECT_EQ(types.at(i).at(0).toInt(), i + 1);
        const int from = i == 0 ? 0 : i - 1;
        if (i != 1) { EXPECT_EQ(types.at(i).at(1), typesBefore.at(from).at(1)) << i; }
    }
    const reftables::TableRows flags = maintenancetest::tableAsRows(root, reftables::kApplicability).rows;
    ASSERT_EQ(flags.size(), flagsBefore.size());
    for (int r = 0; r < flags.size(); ++r) {
        EXPECT_EQ(flags.at(r).at(3), flagsBefore.at(r).at(3)) << "type 1 keeps its column";
        EXPECT_FALSE(flags.at(r).at(4).toBool()) << "the new type's column is clear";
        for (int type = 2; type <= int(typesBefore.size()); ++type)
            EXPECT_EQ(flags.at(r).at(type + 3), flagsBefore.at(r).at(type + 2)) << "type " << type << " moved right";
    }
    EXPECT_EQ(reftables::checkInvariants(root), QStringList());
    QStringList texts;
    for (const platform::MessageBoxRequest& box : run.messages.shown) texts << box.text;
    EXPECT_TRUE(texts.contains(QStringLiteral("Değişikliklerin kaydı yapıldı..."))) << texts.join('|').toStdString();
}

}  // namespace

}  // namespace animal_types_test
}  // namespace
