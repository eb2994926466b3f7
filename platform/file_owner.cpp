/*
 * Compares a file's owner with the effective user id; a predicate shared by the whole process can
 * only add files to the other users' side.
 */
#include "platform/file_owner.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace platform {

namespace {

std::function<bool(const struct stat&)>& othersFiles() {
    // Built on the first call, so it exists even when another static's constructor sets it.
    static std::function<bool(const struct stat&)> isOthers;
    return isOthers;
}

}  // namespace

void setOtherUsersFiles(std::function<bool(const struct stat& file)> isOthers) { othersFiles() = std::move(isOthers); }

bool isOtherUsersFile(const struct stat& file) {
    return file.st_uid != ::geteuid() || (othersFiles() && othersFiles()(file));
}

QString userName(uid_t uid) {
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(qulonglong(uid));
}

}  // namespace platform
