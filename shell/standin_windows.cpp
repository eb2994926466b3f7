#include "shell/standin_windows.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

#include "core/gui/icons.h"
#include "core/text/turkish_text.h"
#include "frame/settings_key.h"

StandInSelectionDialog::StandInSelectionDialog(const QString& lastUser, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Ruduva_Rir 2.8 - Uygulama Seçim Diyalogu"));
    setWindowIcon(PVNKA27().icon());

    formulation_ = new QCheckBox(QStringLiteral("Yem Formülasyonu"), this);
    maintenance_ = new QCheckBox(QStringLiteral("Bakım Uygulaması"), this);
    formulation_->setChecked(true);
    connect(formulation_, &QCheckBox::clicked, this, [this] { pick(1); });
    connect(maintenance_, &QCheckBox::clicked, this, [this] { pick(2); });

    user_ = new QLineEdit(lastUser, this);
    user_->setToolTip(QStringLiteral("Kullanıcı adı seçimi"));
    ok_ = new QPushButton(QStringLiteral("Tamam"), this);
    exit_ = new QPushButton(QStringLiteral("Çıkış"), this);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &StandInSelectionDialog::confirm);
    connect(exit_, &QPushButton::clicked, this, &QDialog::reject);

    auto* grid = new QGridLayout;
    grid->addWidget(formulation_, 0, 0);
    grid->addWidget(maintenance_, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Kullanıcı Adı:"), this), 2, 0);
    grid->addWidget(user_, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(exit_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

void StandInSelectionDialog::pick(int application) {
    formulation_->setChecked(application == 1);
    maintenance_->setChecked(application == 2);
}

void StandInSelectionDialog::confirm() {
    choice_.result = maintenance_->isChecked() ? 2 : 1;
    choice_.LOGONOK = true;
    choice_.LOGONID = TRUPPERQZ(user_->text().trimmed());
    done(choice_.result);
}

ApplicationChoice StandInSelection::choose(const QString& lastUser) {
    StandInSelectionDialog dialog(lastUser);
    dialog.exec();
    return dialog.choice();
}

StandInShellWindow::StandInShellWindow(int mode, QWidget* parent) : QMainWindow(parent), mode_(mode) {
    setWindowTitle(mode == 2 ? QStringLiteral("Ruduva_Rir 2.8 - Bakım Uygulaması")
                             : QStringLiteral("Ruduva_Rir 2.8 - Yem Formülasyonu"));
    setWindowIcon(PVNKA27().icon());
    body_ = new QLabel(windowTitle(), this);
    body_->setAlignment(Qt::AlignCenter);
    setCentralWidget(body_);
    statusBar();
}

QRect StandInShellWindow::builtInFrame(const QRect& available) {
    const QSize size(std::min(800, available.width() > 0 ? available.width() : 800),
                     std::min(600, available.height() > 0 ? available.height() : 600));
    if (available.isEmpty()) return QRect(QPoint(0, 0), size);
    QRect frame(QPoint(0, 0), size);
    frame.moveCenter(available.center());
    return frame;
}

void StandInShellWindow::RESETSHELLPOSITION() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    const QRect frame = settingskey::shellFrame(settingskey::read(settingskey::kScreenPosition),
                                                builtInFrame(available), available);
    setGeometry(frame);
}

void StandInShellWindow::DOOPENFILE(const QString& file, const QString& flag) {
    Q_UNUSED(flag);
    openedFile_ = file;
    statusBar()->showMessage(file);
}

void StandInShellWindow::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    if (event->isAccepted()) emit closed();
}

namespace {

class StandInShellHandle : public ShellWindowHandle {
public:
    explicit StandInShellHandle(int mode) : window_(new StandInShellWindow(mode)) {}
    ~StandInShellHandle() override { delete window_; }

    void RESETSHELLPOSITION() override { window_->RESETSHELLPOSITION(); }
    void show() override { window_->show(); }
    void DOOPENFILE(const QString& file, const QString& flag) override { window_->DOOPENFILE(file, flag); }
    void runUntilClosed() override {
        if (!window_ || !window_->isVisible()) return;
        QEventLoop loop;
        QObject::connect(window_, &StandInShellWindow::closed, &loop, &QEventLoop::quit);
        loop.exec();
    }

private:
    QPointer<StandInShellWindow> window_;
};

}  // namespace

std::unique_ptr<ShellWindowHandle> StandInShellFactory::create(int mode) {
    return std::make_unique<StandInShellHandle>(mode);
}
