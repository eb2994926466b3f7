#pragma once
// A file that a save cannot change, for as long as the object lives, made the way the machine allows: the
// immutable attribute (chattr +i; root, on a file system that keeps it), else its write permission taken
// away (which binds a user other than root), else the system's answer to such a file (EPERM) injected
// where a save holds the file for its replacement (setAppendLockOpenFault, core/tables/staged_files.h).
// Put back when the object goes. how() says which, for a failure's message.
#include <QFile>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/tables/staged_files.h"
#include "platform/system_error.h"

namespace testsupport {

class UnchangeableFile {
public:
    enum class Way { ImmutableAttribute, NoWritePermission, InjectedAnswer };

    explicit UnchangeableFile(const QString& path) : path_(QFile::encodeName(path)) {
        if (makeImmutable()) return;
        struct stat st {};
        if (::geteuid() != 0 && ::stat(path_.constData(), &st) == 0 && ::chmod(path_.constData(), st.st_mode & 0555) == 0) {
            way_ = Way::NoWritePermission;
            mode_ = st.st_mode & 07777;
            return;
        }
        way_ = Way::InjectedAnswer;
        setAppendLockOpenFault(EPERM);
    }
    ~UnchangeableFile() {
        switch (way_) {
        case Way::ImmutableAttribute:
            if (const int fd = ::open(path_.constData(), O_RDONLY | O_CLOEXEC); fd >= 0) {
                ::ioctl(fd, FS_IOC_SETFLAGS, &flags_);
                ::close(fd);
            }
            break;
        case Way::NoWritePermission:
            ::chmod(path_.constData(), mode_);
            break;
        case Way::InjectedAnswer:
            setAppendLockOpenFault(0);
            break;
        }
    }
    UnchangeableFile(const UnchangeableFile&) = delete;
    UnchangeableFile& operator=(const UnchangeableFile&) = delete;

    // The system's answer to a write of the file: EPERM (the attribute, or its injected answer) or EACCES
    // (the permission).
    int writeErrno() const { return way_ == Way::NoWritePermission ? EACCES : EPERM; }
    QString how() const {
        switch (way_) {
        case Way::ImmutableAttribute: return QStringLiteral("the immutable attribute");
        case Way::NoWritePermission: return QStringLiteral("no write permission (") + attributeRefusal_ + QLatin1Char(')');
        case Way::InjectedAnswer: break;
        }
        return QStringLiteral("the system's answer injected (") + attributeRefusal_ +
               QStringLiteral(", and root writes a file without write permission)");
    }

private:
    bool makeImmutable() {
        const int fd = ::open(path_.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            attributeRefusal_ = QStringLiteral("the file does not open: ") + platform::systemErrorText(errno);
            return false;
        }
        int flags = 0;
        bool made = false;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
            attributeRefusal_ = QStringLiteral("the file system keeps no attributes: ") + platform::systemErrorText(errno);
        } else if (const int immutable = flags | FS_IMMUTABLE_FL; ::ioctl(fd, FS_IOC_SETFLAGS, &immutable) != 0) {
            attributeRefusal_ = QStringLiteral("the immutable attribute is refused: ") + platform::systemErrorText(errno);
        } else {
            made = true;
            flags_ = flags;
            way_ = Way::ImmutableAttribute;
        }
        ::close(fd);
        return made;
    }

    QByteArray path_;
    Way way_ = Way::InjectedAnswer;
    int flags_ = 0;
    mode_t mode_ = 0;
    QString attributeRefusal_;
};

}  // namespace testsupport
