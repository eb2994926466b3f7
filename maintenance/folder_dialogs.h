#pragma once
// The two folder dialogs of the maintenance application: one path field (folder browsing), a confirm
// and a cancel image button. The caller passes the name of the file the folder is meant to hold (or an
// empty text); the field starts with the default backup folder, with that name behind it, and a folder
// picked in the browse comes back the same way. The dialogs test only that the text is not blank; what
// the folder holds is the caller's business.
//
//   QZFOLDERDIALOGWINDOW  "Veri Tabanı (dBF) Yedekleme Servisi": the target of a backup
//   QZFDLGFORRMDONUS      "Veritabanı Yedekli Dizini Seçiniz": the source of a conversion or restore
//
// The result is SFFTXTVAL: the trimmed text of the field after a confirm, empty otherwise.
#include <QDialog>
#include <QString>

class ICONPUSHBUTTON;
class PBFILESLE;
class QLabel;

class FolderDialogBase : public QDialog {
    Q_OBJECT
public:
    // The result: the trimmed path after a confirm, empty until then.
    QString SFFTXTVAL;

    PBFILESLE* pathField() const { return field_; }
    ICONPUSHBUTTON* PBTAMAMButton() const { return ok_; }
    ICONPUSHBUTTON* PBIPTALButton() const { return cancel_; }

public slots:
    // Confirm: a blank field keeps the dialog open with the focus in the field.
    void PBTAMAM();
    // Cancel: SFFTXTVAL stays empty.
    void PBIPTAL();

    // Shown, the path box (its text selected whole as the dialog gives it the focus) shows its start.
    void setVisible(bool visible) override;

protected:
    FolderDialogBase(QWidget* owner, const QString& className, const QString& caption, QSize units);
    // Builds the path field and the two buttons at the given dialog-unit places, then fills the field.
    void build(const QRect& field, const QPoint& ok, const QPoint& cancel, const QString& fileName,
               const QString& browseCaption);

private:
    // The path box as wide as its text, the dialog growing with it within its screen.
    void fitFieldToText();

    PBFILESLE* field_ = nullptr;
    ICONPUSHBUTTON* ok_ = nullptr;
    ICONPUSHBUTTON* cancel_ = nullptr;
};

class QZFOLDERDIALOGWINDOW : public FolderDialogBase {
    Q_OBJECT
public:
    QZFOLDERDIALOGWINDOW(QWidget* owner, const QString& fileName);
    // The caption of the folder browse for the file name (exact text; anything else the all-tables one).
    static QString browseCaption(const QString& fileName);
    QLabel* prompt() const { return prompt_; }

private:
    QLabel* prompt_ = nullptr;
};

class QZFDLGFORRMDONUS : public FolderDialogBase {
    Q_OBJECT
public:
    QZFDLGFORRMDONUS(QWidget* owner, const QString& fileName);
    static QString browseCaption() { return QStringLiteral("Veritabanı Yedeklenmiş Dizini Seçiniz"); }
};
