// A free function of the name of a listed member function, in its file: the list gives the member's one call
// (listed.txt), the file makes two under that name.
#include <QFile>

class SaveRecord {
public:
    explicit SaveRecord(QString journal) : journal_(std::move(journal)) {}
    bool removeJournal() const { return QFile::remove(journal_); }  // road

private:
    QString journal_;
};

bool dropRecord(const SaveRecord& record) { return record.removeJournal(); }

bool removeJournal(const QString& journal) {
    return QFile::remove(journal);  // road
}
