/*
 * Asks for a folder in two small modal dialogs that share one base. Each concrete constructor
 * passes its caption and size to the base constructor and then calls build(), which creates the
 * path field and the two buttons, fills in a start path and widens the dialog if that path does
 * not fit. The control pointers are null until build() has run. Confirming stores the trimmed text
 * in SFFTXTVAL and ends with 1; cancelling ends with 0 and leaves the result alone.
 */
#include "maintenance/folder_dialogs.h"

#include <QDir>
#include <QLabel>
#include <QScreen>

#include <algorithm>

#include "controls/button_fields.h"
#include "controls/icon_push_button.h"
#include "core/gui/icons.h"
#include "maintenance/backup_folder.h"
#include "platform/dialog_units.h"

FolderDialogBase::FolderDialogBase(QWidget* owner, const QString& className, const QString& caption, QSize units)
    : QDialog(owner) {
    setObjectName(className);
    setModal(true);
    setWindowTitle(caption);
    setWindowIcon(PMB_MAIN().icon());
    // The font has to be set before the units are made from it. build() and the derived
    // constructors read the same font(), so all their dialog-unit places agree with the size fixed
    // here.
    setFont(QFont(QStringLiteral("MS Shell Dlg"), 8));
    const platform::DialogUnits du(font());
    setFixedSize(du.size(units.width(), units.height()));
}

void FolderDialogBase::build(const QRect& field, const QPoint& ok, const QPoint& cancel, const QString& fileName,
                             const QString& browseCaption) {
    const platform::DialogUnits du(font());
    field_ = new PBFILESLE(this, 100, du.point(field.x(), field.y()), du.size(field.width(), field.height()));
    const auto button = [&](const QString& name, const ICON& image, const QString& tip, const QPoint& at,
                            void (FolderDialogBase::*slot)()) {
        auto* b = new ICONPUSHBUTTON(this);
        b->setObjectName(name);
        b->ICONUP(image);
        b->setToolTip(tip);
        b->setGeometry(du.rect(at.x(), at.y(), 24, 23));
        // A QPushButton inside a QDialog is auto-default, which would let Enter press it. With
        // that off, only a button made the default explicitly answers, as in QZFOLDERDIALOGWINDOW.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    ok_ = button(QStringLiteral("PBTAMAM"), PVNOK2(), QStringLiteral("Tamam"), ok, &FolderDialogBase::PBTAMAM);
    cancel_ = button(QStringLiteral("PBIPTAL"), PVNIPTAL2(), QStringLiteral("İptal"), cancel, &FolderDialogBase::PBIPTAL);

    // POSTINIT: folder browsing, the default backup folder (with the file name), the browse caption and
    // the file name a picked folder gets behind it.
    field_->NDIALOGTYPE = FILESLE::FolderDialog;
    const QString folder = maintenance::defaultBackupFolder();
    // A name of nothing but blanks counts as none, while a real name is kept as passed, untrimmed.
    // With the folder "D:/Yedek" and the name "PVNREFMAT.DBF" the field starts with
    // "D:/Yedek/PVNREFMAT.DBF".
    const QString name = fileName.trimmed().isEmpty() ? QString() : fileName;
    field_->setText(name.isEmpty() ? folder : QDir(folder).filePath(name));
    field_->SFDIALOGCAPTION = browseCaption;
    field_->SDBFNAME = name;
    // Comes after the text is set and both buttons exist, because it measures the one and moves
    // the others.
    fitFieldToText();
    field_->setFocus();
}

void FolderDialogBase::fitFieldToText() {
    // The path box grows to its text, and the dialog with it as far as its screen allows; the buttons
    // below keep their place at its right end. A path longer still shows from its start.
    int extra = platform::missingTextRoom(*field_);
    // A 500 pixel wide dialog that misses 120 pixels on a screen with 560 available grows by 60.
    // The inner max() keeps the room from going negative when the dialog is already wider than the
    // screen.
    if (const QScreen* screen = this->screen())
        extra = std::min(extra, std::max(0, screen->availableGeometry().width() - width()));
    if (extra > 0) {
        // The dialog has a fixed size, so a plain resize() would have no effect.
        setFixedSize(width() + extra, height());
        field_->resize(field_->width() + extra, field_->height());
        for (QWidget* button : {static_cast<QWidget*>(ok_), static_cast<QWidget*>(cancel_)})
            button->move(button->x() + extra, button->y());
    }
    platform::showFromStart(field_);
}

void FolderDialogBase::setVisible(bool visible) {
    // The base class goes first: showing the dialog moves the focus into the field, which could
    // undo an earlier scroll to the start.
    QDialog::setVisible(visible);
    if (visible && field_) platform::showFromStart(field_);
}

void FolderDialogBase::PBTAMAM() {
    const QString text = field_->text().trimmed();
    if (text.isEmpty()) {
        field_->setFocus();
        return;
    }
    // Stored before done(), which ends exec() and hands control back to the caller that reads the
    // result.
    SFFTXTVAL = text;
    done(1);
}

void FolderDialogBase::PBIPTAL() { done(0); }

QZFOLDERDIALOGWINDOW::QZFOLDERDIALOGWINDOW(QWidget* owner, const QString& fileName)
    : FolderDialogBase(owner, QStringLiteral("QZFOLDERDIALOGWINDOW"), QStringLiteral("Veri Tabanı (dBF) Yedekleme Servisi"),
                       QSize(264, 66)) {
    const platform::DialogUnits du(font());
    prompt_ = new QLabel(QStringLiteral("Yedeklenecek dizini seçiniz:"), this);
    prompt_->setObjectName(QStringLiteral("FIXEDTEXT1"));
    prompt_->setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 9));
    prompt_->setGeometry(du.rect(8, 3, 108, 11));
    build(QRect(8, 18, 248, 12), QPoint(200, 36), QPoint(228, 36), fileName, browseCaption(fileName));
    // Has to follow build(), which creates the button.
    PBTAMAMButton()->setDefault(true);
}

QString QZFOLDERDIALOGWINDOW::browseCaption(const QString& fileName) {
    static const QList<QPair<QString, QString>> captions = {
        {QStringLiteral("PVNREFMAT.DBF"), QStringLiteral("Referans Matris Veritabanını Yedeklemek İstediğiniz Dizini Seçiniz:")},
        {QStringLiteral("PVNHTBMSPEC.DBF"), QStringLiteral("BM Filtresi Veritabanını Yedeklemek İstediğiniz Dizini Seçiniz:")},
        {QStringLiteral("PVNHATUKOD.DBF"),
         QStringLiteral("Hayvan Türü Kodları Veritabanını Yedeklemek İstediğiniz Dizini Seçiniz:")},
        {QStringLiteral("PVNBMDESC.DBF"),
         QStringLiteral("RM Besin Maddesi Tanımları Veritabanını Yedeklemek İstediğiniz Dizini Seçiniz:")},
        {QStringLiteral("PVNFEEDKOD.DBF"),
         QStringLiteral("Karma Yem Kodları Veritabanını Yedeklemek İstediğiniz Dizini Seçiniz:")},
    };
    // The comparison is case-sensitive, so "pvnrefmat.dbf" gets the all-tables caption, just as an
    // empty name does.
    for (const auto& [name, caption] : captions)
        if (name == fileName) return caption;
    return QStringLiteral("Tüm Pelvan Veritabanlarını Yedeklemek İstediğiniz Dizini Seçiniz:");
}

QZFDLGFORRMDONUS::QZFDLGFORRMDONUS(QWidget* owner, const QString& fileName)
    : FolderDialogBase(owner, QStringLiteral("QZFDLGFORRMDONUS"), QStringLiteral("Veritabanı Yedekli Dizini Seçiniz"),
                       QSize(288, 55)) {
    // The browse caption is the same for every file name, and neither button is made the default
    // here.
    build(QRect(8, 8, 276, 12), QPoint(228, 25), QPoint(256, 25), fileName, browseCaption());
}
