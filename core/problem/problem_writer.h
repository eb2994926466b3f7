#pragma once
// Writer of the problem data file: stores the problem model into the open problem data file, group by
// group as the change flags ask, and clears the flags of the groups it has written.
//
//   LYMDEG or LYMSTOKDEG   -> YMKAYDI      feedstuff fields (records 1..n, surplus records blanked)
//   LBMDEG                 -> BMKAYDI      nutrient fields (records 1..m, surplus records blanked)
//   LMATDEG or LPARMCHANGED-> MATRIXKAYDI  matrix rows, marker record, parameter record, surplus emptied
//
// A surplus record's code becomes 0 where a feedstuff or nutrient row left one; a code field that never
// held one (blank, in a record appended for the other list or for the marker and parameter records)
// stays blank, so that a file written again as it was read keeps its bytes.
//
// The saved-solution fields receive the current solution; before the first solve of the problem
// (NSOLVES 0) there is none, and the saved solution the model holds is written back instead, so that
// it stays together with the saved cost in parameter 8 (solutionOnSave of core/problem/problem_model.h
// names these cells).
//
// Failures are reported, never passed over: RESULT is false, the user has been told (error box owned
// by the owner window), and the flags of every group not finished stay set so that closing still asks
// to save. A matrix that does not fit the feedstuff and nutrient lists (matrixShapeFault), and a matrix
// or parameter text that would not fit into its field, refuse the whole save before anything is written. The records the save needs are appended first (through the table server's
// retry); when the user cancels an append nothing of the problem is written, so the file keeps the
// problem it held. A write that fails midway stops the save; what was written is committed.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "platform/file_identity.h"

class QWidget;
struct ProblemModel;
struct TableCopy;
struct TableRewriteRequest;
namespace platform {
class DbfTable;
}

// The save flags of the working problem (LYMDEG, LYMSTOKDEG, LBMDEG, LMATDEG, LPARMCHANGED), kept aside
// while a save writes, so that a save that does not replace the file leaves them as they were.
struct SaveFlags {
    bool ym, stok, bm, mat, parm;
    static SaveFlags take(const ProblemModel& model);
    void restore(ProblemModel& model) const;
    // Every group to be written.
    static void setAll(ProblemModel& model);
    bool any() const { return ym || stok || bm || mat || parm; }
};

// Whether a matrix fits the lists it belongs to: one row per nutrient row, one cell per feedstuff in each
// row. Empty when it fits; else what does not, for the failure box (it begins with matrixShapeText()).
QString matrixShapeFault(qsizetype feedstuffs, qsizetype nutrients, const QList<QStringList>& matrix);
// "Matris, yem ve besin maddesi listelerine uymuyor!"
QString matrixShapeText();

class PDBFUPDATE {
public:
    enum class Outcome { Saved, Failed, Cancelled, SaveAs, Built };

    // Saves the working problem `model` into its open problem data file model.ODATAFILE (whole-file
    // rewrite). Every form writes the model it is given.
    explicit PDBFUPDATE(ProblemModel& model, QWidget* owner = nullptr);
    // Saves the model into the problem data file at `path`, which the caller read when it was as
    // `known`: the same crash-safe rewrite, steps, probe and question (the file changed by another
    // program since) as the save of the open problem, without a table held open. `quiet`: failures are
    // left in ERRORTEXT for the caller to tell, no box is shown (the question still is). On success
    // IDENTITY is the file as written (as found, when there was nothing to write).
    // With `built`, the file is not replaced: the new file is built beside it (the steps "copy" to
    // "close", buildTableCopy of core/tables/table_rewrite.h) and left in *built for the caller to put
    // in place together with other files (OUTCOME Built, RESULT true; the model's save flags are those
    // of the written copy). A file as read with nothing to write is Saved as above.
    PDBFUPDATE(ProblemModel& model, const QString& path, const platform::FileIdentity& known,
               QWidget* owner = nullptr, bool quiet = false, TableCopy* built = nullptr);
    // A check of the written file before it takes the place of the old one (or is left in *built): `written`
    // is the finished new file (open), `given` the model as the writer was given it (its change flags tell
    // what was written). An empty answer lets the file be put in place; a text refuses the save (Failed,
    // the text in ERRORTEXT, the old file as it was).
    using WrittenCheck = std::function<QString(platform::DbfTable& written, const ProblemModel& given)>;
    PDBFUPDATE(ProblemModel& model, const QString& path, const platform::FileIdentity& known, const WrittenCheck& check,
               QWidget* owner = nullptr, bool quiet = false, TableCopy* built = nullptr);
    // Writes the model into an open problem data file; `append` adds one blank record and makes it
    // current, answering false when no record was added.
    PDBFUPDATE(ProblemModel& model, platform::DbfTable& table, std::function<bool()> append,
               QWidget* owner = nullptr, bool quiet = false);

    PDBFUPDATE(const PDBFUPDATE&) = delete;
    PDBFUPDATE& operator=(const PDBFUPDATE&) = delete;

    bool RESULT = false;   // true when every flagged group was written and the file committed
    QString ERRORTEXT;     // what went wrong; empty on success
    Outcome OUTCOME = Outcome::Failed;  // of a save of the open problem; Saved exactly when RESULT
    platform::FileIdentity IDENTITY;    // of a save into a file: the file as it stands afterwards
    QString IDENTITYPATH;               // the file that was rewritten (a link resolved)

    // The steps of a save of the open problem, in order. A probe installed by a test is called with a
    // step's name just before the step changes any file (nullptr: none).
    static QStringList saveSteps();
    static void setSaveProbe(std::function<void(const QString& step)> probe);

    // The question asked when the open file was changed by another program since it was read.
    static QString changedElsewhereText(const QString& fileName);
    static QString inUseText();

    // Completes the report parameters to 8 entries with the defaults of the missing positions
    // ({"K", "1000.00", "Krş", "Kg"}, 40 blanks x3, 11 blanks) and sets LPARMCHANGED when it adds any.
    static void QZPARMARRANGE(ProblemModel& model);

    static QString saveFailedText();        // first line of every failure box
    static QString rowTooWideText();
    static QString appendCancelledText();
    static QString noFileText();

private:
    void saveOpenProblem();
    void saveTo(const QString& path, const platform::FileIdentity& known, TableCopy* built = nullptr,
                const WrittenCheck& check = {});
    void buildOnly(const TableRewriteRequest& request, const SaveFlags& flags, TableCopy* built);
    void INIT();
    // Each group writes its rows from record 1 and blanks surplus records up to record `end`.
    bool YMKAYDI(int end);
    bool BMKAYDI(int end);
    bool MATRIXKAYDI(int end);
    bool precheck();
    bool append();
    bool put(const QString& field, const QVariant& value);
    // The code field of a surplus record: 0 where a code stands, a blank field left blank.
    bool clearCode(const QString& field);
    bool fail(const QString& reason);

    ProblemModel& model_;  // the working problem being written
    platform::DbfTable* table_ = nullptr;
    std::function<bool()> append_;
    QWidget* owner_ = nullptr;
    bool quiet_ = false;
    bool written_ = false;
};

// ---- save as ----------------------------------------------------------------------------------------
//
// The whole problem written into a new problem data file at `target` (a symbolic link: the file it leads
// to). The file is built under a temporary name of its own beside the target; then, holding the folder's
// replacement lock and the target's append lock, the target is checked against `asked` (what it was
// when the user agreed to replace it; exists false: there was none) and the finished file renamed over
// it. When another program changed, made or removed the target since, `replaceChanged` is asked (true:
// replace it anyway, the check starts again). On every failure only the temporary file is removed:
// the target and the open problem file stay as they were, and the save flags too.
struct ProblemSaveAs {
    enum class Outcome { Saved, Declined, NotCreated, NotWritten, NotReplaced };
    Outcome outcome = Outcome::NotCreated;
    QString errorText;  // the system's reason of a failure, when there is one
    bool ok() const { return outcome == Outcome::Saved; }
};

ProblemSaveAs writeProblemAs(ProblemModel& model, const QString& target, const platform::FileIdentity& asked,
                             const std::function<bool()>& replaceChanged, QWidget* owner = nullptr);

// The question of a save-as whose target another program changed after the user was asked about it.
QString saveAsTargetChangedText(const QString& fileName);

// The steps of a save-as, in order ("build", "lock", "rename"), for the probe installed with
// PDBFUPDATE::setSaveProbe.
QStringList saveAsSteps();
