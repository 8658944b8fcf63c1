#include "report/pdf_output.h"

#include "report/paint.h"
#include "system/sysutils.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

static QPageSize sheetSize(const TRvSheet& s)
{
    return QPageSize(QSizeF(s.Width, s.Height), QPageSize::Inch, {}, QPageSize::ExactMatch);
}

static QByteArray pointsText(double points)
{
    QByteArray t = QByteArray::number(points, 'f', 4);
    while (t.endsWith('0'))
        t.chop(1);
    if (t.endsWith('.'))
        t.chop(1);
    return t == "-0" ? "0" : t;
}

// The writer gives each page a whole number of points: a 6.26-inch card would come out 6.25 or 6.27
// inches wide. Each page's box gets the sheet's own size, keeping its top edge, which the drawing is
// placed from. The box is rewritten in as many bytes (padded with blanks), so the file's table of
// offsets stays right. A file whose boxes do not match its sheets is left as it is.
[[noreturn]] static void notWritten(const QString& path)
{
    throw Exception("The report could not be written to \"" + path + "\".");
}

static void exactPageBoxes(const QString& path, const std::vector<TRvSheet>& sheets)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        notWritten(path);
    QByteArray pdf = file.readAll();
    static const QRegularExpression box(R"(/MediaBox \[0 0 (\d+)\.0+ (\d+)\.0+\])");
    const QString text = QString::fromLatin1(pdf); // one character per byte
    std::vector<QRegularExpressionMatch> boxes;
    for (auto it = box.globalMatch(text); it.hasNext();)
        boxes.push_back(it.next());
    if (boxes.size() != sheets.size())
        return;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const QRegularExpressionMatch& m = boxes[i];
        const double top = m.captured(2).toDouble();
        QByteArray exact = "/MediaBox [0 " + pointsText(top - sheets[i].Height * 72) + " " +
                           pointsText(sheets[i].Width * 72) + " " + m.captured(2).toLatin1();
        const qsizetype room = m.capturedLength() - 1;
        if (exact.size() > room)
            return;
        exact += QByteArray(room - exact.size(), ' ') + "]";
        pdf.replace(m.capturedStart(), exact.size(), exact);
    }
    if (!file.seek(0) || file.write(pdf) != pdf.size() || !file.flush())
        notWritten(path);
}

void WritePdf(const TRvDocument& doc, const QString& path, const QString& title,
              const std::function<void(int)>& onPage)
{
    if (doc.Sheets.empty())
        return;
    QPdfWriter writer(path);
    writer.setTitle(title);
    writer.setCreator(title);
    writer.setResolution(1200);
    writer.setPageMargins(QMarginsF());
    writer.setPageSize(sheetSize(doc.Sheets.front()));
    QPainter painter;
    if (!painter.begin(&writer))
        notWritten(path);
    for (size_t i = 0; i < doc.Sheets.size(); ++i) {
        onPage(int(i) + 1);
        if (i > 0) {
            writer.setPageSize(sheetSize(doc.Sheets[i]));
            writer.newPage();
        }
        PaintSheet(painter, doc.Sheets[i]);
    }
    if (!painter.end())
        notWritten(path);
    exactPageBoxes(path, doc.Sheets);
}
