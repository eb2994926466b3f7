#pragma once
// The settings key of both programs (Software\Harmanlab_Int\PK8Setings below the local-machine root of
// the settings store), the writers of its single values, the reading of the start-up values, the shell
// position value and the look-up of the program that opens a file type.
//
//   PKpath    program folder, written by the installation
//   PKrmdo    "1" matrix contents and prices from the reference matrix, else from the problem file
//   PKkvtt    "1" is rewritten as "2" at every start
//   PKScrPos  shell position "left,top,width,height"
//   PKldlg    multi-mix program: ask for user name and password at start
//   PKlogo    multi-mix program: show the start logo
#include <QRect>
#include <QString>
#include <optional>

namespace settingskey {

inline const QString kPath = QStringLiteral("PKpath");
inline const QString kRefMatSource = QStringLiteral("PKrmdo");
inline const QString kKvtt = QStringLiteral("PKkvtt");
inline const QString kScreenPosition = QStringLiteral("PKScrPos");
inline const QString kAskLogin = QStringLiteral("PKldlg");
inline const QString kShowLogo = QStringLiteral("PKlogo");

// A string value of the settings key; "" when it is missing or not a string (trailing blanks cut).
QString read(const QString& name);
// Writes a string value, creating the key when missing; the registry's error code (0 = success).
int write(const QString& name, const QString& text);

// PKrmdo: true exactly for "1".
bool refMatSourceFromValue(const QString& value);
// PKkvtt: the value to write back at start ("2" for "1"); nothing for every other value.
std::optional<QString> kvttRewrite(const QString& value);

// PKScrPos text of a window frame: left, top, width, height as whole numbers joined by ","; left and
// top are raised to 0 when negative.
QString formatScreenPosition(const QRect& frame);
// The frame stored in a PKScrPos text: four whole numbers separated by "," (blanks around them
// allowed), width and height above 0. Nothing for "", "1" and every malformed text.
std::optional<QRect> parseScreenPosition(const QString& text);
// Where the shell goes: the stored frame when it is well formed and reaches onto the screen, else the
// built-in frame; either one made to fit inside the screen's available area (an empty area leaves
// the frame as it is).
QRect shellFrame(const QString& stored, const QRect& builtIn, const QRect& available);

}  // namespace settingskey

// Writes PKrmdo: "1" for the reference matrix, "0" for the problem file. True when it was written.
bool ACTMATKAYCONT(bool referenceMatrix);
// Writes PKldlg ("1"/"0") and, once written, sets LASKLOGIN to the argument. True when it was written.
bool STARTLOGONCONT(bool ask);

// The multi-mix program's login switch: ask for user name and password at start (PKldlg, read at its
// start and written by STARTLOGONCONT); its menu item shows it.
struct LoginSwitch {
    bool LASKLOGIN = true;
};
LoginSwitch& loginSwitch();
// Writes PKlogo ("1"/"0"). True when it was written.
bool STARTLOGOSHOWCONT(bool show);

// The program registered to open files of an extension (".pdf"): the command of the file type's open
// verb in the classes root, or of the fallback viewer's read verb when the extension has no type; ""
// when neither gives one.
QString COMMPATHANDEXE(const QString& extension);
// The program out of a command line: the text between the first and the second double quote; after
// the first one to the end when there is no second; the whole text when it holds no double quote.
QString QZGETCMDEXE(const QString& commandLine);
