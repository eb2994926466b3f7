#pragma once
// INIFILE: typed access to one INI file through the profile engine (platform/profile_ini.h). Values are
// text: logic values "TRUE"/"FALSE", whole numbers their decimal digits. A name without a folder is the
// file of that name in the per-user settings folder. Nothing raises: numbers read 0, texts read empty,
// logic values read false when the file, section or key is missing; writes answer their success.
#include <QList>
#include <QPair>
#include <QString>

class INIFILE {
public:
    explicit INIFILE(const QString& fileName = QString());

    QString FILENAME() const { return fileName_; }
    void FILENAME(const QString& fileName) { fileName_ = fileName; }
    // The file the name stands for.
    QString path() const;

    // Creates the file or empties an existing one. Refuses the name "WIN" (any case, blanks around).
    bool CREATE();

    int GETINT(const QString& section, const QString& key) const;     // the leading number, else 0
    QString GETSTRING(const QString& section, const QString& key) const;  // trimmed, "" when missing
    QString GETSTRINGUPPER(const QString& section, const QString& key) const;  // Turkish capitals
    bool GETLOGIC(const QString& section, const QString& key) const;  // "TRUE", "ON" or "YES"
    QList<QPair<QString, QString>> GETSECTION(const QString& section) const;  // {key, value} in file order

    bool SETSTRING(const QString& section, const QString& key, const QString& value);
    bool SETLOGIC(const QString& section, const QString& key, bool value);
    bool SETINT(const QString& section, const QString& key, int value);
    bool DELETEENTRY(const QString& section, const QString& key);
    bool DELETESECTION(const QString& section);

private:
    QString fileName_;
};
