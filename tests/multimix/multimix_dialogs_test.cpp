// The small helpers and dialogs of the multi-mix program: ADIMENS, the float comparisons, the MESS box,
// the solvers' progress dialog of this program, and the price-range and similar-feedstuff dialogs
// driven by keys and clicks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "controls/icon_push_button.h"
#include "frame/dialogs/act_alert.h"
#include "multimix/price_dialogs.h"
#include "multimix/shared_helpers.h"
#include "tests/common/test_support.h"

namespace {
namespace multimix_dialogs_test {

namespace {

using namespace multimix;

QVariantList numbers(int n) {
    QVariantList v;
    for (int i = 0; i < n; ++i) v.append(i);
    return v;
}

TEST(MultiMixHelpers, AdimensFollowsTheFirstElements) {
    const QVariantList matrix{QVariant(numbers(5)), QVariant(numbers(5)), QVariant(numbers(5))};
    const QVariantList emptyFirst{QVariant(QVariantList()), QVariant(numbers(2))};
    const QVariantList ragged{QVariant(numbers(2)), QVariant(numbers(7))};
    const QVariantList deep{QVariant(QVariantList{QVariant(numbers(3))})};
    const struct {
        const char* what;
        QVariantList array;
        QList<int> dims;
    } cases[] = {
        {"matrix of 3 rows of 5", matrix, {3, 5}},
        {"plain array of 4", numbers(4), {4}},
        {"empty array", {}, {}},
        {"first element empty", emptyFirst, {2, 0}},
        {"ragged: the first row counts", ragged, {2, 2}},
        {"three levels", deep, {1, 1, 3}},
    };
    for (const auto& c : cases) EXPECT_EQ(ADIMENS(c.array), c.dims) << c.what;
}

TEST(MultiMixHelpers, FloatComparisonsAtNDecimals) {
    const struct {
        double a, b;
        int n;
        bool lower, greater, equal;
    } cases[] = {
        {1.0, 1.0, 2, true, false, true},
        {1.004, 1.0, 2, true, false, true},      // 0.004 -> 0.00 below 0.01
        {1.006, 1.0, 2, false, false, false},    // 0.006 -> 0.01: neither below nor above one unit
        {1.02, 1.0, 2, false, true, false},
        {1.0, 1.02, 2, false, true, false},      // the difference is taken without sign
        {2.5, 2.4, 0, true, false, true},        // 0.1 -> 0 below 1
        {12.34562, 12.34561, 4, true, false, true},
        {12.3451, 12.3450, 4, false, false, false},
        {12.3470, 12.3450, 4, false, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FLOWER(c.a, c.b, c.n), c.lower) << c.a << " " << c.b << " " << c.n;
        EXPECT_EQ(FGREATER(c.a, c.b, c.n), c.greater) << c.a << " " << c.b << " " << c.n;
        EXPECT_EQ(FEQUAL(c.a, c.b, c.n), c.equal) << c.a << " " << c.b << " " << c.n;
    }
}

TEST(MultiMixHelpers, MessShowsTheTextUnderMesajWithoutOwner) {
    testsupport::RecordedMessages messages;
    MESS(QStringLiteral("Sınırsız çözüm..."));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, "Sınırsız çözüm...");
    EXPECT_EQ(messages.shown[0].caption, "Mesaj...");
    EXPECT_EQ(messages.shown[0].owner, nullptr);
    EXPECT_EQ(messages.shown[0].kind, platform::mb::IconInformation);
}

// ---- progress dialog -------------------------------------------------------------------------------------

TEST(MultiMixProgressDialog, CaptionNoSystemMenuImageButtonAndCounter) {
    QWidget owner;
    std::unique_ptr<SolverProgress> progress = multiMixSolverUi().createProgress(&owner);
    auto* alert = dynamic_cast<ActAlertProgress*>(progress.get());
    ASSERT_NE(alert, nullptr);
    ACTALERT* d = alert->dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Hesaplar yürütülüyor! Lütfen bekleyiniz...");
    EXPECT_FALSE(d->windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(d->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(d->FT_BASLIK()->text(), "Hazırlanıyor...");
    EXPECT_TRUE(d->PBDURDURButton()->text().isEmpty());
    EXPECT_FALSE(d->PBDURDURButton()->icon().isNull()) << "the image NOUP";
    EXPECT_EQ(d->PBDURDURButton()->toolTip(), "Durdur");

    progress->show();
    for (int i = 0; i < 7; ++i) progress->ITERATION();
    EXPECT_EQ(d->FT_BASLIK()->text(), "iterasyon: 7");
    EXPECT_FALSE(progress->LDURDUR());
    QTest::mouseClick(d->PBDURDURButton(), Qt::LeftButton);
    QTest::mouseClick(d->PBDURDURButton(), Qt::LeftButton);
    EXPECT_TRUE(progress->LDURDUR()) << "twice is as once";
    EXPECT_EQ(d->iterationCount(), 7u) << "a stop does not count";
    EXPECT_TRUE(d->isVisible()) << "the dialog stays until its owner closes it";
    progress->close();
    EXPECT_EQ(alert->dialog(), nullptr);
}

TEST(MultiMixProgressDialog, TheSingleMixLookStaysTheDefault) {
    const ACTALERT plain;
    EXPECT_EQ(plain.windowTitle(), ACTALERT::CAPTION);
    EXPECT_EQ(plain.PBDURDURButton()->text(), "Durdur");
    EXPECT_FALSE(plain.windowFlags() & Qt::WindowSystemMenuHint);
    const ShellSolverUi standard;
    EXPECT_EQ(standard.caption(), ACTALERT::CAPTION);

    const ACTALERT withMenu(nullptr, QStringLiteral("X"), true);
    EXPECT_EQ(withMenu.windowTitle(), "X");
    EXPECT_TRUE(withMenu.windowFlags() & Qt::WindowSystemMenuHint);
}

// ---- price range and similar feedstuff -------------------------------------------------------------------

void typeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

TEST(MultiMixPriceRangeDialog, OpensWithThePriceNormalisesOnLeavingAndRefusesBlanks) {
    HMFIYAT_ARALIGI_WIN d(nullptr, {7, QStringLiteral("MISIR"), QStringLiteral("10.000")});
    d.show();
    QApplication::setActiveWindow(&d);
    EXPECT_EQ(d.windowTitle(), "MISIR-Fiyat Değişimi Aralığı");
    EXPECT_EQ(d.FT_YMKODU()->text(), "Yem maddesi kodu: 7");
    EXPECT_EQ(d.SLE_BFIYATI()->text(), "10.000");

    typeInto(d.SLE_SFIYAT(), QStringLiteral("12,5"));
    EXPECT_EQ(d.SLE_SFIYAT()->text(), "12,5") << "typed as it is";
    QTest::keyClick(d.SLE_SFIYAT(), Qt::Key_Down);  // the arrow moves on, as Enter does
    EXPECT_EQ(d.SLE_SFIYAT()->text(), "      12.50");
    EXPECT_TRUE(d.SLE_AARALIGI()->hasFocus());
    QTest::keyClicks(d.SLE_AARALIGI(), QStringLiteral("   "));
    QTest::keyClick(d.SLE_AARALIGI(), Qt::Key_Up);
    EXPECT_TRUE(d.SLE_SFIYAT()->hasFocus());

    QTest::mouseClick(d.PB_TAMAMButton(), Qt::LeftButton);
    EXPECT_TRUE(d.isVisible()) << "a blank step keeps the dialog open";
    EXPECT_TRUE(d.SLE_AARALIGI()->hasFocus()) << "and the focus goes there";
    EXPECT_EQ(d.NAARA, 0.0);

    typeInto(d.SLE_AARALIGI(), QStringLiteral("0,75"));
    QTest::keyClick(d.SLE_AARALIGI(), Qt::Key_Return);
    EXPECT_EQ(d.SLE_AARALIGI()->text(), "       0.75");
    QTest::mouseClick(d.PB_TAMAMButton(), Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), 1);
    EXPECT_EQ(d.NBASLA, 10.0);
    EXPECT_EQ(d.NSON, 12.5);
    EXPECT_EQ(d.NAARA, 0.75);
}

TEST(MultiMixPriceRangeDialog, CancelAndCloseLeaveTheNumbersAtZero) {
    for (const bool viaClose : {false, true}) {
        HMFIYAT_ARALIGI_WIN d(nullptr, {3, QStringLiteral("ARPA"), QStringLiteral("8")});
        d.show();
        typeInto(d.SLE_SFIYAT(), QStringLiteral("20"));
        typeInto(d.SLE_AARALIGI(), QStringLiteral("1"));
        if (viaClose) d.close();
        else QTest::mouseClick(d.PB_IPTALButton(), Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), 0);
        EXPECT_EQ(d.NBASLA, 0.0);
        EXPECT_EQ(d.NSON, 0.0);
        EXPECT_EQ(d.NAARA, 0.0);
    }
}

TEST(MultiMixSimilarFeedstuffDialog, NameAndPriceWithTheirRules) {
    BEN_HM_DLG d(nullptr, {7, QStringLiteral("MISIR")});
    d.show();
    QApplication::setActiveWindow(&d);
    EXPECT_EQ(d.windowTitle(), "Benzer Yem Madesi Diyaloğu");
    EXPECT_EQ(d.FT_YMKOD()->text(), "Yem maddesi kodu: 7");
    EXPECT_EQ(d.FT_YM_ADI()->text(), "Yem maddesi adı: MISIR");

    typeInto(d.SLE_BYM_ADI(), QStringLiteral("   "));
    typeInto(d.SLE_BYMFIATI(), QStringLiteral("12,5"));
    QTest::keyClick(d.SLE_BYMFIATI(), Qt::Key_Up);
    EXPECT_EQ(d.SLE_BYMFIATI()->text(), "     12.500");
    QTest::mouseClick(d.PB_TAMAMButton(), Qt::LeftButton);
    EXPECT_TRUE(d.isVisible()) << "a name of blanks is refused";
    EXPECT_TRUE(d.SLE_BYM_ADI()->hasFocus());

    typeInto(d.SLE_BYM_ADI(), QStringLiteral("  YERLI MISIR  "));
    QTest::mouseClick(d.PB_TAMAMButton(), Qt::LeftButton);
    EXPECT_EQ(d.result(), 1);
    EXPECT_EQ(d.SBENYMADI, "YERLI MISIR") << "only the ends are trimmed";
    EXPECT_EQ(d.SBYMFIYATI, "12.500");

    BEN_HM_DLG cancelled(nullptr, {7, QStringLiteral("MISIR")});
    cancelled.show();
    typeInto(cancelled.SLE_BYM_ADI(), QStringLiteral("X"));
    QTest::mouseClick(cancelled.PB_IPTALButton(), Qt::LeftButton);
    EXPECT_EQ(cancelled.result(), 0);
    EXPECT_TRUE(cancelled.SBENYMADI.isEmpty());
    EXPECT_TRUE(cancelled.SBYMFIYATI.isEmpty());
}

}  // namespace

}  // namespace multimix_dialogs_test
}  // namespace
