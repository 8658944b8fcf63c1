#pragma once
// A folder on a file system whose times move only with the kernel's clock tick (the devtmpfs behind
// /dev; needs root): there a rewrite in place of the same size within one tick changes neither the
// size nor the times of a file, as on FAT, exFAT and network shares.
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class CoarseClockFolder {
public:
    CoarseClockFolder();
    CoarseClockFolder(const CoarseClockFolder&) = delete;
    CoarseClockFolder& operator=(const CoarseClockFolder&) = delete;

    // Empty when the folder is there; otherwise why not (the test then skips).
    QString unavailable() const { return why_; }
    QString path() const { return dir_ ? dir_->path() : QString(); }

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString why_;
};

// Writes `before` in place, runs `between` (which reads the file), then writes `after`, of the same
// size, in place; again until the second write left the file's size and times as the first did, that
// is within one clock tick. False when no round did.
bool rewrite_within_one_tick(const QString& file, const QByteArray& before, const QByteArray& after,
                             const std::function<void()>& between);
