#pragma once
// The system's own description of an error number (errno), in the text the programs show beside their
// own words in error boxes and statuses.
#include <QString>

namespace platform {

// The description of `err` in the encoding of the locale ("No such file or directory"); safe to call from
// any thread.
QString systemErrorText(int err);

}  // namespace platform
