#pragma once
// FILEOBJECT: a file name that can also open, create, read, write and position the file it names. Every
// operation records its error in the object instead of raising it: ERRORCODE is 0 after success, 256
// after a short write ("Disk Full"), 257 after a read started at the end of the file, otherwise the
// system's error number (EBADF for an object never opened or already closed). Lines end with CR LF; the
// text operations convert between code page 1254 on disk and the program's text.
#include <QByteArray>
#include <QString>

class FILEOBJECT {
public:
    // Open modes: one access mode, optionally combined with one sharing mode.
    enum OpenMode {
        FO_READ = 0x00,
        FO_WRITE = 0x01,
        FO_READWRITE = 0x02,
        FO_COMPAT = 0x00,
        FO_EXCLUSIVE = 0x10,  // no other open of the file
        FO_DENYWRITE = 0x20,  // others may only read
        FO_DENYREAD = 0x30,   // treated as exclusive
        FO_DENYNONE = 0x40,
        FO_SHARED = 0x40,
    };
    // Attributes of a created file; the only one Linux keeps is read-only.
    enum Attribute { FC_NORMAL = 0x00, FC_READONLY = 0x01, FC_HIDDEN = 0x02, FC_SYSTEM = 0x04, FC_ARCHIVED = 0x20 };
    enum Origin { FS_SET = 0, FS_RELATIVE = 1, FS_END = 2 };

    static constexpr quint32 kDiskFull = 256;
    static constexpr quint32 kReadAtEnd = 257;
    static constexpr int kDefaultLineLength = 256;

    explicit FILEOBJECT(const QString& path);
    ~FILEOBJECT();
    FILEOBJECT(const FILEOBJECT&) = delete;
    FILEOBJECT& operator=(const FILEOBJECT&) = delete;

    // The file itself: its full path and whether the file exists.
    const FILEOBJECT& FILESPEC() const { return *this; }
    QString FULLPATH() const { return path_; }
    bool EXISTS() const;

    int OPEN(int mode = FO_READ);           // answers the handle, -1 on failure
    int CREATE(int attributes = FC_NORMAL); // creates or truncates; answers the handle
    quint32 CLOSE();
    quint32 COMMIT();
    int FILEHANDLE() const { return fd_; }

    qint64 READ(QByteArray& buffer, qint64 count = -1);  // count -1: the buffer's length
    QByteArray READSTR(qint64 count);
    qint64 READTEXT(QString& buffer, qint64 count);
    QByteArray GETS(int maxLength = kDefaultLineLength);  // one line without its end
    qint64 WRITE(const QByteArray& data, qint64 count = -1);
    qint64 WRITELINE(const QByteArray& data, qint64 count = -1);
    qint64 WRITETEXT(const QString& text, qint64 count = -1);
    int PUTS(const QByteArray& data);

    qint64 SEEK(qint64 offset, Origin origin = FS_SET);
    qint64 TELL() const;
    qint64 POSITION() const { return TELL(); }
    qint64 GOTOP();
    qint64 GOBOTTOM();
    FILEOBJECT& REWIND();
    bool eof() const;  // EOF: the position is at the end of the file
    int LINECOUNT();

    quint32 UPDATEERR();
    bool ERROR() const { return error_; }
    quint32 ERRORCODE() const { return errorCode_; }
    QString ERRSTRING() const;

private:
    qint64 writeBytes(const char* data, qint64 count);
    void setLast(quint32 code) { last_ = code; }

    QString path_;
    int fd_ = -1;
    quint32 last_ = 0;
    quint32 errorCode_ = 0;
    bool error_ = false;
};
