#pragma once
// What a report editor window needs of the shell that holds it. The shell's report-editor mode
// implements it and hands it to each window it opens.
class PADWIN;

class ReportEditorHost {
public:
    virtual ~ReportEditorHost() = default;
    // The window has closed: it leaves the shell's list of editor windows (the last one leaving returns
    // the shell to its normal mode).
    virtual void RE_REMOVECHILD(PADWIN* window) = 0;
    // Closes every child window of the shell; each editor window asks its own close question.
    virtual void closeAllChildWindows() = 0;
    // Back to the shell's normal mode: its toolbar shown, the list of editor windows empty.
    virtual void RETURNTOMAIN() = 0;
};
