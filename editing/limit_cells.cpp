/*
 * Keeps the lower, upper and fixed limits of one record consistent while one of them is typed or
 * pasted: the lower must stay under the upper, and a fixed value excludes both. typedValueRule
 * takes a record number and returns the text to keep; pasteRule works on the server's current
 * record and can refuse with nullopt. Either may also overwrite the neighbouring cells.
 */
#include "editing/limit_cells.h"

#include "core/problem/problem_model.h"
#include "core/text/field_text.h"
#include "core/text/messages.h"
#include "core/text/number_text.h"
#include "platform/grid/array_server.h"
#include "platform/message_service.h"

using platform::ArrayServer;

namespace limitcells {

namespace {

void informFixedFirst(QWidget* owner) {
    ERRBEEP();
    platform::MessageService::current().show(
        {owner, QStringLiteral("Uyarı..."), FIXEDFIRSTTEXT, platform::mb::IconInformation});
}

}  // namespace

// Takes its own copy because replace works in place; 2,5 and 2.5 compare as equal.
double limitValue(QString text) { return numberTextValue(text.replace(QLatin1Char(','), QLatin1Char('.'))); }

QString typedValueRule(ArrayServer& s, int rec, const LimitFields& f, LimitCell cell, const QString& typed,
                       QWidget* owner) {
    QString t = typed;
    if (isBlankText(t) || cell == LimitCell::Other) return t;
    const int lowerPos = s.fieldPos(f.lower);
    const int upperPos = s.fieldPos(f.upper);
    const QString fixed = s.value(rec, f.fixed).toString();
    const QString lower = s.value(rec, lowerPos).toString();
    const QString upper = s.value(rec, upperPos).toString();
    if (cell == LimitCell::Lower && !isBlankText(upper)) {
        // With an upper limit of 5, typing 5 as the lower keeps it and overwrites the upper cell,
        // while typing 7 comes back empty.
        if (limitValue(t) == limitValue(upper))
            s.putValue(rec, upperPos, B11());
        else if (limitValue(t) > limitValue(upper))
            t.clear();
    }
    if (cell == LimitCell::Upper && !isBlankText(lower)) {
        if (limitValue(t) == limitValue(lower))
            s.putValue(rec, lowerPos, B11());
        else if (limitValue(t) < limitValue(lower))
            t.clear();
    }
    if ((cell == LimitCell::Lower || cell == LimitCell::Upper) && !isBlankText(fixed) && !isBlankText(t)) {
        informFixedFirst(owner);
        t.clear();
    }
    if (cell == LimitCell::Fixed) {
        if (!isBlankText(lower)) s.putValue(rec, lowerPos, B11());
        if (!isBlankText(upper)) s.putValue(rec, upperPos, B11());
    }
    return t;
}

std::optional<QString> pasteRule(ArrayServer& s, const LimitFields& f, LimitCell cell, const QString& entry,
                                 QString& clipboard, QWidget* owner) {
    QString c = entry;
    const QString fixed = s.fieldGet(f.fixed).toString();
    const QString lower = s.fieldGet(f.lower).toString();
    const QString upper = s.fieldGet(f.upper).toString();
    // Stricter than typing: pasting 5 under an upper limit of 5 is refused too, before any cell is
    // touched.
    if (cell == LimitCell::Lower && !isBlankText(upper) && limitValue(c) >= limitValue(upper)) {
        ERRMESS(owner, QStringLiteral("Hata..."), MISMATCHTEXT);
        return std::nullopt;
    }
    if (cell == LimitCell::Upper && !isBlankText(lower) && limitValue(c) <= limitValue(lower)) {
        ERRMESS(owner, QStringLiteral("Hata..."), MISMATCHTEXT);
        return std::nullopt;
    }
    if ((cell == LimitCell::Lower || cell == LimitCell::Upper) && !isBlankText(fixed)) {
        informFixedFirst(owner);
        // The caller's clipboard text is replaced as well, so it no longer holds the refused
        // value.
        clipboard = B11();
        c = B11();
    }
    if (cell == LimitCell::Fixed) {
        if (!isBlankText(lower)) s.fieldPut(f.lower, B11());
        if (!isBlankText(upper)) s.fieldPut(f.upper, B11());
    }
    return c;
}

}  // namespace limitcells
