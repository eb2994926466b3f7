#include "platform/system_error.h"

#include <cstring>

namespace platform {

namespace {

// strerror_r comes in two forms: the GNU one answers the text, the POSIX one fills the buffer.
[[maybe_unused]] const char* describedBy(const char* text, const char*) { return text; }
[[maybe_unused]] const char* describedBy(int failed, const char* buffer) { return failed == 0 ? buffer : ""; }

}  // namespace

QString systemErrorText(int err) {
    char buffer[256] = {};
    const char* text = describedBy(::strerror_r(err, buffer, sizeof buffer), buffer);
    return QString::fromLocal8Bit(text);
}

}  // namespace platform
