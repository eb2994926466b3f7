// A second call of a listed road's primitive in its function, in a lambda there: the list gives one call
// (listed.txt), the function makes two.
#include <QFile>
#include <QStringList>

bool failJournal(const QString& journal, const QStringList& targets) {
    const auto dropTargets = [&targets] {
        for (const QString& target : targets) QFile::remove(target);  // road
    };
    dropTargets();
    return QFile::remove(journal);  // road
}
