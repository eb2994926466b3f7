/*
 * Builds the entry fields and the buttons attached to them. The constructor of a field with a
 * button passes a narrowed size to its base, then creates the button in the freed space as a child
 * of the same owner. A click reaches the field through a lambda that checks isReadOnly first; for
 * file and search fields it then calls MOUSEBUTTONDOUBLECLICK, so the button and the double-click
 * share one path.
 */
#include "controls/button_fields.h"

#include <QDir>
#include <QMetaMethod>

#include "core/gui/icons.h"
#include "platform/file_dialog_service.h"

namespace {

// The button's place for a field at origin with the given size, before the field is narrowed.
QRect buttonRect(const QPoint& origin, const QSize& size) {
    // Needs the full size, not the narrowed one. A field at x 10, 100 wide and 20 high, shrinks to
    // x 10 to 79, and its button starts at x 82, 30 wide and 21 high.
    return QRect(origin.x() + size.width() - 28, origin.y(), 30, size.height() + 1);
}

// A width below 30 gives 0 rather than a negative size.
QSize narrowed(const QSize& size) { return QSize(qMax(0, size.width() - 30), size.height()); }

QPixmap fieldBitmap(const char* name) { return gui::resourcePixmap(QString::fromLatin1(name)); }

}  // namespace

DATEPB::DATEPB(QWidget* owner, int id, const QPoint& origin, const QSize& size, DATESLE* field)
    : WMBITMAPBUTTON(owner, id, origin, size) {
    setBitmaps(fieldBitmap("IBM_CALUP"), fieldBitmap("IBM_CALDN"));
    // The field is the connection's context object, so Qt drops the connection when the field is
    // destroyed, even if the button, a child of the owner, still exists.
    connect(this, &QAbstractButton::clicked, field, [field] {
        if (!field->isReadOnly()) field->dateCommand(PEDATESLECONTEXTMENU::kCalendar);
    });
}

FILEPB::FILEPB(QWidget* owner, int id, const QPoint& origin, const QSize& size, FILESLE* field)
    : WMBITMAPBUTTON(owner, id, origin, size) {
    setBitmaps(fieldBitmap("IBM_MAGNIFUP"), fieldBitmap("IBM_MAGNIFDN"));
    connect(this, &QAbstractButton::clicked, field, [field] {
        if (!field->isReadOnly()) field->MOUSEBUTTONDOUBLECLICK();
    });
}

SEARCHPB::SEARCHPB(QWidget* owner, int id, const QPoint& origin, const QSize& size, SEARCHSLE* field)
    : WMBITMAPBUTTON(owner, id, origin, size) {
    // Replaces the tab focus set by the base constructor, so Tab skips this button.
    setFocusPolicy(Qt::NoFocus);
    setBitmaps(fieldBitmap("IBM_MAGNIFUP"), fieldBitmap("IBM_MAGNIFDN"));
    connect(this, &QAbstractButton::clicked, field, [field] {
        if (!field->isReadOnly()) field->MOUSEBUTTONDOUBLECLICK();
    });
}

DATESLE::DATESLE(QWidget* owner, int id, const QPoint& origin, const QSize& size)
    : RIGHTSLE(owner, id, origin, narrowed(size)) {
    const QRect place = buttonRect(origin, size);
    setButton(new DATEPB(owner, 10101, place.topLeft(), place.size(), this));
    setFieldFormat(FIELDSPEC::date());
    CONTEXTMENU(new PEDATESLECONTEXTMENU(this));
    VALUE(QDate());
    FIRSTDAYOFTHEWEEK(1);
}

// Takes the size as it is; PBFILESLE narrows it before calling here, so the button's space is
// taken off only once.
FILESLE::FILESLE(QWidget* owner, int id, const QPoint& origin, const QSize& size)
    : RIGHTSLE(owner, id, origin, size) {}

QString FILESLE::dialogFilter() const {
    if (XFILTER.isEmpty()) return QStringLiteral("All FIles (*.*)");
    QStringList parts;
    for (qsizetype i = 0; i < XFILTER.size(); ++i) {
        // A pattern without a description serves as its own: patterns *.txt and *.csv with the
        // single description Text give "Text (*.txt);;*.csv (*.csv)".
        const QString description = i < XFILTERDESC.size() ? XFILTERDESC.at(i) : XFILTER.at(i);
        parts << QStringLiteral("%1 (%2)").arg(description, XFILTER.at(i));
    }
    return parts.join(QStringLiteral(";;"));
}

bool FILESLE::MOUSEBUTTONDOUBLECLICK() {
    platform::FileDialogService& dialogs = platform::FileDialogService::current();
    if (NDIALOGTYPE == FolderDialog) {
        const QString folder = dialogs.directory(this, SFDIALOGCAPTION, QString());
        if (folder.isEmpty()) return true;
        // Folder and file name joined by exactly one separator.
        setText(SDBFNAME.isEmpty() ? folder : QDir(folder).filePath(SDBFNAME));
        return true;
    }
    const QString chosen = NDIALOGTYPE == OpenDialog ? dialogs.openFile(window(), QString(), text(), dialogFilter())
                                                     : dialogs.saveFile(window(), QString(), text(), dialogFilter());
    if (!chosen.isEmpty()) setText(chosen);
    return true;
}

PBFILESLE::PBFILESLE(QWidget* owner, int id, const QPoint& origin, const QSize& size)
    : FILESLE(owner, id, origin, narrowed(size)) {
    const QRect place = buttonRect(origin, size);
    setButton(new FILEPB(owner, 10102, place.topLeft(), place.size(), this));
}

SEARCHSLE::SEARCHSLE(QWidget* owner, int id, const QPoint& origin, const QSize& size)
    : RIGHTSLE(owner, id, origin, narrowed(size)) {
    const QRect place = buttonRect(origin, size);
    setButton(new SEARCHPB(owner, 10103, place.topLeft(), place.size(), this));
}

bool SEARCHSLE::MOUSEBUTTONDOUBLECLICK() {
    const QByteArray wanted = SYMMETHOD.toLatin1().toLower();
    // Climbs from the parent up to and including the first window; a dialog's own parent window is
    // not searched.
    for (QWidget* w = parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        const QMetaObject* meta = w->metaObject();
        for (int i = 0; i < meta->methodCount(); ++i) {
            const QMetaMethod m = meta->method(i);
            // Signals are passed over because invoking one would emit it instead of running a
            // handler. The parameter check below lets the search go on past overloads with the
            // same name but another signature.
            if (m.methodType() == QMetaMethod::Signal || m.name().toLower() != wanted) continue;
            if (m.parameterCount() != 2 || m.parameterType(0) != QMetaType::fromType<QWidget*>().id() ||
                m.parameterType(1) != QMetaType::QString)
                continue;
            // A direct call: the slot has finished before this method returns. The first match
            // ends the search, so ancestors further up are not called.
            m.invoke(w, Qt::DirectConnection, Q_ARG(QWidget*, this), Q_ARG(QString, text()));
            return true;
        }
    }
    return true;
}
