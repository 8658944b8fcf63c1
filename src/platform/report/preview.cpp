#include "report/preview.h"

#include "report/paint.h"
#include "toolkit/application.h"

#include <QAction>
#include <QCoreApplication>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolButton>

// The whole sheet, without margins, as the sheet is shaped (never turned).
static QPageLayout sheetLayout(const TRvSheet& s)
{
    return QPageLayout(QPageSize(QSizeF(s.Width, s.Height), QPageSize::Inch, {}, QPageSize::ExactMatch),
                       QPageLayout::Portrait, QMarginsF());
}

namespace {

// The page's keys, as the window's own buttons: PgUp, PgDn, Home and End move between the sheets,
// plus and minus (with or without Ctrl) zoom.
class PageKeys : public QObject {
public:
    explicit PageKeys(QPrintPreviewDialog* dialog) : QObject(dialog), dialog_(dialog) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->modifiers() & ~(Qt::ControlModifier | Qt::KeypadModifier | Qt::ShiftModifier))
            return false;
        switch (k->key()) {
        case Qt::Key_PageDown:
            return trigger("Next page");
        case Qt::Key_PageUp:
            return trigger("Previous page");
        case Qt::Key_Home:
            return trigger("First page");
        case Qt::Key_End:
            return trigger("Last page");
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            return click("Zoom in");
        case Qt::Key_Minus:
            return click("Zoom out");
        default:
            return false;
        }
    }

private:
    QAction* action(const char* text) const
    {
        const QString name = QCoreApplication::translate("QPrintPreviewDialog", text);
        for (QAction* a : dialog_->findChildren<QAction*>())
            if (a->text() == name)
                return a;
        return nullptr;
    }
    bool trigger(const char* text) const
    {
        if (QAction* a = action(text); a && a->isEnabled())
            a->trigger();
        return true;
    }
    // The zoom buttons act on their clicks, not on their actions.
    bool click(const char* text) const
    {
        QAction* a = action(text);
        for (QToolButton* b : dialog_->findChildren<QToolButton*>())
            if (a && b->defaultAction() == a && b->isEnabled())
                b->click();
        return true;
    }

    QPrintPreviewDialog* dialog_;
};

} // namespace

void ShowPreview(const TRvDocument& doc, const QString& caption, const QString& jobTitle)
{
    if (doc.Sheets.empty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(jobTitle);
    // It belongs to the main window as every dialog does: minimised, restored and stacked with it.
    QWidget* owner = Application && Application->MainForm() ? Application->MainForm()->Handle() : nullptr;
    QPrintPreviewDialog dialog(&printer, owner);
    dialog.setObjectName("ReportPreviewWindow");
    dialog.setWindowTitle(caption);
    // Each paint, for the preview as for the print dialog's printer (which has its own paper size
    // and margins by then), gives every sheet its own size again.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [&doc](QPrinter* target) {
        target->setFullPage(true);
        target->setPageLayout(sheetLayout(doc.Sheets.front()));
        QPainter painter(target);
        for (size_t i = 0; i < doc.Sheets.size(); ++i) {
            if (i > 0) {
                target->setPageLayout(sheetLayout(doc.Sheets[i]));
                target->newPage();
            }
            PaintSheet(painter, doc.Sheets[i]);
        }
    });
    // The page holds the keyboard from the start.
    if (auto* page = dialog.findChild<QPrintPreviewWidget*>()->findChild<QGraphicsView*>()) {
        page->installEventFilter(new PageKeys(&dialog));
        page->setFocus();
    }
    dialog.setWindowState(Qt::WindowMaximized);
    dialog.exec();
}
