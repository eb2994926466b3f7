#pragma once
// The check of a problem data file that has just been written and is not yet in place: read again the
// way the program reads it, does it give the problem that was written into it? A file of a damaged
// layout (a field of the layout twice, a marker changed) may take a text where the reader does not look
// for it, or keep one where the reader takes it, so that what the program showed and wrote is not what
// the file will show next time.
#include <QString>

#include "core/problem/problem_reader.h"

struct ProblemModel;
namespace platform {
class DbfTable;
}

// Reads `written` again (quietly: no box, and a name the reference matrix does not know is no question
// but a difference) on the road `source`, and compares it with `given`, the model as the writer was
// given it: its change flags tell which lists were written, the lists not written are in the file as
// the model holds them. The saved solutions and the saved cost (parameter 8) are compared as the writer
// writes them; codes where the file has their field and the model a code; stock flags where the file has
// their field. Texts are compared without their padding blanks.
// Empty when the file reads back as given; else the first difference, for a box
// ("matris, 3. satır (HP)", "rapor parametreleri").
QString readBackDifference(platform::DbfTable& written, const ProblemModel& given, APRODIZOLUSTUR::Source source);
