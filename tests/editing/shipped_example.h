#pragma once
// Reads an example problem of the shipped data (by file name, "ORNEK1.PKD") into the problem model
// through the problem reader, on the file road; false when it cannot be opened or read.
#include <QString>
#include "tests/common/build_paths.h"

#include "tests/common/working_problem.h"
#include "core/problem/problem_reader.h"
#include "platform/dbf/dbf_table.h"

namespace editingtests {

inline bool readShippedExample(const char* name) {
    platform::DbfTable table;
    if (!table.open(buildpaths::path(buildpaths::kDefaultDataDir, "/Data/") + QLatin1String(name), platform::DbfShare::Shared,
                    platform::DbfAccess::ReadOnly))
        return false;
    APRODIZOLUSTUR reader(problemModel(), table);
    return reader.RESULT == 1;
}

}  // namespace editingtests
