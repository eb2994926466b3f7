#pragma once
// `WINTIPOFDAY`: the modal tip-of-the-day dialog. It shows one tip (a heading and a text) at a time from a
// list the caller gives or from a record source, steps forwards (wrapping to the first tip) and backwards
// (stopping at the first), and offers "&Daha fazla bilgi" for tips that have more to tell and the
// "Başlarken göster" check box. The caller sets `LASTTIP` and `SHOWONSTARTUP` before showing and reads
// them back afterwards; the dialog keeps nothing itself.
//
// `LIGHTBULB` is the dialog's light-bulb picture; `BITMAPFROMDISK` a picture read from a file.
#include <QDialog>
#include <QString>
#include <QVariant>

#include <memory>
#include <variant>

#include "core/gui/icons.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class ARRAYSERVER;
namespace platform {
class DbfTable;
}

// A record source of tips: one record per tip with the fields HEADING, TIPTEXT and SHOWMORE.
class TipSource {
public:
    virtual ~TipSource() = default;
    virtual void goTo(int recNo) = 0;
    virtual void skip(int count) = 0;
    virtual void goTop() = 0;
    virtual bool eof() const = 0;
    virtual int recNo() const = 0;
    virtual int recCount() const = 0;
    virtual void close() = 0;
    virtual QVariant field(const QString& name) const = 0;
};

// Sources over a DBF table (`DBSERVERR` among them) and over an array server; the table or server stays
// the caller's and must outlive the source.
std::unique_ptr<TipSource> dbfTipSource(platform::DbfTable& table);
std::unique_ptr<TipSource> arrayServerTipSource(ARRAYSERVER& server);

class LIGHTBULB : public BITMAP {
public:
    LIGHTBULB();
    // The picture drawn at any size.
    static QPixmap picture(QSize size);
};

// A picture read from a file; a failed read gives a null picture.
class BITMAPFROMDISK : public BITMAP {
public:
    explicit BITMAPFROMDISK(const QString& fileName);
};

class WINTIPOFDAY : public QDialog {
    Q_OBJECT
public:
    struct Tip {
        QString heading;
        QString text;
        bool showMore = false;
    };

    explicit WINTIPOFDAY(QWidget* owner = nullptr);
    ~WINTIPOFDAY() override;

    void TIP(const QList<Tip>& tips);
    void TIP(std::unique_ptr<TipSource> source);

    int LASTTIP() const { return lastTip_; }
    void LASTTIP(int tip) { lastTip_ = tip; }
    bool CLOSESERVER() const { return closeServer_; }
    void CLOSESERVER(bool close) { closeServer_ = close; }
    bool SHOWONSTARTUP() const;
    void SHOWONSTARTUP(bool show);

    void NEXTTIP();
    void PREVIOUSTIP();
    void LOADTIP();
    // Moves to the tip after LASTTIP, puts the focus on "&Kapat" and runs the dialog.
    int SHOW();
    // More information on tip LASTTIP: nothing here; a subclass tells more.
    virtual void MOREINFO() {}

    QPushButton* previousButton() const { return previous_; }
    QPushButton* nextButton() const { return next_; }
    QPushButton* closeButton() const { return close_; }
    QPushButton* moreButton() const { return more_; }
    QCheckBox* showOnStartupBox() const { return showOnStartup_; }
    QLabel* headingLabel() const { return heading_; }
    QPlainTextEdit* textEdit() const { return text_; }

    // The predefined colours the dialog uses: 7 the panel, 4 the heading text, 1 the tip text.
    static QColor predefinedColour(int number);

protected:
    void done(int result) override;

private:
    int tipCount() const;

    QLabel* backdrop_ = nullptr;
    QPushButton* previous_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* close_ = nullptr;
    QPushButton* more_ = nullptr;
    QCheckBox* showOnStartup_ = nullptr;
    QLabel* heading_ = nullptr;
    QLabel* bulb_ = nullptr;
    QPlainTextEdit* text_ = nullptr;

    std::variant<std::monostate, QList<Tip>, std::unique_ptr<TipSource>> tip_;
    int lastTip_ = 0;
    bool closeServer_ = true;
};
