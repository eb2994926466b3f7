#pragma once
// Reading a reference table of the user data root into an editor's rows, and the editors' boxes.
#include <QList>
#include <QMap>
#include <QString>
#include <memory>

#include "core/gui/icons.h"
#include "core/tables/reference_tables.h"
#include "core/tables/reference_transaction.h"
#include "platform/message_service.h"

class ICONPUSHBUTTON;

class QWidget;
namespace platform {
class ArrayServer;
class DataGrid;
}  // namespace platform

namespace maintenance {

// The path of a table in the user data root.
QString userTable(const QString& name);

// Reads the table after its opener (HTKDATAFOPEN, BMDATAFOPEN, ...) has checked it; the opener tells the
// user why it cannot be had, a read failure is shown in an error box. C values come without their
// padding. With `read`, the table's identity goes there first (the window's record for its save).
bool readUserTable(const QString& name, bool (*opener)(), QList<platform::DbfField>* fields, reftables::TableRows* rows,
                   reftables::TableIdentities* read = nullptr);

// The same rows in an array server over the table's own fields; nullptr when the table cannot be had.
std::unique_ptr<platform::ArrayServer> readUserTableServer(const QString& name, bool (*opener)(),
                                                           reftables::TableIdentities* read = nullptr);

// The one warning of a window over the tables it read, as the problem reader gives it, when numeric
// cells of them (KOD, DECIM) hold no number; nothing when all do.
void warnOddNumbers(QWidget* owner, const reftables::TableIdentities& read);

// The look the editors' grids share: row selector, odd rows on grey RGB 128, Arial 8 bold captions in
// black on the caption colour, cell lines in RGB 190.
void styleEditorGrid(platform::DataGrid* grid);

// One picture button of an editor's bottom row: object name, x in dialog units, picture and tooltip.
struct EditorButton {
    const char* name;
    int x;
    ICON icon;
    const char* tip;
};

// The bottom row of an editor at y (dialog units): 24 x 22 picture buttons that are never the default
// button, by object name. The caller connects them.
QMap<QString, ICONPUSHBUTTON*> makeEditorButtons(QWidget* owner, std::initializer_list<EditorButton> buttons, int y);

// An editor of fixed size widened, when its grid's fitted columns need more than the grid's place, so
// that the grid shows every column side by side as it opens: the grid and the editor grow by what is
// missing, and the buttons right of the grid's middle move with the editor's right edge.
void showAllColumns(QWidget* editor, platform::DataGrid* grid, const QMap<QString, ICONPUSHBUTTON*>& buttons);

// The editors' boxes: a Yes/No question captioned "Uyarı..." (the answer), and an information box.
int askYesNo(QWidget* owner, const QString& text);
// An editor's close question ("... değişti.\n\nKaydetmek istiyor musunuz?", Yes and No captioned
// "Uyarı..."): Escape and the box's close button answer CloseAnswer::Stay, and the editor stays open with
// its edits.
platform::CloseAnswer askToSaveOnClose(QWidget* owner, const QString& text);
void inform(QWidget* owner, const QString& caption, const QString& text);

}  // namespace maintenance
