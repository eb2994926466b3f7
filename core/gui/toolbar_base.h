#pragma once
// Toolbars of the programs' windows. A button has an image number of the standard toolbar images
// (icons.h) and the command number it issues; once the toolbar belongs to a menu, a button and the menu
// item of the same command are one action (same enabled state, same picture).
#include <QToolBar>

#include <memory>

#include "core/gui/menu_base.h"

class TOOLBAR : public QToolBar {
    Q_OBJECT
public:
    struct Button {
        int imageNumber = 0;  // 0 for a separator
        int commandId = 0;
        QString tip;
        QAction* action = nullptr;
    };

    explicit TOOLBAR(QWidget* parent = nullptr);
    ~TOOLBAR() override;

    // Appends a button with the image and command; image number 0 appends a separator.
    TOOLBAR& APPENDITEM(int imageNumber, int commandId = 0);
    // Tooltip of the button with that image and command.
    void ADDTIPTEXT(int imageNumber, int commandId, const QString& tip);

    // A toolbar as a table: buttons in order, each with its image, command and tip (image 0: a
    // separator, no tip).
    struct ButtonSpec {
        int imageNumber = 0;
        int commandId = 0;
        const char* tip = nullptr;  // UTF-8
    };
    TOOLBAR& appendButtons(const QList<ButtonSpec>& buttons);

    // Settings of the toolbar's look, kept for the window that shows it.
    void BUTTONSTYLE(int style) { buttonStyle_ = style; }
    int BUTTONSTYLE() const { return buttonStyle_; }
    void FLAT(bool flat) { flat_ = flat; }
    bool FLAT() const { return flat_; }
    void ENABLEBANDS(bool bands) { bands_ = bands; }
    bool ENABLEBANDS() const { return bands_; }

    const QList<Button>& buttons() const { return buttons_; }
    // The action of the first button with that command, nullptr when none.
    QAction* buttonAction(int commandId) const;
    MENU* menu() const { return menu_; }

    // Called by MENU::setToolbar: the buttons take over the menu's actions of the same commands.
    void attachTo(MENU* menu);

signals:
    // A button was pressed while no menu is attached.
    void commandChosen(int id);

protected:
    // Called for every appended button or separator.
    virtual void buttonAppended(int imageNumber, int commandId);

private:
    void shareAction(Button& button);

    QList<Button> buttons_;
    QPointer<MENU> menu_;
    int buttonStyle_ = 0;
    bool flat_ = false;
    bool bands_ = false;
};

// Toolbar that also records, for every button, which command it issues and which image it shows, for the
// menu pictures.
class DCTOOLBAR : public TOOLBAR {
    Q_OBJECT
public:
    explicit DCTOOLBAR(QWidget* parent = nullptr);

    // Appends {command id, image number - 1, text} to the picture list; returns the toolbar.
    DCTOOLBAR& ADDMENUBITMAPS(int imageNumber, const QVariant& commandId, const QString& text);
    std::shared_ptr<MenuBitmapList> BITMAPS() const { return bitmaps_; }

protected:
    void buttonAppended(int imageNumber, int commandId) override;

private:
    std::shared_ptr<MenuBitmapList> bitmaps_;
};
