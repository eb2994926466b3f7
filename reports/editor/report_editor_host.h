#pragma once
// What a report editor window needs of the shell that holds it. The shell's report-editor mode
// implements it and hands it to each window it opens.
#include <QString>

#include <functional>

class ED_CONT_MENU;
class PADWIN;

// What the editor of one program says and does differently from the single-mix program's: the texts
// of its questions and messages, the save items and the context menu of the text. The defaults are the
// single-mix program's.
struct ReportEditorVariant {
    // Close question of a changed text: the window's caption followed by this.
    QString closeQuestion = QStringLiteral(" dosyasındaki metin değiti...\n\nDeğişiklikleri kaydetmek istiyor musunuz?");
    // Question before "&Farklı Kaydet" replaces a file: the file name followed by this.
    QString overwriteQuestion = QStringLiteral(" dosyası mevcut.\n\nÜzerine yazılmasını istiyor musunuz?");
    // Error box of a text file that cannot be read: its caption, and the text after the file name.
    QString readErrorCaption = QStringLiteral("Dosya Açma Hatası...");
    QString readError = QStringLiteral(" dosyası okunamıyor...");
    // False: typing enables "&Kaydet". True: "&Kaydet" and "&Farklı Kaydet" both follow the text,
    // enabled while it holds anything and greyed when it is empty.
    bool saveItemsFollowText = false;
    // Makes the context menu of a window's text; empty: the window keeps its standard one.
    std::function<ED_CONT_MENU*()> contextMenu;
};

class ReportEditorHost {
public:
    virtual ~ReportEditorHost() = default;
    // The window has closed: it leaves the shell's list of editor windows (the last one leaving returns
    // the shell to its normal mode).
    virtual void RE_REMOVECHILD(PADWIN* window) = 0;
    // Closes every child window of the shell; each editor window asks its own close question.
    virtual void closeAllChildWindows() = 0;
    // Back to the shell's normal mode: its main menu shown, the list of editor windows empty.
    virtual void RETURNTOMAIN() = 0;
    // The program's texts and ways of the editor.
    virtual ReportEditorVariant editorVariant() const { return {}; }
};
