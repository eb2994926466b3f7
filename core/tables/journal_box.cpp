#include "core/tables/journal_box.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include "core/tables/journal_checks.h"
#include "core/tables/journal_format.h"
#include "core/tables/journal_takeup.h"
#include "platform/message_service.h"

namespace savejournal {
namespace {

// The box's text, at most kListedLines lines of paragraphs and files; the journals and files left out
// counted apart.
class SavesText {
public:
    // A paragraph of `journals` journals.
    void paragraph(const QString& text, int journals = 1) {
        if (!take()) {
            journalsLeft_ += journals;
            return;
        }
        if (!text_.isEmpty()) text_ += QStringLiteral("\n\n");
        text_ += text;
    }
    // Journals counted without a paragraph of their own.
    void leaveOut(int journals = 1) { journalsLeft_ += journals; }
    void list(const QString& heading, const QStringList& labels) {
        if (labels.isEmpty()) return;
        if (!take()) {
            filesLeft_ += int(labels.size());
            return;
        }
        text_ += QStringLiteral("\n\n") + heading;
        for (const QString& label : labels) {
            if (take()) text_ += QLatin1Char('\n') + shownName(label);
            else ++filesLeft_;
        }
    }
    QString text() const {
        QStringList left;
        if (journalsLeft_ > 0) left.append(QStringLiteral("%1 günlük").arg(journalsLeft_));
        if (filesLeft_ > 0) left.append(QStringLiteral("%1 dosya").arg(filesLeft_));
        if (left.isEmpty()) return text_;
        return text_ + QStringLiteral("\n\n... ve ") + left.join(QStringLiteral(", ")) + QStringLiteral(" daha");
    }

private:
    static constexpr int kListedLines = 24;
    bool take() {
        if (used_ >= kListedLines) return false;
        ++used_;
        return true;
    }
    QString text_;
    int used_ = 0;
    int journalsLeft_ = 0;
    int filesLeft_ = 0;
};

QStringList nativePaths(const QStringList& paths) {
    QStringList shown;
    for (const QString& path : paths) shown.append(QDir::toNativeSeparators(path));
    return shown;
}

// Whether the files of a save left as it is (refused, or waiting) hold all the old or all the new contents.
bool isWhole(const InterruptedSave& save) {
    return save.changedElsewhere.isEmpty() && (save.written.isEmpty() || save.keptOld.isEmpty());
}

// The sentence on the set of a refused save: whole, or not.
QString stateSentence(const InterruptedSave& save, const QString& set) {
    if (!save.stateKnown)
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

// How the user makes the set of a refused save whole, or finishes it, where its files' other contents wait
// beside them.
QString wholeningSentence(const InterruptedSave& save) {
    const bool finishable = save.changedElsewhere.isEmpty() && !save.keptOld.isEmpty() &&
                            save.newBeside.size() == save.keptOld.size();
    const bool undoable = save.changedElsewhere.isEmpty() && !save.written.isEmpty() &&
                          save.oldBeside.size() == save.written.size();
    QString text;
    if (finishable)
        text += QStringLiteral(" Kaydı tamamlamak için aşağıda yeni içerikleri tutan çalışma dosyalarını, adlarının "
                               "başındaki dosyaların yerine koyun.");
    if (undoable)
        text += QStringLiteral(" Kaydı geri almak için aşağıda eski içerikleri tutan kopyaları, adlarının başındaki "
                               "dosyaların yerine koyun.");
    if (!finishable && !undoable) text += QStringLiteral(" Seti bütünleyecek içeriklerin bir kısmı hiçbir yerde yok.");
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

// The lists of what each file of a save left as it is holds.
void listState(SavesText& text, const InterruptedSave& save) {
    if (!save.stateKnown || isWhole(save)) return;
    text.list(QStringLiteral("Bu kaydın yeni içeriklerini tutanlar:"), save.written);
    text.list(QStringLiteral("Kayıttan önceki içeriklerini tutanlar:"), save.keptOld);
    text.list(QStringLiteral("İkisini de tutmayanlar (başka bir içerik ya da yok):"), save.changedElsewhere);
    text.list(QStringLiteral("Yeni içerikleri yanlarındaki şu çalışma dosyalarında duruyor:"), nativePaths(save.newBeside));
    text.list(QStringLiteral("Eski içerikleri yanlarındaki şu kopyalarda duruyor:"), nativePaths(save.oldBeside));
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
    case InterruptedSave::Kind::Refused: return 4;
    case InterruptedSave::Kind::LeftAlone: return 5;
    }
    return 5;
}

// Of a file another program (or another save taken up before) changed since the save.
const QString kChangedSinceHeading =
    QStringLiteral("Bu kayıttan sonra başka bir program ya da kayıt tarafından değiştirildikleri için dokunulmayanlar:");

const QString kCopyAwayIsOldHeading =
    QStringLiteral("Çöküşten sonra başka bir yere alınmış bir kopyaları kayıttan önceki içeriklerini tutuyor olabilir; "
                   "böyle bir kopyayı tamamlanan dosyanın üzerine koymayın, set yeniden yarım kalır:");

// Of a file whose copy taken away holds the save's new contents (a box said so when it was away).
const QString kNewAwayHeading = QStringLiteral("Başka bir yere alınan kopyası bu kaydın yeni içeriğini tutanlar:");

const QString kCopyMayBeNewHeading =
    QStringLiteral("Çöküşten sonra başka bir yere alınmış bir kopyaları bu kaydın yeni içeriklerini tutuyor olabilir; "
                   "böyle bir kopyayı geri konan dosyanın üzerine koymayın, set yeniden yarım kalır:");



// A complete journal finished: what took the new contents, and what could not.
void tellFinished(SavesText& text, const InterruptedSave& save, const QString& set) {
    // Where new contents stayed in their work files, the save is not over: its journal stays for the next start.
    text.paragraph(set +
                   (save.newInWork.isEmpty()
                        ? QStringLiteral(" setinin yarıda kesilen kaydı tamamlandı.")
                        : QStringLiteral(" setinin yarıda kesilen kaydı tamamlanamadı; kayıt günlüğü korunuyor ve "
                                         "programın bir sonraki açılışı kaydı yeniden ele alır.")) +
                   (save.keptOld.isEmpty() && save.swapped.isEmpty() && save.changedElsewhere.isEmpty()
                        ? QString()
                        : QStringLiteral(" Set bütün değil: aşağıda listelenen dosyaların bir kısmı bu kaydın "
                                         "yeni içeriklerini tutmuyor.")));
    text.list(QStringLiteral("Yeni içerikleriyle kaydedilenler:"), save.written);
    text.list(QStringLiteral("Eski içeriklerini koruyanlar (bu kayıttaki değişiklikleri yazılamadı):"), save.keptOld);
    text.list(kChangedSinceHeading,
              save.changedElsewhere);
    text.list(QStringLiteral("Bu kaydın onlara yazacağı yeni içerikler, yanlarında şu adlarla saklandı:"),
              nativePaths(save.newSetAside));
    text.list(QStringLiteral("Bu kaydın yeni içeriklerinin tek kopyası şu çalışma dosyalarında duruyor:"),
              nativePaths(save.newInWork));
    text.list(kNewAwayHeading, nativePaths(save.newAway));
    text.list(kCopyAwayIsOldHeading, nativePaths(save.copyAwayIsOld));
    text.list(QStringLiteral("Denetlendikten sonra yerlerine başka bir dosya konduğu için reddedilenler "
                             "(yeni içerikleri kaydedilmedi):"),
              save.swapped);
}

// A journal undone: whether every file holds its old contents again, and which do not.
void tellUndone(SavesText& text, const InterruptedSave& save, const QString& set) {
    const bool allOld = save.notPutBack.isEmpty() && save.swapped.isEmpty() && save.changedElsewhere.isEmpty();
    text.paragraph(set + (save.complete ? QStringLiteral(" setinin yarıda kesilen kaydı bütün olarak "
                                                         "tamamlanamadığı için geri alındı (") +
                                              shownName(save.reason) + QStringLiteral(")")
                                        : QStringLiteral(" setinin yarıda kesilen kaydı geri alındı")) +
                   (allOld ? QStringLiteral("; set dosyası ve formülleri kayıttan önceki halleriyle duruyor.")
                           : save.notPutBack.isEmpty() && save.swapped.isEmpty()
                                 ? QStringLiteral(".")
                                 : QStringLiteral(". Set bütün değil: aşağıda listelenen dosyaların eski "
                                                  "içerikleri geri konamadı.")));
    text.list(QStringLiteral("Eski içeriklerini koruyanlar (bu kayıttaki değişiklikleri kaydedilmedi):"), save.keptOld);
    text.list(kChangedSinceHeading,
              save.changedElsewhere);
    text.list(QStringLiteral("Eski içerikleri geri konamayanlar (eski içerikleri yanlarındaki kopyada duruyor):"),
              save.notPutBack);
    text.list(QStringLiteral("Denetlendikten sonra yerlerine başka bir dosya konduğu için geri konamayanlar:"),
              save.swapped);
    text.list(kNewAwayHeading, nativePaths(save.newAway));
    text.list(kCopyMayBeNewHeading, nativePaths(save.copyMayBeNew));
}

// Where a refused journal was set aside, and whether a start takes it up again: never, but one found under a
// changed name given the journal's name offered.
QString asideSentence(const InterruptedSave& save) {
    const QString name = shownName(save.nameToGive);
    const QString again =
        save.nameToGive.isEmpty() ? QStringLiteral("hiçbir program onu bir daha ele almaz. ")
        : save.giveIn.isEmpty()
            ? QStringLiteral("kaydı programın ele alması için günlüğe aynı klasörde ") + name +
                  QStringLiteral(" adını verin: programın bir sonraki açılışı onu ele alır. ")
            : QStringLiteral("kaydı programın ele alması için günlüğü ") +
                  shownName(QDir::toNativeSeparators(save.giveIn)) + QStringLiteral(" klasörüne ") + name +
                  QStringLiteral(" adıyla taşıyın: programın bir sonraki açılışı onu ele alır. ");
    if (save.movedTo.isEmpty())
        return QStringLiteral("; günlük kenara alınamadı, ") +
               shownName(QDir::toNativeSeparators(QFileInfo(save.journal).absolutePath())) +
               QStringLiteral(" klasöründe duruyor") + (save.nameToGive.isEmpty() ? QStringLiteral(". ") : "; " + again);
    const QFileInfo aside(save.movedTo);
    return QStringLiteral("; günlük ") + shownName(QDir::toNativeSeparators(aside.absolutePath())) +
           QStringLiteral(" klasöründe ") + shownName(aside.fileName()) + QStringLiteral(" adıyla kenara alındı; ") +
           again;
}

// A journal refused: where it was set aside, the set's state, and whether deleting it loses anything.
void tellRefused(SavesText& text, const InterruptedSave& save, const QString& set, const QString& journal) {
    // Deleting the journal lets the next clean-up remove the files it names: never invited while they
    // may hold what would make a half-done save whole, or the only copy of what the save wrote.
    const bool waiting = newContentsWaiting(save);
    const bool mayDelete = !waiting && (save.leftInPlace.isEmpty() || (save.stateKnown && isWhole(save)));
    text.paragraph(journal + QStringLiteral(" kayıt günlüğü ele alınmadı: ") + save.reason +
                   QStringLiteral(". Hiçbir dosya değiştirilmedi") +
                   (save.leftInPlace.isEmpty() ? QString()
                                               : QStringLiteral(", adlandırdığı dosyalar yerlerinde bırakıldı")) +
                   asideSentence(save) + stateSentence(save, set) +
                   (waiting ? QStringLiteral(" Bu kaydın yazdığı yeni içerikler yanlarındaki çalışma dosyalarında "
                                             "duruyor; onların başka kopyası yok.")
                            : QString()) +
                   (mayDelete || !save.stateKnown ? QString() : wholeningSentence(save)) +
                   (mayDelete  ? QStringLiteral(" Günlüğe baktıktan sonra onu silebilirsiniz.")
                    : waiting ? QStringLiteral(" Günlüğü, kayıt tamamlanmadan silmeyin: silinirse programın bir "
                                               "sonraki açılışı yeni içerikleri tutan çalışma dosyalarını da siler.")
                              : QStringLiteral(" Günlüğü, set bütünlenmeden silmeyin: silinirse programın bir "
                                               "sonraki açılışı adlandırdığı dosyaları da siler.")));
    listState(text, save);
    if (waiting)
        text.list(QStringLiteral("Yeni içerikleri yanlarındaki şu çalışma dosyalarında duruyor:"),
                  nativePaths(save.newBeside));
    text.list(kNewAwayHeading, nativePaths(save.newAway));
    text.list(QStringLiteral("Günlüğün adlandırdığı, yerlerinde bırakılan dosyalar:"), nativePaths(save.leftInPlace));
}

// A journal kept whole until its folder, or a file it names, is back.
void tellAway(SavesText& text, const InterruptedSave& save, const QString& set) {
    const QString then = save.complete ? QStringLiteral("tamamlanacak.") : QStringLiteral("geri alınacak.");
    if (save.kind == InterruptedSave::Kind::FolderAway) {
        text.paragraph(set + QStringLiteral(" setinin yarıda kesilen kaydının klasörüne şu anda erişilemiyor: ") +
                       shownName(QDir::toNativeSeparators(save.reason)) +
                       QStringLiteral(". Hiçbir dosya değiştirilmedi; kayıt günlüğü ve kaydın dosyaları korunuyor. "
                                      "Klasör yeniden erişilebilir olduğunda programın bir sonraki açılışında kayıt ") +
                       then);
        return;
    }
    text.paragraph(set + QStringLiteral(" setinin yarıda kesilen kaydının bir dosyası yerinde yok: ") +
                   shownName(QDir::toNativeSeparators(save.missing.join(QStringLiteral(", ")))) +
                   QStringLiteral(". Hiçbir dosya değiştirilmedi; kayıt günlüğü ve kaydın dosyaları korunuyor.") +
                   restSentence(save) +
                   QStringLiteral(" Dosyayı çöküşten sonra başka bir yere aldıysanız, o adla başka bir dosya "
                                  "koymadan yerine geri koyun: programın bir sonraki açılışında kayıt ") +
                   then);
    listState(text, save);
    text.list(kNewAwayHeading, nativePaths(save.copyMayBeNew + save.newAway));
}


QString savesBoxText(const QList<InterruptedSave>& found) {
    QList<InterruptedSave> saves = found;
    // By kind, and of one kind by the journal's name.
    std::stable_sort(saves.begin(), saves.end(), [](const InterruptedSave& a, const InterruptedSave& b) {
        return boxRank(a.kind) != boxRank(b.kind) ? boxRank(a.kind) < boxRank(b.kind)
                                                  : fileNameOf(a.journal) < fileNameOf(b.journal);
    });
    SavesText text;
    QStringList othersJournals;
    constexpr int kRefusedTold = 3;
    int refused = 0;
    for (const InterruptedSave& save : saves) {
        const QString set = shownName(save.setName.isEmpty() ? QStringLiteral("Adsız") : save.setName);
        const QString journal = shownName(fileNameOf(save.journal));
        switch (save.kind) {
        case InterruptedSave::Kind::Finished: tellFinished(text, save, set); break;
        case InterruptedSave::Kind::Undone: tellUndone(text, save, set); break;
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
        case InterruptedSave::Kind::LeftAlone: othersJournals.append(journal); break;
        case InterruptedSave::Kind::FolderAway:
        case InterruptedSave::Kind::FileAway: tellAway(text, save, set); break;
        }
    }
    // Others' journals last, in one paragraph: however many there are, the own saves are told first.
    if (othersJournals.size() == 1)
        text.paragraph(othersJournals[0] + QStringLiteral(" kayıt günlüğü başka bir kullanıcıya ait; o kullanıcının "
                                                         "programı ele alacak. Hiçbir dosya değiştirilmedi."));
    else if (othersJournals.size() > 1)
        text.paragraph(QStringLiteral("%1 kayıt günlüğü başka kullanıcılara ait; onların programları ele alacak. "
                                      "Hiçbir dosya değiştirilmedi.")
                           .arg(othersJournals.size()),
                       int(othersJournals.size()));
    return text.text();
}

}  // namespace
}  // namespace savejournal

QString interruptedSavesText(const QList<InterruptedSave>& found) { return savejournal::savesBoxText(found); }

void finishInterruptedSavesAndTell(const QString& folder, QWidget* owner, const QStringList& elsewhere,
                                   JournalScan* scan) {
    JournalScan own;
    const QList<InterruptedSave> saves = savejournal::takeUpAll(folder, elsewhere, scan ? *scan : own);
    if (saves.isEmpty()) return;
    bool clean = true;
    for (const InterruptedSave& save : saves)
        clean = clean && save.kind == InterruptedSave::Kind::Finished && save.keptOld.isEmpty() &&
                save.changedElsewhere.isEmpty() && save.swapped.isEmpty() && save.newInWork.isEmpty();
    platform::MessageService::current().show(
        {owner, QStringLiteral("Uyarı..."), interruptedSavesText(saves),
         clean ? platform::mb::IconInformation : platform::mb::IconExclamation});
    // Once told: a start cut short while the box was up takes the journals up again and tells it again.
    savejournal::forget(saves);
}
