#pragma once
// The update window "Program Güncelleme Arayüzü": connects to the update server (FTPS, or HTTPS when
// "HTTP Kullan" is ticked), shows the setup program on the server and in the local setup folder,
// decides by dates whether the installed program is current and downloads a newer setup program.
// It installs and starts nothing.
//
// While a connect or a transfer runs, the window's buttons, context menus and close box do nothing;
// pending events still run so that it repaints.
#include <QColor>
#include <QDialog>
#include <QFont>
#include <memory>

#include "core/gui/menu_base.h"
#include "update/file_list_view.h"
#include "update/update_session.h"
#include "update/update_settings.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace update {

// Which program the window updates.
struct UpdateVariant {
    QString PROGFILE;        // the installed program's binary, looked for in programFolder
    QString SETUPFILE;       // the setup program on the server and in the local folder
    QString programFolder;   // where the running program's binaries lie
    QColor background;       // invalid: the default
};

inline constexpr char kSingleMixProgram[] = "Ruduva_Rir28";
inline constexpr char kMultiMixProgram[] = "Pelvan_Riz10";
inline constexpr char kSingleMixSetup[] = "PVN_Dod28-setup.exe";
inline constexpr char kMultiMixSetup[] = "PVN_Dod28-setup-MB.exe";

// The single-mix program's variant: the multi-mix pair when that program lies beside the running one
// (folder: the running program's by default), else its own.
UpdateVariant singleMixVariant(const QString& programFolder = {});
// The multi-mix program's variant: always its own pair, on its background colour.
UpdateVariant multiMixVariant(const QString& programFolder = {});

// A text longer than the limit becomes "..." and its last limit + 1 characters.
QString __ADJUSTNAME(const QString& text, int limit);

class FTPWIN_FORM : public QDialog {
    Q_OBJECT
public:
    FTPWIN_FORM(QWidget* owner, const UpdateVariant& variant, const UpdateSettings& settings);

    QPushButton* OKBUTTON_ = nullptr;
    QLabel* FIXEDTEXT4 = nullptr;
    QLabel* FIXEDTEXT5 = nullptr;
    QLabel* FIXEDTEXT6 = nullptr;
    QLineEdit* FTPSERVER = nullptr;
    QLineEdit* FTPUSER = nullptr;
    QLineEdit* FTPPASSWORD = nullptr;
    QLineEdit* CURDIR_ = nullptr;
    QPushButton* FTPCONNECT_ = nullptr;
    QPushButton* FTPDISCONNECT_ = nullptr;
    QPushButton* SAVESETUP_ = nullptr;
    QLineEdit* LOCALDIR_ = nullptr;
    QLabel* FIXEDTEXT8 = nullptr;
    QLabel* FIXEDTEXT9 = nullptr;
    QLabel* FIXEDTEXT10 = nullptr;
    QProgressBar* FTPBAR_ = nullptr;
    QLabel* FTPSTATUS_ = nullptr;
    MYLISTVIEW* LOCALBOX = nullptr;
    MYLISTVIEW* FILEBOX = nullptr;
    QLineEdit* FTPPROXY = nullptr;
    QLabel* FIXEDTEXT7 = nullptr;
    QCheckBox* USEHTTP = nullptr;
    QPushButton* FTPGUNCELLE_ = nullptr;

    QString LOCALFOLDER;
    QString PROGFILE;
    QString SETUPFILE;

protected:
    void POSTINIT();

    UpdateVariant variant_;
    UpdateSettings settings_;
    QFont bold_;
    std::unique_ptr<FBMENU> fbMenu_;
    std::unique_ptr<LBMENU> lbMenu_;
};

class FTPWIN : public FTPWIN_FORM, public SessionOwner, public MenuCommandTarget {
    Q_OBJECT
public:
    FTPWIN(QWidget* owner, const UpdateVariant& variant, const UpdateSettings& settings = readUpdateSettings());
    ~FTPWIN() override;

    // Buttons.
    void OKBUTTON();
    void FTPCONNECT();
    void FTPDISCONNECT();
    void FTPGUNCELLE();
    void SAVESETUP();
    void READSETUP();

    // Update check and transfers.
    bool FTPGETFILE();
    bool GUNCELMI(QString* message);
    bool GETLOWLEVEL(const QString& name, qint64 size);
    bool PUTLOWLEVEL(const QString& name, qint64 size);
    void DELETEFILE();
    void FTPPUTFILE();
    void FTPDELETEFILE();
    void FTPREMOVEDIR();
    void FTPCREATEDIR();
    void REMOVEDIR();
    void CREATEDIR();
    QString GETDIRNAME(const FileListing& listing) const;
    QString CURRENTREMOTEFILE(bool folders = false, qint64* size = nullptr) const;
    QString CURRENTLOCALFILE(bool folders = false, qint64* size = nullptr) const;
    int RAISEFTPERROR();

    // Lists.
    void __FILLFILEBOX(const QString& folder = {}, bool select = true);
    void __FILLLOCALBOX(const QString& folder = {}, bool select = true);
    static FileListing __GETDIR(const FileListing& listing);
    static qint64 __GETSIZE(const FileListing& listing, const QString& name);
    void LISTVIEWCOLUMNCLICK(MYLISTVIEW* list, int column);

    // Properties.
    QString LOCALDIR() const { return localDir_; }
    void LOCALDIR(const QString& text);
    QString CURDIR() const { return curDir_; }
    void CURDIR(const QString& text);
    void FTPSTATUS(const QString& text) override;
    QLabel* FTPSTATUS() const { return FTPSTATUS_; }
    QProgressBar* FTPBAR() const { return FTPBAR_; }
    QWidget* ownerWidget() override { return this; }

    bool ONLINE() const { return online_; }
    bool busy() const { return busy_; }
    platform::RemoteSession* FTPSESSION() const { return session_.get(); }
    QString INIPATH() const { return iniPath_; }
    const FileListing& LOCALFILES() const { return localFiles_; }
    const FileListing& REMOTEFILES() const { return remoteFiles_; }

    bool dispatchMenuCommand(const QString& name, int id, MENU* from) override;
    FBMENU* fileBoxMenu() const { return fbMenu_.get(); }
    LBMENU* localBoxMenu() const { return lbMenu_.get(); }

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void setOnlineState(bool online);
    void box(const QString& caption, const QString& text, int icon = 0, QWidget* owner = nullptr);
    void showContextMenu(MYLISTVIEW* list, MENU* menu, const QPoint& pos);
    bool isHttp() const;
    // The guards of the remote file operations: online, and not over HTTP (each shows its box).
    bool remoteOperationAllowed();
    QString remoteChecksum(bool* present);

    std::unique_ptr<platform::RemoteSession> session_;
    QString iniPath_;
    FileListing localFiles_;
    FileListing remoteFiles_;
    QString curDir_;
    QString localDir_;
    bool online_ = false;
    bool busy_ = false;
};

// Shows the update window modal and centred on its owner; returns the dialog's result.
int runUpdateWindow(QWidget* owner, const UpdateVariant& variant);

}  // namespace update
