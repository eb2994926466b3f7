// The report editor's rich-text reader and writer: what the editor writes reads back the same
// (effects, colour, alignment, indents, every Turkish letter), what other word processors write is
// read, and a text with unbalanced braces is refused without touching the document.
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "reports/editor/rtf_codec.h"
#include "tests/common/test_support.h"

namespace {
namespace editor_rtf_test {

namespace {

struct Span {
    QString text;
    bool bold;
    bool italic;
    bool underline;
    QColor colour;  // invalid: automatic
};

// The spans of one paragraph, merged where the look is the same.
QList<Span> spansOf(const QTextBlock& block) {
    QList<Span> spans;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat f = it.fragment().charFormat();
        const Span s{it.fragment().text(), f.fontWeight() >= QFont::DemiBold, f.fontItalic(), f.fontUnderline(),
                     f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : QColor()};
        if (!spans.isEmpty() && spans.last().bold == s.bold && spans.last().italic == s.italic &&
            spans.last().underline == s.underline && spans.last().colour == s.colour)
            spans.last().text += s.text;
        else
            spans.append(s);
    }
    return spans;
}

QTextBlock blockAt(const QTextDocument& d, int n) { return d.findBlockByNumber(n); }

const QString kTurkish = QStringLiteral("ÇĞİÖŞÜ çğıöşü â");

TEST(ReportEditorRtf, WhatIsWrittenReadsBackTheSame) {
    QTextDocument source;
    source.setDefaultFont(QFont(QStringLiteral("DejaVu Sans Mono"), 11));
    QTextCursor c(&source);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centred);
    c.insertText(QStringLiteral("Düz "));
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("kalın"), bold);
    QTextCharFormat italic;
    italic.setFontItalic(true);
    c.insertText(QStringLiteral(" eğik"), italic);
    QTextCharFormat underlined;
    underlined.setFontUnderline(true);
    underlined.setForeground(QColor(200, 10, 20));
    c.insertText(QStringLiteral(" altı çizili kırmızı"), underlined);

    QTextBlockFormat indented;
    indented.setAlignment(Qt::AlignRight);
    indented.setProperty(richtext::kLeftIndentTwips, 1440);
    indented.setProperty(richtext::kRightIndentTwips, 4320);
    indented.setProperty(richtext::kFirstIndentTwips, -360);
    indented.setLeftMargin(1440 * richtext::kScreenPixelsPerTwip);
    indented.setRightMargin(4320 * richtext::kScreenPixelsPerTwip);
    indented.setTextIndent(-360 * richtext::kScreenPixelsPerTwip);
    c.insertBlock(indented, QTextCharFormat());
    c.insertText(kTurkish + QStringLiteral("\tsekme {ayraç} \\ ters\u2028yeni satır \u20ac € \u4e2d"), QTextCharFormat());
    QTextBlockFormat justified;
    justified.setAlignment(Qt::AlignJustify);
    c.insertBlock(justified, QTextCharFormat());
    c.insertBlock(QTextBlockFormat(), QTextCharFormat());  // an empty last line
    c.insertText(QStringLiteral("sayfa\fsonu"));

    const QByteArray rtf = richtext::writeRtf(&source);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1254\\deff0")) << rtf.left(60).toStdString();
    EXPECT_FALSE(rtf.contains("\xc3")) << "no raw UTF-8 bytes: Turkish letters are \\'xx escapes";
    EXPECT_TRUE(rtf.contains("\\'f0")) << "ğ in code page 1254";

    QTextDocument read;
    ASSERT_TRUE(richtext::readRtf(rtf, &read));
    ASSERT_EQ(read.blockCount(), source.blockCount());
    for (int i = 0; i < source.blockCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(blockAt(read, i).text(), blockAt(source, i).text());
        EXPECT_EQ(blockAt(read, i).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                  blockAt(source, i).blockFormat().alignment() & Qt::AlignHorizontal_Mask);
    }
    const QList<Span> first = spansOf(blockAt(read, 0));
    ASSERT_EQ(first.size(), 4);
    EXPECT_FALSE(first[0].bold);
    EXPECT_TRUE(first[1].bold);
    EXPECT_EQ(first[1].text, QStringLiteral("kalın"));
    EXPECT_TRUE(first[2].italic);
    EXPECT_FALSE(first[2].bold);
    EXPECT_TRUE(first[3].underline);
    EXPECT_EQ(first[3].colour, QColor(200, 10, 20));
    EXPECT_FALSE(first[0].colour.isValid());

    const QTextBlockFormat indents = blockAt(read, 1).blockFormat();
    EXPECT_EQ(indents.intProperty(richtext::kLeftIndentTwips), 1440);
    EXPECT_EQ(indents.intProperty(richtext::kRightIndentTwips), 4320);
    EXPECT_EQ(indents.intProperty(richtext::kFirstIndentTwips), -360);
    EXPECT_DOUBLE_EQ(indents.leftMargin(), 96.0);

    // Written again, the text is the same to the byte.
    EXPECT_EQ(richtext::writeRtf(&read).toStdString(), rtf.toStdString());
}

TEST(ReportEditorRtf, UnknownWordsAndStarredGroupsAreSkipped) {
    const QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl{\\f0\\fmodern Courier New;}}"
        "{\\*\\generator Bir Program 1.0;}{\\info{\\title Ba\\'f0l\\'fdk}}{\\stylesheet{\\s0 Normal;}}"
        "\\viewkind4\\uc1\\pard\\sa200\\sl276\\slmult1\\lang1055\\f0\\fs22 A\\zzunknown12 B"
        "{\\*\\bilinmeyen gizli metin}C\\u351?D\\uc2\\u287\\'3f\\'3fE\\'fd\\par}";
    QTextDocument d;
    ASSERT_TRUE(richtext::readRtf(rtf, &d));
    EXPECT_EQ(d.blockCount(), 1);
    EXPECT_EQ(d.toPlainText(), QStringLiteral("ABCşDğEı"));
}

TEST(ReportEditorRtf, UnbalancedBracesAreRefusedAndTheDocumentStays) {
    const struct {
        const char* name;
        QByteArray rtf;
    } cases[] = {
        {"not rich text", "düz metin"},
        {"unclosed group", "{\\rtf1\\ansi {\\b kalın\\par}"},
        {"closed once too often", "{\\rtf1\\ansi {\\b kalın}}}\\par}"},
        {"brace after the end", "{\\rtf1\\ansi metin\\par}}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument d;
        d.setPlainText(QStringLiteral("önceki metin"));
        EXPECT_FALSE(richtext::readRtf(c.rtf, &d));
        EXPECT_EQ(d.toPlainText(), QStringLiteral("önceki metin"));
    }
}

TEST(ReportEditorRtf, ReadsTheFileOfAnotherWordProcessor) {
    // Written by AbiWord from tests/fixtures/reports/abiword_rapor.abw.
    const QByteArray rtf = testsupport::readBytes(testsupport::fixturePath(QStringLiteral("reports/abiword_rapor.rtf")));
    ASSERT_FALSE(rtf.isEmpty());
    QTextDocument d;
    ASSERT_TRUE(richtext::readRtf(rtf, &d));
    ASSERT_EQ(d.blockCount(), 4);
    EXPECT_EQ(blockAt(d, 0).text(), QStringLiteral("Karma yem raporu: Kalın ve eğik ve altı çizili."));
    EXPECT_EQ(blockAt(d, 1).text(), QStringLiteral("Ortalanmış satır"));
    EXPECT_EQ(blockAt(d, 2).text(), QStringLiteral("Sağa dayalı: kırmızı"));
    EXPECT_EQ(blockAt(d, 3).text(), QStringLiteral("ÇĞİÖŞÜ çğıöşü"));

    const QList<Span> first = spansOf(blockAt(d, 0));
    ASSERT_EQ(first.size(), 7);
    EXPECT_EQ(first[1].text, QStringLiteral("Kalın"));
    EXPECT_TRUE(first[1].bold);
    EXPECT_TRUE(first[3].italic);
    EXPECT_TRUE(first[5].underline);
    EXPECT_EQ(blockAt(d, 1).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextBlockFormat right = blockAt(d, 2).blockFormat();
    EXPECT_EQ(right.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(right.intProperty(richtext::kLeftIndentTwips), 1440);
    EXPECT_EQ(right.intProperty(richtext::kRightIndentTwips), 720);
    const QList<Span> coloured = spansOf(blockAt(d, 2));
    ASSERT_EQ(coloured.size(), 2);
    EXPECT_EQ(coloured[1].colour, QColor(255, 0, 0));
    // The font of the style sheet ("Nimbus Roman") is the run's font, the sheet itself is no text.
    EXPECT_FALSE(d.toPlainText().contains(QStringLiteral("Heading")));
    QTextCursor at(blockAt(d, 0));
    at.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(at.charFormat().fontFamilies().toStringList(), QStringList{QStringLiteral("Nimbus Roman")});
    EXPECT_DOUBLE_EQ(at.charFormat().fontPointSize(), 12.0);
}

}  // namespace

}  // namespace editor_rtf_test
}  // namespace
