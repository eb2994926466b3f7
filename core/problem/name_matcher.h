#pragma once
// The question the problem reader asks when a name of the problem is unknown to the reference data:
// which of the candidate names is the same thing? The shell answers it with its matching dialog
// (`CB_HSEC`); tests install a scripted matcher. Core code sees only this interface.
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

struct NameMatchRequest {
    QWidget* owner = nullptr;   // owner of the modal dialog
    QString caption;            // "Besin Maddelerini Eşleştir" or "Yem Maddelerini Eşleştir"
    QString name;               // the problem's name that has no counterpart
    QStringList candidates;     // the reference names to choose from, in the caller's order
    QList<int> candidateCodes;  // codes of the candidates where the caller has them (feedstuffs); else empty
};

struct NameMatchAnswer {
    static constexpr int Cancel = 0;  // "İptal": stop the whole read
    static constexpr int Chosen = 1;  // "Tamam" with a candidate: use candidates[selected]
    static constexpr int Skip = 2;    // "Altla": drop the name from the problem

    int result = Cancel;
    int selected = -1;  // 0-based position in NameMatchRequest::candidates when result is Chosen
};

class NameMatcher {
public:
    virtual ~NameMatcher() = default;
    // Asks modally; the answer's result is Cancel, Chosen or Skip.
    virtual NameMatchAnswer match(const NameMatchRequest& request) = 0;

    // The matcher in use: the one installed last, else one that cancels every question (a read that
    // needs an answer nobody can give stops instead of guessing).
    static NameMatcher& current();
    // Installs a matcher (not owned); nullptr restores the cancelling default.
    static void install(NameMatcher* matcher);
};

// Installs a matcher for the lifetime of the object, restoring the previous one afterwards.
class ScopedNameMatcher {
public:
    explicit ScopedNameMatcher(NameMatcher* matcher);
    ~ScopedNameMatcher();
    ScopedNameMatcher(const ScopedNameMatcher&) = delete;
    ScopedNameMatcher& operator=(const ScopedNameMatcher&) = delete;

private:
    NameMatcher* previous_;
};
