#include "system/files.h"

#include "system/held_locks.h"
#include "system/os_error.h"
#include "system/sysutils.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int OpenFile(const QString& path, int flags)
{
    const int fd = ::open(path.toLocal8Bit().constData(), flags | O_CLOEXEC, 0666);
    if (fd < 0)
        RaiseLastOSError();
    return fd;
}

// Closes the file and raises the failure that ended the operation.
[[noreturn]] void RefuseIrregular(const QString& path)
{
    throw Exception(QString("The file \"%1\" is not a regular file.").arg(path));
}

[[noreturn]] void Fail(int fd)
{
    const int code = errno;
    ::close(fd);
    errno = code;
    RaiseLastOSError();
}

// Closing a descriptor of a file drops every lock the process holds on it: a file that this process
// keeps locked (its database, picked by mistake) is not opened for plain reading or writing.
void RefuseLockedFile(const QString& path)
{
    if (ProcessHoldsLocks({path.toLocal8Bit()}).value_or(false)) {
        errno = EBUSY;
        RaiseLastOSError();
    }
}

QByteArray TempPrefix(const QByteArray& target)
{
    return target + ".tmp-";
}

// Temporary files that a process ended during a replace left beside target: "<target>.tmp-<pid>-<n>".
void RemoveLeftovers(const QByteArray& target)
{
    const qsizetype slash = target.lastIndexOf('/');
    const QString prefix = QFile::decodeName(TempPrefix(target).mid(slash + 1));
    const QDir dir(slash < 0 ? QString(".") : QFile::decodeName(target.left(slash + 1)));
    for (const QString& name : dir.entryList({prefix + "*"}, QDir::Files | QDir::Hidden | QDir::System)) {
        const QStringList parts = name.mid(prefix.size()).split('-');
        bool ok = false;
        const pid_t pid = parts.value(0).toInt(&ok);
        if (ok && parts.size() == 2 && pid > 0 && pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH)
            ::unlink(QFile::encodeName(dir.filePath(name)).constData());
    }
}

} // namespace

bool Writable(const QByteArray& path, const struct stat& st, int mode)
{
    return ::access(path.constData(), mode) == 0 && (st.st_mode & 0222);
}

bool ReplacementTarget(const QByteArray& path, QByteArray& target, struct stat& old, bool& exists)
{
    target = path;
    exists = ::stat(path.constData(), &old) == 0;
    if (!exists)
        return errno == ENOENT;
    // Replace what a symbolic link of the user's own points to, not the link; never write through
    // another user's link.
    struct stat link {};
    if (::lstat(path.constData(), &link) != 0)
        return false;
    if (S_ISLNK(link.st_mode) && link.st_uid != ::geteuid()) {
        errno = EPERM;
        return false;
    }
    if (char* real = ::realpath(path.constData(), nullptr)) {
        target = real;
        ::free(real);
    }
    return true;
}

FileReplacement::FileReplacement(QByteArray target, const struct stat* old) : target_(std::move(target))
{
    if (old) {
        exists_ = true;
        uid_ = old->st_uid;
        gid_ = old->st_gid;
        mode_ = old->st_mode & 07777;
    }
}

FileReplacement::~FileReplacement()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (!temp_.isEmpty())
        ::unlink(temp_.constData());
}

bool FileReplacement::Open()
{
    RemoveLeftovers(target_);
    static unsigned serial = 0;
    QByteArray temp;
    do {
        temp = TempPrefix(target_) + QByteArray::number(::getpid()) + "-" + QByteArray::number(serial++);
        fd_ = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (fd_ < 0 && errno == EEXIST);
    if (fd_ < 0)
        return false;
    temp_ = temp;
    if (exists_) {
        if ((uid_ != ::geteuid() || gid_ != ::getegid()) && ::fchown(fd_, uid_, gid_) != 0) {
            // Keeping the owner is a courtesy; the replace goes on under ours.
        }
        ::fchmod(fd_, mode_);
    }
    return true;
}

bool FileReplacement::Write(QByteArrayView bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd_, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += n;
    }
    return true;
}

bool FileReplacement::Commit()
{
    if (::fsync(fd_) != 0)
        return false;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        return false;
    if (exists_) {
        // The file may have been made read-only while the new one was written.
        struct stat now {};
        if (::stat(target_.constData(), &now) != 0)
            return false;
        if (!Writable(target_, now, W_OK)) {
            errno = EACCES;
            return false;
        }
    }
    if (::rename(temp_.constData(), target_.constData()) != 0)
        return false;
    temp_.clear();
    return true;
}

TWholeFile::TWholeFile(const QString& path)
{
    RefuseLockedFile(path);
    QByteArray target;
    struct stat old {};
    bool exists = false;
    if (!ReplacementTarget(path.toLocal8Bit(), target, old, exists))
        RaiseLastOSError();
    // A device or a FIFO of that name is not replaced by a file.
    if (exists && !S_ISREG(old.st_mode))
        RefuseIrregular(path);
    if (exists && !Writable(target, old, W_OK)) {
        errno = EACCES;
        RaiseLastOSError();
    }
    replacement_ = std::make_unique<FileReplacement>(target, exists ? &old : nullptr);
    if (!replacement_->Open())
        RaiseLastOSError();
}

TWholeFile::~TWholeFile() = default;

void TWholeFile::Write(const QByteArray& bytes)
{
    if (!replacement_->Write(bytes))
        RaiseLastOSError();
}

void TWholeFile::Commit()
{
    if (!replacement_->Commit())
        RaiseLastOSError();
}

QByteArray ReadWholeFile(const QString& path, qint64 max_size)
{
    RefuseLockedFile(path);
    // A device is refused before it is opened, since opening some acts on them (a tape rewinds).
    struct stat st {};
    if (::stat(path.toLocal8Bit().constData(), &st) == 0 && !S_ISREG(st.st_mode))
        RefuseIrregular(path);
    // Without waiting: a FIFO put in the file's place since then opens at once and is refused below.
    const int fd = OpenFile(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (::fstat(fd, &st) != 0)
        Fail(fd);
    const auto refuse = [&](const QString& why) {
        ::close(fd);
        throw Exception(QString("The file \"%1\" %2").arg(path, why));
    };
    const QString too_large = QString("is larger than %1 MiB.").arg(max_size >> 20);
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        RefuseIrregular(path);
    }
    if (st.st_size > max_size)
        refuse(too_large);
    QByteArray data;
    data.reserve(qsizetype(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            Fail(fd);
        if (n == 0)
            break;
        // A file that grows while it is read is read no further than the limit.
        if (data.size() + n > max_size)
            refuse(too_large);
        data.append(buffer, n);
    }
    ::close(fd);
    return data;
}
