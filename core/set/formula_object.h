#pragma once
// SFORMULAREAD: the multi-mix program's view of one formula of a set, read from the formula's problem
// data file into lists of its own. The file is read by the problem reader of the single-mix program (the
// same layout rules, unit conversion, reserved-row names and, with LREFMATSOURCE, contents and prices
// from the reference matrix); the working problem the read is handed (the reader works on it, taking
// its nutrient descriptions) is left as it was, and the write-back writes from a model of its own. What
// the object adds
// to the reader: nutrient rows without limits are dropped (SINBMLERISIL), the saved-solution flags are
// noted (LKAYCOZUM), and rows and columns can be deleted with their change flags.
//
// Lists are 0-based; the delete operations take 1-based positions as the formula windows count them.
// ACFYMNAME, ALFYMSTK and ACFYMGIR have one entry per feedstuff (= matrix column); ACFBMNAME, ACFBMUNIT,
// ACFBMGIR and the rows of ACFMATRIX one per nutrient row.
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "core/problem/problem_model.h"
#include "core/problem/problem_on_save.h"
#include "core/problem/problem_reader.h"
#include "core/problem/problem_writer.h"
#include "core/tables/table_rewrite.h"
#include "platform/file_identity.h"

class DBSERVERR;
class NameMatcher;
class QWidget;
namespace platform {
class DbfTable;
}

struct KeptSolveState;

namespace multimix {

class SFORMULAREAD {
public:
    // An empty object: empty lists, flags false, RESULT 0 (the set code fills every field itself).
    SFORMULAREAD() = default;
    // Reads the formula's data file `fileName` (a bare name inside CDATADIR) for the formula `code`. An
    // empty file name gives an empty object. The matcher answers the name questions of the reference
    // road (nullptr: NameMatcher::current()). The file is closed again when the constructor returns.
    // `working` is the working problem, of which the read takes only the nutrient descriptions (ABMDESC);
    // the read fills a model of its own and leaves the working problem as it is.
    SFORMULAREAD(const ProblemModel& working, QWidget* owner, const QString& fileName, const QString& code,
                 NameMatcher* matcher = nullptr);

    QStringList ACFYMNAME;
    QList<bool> ALFYMSTK;
    QList<YMGIRROW> ACFYMGIR;
    QStringList ACFBMNAME;
    QList<BMGIRROW> ACFBMGIR;
    QStringList ACFBMUNIT;
    QList<QStringList> ACFMATRIX;
    QStringList AFDEFPARMS;
    double NFCMALIYETI = 0.0;   // cost of the current solution, 0 when there is none
    double NFKCMALIYETI = 0.0;  // cost of the saved solution (parameter 8)
    int RESULT = 0;             // 1 after a complete read
    QString SFKOD;
    bool LFDEG = false;         // rebuilt from a model (storeFormula): to be written back
    bool LFYMDEG = false;
    bool LFSTKDEG = false;
    bool LFBMDEG = false;
    bool LFMATDEG = false;
    bool LFPARMDEG = false;
    bool LFKCOZUM1 = false;     // a feedstuff row holds a saved solution
    bool LFKCOZUM2 = false;     // a nutrient row holds a saved solution
    bool LFRENABLED = false;    // enough data to be solved
    QWidget* OFOWNER = nullptr;
    std::shared_ptr<DBSERVERR> OFAKTPROBDBF;  // the open data file while it is read or written
    // The data file as the object read it (or last wrote it back); an object rebuilt from the working
    // problem takes it over from the object it replaces.
    platform::FileIdentity OFIDENTITY;
    // With the reference matrix as the source: the feedstuffs whose stored price or contents the read
    // replaced (the set's opening names them once).
    QList<ReferenceReplacement> referenceReplacements;
    // A data file of a damaged layout: what the read noted in its warning box (the matrix did not fit the
    // lists, no parameter record...), the matrix-field texts it did not take, and its road. Empty notes
    // for a sound file. An object rebuilt from the working problem takes it over from the object it
    // replaces, as it takes OFIDENTITY: the file stays as it was read until a write-back puts it right.
    struct ReadDamage {
        QStringList notes;
        QList<APRODIZOLUSTUR::UnreadText> unread;
        bool referenceRoad = false;
        bool any() const { return !notes.isEmpty(); }
    };
    ReadDamage readDamage;
    // What the formula's data file holds, as the object read it (nutrient rows without limits dropped) or
    // as its last write-back wrote it; none for an object the set code filled itself. An object rebuilt
    // from the working problem takes it over from the object it replaces, as it takes OFIDENTITY.
    std::optional<ProblemOnSave> fileHolds;
    // What the read itself changed (names matched, units converted, values replaced, rows dropped, the
    // parameters completed): written along whenever the formula is written, never a reason to write it.
    SaveFlags readChanges{false, false, false, false, false};
    // The current solution is that of a run without an optimum (a formula's own solve or a set solve).
    bool runWithoutOptimum = false;

    // Opens CDATADIR/fileName exclusively into OFAKTPROBDBF. A name that is not a bare file name or a
    // missing file: warning box, name + " dosyası yok..!"; a file that cannot be opened: error box, name
    // + " veri dosyası açılamadı! : " + the reason. False in both cases.
    bool SFDATAFOPEN(const QString& fileName);
    // Reads the open file into the lists; false when the reader refused it or the user cancelled. The
    // working problem as in the constructor. `source` heads the read's warning boxes (the formula and its
    // file, formulaLabel of core/set/set_file.h).
    bool AKTPRODIZOLUSTUR(const ProblemModel& working, const QString& source);
    // Drops nutrient rows without any limit: "_Grp" and ratio rows go, "_Kmb" rows, "KM" and "AGIRLIK"
    // stay, a plain row goes unless it is a part of a ratio row that stays.
    void SINBMLERISIL();
    // Whether the name is a part of a ratio row of the formula (by the ratio-part rule of the model).
    bool ORNDAYERALIMI(const QString& name) const;
    void LKAYCOZUM();
    void MATRIXCONTROL();
    // Deletions by 1-based position; each keeps the lists in step and sets its change flags. A position
    // outside the lists changes nothing.
    void DELAKTYMSATS(int n);
    void DELLAKTBMSATS(int n);
    void DELFMATCOL(int n);
    void DELFMATROW(int n);
    // Reference codes by name (the reader's lookups): 0 when not found.
    static int YMKODBUL(const QString& name);
    static int BMKODBUL(const QString& name);

    void closeFile();

    // How a write-back ended.
    enum class WriteBack { Written, Failed, Cancelled, SavedElsewhere, Built };
    // A write-back built beside the formula's file, not yet in its place (below).
    struct BuiltWriteBack {
        TableCopy copy;          // the new file beside the formula's file
        QStringList parameters;  // AFDEFPARMS as written
        SaveFlags flags{};       // the change flags once it is in place
        SaveFlags written{};     // the groups written
        ProblemOnSave holds;     // what the file holds once it is in place
    };
    // The one conversion of the formula into a problem model, written into `model`: its tables (stock
    // flags in both lists), report parameters, change flags and saved-solution flags, LDATAOK, the costs
    // of its current and saved solution, a current solution counted as one solve (none: NSOLVES 0, the
    // saved solution stands), COPTIMUM "H" for a run without an optimum (else empty; no solve digest),
    // NEKBMKOD the highest derived row code (100 when it has none), heldFormula this formula's code at no
    // position (which no store takes: GETSFORMULAARRS names the set's row). What no formula holds (the nutrient
    // descriptions ABMDESC, the report summary AOZET, a solve's lists, the open file) stays as `model`
    // had it. The working problem's load, a share of the set solve, scratch models and the write-back all
    // take the formula through it.
    void putInto(ProblemModel& model) const;
    // putInto a new model: the problem the write-back hands to the problem writer.
    ProblemModel modelToWrite() const;
    // The groups its write-back writes: those in which it differs from what its file holds
    // (groupsToWrite of core/problem/problem_on_save.h: a solution written whole, a run without an
    // optimum of the file's data left out), with the read's own changes along; none when it holds what its
    // file holds. Its change flags play no part: an object without a record of its file (one the set code
    // filled itself; every read records one) writes every group.
    SaveFlags groupsToWrite() const;
    // Whether its write-back would write anything: the one comparison with its file (groupsToWrite).
    bool differsFromFile() const { return groupsToWrite().any(); }
    // Writes the tables of the object that differ from its file (groupsToWrite) back into
    // CDATADIR/fileName through the problem writer's crash-safe save (the writer works on a model of its
    // own, modelToWrite; the working problem is no part of it): feedstuffs, nutrients, matrix and
    // parameters, only into the fields the file has. A formula that holds what its file holds is Written
    // without the file being touched (its change flags cleared). The current solution becomes the saved one; a formula without a
    // current solution keeps the saved solution it has. A file changed by another program since it was
    // read gets the writer's question: Yes overwrites, No saves the formula under another name (file
    // dialog), Cancel writes nothing. Written: the flags of what was written are cleared, LFDEG too, and
    // OFIDENTITY is the new file; the object holds what the file now holds as saved (the current
    // solution of the tables written, the current cost with the parameters). Failed: nothing changed in
    // the object, the reason in *error (no box).
    // A formula read from a file of a damaged layout is written only when writeBackRefusal finds nothing
    // against the new file; else Failed with its reason, and the file stays as it was.
    // With `built`, a write-back that has something to write only builds the new file beside the
    // formula's (Built, the object unchanged): the caller puts it in place with the other files of its
    // save and then calls finishWriteBack with the file as put in place.
    WriteBack PROBDBFUPDATE(const QString& fileName, QString* error = nullptr, BuiltWriteBack* built = nullptr);
    void finishWriteBack(const BuiltWriteBack& built, const platform::FileIdentity& written);
    // Whether a new data file written for this formula (open as `written`, not yet in place of the
    // formula's file) may take the file's place: always for a formula of a sound file; for one read with
    // layout notes (readDamage) only when every matrix-field text the read did not take is still there,
    // and the file, read again on the road it was read, gives what the program showed and wrote (`given`,
    // the model as the problem writer was given it). Empty when it may; else the reason for the box
    // (writeBackRefusedText).
    QString writeBackRefusal(platform::DbfTable& written, const ProblemModel& given) const;
    // Completes the report parameters before they are written: none at all -> {"K", "1000.00", "Krş",
    // "Kg"}; 4 entries -> 8 (three texts of 40 blanks, one of 11); 7 -> 8 (11 blanks). LFPARMDEG is set
    // when anything was added; other lengths are left to the writer.
    void PARMARRANGE();
    // Whether a feedstuff row holds a current solution (a solve of the formula or of the set).
    bool hasCurrentSolution() const { return hasCurrentSolution(ACFYMGIR); }
    static bool hasCurrentSolution(const QList<YMGIRROW>& rows);
    // The costs of its current and saved solution as the working problem takes them (installSolveState).
    KeptSolveState keptCosts() const;

    // Texts of the boxes.
    static QString missingText();    // " dosyası yok..!"
    static QString openFailedText(); // " veri dosyası açılamadı! : "
    static QString cancelledText();  // "Veri dosyası dönüşümü, kullanıcı tarafından iptal edildi..."
    // Why a write-back into a file of a damaged layout was refused: what it would have overwritten or
    // what would not read back as shown.
    static QString unreadOverwrittenText(int record);
    static QString notReadBackText(const QString& difference);

private:
    // After a write with a current solution: the saved solution of the tables written is the current one.
    void takeWrittenSolutionAsSaved(bool feeds, bool nutrients, bool parameters);
    // The flags of every group cleared, LFDEG too: the file holds the formula.
    void clearChangeFlags();

    NameMatcher* matcher_ = nullptr;
};

// A formula of the set as the boxes name it: its code and data file, "ORNEK2 (ORNEK2.PKD)".
QString formulaLabel(const QString& code, const QString& dataFile);

}  // namespace multimix
