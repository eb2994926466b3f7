#include "frame/settings_key.h"

#include <QStringList>
#include <algorithm>

#include "platform/registry.h"
#include "platform/settings_store.h"

namespace settingskey {

namespace {

CLASS_HKLM settingsKey() {
    CLASS_HKLM key;
    key.WORKING_SUBKEY(QString::fromLatin1(platform::kSettingsKey));
    return key;
}

QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// A whole number without sign, or with a leading "-"; blanks around it are allowed.
std::optional<int> wholeNumber(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 10) return std::nullopt;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c.isDigit() && c.unicode() < 128) continue;
        if (c == QLatin1Char('-') && i == 0 && t.size() > 1) continue;
        return std::nullopt;
    }
    bool ok = false;
    const int value = t.toInt(&ok);
    if (!ok) return std::nullopt;
    return value;
}

}  // namespace

QString read(const QString& name) { return settingsKey().GETSTRING({}, name); }

int write(const QString& name, const QString& text) { return settingsKey().WRITESTRING({}, name, text); }

bool refMatSourceFromValue(const QString& value) { return value == QLatin1String("1"); }

std::optional<QString> kvttRewrite(const QString& value) {
    if (value == QLatin1String("1")) return QStringLiteral("2");
    return std::nullopt;
}

QString formatScreenPosition(const QRect& frame) {
    return QStringList{QString::number(std::max(0, frame.left())), QString::number(std::max(0, frame.top())),
                       QString::number(frame.width()), QString::number(frame.height())}
        .join(QLatin1Char(','));
}

std::optional<QRect> parseScreenPosition(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t == QLatin1String("1")) return std::nullopt;
    const QStringList parts = t.split(QLatin1Char(','));
    if (parts.size() != 4) return std::nullopt;
    int numbers[4];
    for (int i = 0; i < 4; ++i) {
        const std::optional<int> n = wholeNumber(parts.at(i));
        if (!n) return std::nullopt;
        numbers[i] = *n;
    }
    if (numbers[2] <= 0 || numbers[3] <= 0) return std::nullopt;
    return QRect(numbers[0], numbers[1], numbers[2], numbers[3]);
}

QRect shellFrame(const QString& stored, const QRect& builtIn, const QRect& available) {
    const std::optional<QRect> saved = parseScreenPosition(stored);
    QRect frame = (saved && (available.isEmpty() || saved->intersects(available))) ? *saved : builtIn;
    if (available.isEmpty()) return frame;
    frame.setWidth(std::min(frame.width(), available.width()));
    frame.setHeight(std::min(frame.height(), available.height()));
    if (frame.right() > available.right()) frame.moveRight(available.right());
    if (frame.bottom() > available.bottom()) frame.moveBottom(available.bottom());
    if (frame.left() < available.left()) frame.moveLeft(available.left());
    if (frame.top() < available.top()) frame.moveTop(available.top());
    return frame;
}

}  // namespace settingskey

bool ACTMATKAYCONT(bool referenceMatrix) {
    return settingskey::write(settingskey::kRefMatSource, settingskey::flag(referenceMatrix)) == 0;
}

LoginSwitch& loginSwitch() {
    static LoginSwitch loginSwitch;
    return loginSwitch;
}

bool STARTLOGONCONT(bool ask) {
    if (settingskey::write(settingskey::kAskLogin, settingskey::flag(ask)) != 0) return false;
    loginSwitch().LASKLOGIN = ask;
    return true;
}

bool STARTLOGOSHOWCONT(bool show) { return settingskey::write(settingskey::kShowLogo, settingskey::flag(show)) == 0; }

QString COMMPATHANDEXE(const QString& extension) {
    CLASS_HKCR classes;
    const QString type = classes.GETSTRING(extension, {});
    const QString commandKey = type.isEmpty() ? QStringLiteral("\\Applications\\AcroRD32.EXE\\Shell\\Read\\Command")
                                              : type + QStringLiteral("\\Shell\\Open\\Command");
    classes.WORKING_SUBKEY(commandKey);
    const QString command = classes.GETSTRING({}, {});
    return command.isEmpty() ? QString() : QZGETCMDEXE(command);
}

QString QZGETCMDEXE(const QString& commandLine) {
    QString rest = commandLine;
    const int first = rest.indexOf(QLatin1Char('"'));
    if (first < 0) return rest;
    rest = rest.mid(first + 1);
    const int second = rest.indexOf(QLatin1Char('"'));
    return second < 0 ? rest : rest.left(second);
}
