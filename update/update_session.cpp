/*
 * Connects a remote session to its window and turns status and error codes into texts. MYFTP
 * registers a callback that looks up each code's text, writes it through SessionOwner and pumps
 * events; MYHTTP registers none. The owner is a plain pointer, so it must outlive the session or
 * have the callback removed first, as FTPWIN's destructor does.
 */
#include "update/update_session.h"

#include <QCoreApplication>
#include <QHash>

#include "platform/message_service.h"

namespace update {

QString internetStatusText(int code) {
    static const QHash<int, QString> texts = {
        {10, QStringLiteral("İsim Çözümleniyor ...")},
        {11, QStringLiteral("İsim Çözümlendi ...")},
        {20, QStringLiteral("Server'e Bağlanılıyor ...")},
        {21, QStringLiteral("Server'e Bağlanıldı ...")},
        {30, QStringLiteral("İstek Gönderiliyor ...")},
        {31, QStringLiteral("İstek gönderildi")},
        {40, QStringLiteral("Cevap alınıyor ...")},
        {41, QStringLiteral("Cevap alındı")},
        {42, QStringLiteral("CTL Cevap alındı")},
        {43, QStringLiteral("Prefetch")},
        {50, QStringLiteral("Bağlantı kesiliyor ...")},
        {51, QStringLiteral("Bağlantı kesildi")},
        {70, QStringLiteral("Tutaç kapanıyor ...")},
        {100, QStringLiteral("İstek tamam")},
        {110, QStringLiteral("Yeniden yönlendirme")},
    };
    // The result must be null, not just empty, because INTERNETSTATUS tests isNull() to leave the
    // line unchanged.
    if (code == 60) return QString();
    // A code outside the table, such as 99, gives the text for an unknown state.
    return texts.value(code, QStringLiteral("Bilinmeyen FTP Durumu"));
}

MYFTP::MYFTP(SessionOwner* owner, const QString& caption, const platform::RemoteSessionOptions& options)
    : RemoteSession(Protocol::Ftp, caption, options), owner_(owner) {
    setStatusCallback([this](int code) { INTERNETSTATUS(0, code); });
}

void MYFTP::INTERNETSTATUS(int, int code, const void*, int) {
    const QString text = internetStatusText(code);
    if (text.isNull()) return;
    if (owner_) owner_->FTPSTATUS(text);
    // Repaints the label at once, but also delivers clicks, so the owner must guard against
    // re-entry.
    QCoreApplication::processEvents();
}

MYHTTP::MYHTTP(SessionOwner* owner, const QString& caption, const platform::RemoteSessionOptions& options)
    : RemoteSession(Protocol::Http, caption, options), owner_(owner) {}

// A code without a text of its own keeps its number: 12345 would give "İnternet hatası 12345".
QString INETERRORMSG(quint32 code) {
    if (code == 0) return QString();
    const QString text = platform::internetErrorText(int(code));
    return text.isEmpty() ? QStringLiteral("İnternet hatası %1").arg(code) : text;
}

int RAISEFTPERROR(const platform::RemoteSession* session, QWidget* owner) {
    const int number = session ? session->error() : 0;
    const QString text = session ? session->errorMessage() : QString();
    platform::MessageBoxRequest box;
    box.owner = owner;
    box.kind = platform::mb::Ok;
    // Both parts are required. Number 12 with an empty text shows the generic box, yet 12 is still
    // returned.
    if (number > 0 && !text.isEmpty()) {
        box.caption = QStringLiteral("FTP hatası %1").arg(number);
        box.text = text;
    } else {
        box.caption = QStringLiteral("Hata...");
        box.text = QStringLiteral("İşlem tamamlanamadı...");
    }
    platform::MessageService::current().show(box);
    return number;
}

}  // namespace update
