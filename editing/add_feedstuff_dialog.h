#pragma once
// "Yem Maddesi Ekle": the modal dialog through which reference feedstuffs are added to the open problem.
// It lists the feedstuffs of the reference matrix of one group (or of all groups) as a check list in
// Turkish alphabetical order (the feedstuffs the problem has already in grey), finds a row by the
// beginning of its name, and on "Ekle" hands the marked rows to FeedstuffAddition
// (core/feedstuff_addition.h), which extends the problem model; marked feedstuffs the problem has are
// named in a box afterwards.
//
// _DTWSENSITIVESEARCH is the form (controls and layout); DATADLGSENSITIVESEARCH carries the behaviour
// and is the class callers create:
//
//     DATADLGSENSITIVESEARCH dialog(workingProblem(), this);
//     dialog.exec();
//     if (dialog.NRESULT == 1) { ...append the AYMGIR rows beyond the grid's last record, one true per
//                                new feedstuff to AYMSTOK and AYMSTOKVIEW, set LYMSTOKDEG... }
//
// The dialog opens both reference tables when it is made and closes them on every ending. When either
// cannot be opened (its opener has told the user), exec() ends at once and NRESULT is 0.
//
// Keyboard: a printable key in the list opens the search field with that character (Space on the mark
// column marks instead); in the field Enter searches, Esc closes it, Up/Down/PgUp/PgDn move the list.
// A search finds the first row, in list order, whose name in Turkish capitals begins with the typed text
// (whatever text column is current); on the mark column J, Y or T finds the first marked row, any other
// text the first unmarked one. A miss sounds the warning tone.
#include <QList>
#include <QString>
#include <QVariantList>
#include <memory>

#include "core/gui/grid_subclasses.h"
#include "core/problem/feedstuff_addition.h"
#include "core/tables/reference_reader.h"
#include "editing/check_list_dialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;
namespace platform {
class ArrayServer;
struct GridCellEdit;
class GridEditChange;
}  // namespace platform

class _DTWSENSITIVESEARCH : public CheckListAddDialog {
    Q_OBJECT
public:
    static const QString CAPTION;   // "Yem Maddesi Ekle"
    static const QString HELPTEXT;  // "Tek tıklama ile seçim, harf+buton/enter tuşu ile arama"

    QComboBox* CBGROUPS() const { return groups_; }
    SSEARCH_BBROWSER* BROWSER() const { return browser_; }
    QLineEdit* SEARCHFIELD() const { return searchField_; }
    QPushButton* SEARCHButton() const { return search_; }

protected:
    _DTWSENSITIVESEARCH(QWidget* owner, const QString& question, const QString& markField, const QString& valueField);

    QComboBox* groups_ = nullptr;
    SSEARCH_BBROWSER* browser_ = nullptr;
    QLineEdit* searchField_ = nullptr;
    QPushButton* search_ = nullptr;
};

class DATADLGSENSITIVESEARCH : public _DTWSENSITIVESEARCH {
    Q_OBJECT
public:
    static const QString NOGROUPITEM;  // " < Bir YM grubu seçiniz > "
    static const QString ALLITEM;      // "HEPSİ"
    static const QString QUESTIONTEXT; // "Seçilen yem maddeleri var!" + empty line + "Aktif matrise eklenecek mi?"

    // The dialog that adds to the working problem `problem` (its caller's).
    explicit DATADLGSENSITIVESEARCH(ProblemModel& problem, QWidget* owner = nullptr);
    ~DATADLGSENSITIVESEARCH() override;

    QList<QVariantList> ALISTROWS;
    bool LSEARCHCHANGED = false;

    void POSTINIT();
    void FILLGYEMMAD();
    void USE(std::unique_ptr<platform::ArrayServer> server);
    void SEARCHOPEN(int column);
    void SEARCHCLOSE();
    void SEARCH();
    bool CELLEDIT(platform::GridCellEdit& edit);
    void EDITCHANGE(platform::GridEditChange& change);
    bool CHKSTATUS() { return anyRowMarked(); }

    // The addition (core/feedstuff_addition.h) over the opened reference tables.
    bool AMAT_YMEKLE_KY();
    FeedstuffAddition& addition() { return addition_; }

protected:
    // The dialog with another closing question (a program's variant).
    DATADLGSENSITIVESEARCH(ProblemModel& problem, QWidget* owner, const QString& question);

    bool addMarked() override { return AMAT_YMEKLE_KY(); }
    QStringList passedOver() const override { return addition_.heldNames; }
    QString passedOverText() const override { return HELDFEEDSTUFFSTEXT; }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool EVENTHANDLER(QObject* watched, QEvent* event);
    void moveList(int rows);

    OpenedReferenceTables reader_;
    FeedstuffAddition addition_;
    bool columnsMade_ = false;
};
