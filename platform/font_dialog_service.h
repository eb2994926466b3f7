#pragma once
// The font dialog (font and text colour) goes through this service; tests script the choice.
#include <QColor>
#include <QFont>
#include <QList>
#include <deque>
#include <optional>

class QWidget;

namespace platform {

struct FontChoice {
    QFont font;
    QColor colour;
};

struct FontDialogRequest {
    QWidget* owner = nullptr;
    FontChoice initial;
    bool fixedPitchOnly = false;  // offer fixed-pitch fonts only
};

class FontDialogService {
public:
    virtual ~FontDialogService() = default;
    // The chosen font and colour, nothing when the user cancelled.
    virtual std::optional<FontChoice> chooseFont(const FontDialogRequest& request) = 0;

    static FontDialogService& current();
    static void install(FontDialogService* service);  // not owned; nullptr restores the default
};

// A modal dialog with Qt's font chooser and a colour list (the sixteen basic colours).
class QtFontDialogService : public FontDialogService {
public:
    std::optional<FontChoice> chooseFont(const FontDialogRequest& request) override;
};

// Test double: answers in order; with none left, cancels. Every request is recorded.
class ScriptedFontDialogService : public FontDialogService {
public:
    std::optional<FontChoice> chooseFont(const FontDialogRequest& request) override;
    void answer(const std::optional<FontChoice>& choice) { answers_.push_back(choice); }
    QList<FontDialogRequest> requests;

private:
    std::deque<std::optional<FontChoice>> answers_;
};

class ScopedFontDialogService {
public:
    explicit ScopedFontDialogService(FontDialogService* service);
    ~ScopedFontDialogService();
    ScopedFontDialogService(const ScopedFontDialogService&) = delete;
    ScopedFontDialogService& operator=(const ScopedFontDialogService&) = delete;

private:
    FontDialogService* previous_;
};

}  // namespace platform
