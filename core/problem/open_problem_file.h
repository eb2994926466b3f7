#pragma once
// The open problem data file (ProblemModel::CPROBFILE): its folder without a trailing "/", its full
// path without extension, its name without folder and extension. All "" when no file is open.
#include <QString>

QString PROBFILEDIR();
QString PROBFILEBASE();
QString PROBFILENAME();
