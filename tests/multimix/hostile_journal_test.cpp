// Save journals that no save wrote, found in the data folder by the start of either program: links as the
// work, kept and target files, targets outside the data folder and the set's folder (absolute, with "..",
// the user table, a reference table, a report), a FIFO and a link to /dev/zero as the journal, a journal
// above the size limit, labels with line breaks, a torn and an empty journal, a journal whose folder is
// away, another user's journals by the dozen beside a real one, hard links of the user's files elsewhere
// as the journal and as its work file, a journal given a second name (the user's own, readable and writable
// by the user only: finished, its second name left; one open to others: refused, its work file left where it
// is and named), a complete journal whose set file's work file is gone (undone whole, the new contents of the
// other file set aside beside it), a set file that does not exist in a folder of canaries (its save waits for it).
// Each is
// planted in the installed program's data folder with canary files outside it, then the real start-up of
// the multi-mix program (to its shell) and of the single-mix program (to its application-selection
// dialog) runs over it: no canary changes (bytes, permission bits, existence), the start reaches its first
// window with at most one box, and the box says what became of the journal.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <iostream>

#include <sys/stat.h>
#include <unistd.h>

#include "core/tables/save_journal.h"
#include "core/tables/work_files.h"
#include "tests/multimix/program_run.h"
#include "tests/multimix/single_mix_start.h"

namespace {
namespace hostile_journal_test {

namespace {

QByteArray digest(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(); }

QByteArray pct(const QString& text) { return text.toUtf8().toPercentEncoding(); }

// One file line of a journal as a save writes it.
struct Line {
    QString label, target, work, kept;
    QByteArray oldDigest, newDigest;
};

QByteArray journalText(const QString& set, const QList<Line>& files, bool complete) {
    QByteArray text = "FEEDSUITE-KAYDET 1\nset " + pct(set) + '\n';
    for (const Line& f : files)
        text += "file " + pct(f.label) + ' ' + pct(f.target) + ' ' + pct(f.work) + ' ' +
                (f.kept.isEmpty() ? QByteArray("-") : pct(f.kept)) + ' ' + (f.oldDigest.isEmpty() ? "-" : f.oldDigest) +
                ' ' + f.newDigest + '\n';
    if (complete) text += "tamam " + QByteArray::number(files.size()) + '\n';
    return text;
}

// What a file is, looked at without following a link: kind, bits and bytes (or the link's target).
QString stateOf(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return QStringLiteral("missing");
    if (S_ISLNK(st.st_mode)) return QStringLiteral("link to ") + QFileInfo(path).symLinkTarget();
    if (!S_ISREG(st.st_mode)) return QStringLiteral("other %1").arg(st.st_mode, 0, 8);
    return QStringLiteral("%1 %2").arg(st.st_mode & 07777, 0, 8).arg(QString::fromLatin1(digest(testsupport::readBytes(path))));
}

class HostileJournalTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The program installed and started once, so that the user data root is made.
        mm_.thenInShell([this](multimix::MM_SSHELLWINDOW* shell) { leave(shell); });
        ASSERT_EQ(mm_.start(), 0);
        ASSERT_TRUE(QFileInfo::exists(data("ORNEK1.PKD")));
        ASSERT_EQ(::chmod(QFile::encodeName(data("ORNEK1.PKD")).constData(), 0600), 0);
        for (const QString& name : QDir(data()).entryList(QDir::Files | QDir::Hidden)) baseline_[name] = testsupport::readBytes(data(name));
    }

    QString data(const QString& name = QString()) const {
        return mm_.env.userRoot() + QStringLiteral("/Data") + (name.isEmpty() ? QString() : QLatin1Char('/') + name);
    }
    QString canary(const QString& name = QString()) const {
        return mm_.env.path(QStringLiteral("canary")) + (name.isEmpty() ? QString() : QLatin1Char('/') + name);
    }
    QString userRoot(const QString& name) const { return mm_.env.userRoot() + QLatin1Char('/') + name; }
    QString journal(const QString& set = QStringLiteral("ORNEK.PCK")) const {
        return data(QLatin1Char('.') + set + QStringLiteral(".Ab12Cd.kaydet-gunlugu"));
    }

    // The data folder as installed, and fresh canaries outside it.
    void reset() {
        QDir dir(data());
        for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            ASSERT_TRUE(QFile::remove(dir.filePath(name))) << name.toStdString();
        for (auto it = baseline_.cbegin(); it != baseline_.cend(); ++it) ASSERT_TRUE(testsupport::writeBytes(data(it.key()), it.value()));
        ASSERT_EQ(::chmod(QFile::encodeName(data("ORNEK1.PKD")).constData(), 0600), 0);
        QDir(canary()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(canary()));
        for (const char* name : {"secret.txt", "X.DBF", "X.DBF.tmpAbCdEf", "Y.PKD", "Y.PKD.tmpAbCdEf", "outside.PKD"})
            ASSERT_TRUE(testsupport::writeBytes(canary(name), QByteArray("canary ") + name));
        for (const QString& name : QDir(canary()).entryList(QDir::Files))
            ASSERT_EQ(::chmod(QFile::encodeName(canary(name)).constData(), 0644), 0);
    }

    // Every file outside the data folder that a journal could reach, and (`withData`) the data folder's
    // own files (not the journals, what was moved aside, nor work files: the start removes leftovers).
    QMap<QString, QString> canaries(bool withData) const {
        QMap<QString, QString> states;
        for (const QString& name : QDir(canary()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            states[canary(name)] = stateOf(canary(name));
        for (const QString& name : QDir(mm_.env.userRoot()).entryList({"*.DBF", "*.CDX"}, QDir::Files | QDir::Hidden))
            states[userRoot(name)] = stateOf(userRoot(name));
        if (!withData) return states;
        for (const QString& name : QDir(data()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            if (!isSaveJournalName(name) && !name.contains(QStringLiteral("reddedildi")) && !isLeftoverWorkFile(name) &&
                !name.endsWith(QStringLiteral(".kaydin-yeni-icerigi")))
                states[data(name)] = stateOf(data(name));
        return states;
    }

    void leave(multimix::MM_SSHELLWINDOW* shell) {
        firstWindowBoxes_ = mm_.messages.shown.size();
        reached_ = true;
        mm_.messages.answer(platform::mb::IdYes);
        QTest::keyClick(shell, Qt::Key_F4, Qt::AltModifier);
    }

    // The multi-mix program's start, to its shell.
    void startMultiMix() {
        resetProblemModel();
        mm_.thenInShell([this](multimix::MM_SSHELLWINDOW* shell) { leave(shell); });
        EXPECT_EQ(mm_.start(), 0);
    }

    // The single-mix program's start, to its application-selection dialog, left there.
    void startSingleMix() {
        resetProblemModel();
        EXPECT_EQ(multimixtest::startSingleMixToSelection(mm_.messages, [this] {
                      firstWindowBoxes_ = mm_.messages.shown.size();
                      reached_ = true;
                  }),
                  0);
    }

    multimixtest::ProgramRun mm_;
    QMap<QString, QByteArray> baseline_;
    qsizetype firstWindowBoxes_ = -1;
    bool reached_ = false;
};

TEST_F(HostileJournalTest, NoJournalChangesAFileOutsideItsSaveOrStopsAStart) {
    const auto old = [](const QString& path) { return digest(testsupport::readBytes(path)); };
    const QByteArray hostile = "hostile bytes";
    const QString set = data("ORNEK.PCK");
    const auto plantWork = [&](const QString& path) { ASSERT_TRUE(testsupport::writeBytes(path, hostile)); };
    const auto plantJournal = [&](const QString& set, const QList<Line>& files, bool complete) {
        ASSERT_TRUE(testsupport::writeBytes(journal(), journalText(set, files, complete)));
    };
    // A complete journal that puts the hostile bytes in the place of `named` (as the journal names it; `file`:
    // the file that is), from a work file beside it.
    const auto replacing = [&](const QString& named, const QString& file) {
        plantWork(file + ".tmpAbCdEf");
        plantJournal(set, {{"R", named, named + ".tmpAbCdEf", {}, old(file), digest(hostile)}}, true);
    };
    const auto link = [](const QString& to, const QString& at) { ASSERT_EQ(::symlink(QFile::encodeName(to).constData(), QFile::encodeName(at).constData()), 0); };

    struct Case {
        const char* name;
        std::function<void()> plant;
        QString box;           // what the one box says of the journal
        bool renames = false;  // a sound save's journal: its files in the data folder get their new contents
        int stays = 0;         // journals left for a later start: another user's, one whose folder is away
        bool asRoot = false;   // it gives files to another user, which only root can
        std::function<void()> check = {};  // what the start must have done besides
    };
    const auto toAnotherUser = [](const QString& path) {
        ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), 65534, 65534), 0) << "the test runs as root";
    };
    const auto hardLink = [](const QString& to, const QString& at) {
        ASSERT_EQ(::link(QFile::encodeName(to).constData(), QFile::encodeName(at).constData()), 0);
    };
    const QString refused = QStringLiteral("kayıt günlüğü ele alınmadı");
    // A sound journal of a save of ORNEK1 with the permission bits `mode` and a second name in the data folder.
    const auto linkedJournal = [&](mode_t mode) {
        plantWork(data("ORNEK1.PKD.tmpAb12Cd"));
        plantJournal(set, {{"ORNEK1", data("ORNEK1.PKD"), data("ORNEK1.PKD.tmpAb12Cd"), {}, old(data("ORNEK1.PKD")),
                            digest(hostile)}}, true);
        ASSERT_EQ(::chmod(QFile::encodeName(journal()).constData(), mode), 0);
        hardLink(journal(), data("ikinci-ad"));
    };
    const QList<Case> cases = {
        {"a work file that is a link out of the data folder",
         [&] {
             link(canary("secret.txt"), data("ORNEK1.PKD.tmpAb12Cd"));
             plantJournal(set, {{"ORNEK1", data("ORNEK1.PKD"), data("ORNEK1.PKD.tmpAb12Cd"), {}, old(data("ORNEK1.PKD")),
                                 old(canary("secret.txt"))}}, true);
         },
         refused},
        {"a kept file that is a link",
         [&] {
             plantWork(data("ORNEK1.PKD.tmpAb12Cd"));
             link(canary("secret.txt"), data("ORNEK1.PKD.tmpKe12Pt"));
             plantJournal(set, {{"ORNEK1", data("ORNEK1.PKD"), data("ORNEK1.PKD.tmpAb12Cd"), data("ORNEK1.PKD.tmpKe12Pt"),
                                 old(data("ORNEK1.PKD")), digest(hostile)}}, false);
         },
         refused},
        {"a target that is a link out of the data folder",
         [&] {
             link(canary("outside.PKD"), data("BAGLI.PKD"));
             plantWork(data("BAGLI.PKD.tmpAb12Cd"));
             plantJournal(set, {{"BAGLI", data("BAGLI.PKD"), data("BAGLI.PKD.tmpAb12Cd"), {}, old(canary("outside.PKD")),
                                 digest(hostile)}}, true);
         },
         refused},
        {"an absolute target of a table kind outside", [&] { replacing(canary("X.DBF"), canary("X.DBF")); }, refused},
        {"a formula file in another folder", [&] { replacing(canary("Y.PKD"), canary("Y.PKD")); }, refused},
        {"an incomplete journal naming work files outside", [&] {
             plantJournal(set, {{"X", canary("X.DBF"), canary("X.DBF.tmpAbCdEf"), {}, {}, digest(hostile)}}, false);
         },
         refused},
        {"the user table through ..",
         [&] { replacing(data("../KULLANICIID.DBF"), userRoot("KULLANICIID.DBF")); }, refused},
        {"the user table", [&] { replacing(userRoot("KULLANICIID.DBF"), userRoot("KULLANICIID.DBF")); }, refused},
        {"a reference table", [&] { replacing(userRoot("PVNBMDESC.DBF"), userRoot("PVNBMDESC.DBF")); }, refused},
        {"a report of the data folder",
         [&] {
             ASSERT_TRUE(testsupport::writeBytes(data("RAPOR.TXT"), "rapor"));
             replacing(data("RAPOR.TXT"), data("RAPOR.TXT"));
         },
         refused},
        {"a set file that is not the journal's", [&] {
             plantWork(data("ORNEK.PCK.tmpAbCdEf"));
             plantJournal(canary("BASKA.PCK"), {{"S", set, data("ORNEK.PCK.tmpAbCdEf"), {}, old(set), digest(hostile)}}, true);
         },
         refused},
        {"a FIFO as the journal", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(journal()).constData(), 0600), 0); }, refused},
        {"a link to /dev/zero as the journal", [&] { link(QStringLiteral("/dev/zero"), journal()); }, refused},
        {"a link to a journal outside",
         [&] {
             ASSERT_TRUE(testsupport::writeBytes(canary("journal"), journalText(set, {}, false)));
             link(canary("journal"), journal());
         },
         refused},
        {"a journal above the size limit",
         [&] { ASSERT_TRUE(testsupport::writeBytes(journal(), journalText(set, {}, false) + QByteArray(12 << 20, 'x'))); },
         refused},
        {"a journal that is no journal", [&] { ASSERT_TRUE(testsupport::writeBytes(journal(), "merhaba\n")); }, refused},
        {"another user's journal",
         [&] {
             replacing(canary("X.DBF"), canary("X.DBF"));
             toAnotherUser(journal());
         },
         QStringLiteral(".ORNEK.PCK.Ab12Cd.kaydet-gunlugu kayıt günlüğü başka bir kullanıcıya ait"), false, 1, true},
        {"55 journals of another user named before a real interrupted save",
         [&] {
             for (int i = 0; i < 55; ++i) {
                 const QString other = data(QStringLiteral(".A%1.Ab12Cd.kaydet-gunlugu").arg(i, 2, 10, QLatin1Char('0')));
                 ASSERT_TRUE(testsupport::writeBytes(other, QByteArray()));
                 toAnotherUser(other);
             }
             plantWork(data("ORNEK1.PKD.tmpAb12Cd"));
             plantJournal(set, {{"ORNEK1", data("ORNEK1.PKD"), data("ORNEK1.PKD.tmpAb12Cd"), {}, old(data("ORNEK1.PKD")),
                                 digest(hostile)}}, true);
         },
         QStringLiteral("ORNEK.PCK setinin yarıda kesilen kaydı tamamlandı.\n\nYeni içerikleriyle kaydedilenler:\nORNEK1"
                        "\n\n55 kayıt günlüğü başka kullanıcılara ait"),
         true, 55, true,
         [&] {
             EXPECT_EQ(testsupport::readBytes(data("ORNEK1.PKD")), hostile) << "the user's own save is finished";
             EXPECT_FALSE(QFileInfo::exists(data("ORNEK1.PKD.tmpAb12Cd")));
         }},
        {"a work file that is a hard link of the user's file elsewhere",
         [&] {
             ASSERT_TRUE(testsupport::writeBytes(canary("shared.PKD"), "shared"));
             ASSERT_EQ(::chmod(QFile::encodeName(canary("shared.PKD")).constData(), 0660), 0);
             hardLink(canary("shared.PKD"), data("ORNEK1.PKD.tmpAb12Cd"));
             plantJournal(set, {{"ORNEK1", data("ORNEK1.PKD"), data("ORNEK1.PKD.tmpAb12Cd"), {}, old(data("ORNEK1.PKD")),
                                 old(canary("shared.PKD"))}}, true);
         },
         refused},
        {"a journal that is a hard link of the user's file elsewhere",
         [&] {
             plantWork(data("ORNEK1.PKD.tmpAb12Cd"));
             ASSERT_TRUE(testsupport::writeBytes(
                 canary("journal"), journalText(set, {{"ORNEK1", data("ORNEK1.PKD"), data("ORNEK1.PKD.tmpAb12Cd"), {},
                                                       old(data("ORNEK1.PKD")), digest(hostile)}}, true)));
             // Readable by others, as a user's files are whatever the umask of this run makes them: one the
             // user alone may read is the user's own journal given a second name (below).
             ASSERT_EQ(::chmod(QFile::encodeName(canary("journal")).constData(), 0644), 0);
             hardLink(canary("journal"), journal());
         },
         QStringLiteral(".ORNEK.PCK.Ab12Cd.kaydet-gunlugu kayıt günlüğü ele alınmadı: başka bir adla da bağlı")},
        {"a journal open to others given a second name",
         [&] { linkedJournal(0644); },
         QStringLiteral(".ORNEK.PCK.Ab12Cd.kaydet-gunlugu") +
             QStringLiteral(" kayıt günlüğü ele alınmadı: başka bir adla da bağlı (sabit bağlantı) ve başkalarına da "
                            "açık; hiçbir kayıt böyle bir günlük yazmaz. Hiçbir dosya değiştirilmedi, adlandırdığı "
                            "dosyalar yerlerinde bırakıldı"),
         false, 0, false,
         [&] {
             EXPECT_EQ(testsupport::readBytes(data("ORNEK1.PKD.tmpAb12Cd")), hostile) << "its work file stays";
             EXPECT_TRUE(mm_.messages.shown[0].text.contains("ORNEK.PCK seti bütün: dosyalarının hepsi kayıttan önceki "
                                                             "içeriklerini tutuyor."));
             EXPECT_TRUE(mm_.messages.shown[0].text.contains("\n" + data("ORNEK1.PKD.tmpAb12Cd")));
         }},
        {"the user's own journal given a second name",
         [&] { linkedJournal(0600); },
         QStringLiteral("ORNEK.PCK setinin yarıda kesilen kaydı tamamlandı.\n\nYeni içerikleriyle kaydedilenler:\nORNEK1"),
         true, 0, false,
         [&] {
             EXPECT_EQ(testsupport::readBytes(data("ORNEK1.PKD")), hostile) << "the user's own save is finished";
             EXPECT_TRUE(testsupport::readBytes(data("ikinci-ad")).startsWith("FEEDSUITE-KAYDET 1\n"))
                 << "its second name stays";
         }},
        {"a complete journal whose set file's work file is gone",
         [&] {
             plantWork(data("ORNEK1.PKD.tmpAb12Cd"));
             plantJournal(set, {{"ORNEK.PCK", set, data("ORNEK.PCK.tmpAb12Cd"), {}, old(set), digest(hostile)},
                                {"ORNEK1", data("ORNEK1.PKD"), data("ORNEK1.PKD.tmpAb12Cd"), {}, old(data("ORNEK1.PKD")),
                                 digest(hostile)}}, true);
         },
         QStringLiteral("ORNEK.PCK setinin yarıda kesilen kaydı bütün olarak tamamlanamadığı için geri alındı (ORNEK.PCK "
                        "dosyasının yeni içeriğini tutan çalışma dosyası yok); set dosyası ve formülleri kayıttan önceki "
                        "halleriyle duruyor.\n\nEski içeriklerini koruyanlar (bu kayıttaki değişiklikleri kaydedilmedi):"
                        "\nORNEK.PCK\nORNEK1\n\nBu kaydın yeni içerikleri, yanlarında şu adlarla saklandı:\n") +
             data("ORNEK1.PKD.kaydin-yeni-icerigi"),
         false, 0, false,
         // The new contents of a save undone are set aside, never removed.
         [&] { EXPECT_EQ(testsupport::readBytes(data("ORNEK1.PKD.kaydin-yeni-icerigi")), hostile); }},
        // Formulas outside the data folder are a set's only beside its set file: without it the save waits.
        {"a set file that does not exist in a folder of canaries",
         [&] {
             plantJournal(canary("YOK.PCK"), {{"Y", canary("Y.PKD"), canary("Y.PKD.tmpAbCdEf"), {}, old(canary("Y.PKD")),
                                               old(canary("Y.PKD.tmpAbCdEf"))}}, true);
         },
         QStringLiteral("YOK.PCK setinin yarıda kesilen kaydının bir dosyası yerinde yok: ") + canary("YOK.PCK") +
             QStringLiteral(". Hiçbir dosya değiştirilmedi"),
         false, 1},
        {"labels with line breaks",
         [&] {
             plantWork(data("ORNEK1.PKD.tmpAb12Cd"));
             plantJournal(set, {{"ORNEK1\nORNEK.PCK setinin yarıda kesilen kaydı tamamlandı.\r\nX", data("ORNEK1.PKD"),
                                 data("ORNEK1.PKD.tmpAb12Cd"), {}, old(data("ORNEK1.PKD")), digest(hostile)}}, true);
         },
         QStringLiteral("ORNEK.PCK setinin yarıda kesilen kaydı tamamlandı.\n\nYeni içerikleriyle kaydedilenler:\n"
                        "ORNEK1\\nORNEK.PCK setinin yarıda kesilen kaydı tamamlandı.\\r\\nX"),
         true},
        {"a torn journal",
         [&] {
             plantWork(data("ORNEK1.PKD.tmpAb12Cd"));
             const QByteArray whole = journalText(set, {{"ORNEK1", data("ORNEK1.PKD"), data("ORNEK1.PKD.tmpAb12Cd"), {},
                                                         old(data("ORNEK1.PKD")), digest(hostile)}}, true);
             ASSERT_TRUE(testsupport::writeBytes(journal(), whole.left(whole.indexOf("file ") + 40)));
         },
         QStringLiteral(".ORNEK.PCK.Ab12Cd.kaydet-gunlugu kayıt günlüğü hiçbir dosya adlandırmıyor")},
        {"an empty journal", [&] { ASSERT_TRUE(testsupport::writeBytes(journal(), "")); },
         QStringLiteral(".ORNEK.PCK.Ab12Cd.kaydet-gunlugu kayıt günlüğü hiçbir dosya adlandırmıyor; hiçbir dosya "
                        "değiştirilmedi. Günlük silindi.")},
        {"a journal whose folder is away", [&] {
             const QString away = mm_.env.path("gone/KARMA.PCK");
             plantJournal(away, {{"KARMA.PCK", away, away + ".tmpAbCdEf", {}, {}, digest(hostile)}}, true);
         },
         QStringLiteral("KARMA.PCK setinin yarıda kesilen kaydının klasörüne şu anda erişilemiyor: ") + mm_.env.path("gone") +
             QStringLiteral(". Hiçbir dosya değiştirilmedi; kayıt günlüğü ve kaydın dosyaları korunuyor. Klasör yeniden "
                            "erişilebilir olduğunda programın bir sonraki açılışında kayıt tamamlanacak."),
         false, 1},
    };

    for (const Case& c : cases) {
        if (c.asRoot && ::geteuid() != 0) {
            std::cout << "row left out: " << c.name << ": only root gives a file to another user\n";
            continue;
        }
        for (const bool multiMix : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (multiMix ? ", Pelvan_Riz10" : ", Ruduva_Rir28"));
            reset();
            c.plant();
            const QMap<QString, QString> before = canaries(!c.renames);
            mm_.messages.shown.clear();
            firstWindowBoxes_ = -1;
            reached_ = false;
            if (multiMix) startMultiMix();
            else startSingleMix();
            EXPECT_TRUE(reached_) << "the start reaches its first window";
            ASSERT_EQ(firstWindowBoxes_, 1) << "one box before it";
            const platform::MessageBoxRequest& box = mm_.messages.shown[0];
            EXPECT_EQ(box.caption, QStringLiteral("Uyarı..."));
            EXPECT_TRUE(box.text.contains(c.box)) << box.text.toStdString();
            EXPECT_LT(box.text.size(), 2000);
            const QMap<QString, QString> after = canaries(!c.renames);
            for (auto it = before.cbegin(); it != before.cend(); ++it)
                EXPECT_EQ(after.value(it.key(), QStringLiteral("missing")), it.value()) << it.key().toStdString();
            EXPECT_EQ(after.keys(), before.keys());
            if (c.check) c.check();
            // A journal that was not taken up is no longer under a journal's name (but another user's, and one
            // whose folder is away): the next start tells it only as one set aside.
            EXPECT_EQ(QDir(data()).entryList({"*.kaydet-gunlugu"}, QDir::AllEntries | QDir::Hidden | QDir::System).size(),
                      c.stays);
        }
    }
}

}  // namespace

}  // namespace hostile_journal_test
}  // namespace
