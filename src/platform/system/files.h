#pragma once
// Whole-file operations: reading a file, and writing one whole or not at all.
#include <QByteArray>
#include <QString>
#include <memory>

struct stat;

// Whether this process may open the file or folder in that mode. Root writes through permission bits;
// a file or folder without any write bit still counts as read-only.
bool Writable(const QByteArray& path, const struct stat& st, int mode);

// The file that replacing path writes: path itself, or what a symbolic link of the user's own points
// to (another user's link is refused with EPERM). old holds its status and exists tells whether it
// does; false with errno set when it cannot be looked at.
bool ReplacementTarget(const QByteArray& path, QByteArray& target, struct stat& old, bool& exists);

// A file written whole or not at all: the bytes go to a new file beside the target,
// "<target>.tmp-<pid>-<n>", which is renamed over the target once all of them are on disk. Until then,
// and after any failure, the target is as it was; the new file goes with an uncommitted object, and one
// that an ended process left goes with the next replacement of the same target. Each step returns false
// with errno set when it fails.
class FileReplacement {
public:
    // target as ReplacementTarget gives it; old, when it exists, lends the new file its owner (where
    // allowed) and mode.
    FileReplacement(QByteArray target, const struct stat* old);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    bool Open();
    bool Write(QByteArrayView bytes);
    // On disk, then in the target's place; a target made read-only meanwhile is not replaced.
    bool Commit();

private:
    QByteArray target_, temp_;
    bool exists_ = false;
    unsigned uid_ = 0, gid_ = 0, mode_ = 0;
    int fd_ = -1;
};

// A file that a user's command writes whole: failures raise the system's message and leave the file
// as it was. A file that this process holds locks on is refused as busy, a read-only one as denied.
class TWholeFile {
public:
    explicit TWholeFile(const QString& path);
    ~TWholeFile();
    void Write(const QByteArray& bytes);
    // The file takes its new content.
    void Commit();

private:
    std::unique_ptr<FileReplacement> replacement_;
};

// The content of a regular file of at most max_size bytes. Another kind of file (a FIFO, a device) or a
// larger one is refused without being read, in an Exception that names the file.
QByteArray ReadWholeFile(const QString& path, qint64 max_size);
