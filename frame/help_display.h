#pragma once
// The help display of both programs' shells: the pages of one help book (a folder of HTML pages in the
// program folder) in a browser window.
#include <QString>
#include <QWidget>

class QTextBrowser;

// The help display: the pages of one help book shown in a browser window. The book of a help file
// "<folder>/<name>.chm" is the folder "<folder>/help/<name>", with "index.html" (keyword "HelpIndex")
// and "contents.html" (keyword "HelpContents"); any other keyword names the page "<keyword>.html".
class ShellHelpDisplay : public QWidget {
    Q_OBJECT
public:
    // `title`: the window's caption, the program's name for its help; empty: the help file's base name.
    ShellHelpDisplay(const QString& helpFile, QWidget* owner, const QString& title = {});

    QString helpFile() const { return helpFile_; }
    static QString bookFolder(const QString& helpFile);
    static QString pageOf(const QString& keyword);
    // Shows the page of the keyword and brings the window up, inside the screen (the first time centred
    // over its owner). A missing page: error box, false.
    bool showKeyword(const QString& keyword);
    QString currentPage() const { return currentPage_; }
    QTextBrowser* browser() const { return browser_; }

private:
    void placeInsideScreen();

    QString helpFile_;
    QString currentPage_;
    QTextBrowser* browser_ = nullptr;
    bool placed_ = false;
};
