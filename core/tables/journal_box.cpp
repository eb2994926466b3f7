#include "core/tables/journal_box.h"

#include <QDir>
#include <QMap>
#include <QSet>
#include <QFileInfo>

#include <algorithm>

#include "core/tables/box_lists.h"
#include "core/tables/journal_checks.h"
#include "core/tables/journal_format.h"
#include "core/tables/journal_takeup.h"
#include "core/tables/removal_permit.h"
#include "core/tables/whole_save_notes.h"
#include "platform/message_service.h"
#include "platform/same_file.h"

namespace savejournal {
namespace {

bool isWhole(const InterruptedSave& save) { return isWholeSet(save); }

// Whether the set of a save left as it is is not whole, as far as its journal could be read.
bool stateShown(const InterruptedSave& save) { return (save.stateKnown || save.partlyRead) && !isWhole(save); }
// Whether the box lists what each file of a save left as it is holds: its set is not whole, or its journal is damaged
// (its lines that can be read tell what the files they name hold, whatever a line that cannot be read hides).
bool listsShown(const InterruptedSave& save) { return stateShown(save) || save.partlyRead; }

// The sentence on the set of a refused save: whole, or not.
QString stateSentence(const InterruptedSave& save, const QString& set) {
    if (!save.stateKnown && stateShown(save))
        return set + QStringLiteral(" seti bütün değil: günlüğün okunabilen satırlarına göre kaydın bir kısmı yazıldı.");
    if (!save.stateKnown && !(save.partlyRead && save.everyFileRead))
        return QStringLiteral("Günlüğün içeriği okunamadığından ") + set +
               QStringLiteral(" setinin bütün olup olmadığı bilinmiyor.");
    if (isWhole(save))
        return set + (save.keptOld.isEmpty() ? QStringLiteral(" seti bütün: dosyalarının hepsi bu kaydın yeni "
                                                              "içeriklerini tutuyor.")
                                             : QStringLiteral(" seti bütün: dosyalarının hepsi kayıttan önceki "
                                                              "içeriklerini tutuyor."));
    return set + QStringLiteral(" seti bütün değil: kaydın bir kısmı yazıldı.");
}

// A complete save left as it is whose files all still hold their old contents, with work files beside them
// holding new ones: the set is whole, but those work files are the only copy of what the save wrote.
bool newContentsWaiting(const InterruptedSave& save) {
    return save.complete && save.stateKnown && save.written.isEmpty() && save.changedElsewhere.isEmpty() &&
           !save.newBeside.isEmpty();
}

// The journal as the user finds it after the box: where it was moved aside, or under its own name.
QString journalLeft(const InterruptedSave& save) {
    return shownName(QFileInfo(save.movedTo.isEmpty() ? save.journal : save.movedTo).fileName());
}

// What the user may delete once the set is whole (or the save finished) as the box says: the journal, and the
// copies beside the files, which the next start then moves to the trash.
QString afterSentence(const InterruptedSave& save, bool finished) {
    return (finished ? QStringLiteral(" Kayıt tamamlandıktan sonra ") : QStringLiteral(" Set bütünlendikten sonra ")) +
           journalLeft(save) +
           QStringLiteral(" günlüğünü silebilirsiniz; yanlarında kalan çalışma dosyalarını ve kopyaları programın bir "
                          "sonraki açılışı masaüstünün çöp kutusuna taşır.");
}

// Whether the files of a refused save can be made all new, or all old, from what waits beside them.
bool finishableByHand(const InterruptedSave& save) {
    return save.changedElsewhere.isEmpty() && !save.keptOld.isEmpty() && save.newBeside.size() == save.keptOld.size();
}
bool undoableByHand(const InterruptedSave& save) {
    return save.changedElsewhere.isEmpty() && !save.written.isEmpty() && save.oldBeside.size() == save.written.size();
}

// The ways the set of a refused save is made whole (or its save finished, where the set is whole but the save's new
// contents wait in work files), each said once: the journal given the name offered (one under a changed name or
// outside the data folder; one too large, cut after its last line first), and, `byHand`, the files' other
// contents that wait beside them put in their places.
QStringList waysOf(const InterruptedSave& save, bool byHand) {
    QStringList ways;
    const QString then = QStringLiteral(": programın bir sonraki açılışı onu ele alır");
    const QString name = shownName(save.nameToGive);
    if (!save.cutAfter.isEmpty())
        ways.append(QStringLiteral("kaydı programın ele alması için günlükte \"") + save.cutAfter +
                    QStringLiteral("\" satırından sonrasını silin") +
                    (save.movedTo.isEmpty() ? QString()
                                            : QStringLiteral(" ve günlüğe aynı klasörde ") + name +
                                                  QStringLiteral(" adını verin")) +
                    then);
    else if (!save.nameToGive.isEmpty() && save.giveIn.isEmpty())
        ways.append(QStringLiteral("kaydı programın ele alması için günlüğe aynı klasörde ") + name +
                    QStringLiteral(" adını verin") + then);
    else if (!save.nameToGive.isEmpty())
        ways.append(QStringLiteral("kaydı programın ele alması için günlüğü ") +
                    shownName(QDir::toNativeSeparators(save.giveIn)) + QStringLiteral(" klasörüne ") + name +
                    QStringLiteral(" adıyla taşıyın") + then);
    if (byHand && finishableByHand(save))
        ways.append(QStringLiteral("kaydı tamamlamak için aşağıda yeni içerikleri tutan çalışma dosyalarını, adlarının "
                                   "başındaki dosyaların yerine koyun"));
    if (byHand && undoableByHand(save))
        ways.append(QStringLiteral("kaydı geri almak için aşağıda eski içerikleri tutan kopyaları, adlarının başındaki "
                                   "dosyaların yerine koyun"));
    return ways;
}

// The paragraph of those ways: one sentence for one way, else the ways counted, one to a line.
QString waysParagraph(const InterruptedSave& save, bool byHand) {
    const QStringList ways = waysOf(save, byHand);
    if (ways.isEmpty())
        return byHand && !isWhole(save) ? QStringLiteral("Seti bütünleyecek içeriklerin bir kısmı hiçbir yerde yok.")
                                        : QString();
    const auto sentence = [](const QString& way) { return way.left(1).toUpper() + way.mid(1) + QLatin1Char('.'); };
    if (ways.size() == 1) return sentence(ways[0]);
    static const QStringList counts = {QStringLiteral("iki"), QStringLiteral("üç")};
    QString text = (isWhole(save) ? QStringLiteral("Kaydı tamamlamanın ") : QStringLiteral("Seti bütünlemenin ")) +
                   counts.value(int(ways.size()) - 2) + QStringLiteral(" yolu var; yalnızca birini seçin:");
    for (qsizetype i = 0; i < ways.size(); ++i) text += QStringLiteral("\n%1) ").arg(i + 1) + sentence(ways[i]);
    return text;
}

// The sentence on the files of a save waiting for files taken away, but those.
QString restSentence(const InterruptedSave& save) {
    if (save.written.isEmpty() && save.keptOld.isEmpty() && save.changedElsewhere.isEmpty()) return {};
    if (!isWhole(save))
        return QStringLiteral(" Yerindeki öteki dosyalarının bir kısmı bu kaydın yeni, bir kısmı kayıttan önceki "
                              "içeriklerini tutuyor.");
    return save.keptOld.isEmpty()
               ? QStringLiteral(" Yerindeki öteki dosyalarının hepsi bu kaydın yeni içeriklerini tutuyor.")
               : QStringLiteral(" Yerindeki öteki dosyalarının hepsi kayıttan önceki içeriklerini tutuyor.");
}

// Of the files a later save of the user covered: what the user saved last stands, and nothing of this save touches it.
const QString kLaterSavedHeading =
    QStringLiteral("Sonraki bir kaydınızla kaydettiğiniz gibi bırakılanlar (bu kaydın onlardaki değişikliklerinin yerini "
                   "o kayıt aldı):");

// The lists of what each file of a save left as it is holds.
void listState(SavesText& text, const InterruptedSave& save) {
    if (!listsShown(save)) return;
    listHeld(text, save.written, save.keptOld, save.changedElsewhere, save.newBeside, save.oldBeside);
    text.list(kLaterSavedHeading, save.laterSaved);
}

// Work and kept files of a journal, each with what it holds by the journal's lines that can be read (`holds`): of which
// file, the save's new contents, the old ones, or neither; one no such line names, that its contents cannot be told.
QStringList withWhatTheyHold(const QStringList& paths, const QMap<QString, std::pair<QString, InterruptedSave::Holds>>& holds) {
    QStringList shown;
    for (const QString& path : paths) {
        QString what = QStringLiteral("ne tuttuğu günlüğün okunabilen satırlarından bilinmiyor");
        if (const auto held = holds.find(path); held != holds.cend()) {
            switch (held->second) {
            case InterruptedSave::Holds::New: what = QStringLiteral(" dosyasının bu kayıttaki yeni içeriği"); break;
            case InterruptedSave::Holds::Old: what = QStringLiteral(" dosyasının kayıttan önceki içeriği"); break;
            case InterruptedSave::Holds::Neither:
                what = QStringLiteral(" dosyasının ne bu kayıttaki yeni ne kayıttan önceki içeriği");
                break;
            }
            what = shownName(held->first) + what;
        }
        shown.append(QDir::toNativeSeparators(path) + QStringLiteral(" (") + what + QLatin1Char(')'));
    }
    return shown;
}

// Files (paths, or labels) each with the system's reason it gave for them, where it gave one: "<file> (<reason>)".
QStringList withCauses(const QStringList& paths, const QMap<QString, QString>& causes) {
    QStringList shown;
    for (const QString& path : paths) {
        const QString cause = causes.value(path);
        shown.append(QDir::toNativeSeparators(path) + (cause.isEmpty() ? QString() : QStringLiteral(" (") + cause + ')'));
    }
    return shown;
}

// The order of the box: the saves finished and undone first, then those waiting, then the refused; others'
// journals are told last, in one paragraph.
int boxRank(InterruptedSave::Kind kind) {
    switch (kind) {
    case InterruptedSave::Kind::Finished: return 0;
    case InterruptedSave::Kind::Undone: return 1;
    case InterruptedSave::Kind::FileAway: return 2;
    case InterruptedSave::Kind::FolderAway: return 2;
    case InterruptedSave::Kind::Empty: return 3;
    case InterruptedSave::Kind::Ended: return 3;
    case InterruptedSave::Kind::Newer: return 4;
    case InterruptedSave::Kind::Refused: return 4;
    case InterruptedSave::Kind::LeftAlone: return 5;
    }
    return 5;
}

// Of a file another program (or another save taken up before) changed since the save.
const QString kChangedSinceHeading =
    QStringLiteral("Bu kayıttan sonra başka bir program ya da kayıt tarafından değiştirildikleri için dokunulmayanlar:");

// When a copy may have been taken away: after the crash that cut the save, or after a save that failed.
QString afterTheSave(const InterruptedSave& save) {
    return save.failed ? QStringLiteral("Kayıttan sonra") : QStringLiteral("Çöküşten sonra");
}

QString copyAwayIsOldHeading(const InterruptedSave& save) {
    return afterTheSave(save) +
           QStringLiteral(" başka bir yere alınmış bir kopyaları kayıttan önceki içeriklerini tutuyor olabilir; "
                          "böyle bir kopyayı tamamlanan dosyanın üzerine koymayın, set yeniden yarım kalır:");
}

// Of a file whose copy taken away holds the save's new contents (a box said so when it was away).
const QString kNewAwayHeading = QStringLiteral("Başka bir yere alınan kopyası bu kaydın yeni içeriğini tutanlar:");

QString copyMayBeNewHeading(const InterruptedSave& save) {
    return afterTheSave(save) +
           QStringLiteral(" başka bir yere alınmış bir kopyaları bu kaydın yeni içeriklerini tutuyor olabilir; "
                          "böyle bir kopyayı geri konan dosyanın üzerine koymayın, set yeniden yarım kalır:");
}

const QString kNewOnlyInWorkHeading =
    QStringLiteral("Bu kaydın yeni içeriklerinin tek kopyası şu çalışma dosyalarında duruyor (yanlarında sistemin "
                   "verdiği neden):");

// Of the leftovers moved to the trash: whence they can be taken back, and how a file taken back is kept.
const QString kTrashedHeading =
    QStringLiteral("Yarıda kesilen kayıtların ya da yazmaların geride bıraktığı şu çalışma dosyaları masaüstünün çöp "
                   "kutusuna taşındı (gerekirse oradan geri alabilirsiniz; geri aldığınız bir dosyayı korumak için ona "
                   "başka bir ad verin, bu adla kalırsa programın bir sonraki açılışı onu yeniden çöp kutusuna "
                   "taşır):");

// The sentence of a journal whose names cannot be known, on the files it may name.
const QString kNamesUnknown =
    QStringLiteral(" Adlandırdığı dosyalar bilinemediğinden, o durdukça programın açılışları kesilen kayıtlardan kalmış "
                   "olabilecek hiçbir dosyayı silmez ya da çöp kutusuna taşımaz.");

// How the box names a save: "<set> setinin yarıda kesilen kayd", to be ended ("ı", "ının"); with the time of the
// save where the box tells of more than one save of the set, to the millisecond where two of them fall in one second.
QString theSave(const InterruptedSave& save, const QString& set, bool oneOfMore, bool oneSecond) {
    const QString when = oneOfMore && save.savedAt.isValid()
                             ? save.savedAt.toString(oneSecond ? QStringLiteral("dd.MM.yyyy HH:mm:ss.zzz")
                                                               : QStringLiteral("dd.MM.yyyy HH:mm:ss")) +
                                   QStringLiteral(" tarihli ")
                             : QString();
    return set + QStringLiteral(" setinin ") + when +
           (save.failed ? QStringLiteral("başarısız olan kayd") : QStringLiteral("yarıda kesilen kayd"));
}

// The paragraph on the earlier records of the same files a save supersedes (empty: none): retired with it, or kept
// until it is taken up.
QString earlierParagraph(const InterruptedSave& save) {
    QString text;
    const auto names = [](const QStringList& journals) {
        QStringList shown;
        for (const QString& journal : journals) shown.append(shownName(fileNameOf(journal)));
        return shown.join(QStringLiteral(", "));
    };
    if (!save.earlierRetired.isEmpty())
        text += QStringLiteral("Aynı dosyaların daha önce başarısız olan kaydının günlüğü (") + names(save.earlierRetired) +
                QStringLiteral("), bu kayıt onun yerini aldığı için bıraktığı çalışma dosyaları ve kopyalarla birlikte "
                               "silindi.");
    if (!save.earlierPartly.isEmpty())
        text += QString(text.isEmpty() ? QString() : QStringLiteral(" ")) +
                QStringLiteral("Aynı dosyaların daha önce başarısız olan kaydının günlüğü (") + names(save.earlierPartly) +
                QStringLiteral(") korunuyor: bu kayıt onun yalnızca kendi kapsadığı dosyalarının yerini aldı; program "
                               "o kaydın öteki dosyalarını kutusunda söylendiği gibi ele alır.");
    if (!save.earlierKept.isEmpty())
        text += QString(text.isEmpty() ? QString() : QStringLiteral(" ")) +
                QStringLiteral("Aynı dosyaların daha önceki bir kaydının günlüğü (") + names(save.earlierKept) +
                QStringLiteral(") korunuyor; program o kaydı ancak bu kayıt ele alındıktan sonra ele alır.");
    return text;
}

// The sentence on a set file gone from its place that the save did not write (empty: none).
QString setAwaySentence(const InterruptedSave& save) {
    if (save.setAway.isEmpty()) return {};
    return QStringLiteral(" Set dosyası ") + shownName(QDir::toNativeSeparators(save.setAway)) +
           QStringLiteral(" yerinde yok; bu kayıt onu yazmadığı için kayıt onsuz ele alındı.");
}

// Whether the user's own save of the whole set in this program ends a journal (core/tables/whole_save_notes.h): one
// whose set may be half new as this box tells it, which the opening of that set tells again and so makes known to
// that save; not one waiting for a folder away (that folder may hold another copy of the set).
bool endsByWholeSave(const InterruptedSave& save) {
    return mayBeHalfNew(save) && save.kind != InterruptedSave::Kind::FolderAway && !save.readBytes.isEmpty();
}

// The paragraph on what ends such a journal, after which the first start or opening tells it once, the journal going to
// the trash (empty for any other journal).
QString wholeSaveEnds(const InterruptedSave& save) {
    if (!endsByWholeSave(save)) return {};
    return QStringLiteral("Seti bu programda açıp Kaydet ile bütün olarak kaydettiğinizde (set dosyası ve formüllerinin "
                          "hepsi kaydınızın içeriğini tuttuğunda) bu kayıt sona erer: ondan sonraki ilk açılış bunu bir "
                          "kez söyler ve günlüğü masaüstünün çöp kutusuna taşır; adlandırdığı çalışma dosyalarını ve "
                          "kopyaları da programın açılışı çöp kutusuna taşır.");
}

// A complete journal finished: what took the new contents, and what could not. Said finished only where every
// file that did not take them was changed by another program or save since (whose contents stay), said not to
// be in place where none took them, and said not finished where new contents wait in their work files.
void tellFinished(SavesText& text, const InterruptedSave& save, const QString& stem) {
    const bool noneTook = save.written.isEmpty() && save.keptOld.isEmpty() && save.swapped.isEmpty() &&
                          save.newInWork.isEmpty();
    const bool mixed = !save.written.isEmpty() &&
                       !(save.keptOld.isEmpty() && save.swapped.isEmpty() && save.changedElsewhere.isEmpty());
    const bool allOld = save.written.isEmpty() && save.swapped.isEmpty() && save.changedElsewhere.isEmpty();
    QString opening;
    // The files a later save of the user covered are no part of what this save did.
    const QString exceptLater =
        save.laterSaved.isEmpty() ? QString() : QStringLiteral(", sonraki bir kaydınızın kapsadığı dosyalar dışında,");
    if (noneTook && save.changedElsewhere.isEmpty() && !save.laterSaved.isEmpty())
        opening = stem + QStringLiteral("ının dosyalarının hepsini sonraki kayıtlarınız kaydetti; hiçbir dosyaya "
                                        "dokunulmadı.");
    else if (!save.newInWork.isEmpty())
        // Where new contents stayed in their work files, the save is not over: its journal stays for the next start.
        opening = stem + QStringLiteral("ı tamamlanamadı; kayıt günlüğü korunuyor ve programın bir sonraki açılışı "
                                        "kaydı yeniden ele alır.") +
                  (allOld ? QStringLiteral(" Set bütün: dosyalarının hepsi kayıttan önceki içeriklerini tutuyor.")
                   : mixed ? QStringLiteral(" Set bütün değil: aşağıda listelenen dosyaların bir kısmı bu kaydın yeni "
                                            "içeriklerini tutmuyor.")
                           : QString()) +
                  QStringLiteral(" Aşağıdaki çalışma dosyalarını silmeyin ve taşımayın: sistemin verdiği nedeni "
                                 "giderdikten sonra (örneğin diskte yer açtıktan sonra) programı yeniden açın, kayıt "
                                 "tamamlanır.");
    else if (noneTook)
        opening = stem + QStringLiteral("ı yerine konmadı: dosyalarının hepsi bu kayıttan sonra başka bir program ya da "
                                        "kayıt tarafından değiştirilmiş ve olduğu gibi bırakıldı; bu kaydın yeni "
                                        "içerikleri aşağıda adları verilen dosyalarda saklandı.");
    else
        opening = stem + QStringLiteral("ı") + exceptLater + QStringLiteral(" tamamlandı.") +
                  (mixed ? QStringLiteral(" Set bütün değil: aşağıda listelenen dosyaların bir kısmı bu kaydın yeni "
                                          "içeriklerini tutmuyor.")
                         : QString());
    text.paragraph(opening + setAwaySentence(save));
    text.continueParagraph(wholeSaveEnds(save));
    text.list(QStringLiteral("Yeni içerikleriyle kaydedilenler:"), save.written);
    text.list(kLaterSavedHeading, save.laterSaved);
    text.list(QStringLiteral("Eski içeriklerini koruyanlar (bu kayıttaki değişiklikleri yazılamadı):"), save.keptOld);
    text.list(kChangedSinceHeading, save.changedElsewhere);
    text.list(QStringLiteral("Bu kaydın onlara yazacağı yeni içerikler, yanlarında şu adlarla saklandı:"),
              nativePaths(save.newSetAside));
    text.list(kNewOnlyInWorkHeading, withCauses(save.newInWork, save.causes));
    text.list(kNewAwayHeading, nativePaths(save.newAway));
    text.list(copyAwayIsOldHeading(save), nativePaths(save.copyAwayIsOld));
    text.list(QStringLiteral("Denetlendikten sonra yerlerine başka bir dosya konduğu için reddedilenler "
                             "(yeni içerikleri kaydedilmedi):"),
              save.swapped);
}

// A journal undone: whether every file holds its old contents again, which do not, and where the new contents
// of a complete save were set aside.
void tellUndone(SavesText& text, const InterruptedSave& save, const QString& stem) {
    const bool allOld = save.notPutBack.isEmpty() && save.swapped.isEmpty() && save.changedElsewhere.isEmpty();
    // A failed save that is undone was told so by its failure box; one cut short is undone where it cannot be finished.
    const QString why = save.reason.isEmpty() ? QString() : QStringLiteral(" (") + shownName(save.reason) + ')';
    text.paragraph(stem + (save.complete && !save.failed ? QStringLiteral("ı bütün olarak tamamlanamadığı için geri alındı") + why
                                                         : QStringLiteral("ı geri alındı") + why) +
                   (allOld && !save.laterSaved.isEmpty()
                        ? QStringLiteral("; sonraki bir kaydınızın kapsadığı dosyalar kaydettiğiniz gibi, öteki dosyalar "
                                         "kayıttan önceki halleriyle duruyor.")
                    : allOld ? QStringLiteral("; set dosyası ve formülleri kayıttan önceki halleriyle duruyor.")
                           : save.notPutBack.isEmpty() && save.swapped.isEmpty()
                                 ? QStringLiteral(".")
                                 : QStringLiteral(". Set bütün değil: aşağıda listelenen dosyaların eski "
                                                  "içerikleri geri konamadı.")) +
                   (save.newInWork.isEmpty()
                        ? QString()
                        : QStringLiteral(" Kayıt günlüğü, yeni içeriklerin tek kopyasını tutan çalışma dosyalarıyla "
                                         "birlikte korunuyor; onları silmeyin.")) +
                   (save.notPutBack.isEmpty()
                        ? QString()
                        : QStringLiteral(" Kayıt günlüğü, eski içerikleri tutan kopyalarla birlikte korunuyor; onları "
                                         "silmeyin ve taşımayın: sistemin verdiği nedeni giderdikten sonra programı "
                                         "yeniden açın, kayıt geri alınır.")) +
                   setAwaySentence(save));
    text.continueParagraph(wholeSaveEnds(save));
    text.list(QStringLiteral("Eski içeriklerini koruyanlar (bu kayıttaki değişiklikleri kaydedilmedi):"), save.keptOld);
    text.list(kLaterSavedHeading, save.laterSaved);
    text.list(kChangedSinceHeading, save.changedElsewhere);
    text.list(QStringLiteral("Eski içerikleri geri konamayanlar (eski içerikleri yanlarındaki kopyada duruyor):"),
              withCauses(save.notPutBack, save.causes));
    text.list(QStringLiteral("Denetlendikten sonra yerlerine başka bir dosya konduğu için geri konamayanlar:"),
              save.swapped);
    text.list(QStringLiteral("Bu kaydın yeni içerikleri, yanlarında şu adlarla saklandı:"), nativePaths(save.newSetAside));
    text.list(QStringLiteral("Başarısız olan kaydın yerlerine koyup sonra eski içeriklerini kendisi geri koyduğu "
                             "dosyalar; bu kaydın onlara yazdığı yeni içerikler hiçbir dosyada yok:"),
              save.newPutBack);
    text.list(QStringLiteral("Yeni içeriklerini tutan çalışma dosyası bulunamadığı için bu kaydın onlara yazdığı yeni "
                             "içerikler hiçbir dosyada olmayanlar:"),
              save.newNowhere);
    text.list(kNewOnlyInWorkHeading, withCauses(save.newInWork, save.causes));
    text.list(kNewAwayHeading, nativePaths(save.newAway));
    text.list(copyMayBeNewHeading(save), nativePaths(save.copyMayBeNew));
}

// Whether every start looks at a refused journal again: one of the data folder set aside under its own name, now or
// by an earlier start (takeUpSetAside, core/tables/journal_takeup.h).
bool lookedAtAgain(const InterruptedSave& save) {
    return (save.setAside && save.giveIn.isEmpty() && isMovedAsideJournalName(fileNameOf(save.journal))) ||
           (!save.keptInPlace && !save.movedTo.isEmpty() && save.giveIn.isEmpty() &&
            (save.nameToGive.isEmpty() || save.nameToGive == fileNameOf(save.journal)) &&
            isSaveJournalName(fileNameOf(save.journal)));
}

// Whether later starts tell a refused journal again, while its set may be half new (mayBeHalfNew): one set aside (under
// its own name, another name, or outside the data folder) whose files' state the box could tell.
bool toldAgain(const InterruptedSave& save) {
    return save.kind == InterruptedSave::Kind::Refused && (save.stateKnown || save.partlyRead) && !save.keptInPlace &&
           (save.setAside || !save.movedTo.isEmpty());
}

// Where a refused journal was set aside, and whether a start takes it up again: one every start looks at again is
// told so in a paragraph of its own (againParagraph); one under a changed name only once given the name offered
// (waysOf); one left under its name when what stops its read has changed; no other.
QString asideSentence(const InterruptedSave& save) {
    if (save.setAside)
        return QStringLiteral("; günlük daha önce ") +
               shownName(QDir::toNativeSeparators(QFileInfo(save.journal).absolutePath())) +
               QStringLiteral(" klasöründe ") + shownName(fileNameOf(save.journal)) +
               QStringLiteral(" adıyla kenara alınmıştı ve orada duruyor.");
    if (save.keptInPlace)
        return QStringLiteral("; günlük adıyla yerinde bırakıldı: okunabildiğinde (örneğin ") +
               (save.readableWhen.isEmpty() ? QStringLiteral("disk ya da paylaşım yeniden okunabilir olduğunda")
                                            : save.readableWhen) +
               QStringLiteral(") programın bir sonraki açılışı onu ele alır.");
    if (save.movedTo.isEmpty())
        return QStringLiteral("; günlük kenara alınamadı, ") +
               shownName(QDir::toNativeSeparators(QFileInfo(save.journal).absolutePath())) +
               QStringLiteral(" klasöründe duruyor.");
    const QFileInfo aside(save.movedTo);
    return QStringLiteral("; günlük ") + shownName(QDir::toNativeSeparators(aside.absolutePath())) +
           QStringLiteral(" klasöründe ") + shownName(aside.fileName()) + QStringLiteral(" adıyla kenara alındı") +
           (lookedAtAgain(save) || !save.nameToGive.isEmpty() || toldAgain(save)
                ? QStringLiteral(".")
                : QStringLiteral("; hiçbir program onu bir daha ele almaz."));
}

// The paragraph of a journal every start looks at again; empty for any other. A later start tells one it cannot
// take up only while what it reads of the files shows the set may be half new (mayBeHalfNew), and until the user's
// own save of the whole set ends it: of a journal that tells nothing of its files, nothing is promised.
QString againParagraph(const InterruptedSave& save) {
    const QString whileSo = save.partlyRead && !save.everyFileRead
                                ? QStringLiteral("okunamayan bir satırı setin bir dosyasını adlandırıyor olabileceğinden, "
                                                 "set bütün görünse de")
                                : QStringLiteral("dosyalarının bir kısmı bu kaydın yeni, bir kısmı kayıttan önceki "
                                                 "içeriklerini tuttuğu sürece");
    if (lookedAtAgain(save)) {
        if (!save.stateKnown && !save.partlyRead)
            return QStringLiteral("Programın her açılışı bu günlüğe yeniden bakar: onu bütün okuyup güvenebildiğinde "
                                  "kaydı ele alır.");
        return QStringLiteral("Programın her açılışı bu günlüğe yeniden bakar: onu bütün okuyup güvenebildiğinde kaydı "
                              "ele alır; güvenemedikçe, ") +
               whileSo + QStringLiteral(" bunu söyler.");
    }
    if (!toldAgain(save)) return {};
    return QStringLiteral("Program bu günlüğü olduğu gibi ele almaz, ama her açılışı ona yeniden bakar ve ") + whileSo +
           QStringLiteral(" bunu söyler.");
}

// A journal refused, in short paragraphs: what happened to it and the set's state; the ways to make the set whole,
// counted; whether deleting it loses anything; then the lists of what each file holds and of the files it names
// that stay, each path listed once.
void tellRefused(SavesText& text, const InterruptedSave& save, const QString& set, const QString& journal) {
    // Deleting the journal lets the next clean-up move the files it names to the trash: never invited while
    // they may hold what would make a half-done save whole, or the only copy of what the save wrote, nor while
    // what it names is not known.
    const bool waiting = newContentsWaiting(save);
    const bool mayDelete =
        save.namesKnown && !waiting && (save.leftInPlace.isEmpty() || (save.stateKnown && isWhole(save)));
    const bool byHand = save.stateKnown && !mayDelete;
    QString ending;
    if (!save.namesKnown)
        ending = kNamesUnknown + (save.keptInPlace ? QString()
                                                   : QStringLiteral(" Silmeden önce günlüğün adlandırdığı dosyalara "
                                                                    "bakın: günlük silindikten sonra programın açılışı, "
                                                                    "hiçbir günlüğün adlandırmadığı çalışma dosyalarını "
                                                                    "çöp kutusuna taşır."));
    else if (mayDelete)
        ending = QStringLiteral(" Günlüğe baktıktan sonra onu silebilirsiniz.") +
                 (save.leftInPlace.isEmpty() ? QString()
                                             : QStringLiteral(" Sildikten sonra programın bir sonraki açılışı "
                                                              "adlandırdığı dosyaları çöp kutusuna taşır."));
    else if (waiting)
        ending = QStringLiteral(" Günlüğü, kayıt tamamlanmadan silmeyin: silinirse programın bir sonraki açılışı yeni "
                                "içerikleri tutan çalışma dosyalarını çöp kutusuna taşır.") +
                 afterSentence(save, true);
    else
        ending = QStringLiteral(" Günlüğü, set bütünlenmeden silmeyin: silinirse programın bir sonraki açılışı "
                                "adlandırdığı dosyaları çöp kutusuna taşır.") +
                 (byHand && (finishableByHand(save) || undoableByHand(save)) ? afterSentence(save, false) : QString());
    text.paragraph(journal + QStringLiteral(" kayıt günlüğü ele alınmadı: ") + save.reason +
                   QStringLiteral(". Hiçbir dosya değiştirilmedi") +
                   (save.leftInPlace.isEmpty() ? QString()
                                               : QStringLiteral(", adlandırdığı dosyalar yerlerinde bırakıldı")) +
                   asideSentence(save) + QLatin1Char(' ') + stateSentence(save, set) +
                   (waiting ? QStringLiteral(" Bu kaydın yazdığı yeni içerikler yanlarındaki çalışma dosyalarında "
                                             "duruyor; onların başka kopyası yok.")
                            : QString()));
    text.continueParagraph(againParagraph(save));
    text.continueParagraph(wholeSaveEnds(save));
    text.continueParagraph(waysParagraph(save, byHand));
    text.continueParagraph(ending.trimmed());
    // Each path once: those the lists of what the files hold name are not named again among the files left.
    QStringList listed;
    listState(text, save);
    if (listsShown(save)) listed += save.newBeside + save.oldBeside;
    if (waiting) {
        text.list(QStringLiteral("Yeni içerikleri yanlarındaki şu çalışma dosyalarında duruyor:"),
                  nativePaths(save.newBeside));
        listed += save.newBeside;
    }
    text.list(kNewAwayHeading, nativePaths(save.newAway));
    listed += save.newAway;
    QStringList others;
    for (const QString& file : save.leftInPlace)
        if (!listed.contains(file)) others.append(file);
    text.list(others.size() == save.leftInPlace.size()
                  ? QStringLiteral("Günlüğün adlandırdığı, yerlerinde bırakılan dosyalar (yanlarında ne tuttukları):")
                  : QStringLiteral("Günlüğün adlandırdığı, yerlerinde bırakılan öteki dosyalar (yanlarında ne "
                                   "tuttukları):"),
              withWhatTheyHold(others, save.leftHolds));
}

// A journal kept whole until its folder, or a file it names, is back.
void tellAway(SavesText& text, const InterruptedSave& save, const QString& stem) {
    const QString then = save.complete ? QStringLiteral("tamamlanacak.") : QStringLiteral("geri alınacak.");
    if (save.kind == InterruptedSave::Kind::FolderAway) {
        text.paragraph(stem + QStringLiteral("ının klasörüne şu anda erişilemiyor: ") +
                       shownName(QDir::toNativeSeparators(save.reason)) +
                       QStringLiteral(". Hiçbir dosya değiştirilmedi; kayıt günlüğü ve kaydın dosyaları korunuyor. "
                                      "Klasör yeniden erişilebilir olduğunda programın bir sonraki açılışında kayıt ") +
                       then);
        return;
    }
    text.paragraph(stem + QStringLiteral("ının bir dosyası yerinde yok: ") +
                   shownName(QDir::toNativeSeparators(save.missing.join(QStringLiteral(", ")))) +
                   QStringLiteral(". Hiçbir dosya değiştirilmedi; kayıt günlüğü ve kaydın dosyaları korunuyor.") +
                   restSentence(save) +
                   QStringLiteral(" Dosyayı ") + afterTheSave(save).toLower() +
                   QStringLiteral(" başka bir yere aldıysanız, o adla başka bir dosya "
                                  "koymadan yerine geri koyun: programın bir sonraki açılışında kayıt ") +
                   then);
    text.continueParagraph(wholeSaveEnds(save));
    listState(text, save);
    text.list(kNewAwayHeading, nativePaths(save.copyMayBeNew + save.newAway));
}

// A journal the user's own later save of its whole set ended: nothing of it done, the journal moved to the trash, what it
// names left to the clean-up.
void tellEnded(SavesText& text, const InterruptedSave& save, const QString& set, const QString& journal) {
    const QFileInfo where(save.journal);
    text.paragraph(journal + QStringLiteral(" kayıt günlüğü artık ele alınmıyor: ") + set + QStringLiteral(" seti ") +
                   save.endedAt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) +
                   QStringLiteral(" tarihinde bu programda bütün olarak kaydedildi; günlüğün kaydı ondan önceydi ve onu "
                                  "tamamlamak ya da geri almak o kaydın üzerine yazardı. Hiçbir dosya değiştirilmedi; ") +
                   (save.movedTo.isEmpty()
                        ? QStringLiteral("günlük çöp kutusuna taşınamadı (") + save.reason + QStringLiteral("), ") +
                              shownName(QDir::toNativeSeparators(where.absolutePath())) +
                              QStringLiteral(" klasöründe duruyor: onu silebilirsiniz, yoksa programın bir sonraki "
                                             "açılışı onu yeniden taşımayı dener.")
                        : QStringLiteral("günlük masaüstünün çöp kutusuna taşındı (gerekirse oradan geri "
                                         "alabilirsiniz).")) +
                   QStringLiteral(" Adlandırdığı çalışma dosyalarını ve kopyaları da, başka bir günlük onları "
                                  "adlandırmadıkça, programın açılışı çöp kutusuna taşır."));
}

// A journal of a newer program: kept where it is, with everything it may name.
void tellNewer(SavesText& text, const InterruptedSave& save, const QString& journal) {
    text.paragraph(journal + QStringLiteral(" kayıt günlüğünü bu programdan daha yeni bir sürümü yazmış (günlük biçimi ") +
                   QString::number(save.version) + QStringLiteral(", bu programınki ") +
                   QString::number(kNewestJournalVersionRead) +
                   QStringLiteral("); ele alınmadı ve adıyla yerinde bırakıldı. Hiçbir dosya değiştirilmedi.") +
                   kNamesUnknown +
                   QStringLiteral(" Kaydın ele alınması için programın o günlüğü yazan yeni sürümünü açın."));
}

// Others' journals, in one paragraph: whose they are, and that only their owners' programs take them up (this
// program, reading the data folder as another user, never does), where the folder is their data folder too.
void tellOthers(SavesText& text, const QList<const InterruptedSave*>& others) {
    if (others.isEmpty()) return;
    const bool unknown = std::any_of(others.cbegin(), others.cend(), [](const InterruptedSave* s) { return !s->namesKnown; });
    const QString rest =
        unknown ? QStringLiteral(" Bu kullanıcının okuyamadığı bir kayıt günlüğünün adlandırdığı dosyalar bilinemediğinden, o "
                                 "durdukça programın açılışları kesilen kayıtlardan kalmış olabilecek hiçbir dosyayı "
                                 "silmez ya da çöp kutusuna taşımaz.")
                : QString();
    constexpr int kOwnersNamed = 5;
    QStringList owners;
    for (const InterruptedSave* save : others)
        if (!save->owner.isEmpty() && !owners.contains(shownName(save->owner))) owners.append(shownName(save->owner));
    if (owners.size() > kOwnersNamed) owners = owners.mid(0, kOwnersNamed) << QStringLiteral("...");
    const QString whose = owners.isEmpty() ? QString() : QStringLiteral(" (") + owners.join(QStringLiteral(", ")) + ')';
    if (others.size() == 1)
        text.paragraph(shownName(fileNameOf(others[0]->journal)) +
                       QStringLiteral(" kayıt günlüğü başka bir kullanıcıya ait") + whose +
                       QStringLiteral("; hiçbir dosya değiştirilmedi. Kaydı, o kullanıcı programı bu veri klasörüyle "
                                      "açtığında onun programı ele alır.") +
                       rest);
    else
        text.paragraph(QStringLiteral("%1 kayıt günlüğü başka kullanıcılara ait").arg(others.size()) + whose +
                           QStringLiteral("; hiçbir dosya değiştirilmedi. Her kaydı, sahibi programı bu veri klasörüyle "
                                          "açtığında onun programı ele alır.") +
                           rest,
                       int(others.size()));
}

// What the clean-up after the journals did with the leftovers of saves and writes cut short.
void tellLeftovers(SavesText& text, const LeftoverFiles& leftovers) {
    QStringList workFiles, secondNames;
    for (const QString& path : leftovers.trashed) {
        const QString of = leftovers.secondNames.value(path);
        if (of.isEmpty()) workFiles.append(QDir::toNativeSeparators(path));
        else secondNames.append(QDir::toNativeSeparators(path) + QStringLiteral(" (") + of + QStringLiteral(" dosyasının)"));
    }
    text.list(kTrashedHeading, workFiles);
    text.list(QStringLiteral("Yarıda kesilen kayıtların geride bıraktığı şu adlar, yanlarındaki dosyaların ikinci "
                             "adlarıydı (aynı dosya; içerikleri yerinde duruyor) ve masaüstünün çöp kutusuna "
                             "taşındı:"),
              secondNames);
    text.list(QStringLiteral("Yarıda kesilen kayıtların ya da yazmaların geride bıraktığı şu çalışma dosyaları başka "
                             "bir kullanıcıya ait olduğu için yerlerinde bırakıldı; bu kullanıcının çöp kutusuna "
                             "taşınmadı (sahibinin programı açıldığında onları kendi çöp kutusuna taşır):"),
              nativePaths(leftovers.others));
    if (!leftovers.notTrashed.isEmpty()) {
        QStringList shown;
        for (auto it = leftovers.notTrashed.cbegin(); it != leftovers.notTrashed.cend(); ++it)
            shown.append(QDir::toNativeSeparators(it.key()) + QStringLiteral(" (") + it.value() + ')');
        text.list(QStringLiteral("Yarıda kesilen kayıtların ya da yazmaların geride bıraktığı şu çalışma dosyaları çöp "
                                 "kutusuna taşınamadığı için yerlerinde bırakıldı (yanlarında sistemin verdiği neden):"),
                  shown);
    }
    if (!leftovers.kept.isEmpty()) {
        QStringList journals;
        for (const QString& journal : leftovers.unknownJournals)
            journals.append(shownName(QDir::toNativeSeparators(journal)));
        // Without the journal, what stands tells of each file only what it holds beside the file its name begins
        // with; a save keeps each old file as a second name (or a copy) of it until it puts the new one in place.
        text.paragraph(QStringLiteral("Adlandırdığı dosyalar bilinemeyen kayıt günlükleri durduğu için (") +
                           journals.join(QStringLiteral(", ")) +
                           QStringLiteral(") kesilen kayıtlardan kalmış olabilecek aşağıdaki dosyalar yerlerinde "
                                          "bırakıldı; günlükler durdukça programın açılışları onlara dokunmaz. Adının "
                                          "başındaki dosyayla aynı dosya (ya da aynı içerik) olan bir kopya, o dosyanın "
                                          "şu anki içeriğini tutar: kayıt o dosyayı henüz yerine koymamıştır ve yanındaki "
                                          "başka içerikli kopya kaydın yeni içeriğini tutar. Seti bunlarla bütünledikten "
                                          "sonra günlükleri silebilirsiniz: programın bir sonraki açılışı bu dosyaları "
                                          "çöp kutusuna taşır."),
                       0);
        QStringList shown;
        for (const QString& path : leftovers.kept) {
            QString what;
            if (leftovers.keptBeside.contains(path)) {
                const auto& [base, beside] = leftovers.keptBeside.value(path);
                switch (beside) {
                case LeftoverFiles::Beside::SameFile: what = base + QStringLiteral(" ile aynı dosya"); break;
                case LeftoverFiles::Beside::SameContents: what = base + QStringLiteral(" ile aynı içerik"); break;
                case LeftoverFiles::Beside::OtherContents:
                    what = base + QStringLiteral(" dosyasından başka bir içerik");
                    break;
                case LeftoverFiles::Beside::NoFile: what = base + QStringLiteral(" yerinde yok"); break;
                }
            }
            shown.append(QDir::toNativeSeparators(path) +
                         (what.isEmpty() ? QString() : QStringLiteral(" (") + shownName(what) + ')'));
        }
        text.list(QStringLiteral("Yerlerinde bırakılanlar (yanlarında, adlarının başındaki dosyaya göre ne "
                                 "tuttukları):"),
                  shown);
    }
}

// The files of the default data the first start held back, by the journals that may name them.
void tellHeldBack(SavesText& text, const QMap<QString, QStringList>& heldBack) {
    QMap<QStringList, QStringList> byJournals;
    for (auto it = heldBack.cbegin(); it != heldBack.cend(); ++it) byJournals[it.value()].append(it.key());
    for (auto it = byJournals.cbegin(); it != byJournals.cend(); ++it) {
        QStringList journals;
        for (const QString& journal : it.key()) journals.append(shownName(QDir::toNativeSeparators(journal)));
        const bool one = journals.size() == 1;
        text.list(QStringLiteral("Programla gelen şu örnek dosyalar, ") + journals.join(QStringLiteral(", ")) +
                      (one ? QStringLiteral(" kayıt günlüğü onları adlandırıyor olabileceği için kopyalanmadı; günlük")
                           : QStringLiteral(" kayıt günlükleri onları adlandırıyor olabileceği için kopyalanmadı; "
                                            "günlükler")) +
                      QStringLiteral(" ele alındıktan ya da silindikten sonra programın açılışı onları kopyalar:"),
                  nativePaths(it.value()));
    }
}

QString boxText(const QList<InterruptedSave>& found, const LeftoverFiles& leftovers,
                const QMap<QString, QStringList>& heldBack = {}) {
    QList<InterruptedSave> saves = found;
    // By kind, and of one kind by the journal's name.
    std::stable_sort(saves.begin(), saves.end(), [](const InterruptedSave& a, const InterruptedSave& b) {
        return boxRank(a.kind) != boxRank(b.kind) ? boxRank(a.kind) < boxRank(b.kind)
                                                  : fileNameOf(a.journal) < fileNameOf(b.journal);
    });
    // The sets of which the box tells more than one save: each named with its time.
    QMap<QString, int> savesOfSet;
    QMap<QPair<QString, qint64>, int> savesInSecond;
    for (const InterruptedSave& save : saves)
        if (save.kind != InterruptedSave::Kind::LeftAlone) {
            ++savesOfSet[save.setName];
            if (save.savedAt.isValid()) ++savesInSecond[{save.setName, save.savedAt.toSecsSinceEpoch()}];
        }
    SavesText text;
    QList<const InterruptedSave*> othersJournals;
    constexpr int kRefusedTold = 3;
    int refused = 0;
    for (const InterruptedSave& save : saves) {
        const QString set = shownName(save.setName.isEmpty() ? QStringLiteral("Adsız") : save.setName);
        const QString stem =
            theSave(save, set, savesOfSet.value(save.setName) > 1,
                    save.savedAt.isValid() && savesInSecond.value({save.setName, save.savedAt.toSecsSinceEpoch()}) > 1);
        const QString journal = shownName(fileNameOf(save.journal));
        switch (save.kind) {
        case InterruptedSave::Kind::Finished: tellFinished(text, save, stem); break;
        case InterruptedSave::Kind::Undone: tellUndone(text, save, stem); break;
        case InterruptedSave::Kind::Ended: tellEnded(text, save, set, journal); break;
        case InterruptedSave::Kind::Empty:
            text.paragraph(journal + QStringLiteral(" kayıt günlüğü hiçbir dosya adlandırmıyor; hiçbir dosya "
                                                    "değiştirilmedi. Günlük silindi."));
            break;
        case InterruptedSave::Kind::Refused:
            // A few told in full: a folder full of planted journals leaves the box readable.
            if (++refused > kRefusedTold)
                text.leaveOut();
            else
                tellRefused(text, save, set, journal);
            break;
        case InterruptedSave::Kind::Newer: tellNewer(text, save, journal); break;
        case InterruptedSave::Kind::LeftAlone: othersJournals.append(&save); break;
        case InterruptedSave::Kind::FolderAway:
        case InterruptedSave::Kind::FileAway: tellAway(text, save, stem); break;
        }
        text.continueParagraph(earlierParagraph(save));
    }
    // Others' journals last, in one paragraph: however many there are, the own saves are told first.
    tellOthers(text, othersJournals);
    tellLeftovers(text, leftovers);
    tellHeldBack(text, heldBack);
    return text.text();
}

// What this start has told: each journal by what tells it apart and what was said of it, and the leftovers
// kept or not moved. The opening of a set in the same start tells only what changed since.
struct Told {
    QSet<QByteArray> saves;
    QSet<QByteArray> records;  // the journals told, whatever was said of them
    QSet<QString> leftovers;
};
Told& toldThisStart() {
    static Told told;
    return told;
}

// The journal's name the box's text offers first (as the text shows it), empty where it offers none.
QString offeredName(const QList<InterruptedSave>& saves, const QString& text) {
    qsizetype first = -1;
    QString offered;
    for (const InterruptedSave& save : saves) {
        if (save.nameToGive.isEmpty()) continue;
        const QString shown = shownName(save.nameToGive);
        const qsizetype at = text.indexOf(shown);
        if (at >= 0 && (first < 0 || at < first)) {
            first = at;
            offered = shown;
        }
    }
    return offered;
}

QByteArray toldKey(const InterruptedSave& save) {
    return save.record + '\n' + boxText({save}, {}).toUtf8();
}

// Whether a save is of the set file `setFile`: the set file it names is that file, or, where that one is not there
// (moved elsewhere) or not known, bears its name.
bool isOfSet(const InterruptedSave& save, const QString& setFile) {
    if (!save.setPath.isEmpty() && QFileInfo::exists(save.setPath)) return platform::sameFileOnDisk(save.setPath, setFile);
    return save.setName == fileNameOf(setFile);
}

}  // namespace
}  // namespace savejournal

QString interruptedSavesText(const QList<InterruptedSave>& found) { return savejournal::boxText(found, {}); }

QString takenUpSavesText(const QList<InterruptedSave>& saves, const LeftoverFiles& leftovers,
                         const QMap<QString, QStringList>& heldBack) {
    return savejournal::boxText(saves, leftovers, heldBack);
}

void beginStartTelling() { savejournal::toldThisStart() = {}; }

namespace {

// The box of a start or of the opening of the set file `openedSet` (empty: a start), which tells again each save of
// that set whose set may be half new.
void tellSaves(QWidget* owner, const QList<InterruptedSave>& saves, const LeftoverFiles& leftovers,
               const QMap<QString, QStringList>& heldBack, const QString& openedSet) {
    savejournal::Told& told = savejournal::toldThisStart();
    QList<InterruptedSave> untold;
    for (const InterruptedSave& save : saves) {
        if (!openedSet.isEmpty() && savejournal::mayBeHalfNew(save) && savejournal::isOfSet(save, openedSet)) {
            untold.append(save);
            // Known to a later save of this set, which ends it where it covers the whole set.
            if (savejournal::endsByWholeSave(save))
                savejournal::rememberToldAtOpening(openedSet, save.movedTo.isEmpty() ? save.journal : save.movedTo,
                                                   save.readDevice, save.readInode, save.readBytes);
            continue;
        }
        // A journal set aside and refused again: what the box of its setting aside said stands for the whole start.
        if (save.setAside && save.kind == InterruptedSave::Kind::Refused && told.records.contains(save.record)) continue;
        if (!told.saves.contains(savejournal::toldKey(save))) untold.append(save);
    }
    LeftoverFiles fresh = leftovers;
    fresh.kept.removeIf([&told](const QString& path) { return told.leftovers.contains(path); });
    fresh.notTrashed.removeIf([&told](const auto& entry) { return told.leftovers.contains(entry.key()); });
    fresh.others.removeIf([&told](const QString& path) { return told.leftovers.contains(path); });
    if (!untold.isEmpty() || !fresh.isEmpty() || !heldBack.isEmpty()) {
        bool clean =
            fresh.notTrashed.isEmpty() && fresh.kept.isEmpty() && fresh.others.isEmpty() && heldBack.isEmpty();
        for (const InterruptedSave& save : untold)
            clean = clean && ((save.kind == InterruptedSave::Kind::Finished && save.keptOld.isEmpty() &&
                               save.changedElsewhere.isEmpty() && save.swapped.isEmpty() && save.newInWork.isEmpty()) ||
                              (save.kind == InterruptedSave::Kind::Ended && !save.movedTo.isEmpty()));
        platform::MessageBoxRequest request{owner, QStringLiteral("Uyarı..."),
                                            savejournal::boxText(untold, fresh, heldBack),
                                            clean ? platform::mb::IconInformation : platform::mb::IconExclamation};
        // A name the box offers is to be typed elsewhere: it can be selected and copied, and the first it offers is
        // selected as the box opens, the keyboard on the text, so that Ctrl+C copies it.
        request.selectableText = true;
        request.selectedText = savejournal::offeredName(untold, request.text);
        platform::MessageService::current().show(request);
        for (const InterruptedSave& save : untold) {
            told.saves.insert(savejournal::toldKey(save));
            told.records.insert(save.record);
        }
        for (const QString& path : fresh.kept) told.leftovers.insert(path);
        for (const QString& path : fresh.others) told.leftovers.insert(path);
        for (auto it = fresh.notTrashed.cbegin(); it != fresh.notTrashed.cend(); ++it) told.leftovers.insert(it.key());
    }
    // Once told: a start cut short while the box was up takes the journals up again and tells it again.
    savejournal::forget(saves);
}

}  // namespace

void tellTakenUpSaves(QWidget* owner, const QList<InterruptedSave>& saves, const LeftoverFiles& leftovers,
                      const QMap<QString, QStringList>& heldBack) {
    tellSaves(owner, saves, leftovers, heldBack, {});
}

void tellSavesAtOpening(QWidget* owner, const QList<InterruptedSave>& saves, const LeftoverFiles& leftovers,
                        const QString& setFile) {
    tellSaves(owner, saves, leftovers, {}, setFile);
}

void takeUpSavesAndTell(const QString& folder, QWidget* owner, const QStringList& elsewhere, JournalScan* scan) {
    JournalScan own;
    tellTakenUpSaves(owner, savejournal::takeUpAll(folder, elsewhere, scan ? *scan : own), {});
}
