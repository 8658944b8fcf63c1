#include "support/coarse_clock_folder.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool dev_is_devtmpfs()
{
    QFile mounts("/proc/self/mounts");
    if (!mounts.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : mounts.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() > 2 && fields[1] == "/dev" && fields[2] == "devtmpfs")
            return true;
    }
    return false;
}

} // namespace

// The folder is made in /dev itself, never on a mount of its own: every mount of devtmpfs shows the
// kernel's one instance, so removing or leaving behind a mount point would reach the machine's
// devices. What a killed test leaves is one small folder of its own.
CoarseClockFolder::CoarseClockFolder()
{
    if (geteuid() != 0) {
        why_ = "making a folder in /dev needs root";
        return;
    }
    if (!dev_is_devtmpfs()) {
        why_ = "/dev is not devtmpfs here";
        return;
    }
    dir_ = std::make_unique<QTemporaryDir>("/dev/krv-test-XXXXXX");
    if (!dir_->isValid()) {
        why_ = "cannot make a folder in /dev: " + dir_->errorString();
        dir_.reset();
    }
}

namespace {

bool same_stamps(const struct stat& a, const struct stat& b)
{
    return a.st_ino == b.st_ino && a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec && a.st_ctim.tv_sec == b.st_ctim.tv_sec &&
           a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

} // namespace

bool rewrite_within_one_tick(const QString& file, const QByteArray& before, const QByteArray& after,
                             const std::function<void()>& between)
{
    if (before.size() != after.size())
        return false;
    const QByteArray path = QFile::encodeName(file);
    auto put = [&](const QByteArray& content, struct stat* st) {
        const int fd = open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        const bool ok =
            pwrite(fd, content.constData(), static_cast<size_t>(content.size()), 0) == content.size() &&
            ftruncate(fd, content.size()) == 0 && fstat(fd, st) == 0;
        return close(fd) == 0 && ok;
    };
    for (int round = 0; round < 1000; ++round) {
        struct stat first {
        }, second{};
        if (!put(before, &first))
            return false;
        between();
        if (!put(after, &second))
            return false;
        if (same_stamps(first, second))
            return true;
    }
    return false;
}
