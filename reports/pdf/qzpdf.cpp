// The program's PDF report pages and the PDF solution summary.
#include "reports/pdf/qzpdf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QWidget>
#include <QStringDecoder>

#include "core/program_state.h"
#include "core/text/file_functions.h"
#include "platform/cp1254_codec.h"
#include "platform/message_service.h"
#include "platform/process_launcher.h"

namespace {

// Text files of the reports are UTF-8; older ones are code page 1254.
QString decodeReportText(const QByteArray& bytes) {
    // The whole text is tried as UTF-8 first, and a single invalid sequence sends all of it to
    // code page 1254. A lone byte FD, the dotless i of that code page, is enough for this.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) return platform::Cp1254::decode(bytes);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return text;
}

}  // namespace

void QZPDF::HEADER() {
    // The head is centred on a page taken as 210 wide.
    SETFONT("Arial", "B", 8);
    // The width is measured in the font set just before, so SETFONT has to come first. The box is
    // 6 wider than its text and centred: a text 84 wide gives w = 90 and a left edge of 60.
    double w = GETSTRINGWIDTH(style_.programLine) + 6;
    SETX((210 - w) / 2);
    SETDRAWCOLOR(255, 255, 255);
    SETFILLCOLOR(255, 255, 255);
    CELL(w, 9, style_.programLine, 1, 1, "C", 1);

    SETFONT("Arial", "B", 12);
    w = GETSTRINGWIDTH(TITLE) + 6;
    SETX((210 - w) / 2);
    SETDRAWCOLOR(255, 255, 255);
    SETFILLCOLOR(200, 220, 255);
    SETLINEWIDTH(1);
    CELL(w, 9, TITLE, 1, 1, "C", 1);

    SETFONT("Arial", "B", 8);
    SETFILLCOLOR(255, 255, 255);
    // w still holds the title's width, so the date box lines up with the title box above it.
    SETX((210 - w) / 2);
    CELL(w, 9, dateLine_, 1, 1, "C", 1);
    LN(1);
}

void QZPDF::FOOTER() {
    SETY(-15);
    SETFONT("Arial", "I", 8);
    // One level of 128 with -1 for the other two gives the grey of the footer.
    SETTEXTCOLOR(128, -1, -1);
    CELL(0, 10, "Sayfa " + QByteArray::number(PAGENO()), 0, 0, "C", 0);
}

// The page has to be added first, because the title bar and the body are written at the current
// position of the open page.
void QZPDF::PRINTCHAPTER(int number, const QString& title, const QString& file) {
    ADDPAGE();
    CHAPTERTITLE(number, title);
    CHAPTERBODY(file);
}

void QZPDF::CHAPTERTITLE(int /*number*/, const QString& title) {
    SETFONT(style_.titleFont, style_.titleFontStyle, style_.titleFontSize);
    SETFILLCOLOR(style_.titleRed, style_.titleGreen, style_.titleBlue);
    // The prefix is joined on before pdfText, so it goes through the same conversion as the title;
    // with the default style "Yem" prints as "$ Yem".
    CELL(0, 6, pdfText(style_.titlePrefix + title), 0, 1, "L", 1);
    LN(1);
}

void QZPDF::CHAPTERBODY(const QString& file) {
    QFile in(file);
    if (file.isEmpty() || !in.open(QIODevice::ReadOnly)) ERROR(QStringLiteral("Error opening file: ") + file);
    const QByteArray bytes = in.readAll();
    // readAll returns whatever it got, so a failure in the middle of the file is seen only through
    // error().
    if (in.error() != QFileDevice::NoError) ERROR(QStringLiteral("Error reading file: ") + file);
    in.close();
    SETFONT(style_.bodyFont, style_.bodyFontStyle, style_.bodyFontSize);
    MULTICELL(0, style_.bodyLineHeight, pdfText(decodeReportText(bytes)), 0, "J", 0);
}

// Missing entries in AOZET do not stop the call at once, since value() yields empty strings for
// them. An empty summary path then fails in CHAPTERBODY, and the result is false.
bool TOPDF_OZET(const QList<QStringList>& AOZET, const QzpdfStyle& style) {
    const ProgramState& state = programState();
    const QString outDir = state.CUSERROOT + QStringLiteral("/PDF_Out");
    const QString outPath = outDir + QLatin1Char('/') + style.outputName;
    const QString fontDir = state.CPROGDIR + QStringLiteral("/PDF_Data/");
    // An empty user root is refused before anything else, as the output folder would otherwise be
    // "/PDF_Out" at the root of the file system. No writer exists yet to report the fault, so the
    // box is shown from here.
    if (state.CUSERROOT.isEmpty() || (!QFileInfo(outDir).isDir() && !QDir().mkpath(outDir))) {
        platform::MessageService::current().show({nullptr, QStringLiteral("PDF Error"),
                                                  QStringLiteral("DIZOR error: Unable to create output file: ") + outPath,
                                                  platform::mb::Ok});
        return false;
    }
    try {
        QZPDF pdf(QStringLiteral("P"), QStringLiteral("mm"), fontDir, fontDir);
        // Style, title and date line must be set before PRINTCHAPTER, because the running head of
        // the first page already uses them.
        pdf.SETSTYLE(style);
        pdf.OPEN();
        pdf.SETTITLE(pdfText(AOZET.value(0).value(0)));
        pdf.SETDATELINE(AOZET.value(0).value(1));
        pdf.PRINTCHAPTER(1, AOZET.value(1).value(0), AOZET.value(1).value(1));
        pdf.OUTPUT(outPath);
        pdf.DESTROY();
    } catch (const DizorError&) {
        return false;
    }
    // Reached only after OUTPUT and DESTROY went through without an error, so the last report
    // always names a PDF that was written.
    lastReport().CLASTREPORT = outPath;
    return true;
}

QString pdfNotShownText(const QString& file) {
    return QStringLiteral("PDF dosyası oluşturuldu: %1\n\nMasaüstünün PDF görüntüleyicisi açılamadı...")
        .arg(QDir::toNativeSeparators(file));
}

namespace {
PdfOpenerRecord openerRecord;
}  // namespace

PdfOpenerRecord pdfOpenerRecord() { return openerRecord; }

void PDFOPEN(const QString& file, QWidget* owner) {
    if (file.isEmpty() || !QFileInfo(file).isFile()) return;
    // The opener is watched without waiting for it. It has no parent: a viewer that the opener runs in
    // the foreground must not end with the program's windows; the object goes when the opener ends.
    auto* opener = new QProcess;
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    // The window may be destroyed while the viewer is still running; the pointer then turns null
    // and the box is shown without an owner.
    const QPointer<QWidget> box(owner);
    // Path and owner are captured by value, because this runs after PDFOPEN has returned.
    auto tell = [file, box] {
        platform::MessageService::current().show(
            {box.data(), QStringLiteral("Uyarı..."), pdfNotShownText(file), platform::mb::Ok | platform::mb::IconInformation});
    };
    QObject::connect(opener, &QProcess::errorOccurred, opener, [opener, tell](QProcess::ProcessError error) {
        // A process that crashes also emits finished, so only a failed start is handled here;
        // otherwise one opener would be counted and reported twice.
        if (error != QProcess::FailedToStart) return;
        opener->deleteLater();
        tell();
        ++openerRecord.ended;
    });
    QObject::connect(opener, &QProcess::finished, opener, [opener, tell](int code, QProcess::ExitStatus status) {
        // The object is inside its own signal here, so it is deleted later from the event loop and
        // not at once.
        opener->deleteLater();
        if (status != QProcess::NormalExit || code != 0) tell();
        ++openerRecord.ended;
    });
    // Counted before the start, and with both handlers connected, so that a start failing at once
    // cannot put ended ahead of started.
    ++openerRecord.started;
    opener->start(platform::desktopOpener(), {file});
}
