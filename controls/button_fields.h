#pragma once
// Entry fields with a button at their right end. The field gives up 30 pixels of its width to the button,
// which stands 2 pixels to the right of it, level with its top and one pixel higher than the field.
//
//   DATESLE    a date field with the calendar button and the date context menu
//   FILESLE    a file or folder name: a double-click opens the open, folder or save-as dialog
//   PBFILESLE  a FILESLE with the browse button
//   SEARCHSLE  a field whose double-click or button calls the owner's search slot with the text
//
// DATEPB, FILEPB and SEARCHPB are the buttons embedded in DATESLE, FILESLE and SEARCHSLE: a click runs the
// field's calendar, file dialog or search unless the field is read-only.
#include "controls/bitmap_button.h"
#include "controls/right_sle.h"

class DATESLE;
class FILESLE;
class SEARCHSLE;

// The calendar button of a DATESLE ("IBM_CALUP" / "IBM_CALDN").
class DATEPB : public WMBITMAPBUTTON {
    Q_OBJECT
public:
    DATEPB(QWidget* owner, int id, const QPoint& origin, const QSize& size, DATESLE* field);
};

// The browse button of a FILESLE ("IBM_MAGNIFUP" / "IBM_MAGNIFDN").
class FILEPB : public WMBITMAPBUTTON {
    Q_OBJECT
public:
    FILEPB(QWidget* owner, int id, const QPoint& origin, const QSize& size, FILESLE* field);
};

// The search button of a SEARCHSLE ("IBM_MAGNIFUP" / "IBM_MAGNIFDN").
class SEARCHPB : public WMBITMAPBUTTON {
    Q_OBJECT
public:
    SEARCHPB(QWidget* owner, int id, const QPoint& origin, const QSize& size, SEARCHSLE* field);
};

class DATESLE : public RIGHTSLE {
    Q_OBJECT
public:
    DATESLE(QWidget* owner, int id, const QPoint& origin, const QSize& size);
};

class FILESLE : public RIGHTSLE {
    Q_OBJECT
public:
    enum DialogType { OpenDialog = 1, FolderDialog = 2, SaveAsDialog = 3 };

    FILESLE(QWidget* owner, int id, const QPoint& origin, const QSize& size);

    // A file name appended to a chosen folder ("" for the bare folder).
    QString SDBFNAME;
    // 1 open-file dialog, 2 folder dialog, any other value save-as dialog.
    int NDIALOGTYPE = OpenDialog;
    // The folder dialog's caption.
    QString SFDIALOGCAPTION;
    // Filter patterns of the file dialogs and their descriptions; none means "*.*", "All FIles".
    QStringList XFILTER;
    QStringList XFILTERDESC;

    // Opens the dialog NDIALOGTYPE names, also when the field is read-only; a chosen name becomes the
    // text, a cancelled dialog changes nothing.
    bool MOUSEBUTTONDOUBLECLICK() override;

    // The file dialogs' filter text.
    QString dialogFilter() const;
};

class PBFILESLE : public FILESLE {
    Q_OBJECT
public:
    PBFILESLE(QWidget* owner, int id, const QPoint& origin, const QSize& size);
};

// The owner's search slot: a slot or invokable method named "sleSearch" (letter case aside) that takes
// (QWidget* field, const QString& text), on the field's nearest ancestor that has one.
class SEARCHSLE : public RIGHTSLE {
    Q_OBJECT
public:
    SEARCHSLE(QWidget* owner, int id, const QPoint& origin, const QSize& size);

    static constexpr const char* kSearchMethod = "sleSearch";
    QString SYMMETHOD = QString::fromLatin1(kSearchMethod);

    // Calls the search slot with the field and its text; nothing when no ancestor has one.
    bool MOUSEBUTTONDOUBLECLICK() override;
};
