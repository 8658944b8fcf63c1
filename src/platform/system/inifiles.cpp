#include "system/inifiles.h"

#include "system/files.h"
#include "system/log.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

constexpr qsizetype kMaxValueLength = 2047;
// No settings file comes near this; a larger file is not one, and is neither read nor written over.
constexpr off_t kMaxFileSize = 1024 * 1024;

struct Line {
    QByteArray text; // without its line end
    QByteArray eol;  // "\n", "\r\n", or empty for a last line without one
};

QString Fold(QByteArrayView name)
{
    return QString::fromUtf8(name.trimmed()).toCaseFolded();
}

QString KeyId(const QString& folded_section, const QString& folded_key)
{
    return folded_section + QChar('\n') + folded_key;
}

bool IsHeader(QByteArrayView trimmed)
{
    return trimmed.startsWith('[');
}

QByteArrayView Trimmed(const QByteArray& text, bool first_line)
{
    QByteArrayView t(text);
    if (first_line && t.startsWith("\xEF\xBB\xBF"))
        t = t.sliced(3);
    return t.trimmed();
}

QByteArrayView HeaderName(QByteArrayView header)
{
    const qsizetype close = header.indexOf(']');
    return header.sliced(1, (close < 0 ? header.size() : close) - 1);
}

bool WriteAll(int fd, const QByteArray& data)
{
    const char* p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = write(fd, p, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

bool Rewrite(int fd, const QByteArray& data, off_t size)
{
    return lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, data) && ftruncate(fd, size) == 0 && fsync(fd) == 0;
}

// A settings file's content: only a regular file (a FIFO would block, a device never end) and only up
// to kMaxFileSize; none otherwise.
std::optional<QByteArray> ReadSettings(int fd)
{
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxFileSize)
        return std::nullopt;
    QByteArray data;
    char buffer[16384];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return data;
        data.append(buffer, n);
        if (data.size() > kMaxFileSize)
            return std::nullopt;
    }
}

// Writes data over the file itself, for a file that may be written in a folder that may not. The room
// for the new content is taken before any old byte is overwritten, and a write that fails all the same
// puts the old content back. A shorter content is padded with line ends to the old length before the
// file is cut, so a process ended in between leaves blank lines, never old lines after the new ones.
bool WriteInPlace(const QByteArray& target, const QByteArray& data)
{
    const int fd = open(target.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const std::optional<QByteArray> old = ReadSettings(fd);
    bool ok = old.has_value();
    if (ok) {
        QByteArray padded = data;
        if (padded.size() < old->size())
            padded.append(old->size() - padded.size(), '\n');
        const bool room = padded.size() <= old->size() ||
                          fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(padded.size())) == 0 ||
                          errno == EOPNOTSUPP;
        ok = room && Rewrite(fd, padded, static_cast<off_t>(data.size()));
        if (room && !ok)
            Rewrite(fd, *old, static_cast<off_t>(old->size()));
    }
    ok = close(fd) == 0 && ok;
    return ok;
}

// Writes data to a new file beside path and renames it over path, so that a crash leaves the old file
// or the new one, never a mix. False, with path untouched, when anything fails.
bool ReplaceFile(const QByteArray& path, const QByteArray& data)
{
    QByteArray target;
    struct stat st {};
    bool exists = false;
    if (!ReplacementTarget(path, target, st, exists))
        return false;
    if (exists && (!S_ISREG(st.st_mode) || st.st_size > kMaxFileSize || !Writable(target, st, W_OK)))
        return false;
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash <= 0 ? QByteArray("/") : target.left(slash);
    struct stat fst {};
    if (stat(folder.constData(), &fst) != 0)
        return false;
    if (!Writable(folder, fst, W_OK | X_OK))
        return exists && WriteInPlace(target, data);
    FileReplacement replacement(target, exists ? &st : nullptr);
    return replacement.Open() && replacement.Write(data) && replacement.Commit();
}

} // namespace

// One settings file as the program sees it: the disk content plus every write not yet stored.
class IniDocument {
public:
    explicit IniDocument(QByteArray path) : path_(std::move(path)) {}

    // Reads the file again unless writes of this program still wait for it. Always the content: a
    // rewrite in place of the same size within one clock tick of a coarse file system (FAT, a network
    // share) changes neither size nor times, and a settings file is read in microseconds.
    void Refresh()
    {
        if (!dirty_)
            Load();
    }

    QString Read(const QString& section, const QString& key, const QString& def) const
    {
        const auto it = keys_.constFind(KeyId(section.toCaseFolded(), key.toCaseFolded()));
        if (it == keys_.cend())
            return def;
        return QString::fromUtf8(ValueOf(lines_[*it].text)).left(kMaxValueLength);
    }

    void Write(const QString& section, const QString& key, const QString& value)
    {
        const QByteArray v = value.toUtf8();
        const QString folded_section = section.toCaseFolded();
        const auto it = keys_.constFind(KeyId(folded_section, key.toCaseFolded()));
        if (it != keys_.cend()) {
            QByteArray& text = lines_[*it].text;
            if (ValueOf(text) == v)
                return;
            text = text.left(text.indexOf('=')).trimmed() + '=' + v;
        } else {
            InsertKey(folded_section, section.toUtf8(), key.toUtf8() + '=' + v);
        }
        dirty_ = true;
    }

    bool Dirty() const { return dirty_; }

    // Stores the document; when that fails it drops back to what the disk holds.
    void Flush()
    {
        QByteArray data;
        for (const Line& line : lines_)
            data += line.text + line.eol;
        dirty_ = false;
        if (ReplaceFile(path_, data)) {
            loaded_ = std::move(data);
        } else {
            qCWarning(krvLog).noquote() << "Settings could not be stored in" << QFile::decodeName(path_);
            // lines_ hold the writes that failed: parse the disk's content again.
            loaded_.reset();
            Load();
        }
    }

private:
    static QByteArray ValueOf(const QByteArray& text) { return text.mid(text.indexOf('=') + 1).trimmed(); }

    // An absent or unreadable file reads as an empty one; the same content is not parsed again.
    void Load()
    {
        QByteArray data;
        // Without blocking: a FIFO put in the file's place opens at once and is then refused.
        const int fd = open(path_.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd >= 0) {
            data = ReadSettings(fd).value_or(QByteArray());
            close(fd);
        }
        if (loaded_ && *loaded_ == data)
            return;
        lines_.clear();
        Split(data);
        Index();
        loaded_ = std::move(data);
    }

    void Split(const QByteArray& data)
    {
        qsizetype from = 0;
        while (from < data.size()) {
            const qsizetype nl = data.indexOf('\n', from);
            const qsizetype end = nl < 0 ? data.size() : nl;
            const bool crlf = end > from && data[end - 1] == '\r';
            lines_.push_back({data.mid(from, end - from - (crlf ? 1 : 0)),
                              nl < 0 ? QByteArray() : QByteArray(crlf ? "\r\n" : "\n")});
            from = end + 1;
        }
    }

    // The first section of a name counts, and within it the first line of a key, as the services did.
    void Index()
    {
        sections_.clear();
        keys_.clear();
        QString current;
        bool counts = false;
        for (int i = 0; i < static_cast<int>(lines_.size()); ++i) {
            const QByteArrayView t = Trimmed(lines_[i].text, i == 0);
            if (IsHeader(t)) {
                current = Fold(HeaderName(t));
                counts = !sections_.contains(current);
                if (counts)
                    sections_.insert(current, i);
            } else if (counts && t.contains('=')) {
                const QString id = KeyId(current, Fold(t.first(t.indexOf('='))));
                if (!keys_.contains(id))
                    keys_.insert(id, i);
            }
        }
    }

    QByteArray Eol() const
    {
        for (const Line& line : lines_)
            if (!line.eol.isEmpty())
                return line.eol;
        return "\n";
    }

    // A new key goes after the last line of its section that is not blank; a new section at the end,
    // after a blank line.
    void InsertKey(const QString& folded_section, const QByteArray& section, const QByteArray& line)
    {
        const QByteArray eol = Eol();
        if (!lines_.empty() && lines_.back().eol.isEmpty())
            lines_.back().eol = eol;
        const auto header = sections_.constFind(folded_section);
        if (header == sections_.cend()) {
            if (!lines_.empty() && !lines_.back().text.trimmed().isEmpty())
                lines_.push_back({QByteArray(), eol});
            lines_.push_back({'[' + section + ']', eol});
            lines_.push_back({line, eol});
        } else {
            std::size_t last = *header;
            for (std::size_t i = last + 1; i < lines_.size(); ++i) {
                const QByteArrayView t = Trimmed(lines_[i].text, false);
                if (IsHeader(t))
                    break;
                if (!t.isEmpty())
                    last = i;
            }
            lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(last) + 1, {line, eol});
        }
        Index();
    }

    QByteArray path_;
    std::vector<Line> lines_;
    std::optional<QByteArray> loaded_; // the disk content lines_ came from; none before the first read
    bool dirty_ = false;
    QHash<QString, int> sections_; // folded name -> header line
    QHash<QString, int> keys_;     // KeyId -> line
};

namespace {

IniDocument& DocumentFor(const QString& path)
{
    static std::unordered_map<QString, std::unique_ptr<IniDocument>> documents;
    const QString full =
        QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::currentPath() + '/' + path);
    std::unique_ptr<IniDocument>& doc = documents[full];
    if (!doc)
        doc = std::make_unique<IniDocument>(QFile::encodeName(full));
    return *doc;
}

} // namespace

TIniFile::TIniFile(const QString& path) : doc_(&DocumentFor(path))
{
    doc_->Refresh();
}

TIniFile::~TIniFile()
{
    try {
        if (doc_->Dirty())
            doc_->Flush();
    } catch (...) {
        // Settings that cannot be stored are not reported to the user.
        LogDropped("Settings could not be stored");
    }
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    return doc_->Read(section, key, def);
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    doc_->Write(section, key, value);
}
