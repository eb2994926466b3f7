#pragma once
// Whose a file is: this user's, or another user's (a member of a group sharing a folder, or anyone). Every check
// of a file's owner that decides what a start may do with it asks here, so that tests, which run as one user, can
// take files as another user's.
#include <QString>

#include <functional>

#include <sys/stat.h>
#include <sys/types.h>

namespace platform {

// Whether the file looked at as `file` is another user's.
bool isOtherUsersFile(const struct stat& file);

// The name of the user `uid` as the system knows it; its number where it has none.
QString userName(uid_t uid);

// For tests, which run as one user: the files `isOthers` answers true for are taken as another user's. Empty: the
// system's owners answer.
void setOtherUsersFiles(std::function<bool(const struct stat& file)> isOthers);

}  // namespace platform
