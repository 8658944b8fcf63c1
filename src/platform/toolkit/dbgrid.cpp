/*
 * Shows an open data set's records in a table view, one row per record and one column per TColumn.
 * GridModel answers the view by reading the grid's columns and its data source's data set, and
 * CellPainter draws each cell. GridHeader and GridView turn title drags, wheel turns and mouse
 * moves into the grid's events. The record and the view's current row follow each other: a
 * data-source listener moves the current row to RecNo - 1, and the selection model's current-row
 * signal sets RecNo to the row + 1. Columns keep the logical index they were added at, the header
 * keeps their screen order, and column setters end in ColumnLayoutChanged so titles and cells
 * repaint.
 */
#include "toolkit/dbgrid.h"

#include "data/ado.h"
#include "toolkit/application.h"
#include "toolkit/shown_text.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCache>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextLayout>
#include <QWheelEvent>
#include <QtMath>

int SystemWheelScrollLines()
{
    return QApplication::wheelScrollLines();
}

// Any value but taCenter or taRightJustify falls to AlignLeft; the text is always centred
// vertically.
static Qt::Alignment toQt(TAlignment a)
{
    return (a == taCenter         ? Qt::AlignHCenter
            : a == taRightJustify ? Qt::AlignRight
                                  : Qt::AlignLeft) |
           Qt::AlignVCenter;
}

class GridModel : public QAbstractTableModel {
public:
    // The view owns it: the two go together with the window.
    GridModel(TDBGrid* grid, QObject* view) : QAbstractTableModel(view), grid_(grid) {}

    // A missing source, a source without a data set, or a closed data set all give null, so the
    // grid then has 0 rows.
    TDataSet* dataSet() const
    {
        TDataSet* ds = grid_->dataSource_ ? grid_->dataSource_->DataSet() : nullptr;
        return ds && ds->Active() ? ds : nullptr;
    }
    int rowCount(const QModelIndex& = {}) const override
    {
        TDataSet* ds = dataSet();
        return ds ? ds->RecordCount() : 0;
    }
    int columnCount(const QModelIndex& = {}) const override
    {
        // One model column per TColumn, in the order AddColumn made them; only the header reorders
        // them on screen.
        return static_cast<int>(grid_->columns_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // index.column() is a logical index into columns_, not a screen position.
        TColumn* c = grid_->columns_[index.column()];
        switch (role) {
        case Qt::DisplayRole: {
            TDataSet* ds = dataSet();
            // The field is looked up by name on every call; a column whose name matches no field
            // shows empty text.
            TField* f = ds ? c->Field() : nullptr;
            // A value that its display routine cannot convert shows empty.
            QString text;
            if (f)
                DispatchInPaint([&] { text = ds->DisplayTextAt(index.row(), f); });
            return ShownText(text);
        }
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(toQt(c->Alignment()));
        case Qt::FontRole:
            return c->Font().ToQFont();
        case Qt::ForegroundRole:
            return ToQColor(c->Font().Color);
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        // Only the column titles have header data, since the row header is hidden; a section past
        // the last column has none.
        if (o != Qt::Horizontal || section >= static_cast<int>(grid_->columns_.size()))
            return {};
        const TColumn::TitleData& t = grid_->columns_[section]->Title();
        switch (role) {
        case Qt::DisplayRole:
            return t.Caption;
        case Qt::FontRole:
            return t.Font.ToQFont();
        case Qt::ForegroundRole:
            return ToQColor(t.Font.Color);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(toQt(t.Alignment));
        default:
            return {};
        }
    }

    // columnCount reads columns_.size(), so the column must be pushed between the begin and end
    // calls for the view to see one column appear at the end.
    template <typename F> void insertColumn(int at, F add)
    {
        beginInsertColumns({}, at, at);
        add();
        endInsertColumns();
    }
    // The view forgets its rows, selection and current index and asks again; used when the data
    // set opens, closes or changes its rows.
    void reset()
    {
        beginResetModel();
        endResetModel();
    }
    // Repaints every cell without changing the row count, as after a field's value or a column's
    // font, alignment or field changed.
    void refreshRows() { emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1)); }
    void refreshTitles() { emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1); }

private:
    TDBGrid* grid_;
};

// What a plain cell text's layout depends on: its text, font, alignment and room.
struct LayoutKey {
    QString text;
    QFont font;
    int alignment;
    int width;
    // QCache finds a layout only through equality and qHash, which use the same four parts.
    bool operator==(const LayoutKey&) const = default;
};

// Combines all four parts with the seed, so keys equal under operator== always hash alike.
size_t qHash(const LayoutKey& k, size_t seed)
{
    return qHashMulti(seed, k.text, k.font, k.alignment, k.width);
}

// Reports every painted data cell before drawing it. A plain one-line text is drawn (elided where
// it does not fit) as the style draws an item, but laid out once: the style shapes each text three
// times (for its size, its elision and its drawing), which was most of a repaint. The layouts are
// kept, since a list's columns repeat texts and each rebuild of the list paints its cells again.
// Anything else goes to the style.
class CellPainter : public QStyledItemDelegate {
public:
    CellPainter(TDBGrid* grid, QObject* parent) : QStyledItemDelegate(parent), grid_(grid) {}
    // The draw handler gets only the grid, not the cell. opt is filled from the model (text, font,
    // alignment, state), while the fallback gets the unfilled o, since the base paint fills its
    // own copy.
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        if (grid_->OnDrawColumnCell)
            DispatchInPaint([this] { grid_->OnDrawColumnCell(grid_); });
        QStyleOptionViewItem opt = o;
        initStyleOption(&opt, i);
        if (!paintPlain(p, opt))
            QStyledItemDelegate::paint(p, o, i);
    }
    // A font's glyphs may change with the screen or the style without its description changing.
    void forgetLayouts() { layouts_.clear(); }

private:
    // Example: a cell with an icon also has HasDecoration set, so it goes to the style; so do
    // right-to-left text and a background brush.
    static bool isPlain(const QStyleOptionViewItem& o)
    {
        // Word wrapping changes nothing for a text that fits on one line.
        if ((o.features & ~QStyleOptionViewItem::WrapText) != QStyleOptionViewItem::HasDisplay ||
            o.backgroundBrush.style() != Qt::NoBrush || o.direction != Qt::LeftToRight)
            return false;
        for (const QChar c : o.text)
            if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator)
                return false;
        return true;
    }

    // A text laid out on one line of the given width, kept with its shaping for drawing.
    const QTextLayout& laidOut(const QStyleOptionViewItem& o, const QString& text, int width) const
    {
        // The key keeps the alignment after this conversion; since plain cells are always left to
        // right, it equals the cell's own alignment.
        const Qt::Alignment alignment = QStyle::visualAlignment(o.direction, o.displayAlignment);
        LayoutKey key{text, o.font, int(alignment), width};
        // The cache owns the layout; the reference is used before the next lookup, which may
        // insert and evict.
        if (const QTextLayout* kept = layouts_.object(key))
            return *kept;
        auto* layout = new QTextLayout(text, o.font);
        QTextOption to;
        to.setWrapMode(QTextOption::ManualWrap);
        to.setTextDirection(o.direction);
        to.setAlignment(alignment);
        layout->setTextOption(to);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        // One line of exactly the cell's room; with ManualWrap the whole text stays on it even
        // when wider, so its natural width shows whether it fits.
        layout->createLine().setLineWidth(width);
        layout->endLayout();
        // Each layout costs 1, so the cache keeps up to 1000 of them.
        layouts_.insert(std::move(key), layout);
        return *layout;
    }

    bool paintPlain(QPainter* p, const QStyleOptionViewItem& o) const
    {
        if (!isPlain(o))
            return false;
        const QWidget* w = o.widget;
        const QStyle* style = w ? w->style() : QApplication::style();
        // The text is inset on both sides by the style's focus-frame margin plus one pixel; with a
        // margin of 2, a 100-pixel cell leaves 96.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
        const QRect r = o.rect.adjusted(margin, 0, -margin, 0);
        const QTextLayout* layout = &laidOut(o, o.text, r.width());
        // Example: a text 130 pixels wide in 96 pixels of room is shortened by the cell's elide
        // mode and laid out again, and that layout is cached as well.
        if (layout->lineAt(0).naturalTextWidth() > r.width())
            layout =
                &laidOut(o, QFontMetrics(o.font).elidedText(o.text, o.textElideMode, r.width()), r.width());
        const QTextLine line = layout->lineAt(0);
        p->save();
        p->setClipRect(o.rect);
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &o, p, w);
        // A disabled view draws with the Disabled colours; an enabled one in an inactive window
        // draws with the Inactive ones; a selected row uses HighlightedText.
        QPalette::ColorGroup group = o.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(o.state & QStyle::State_Active))
            group = QPalette::Inactive;
        p->setPen(o.palette.color(group, o.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                          : QPalette::Text));
        // The cell font's own line places the baseline: letters of a fallback face with a taller
        // line (Thai) would otherwise stand higher than the other cells of the row.
        const QFontMetricsF fm(o.font);
        // A box one font line high, placed in r by the vertical alignment only; the layout itself
        // aligns the text horizontally within its width.
        const QRectF at = QStyle::alignedRect(o.direction, o.displayAlignment & Qt::AlignVertical_Mask,
                                              QSize(r.width(), qCeil(fm.ascent() + fm.descent())), r);
        // Example: ascent 12, descent 3 give a box 15 high; in a 20-pixel row centred, its top is
        // 2 down. The text is drawn so its baseline sits at top + 12, whatever the line's own
        // ascent.
        layout->draw(p, QPointF(at.left(), at.top() + fm.ascent() - line.ascent()));
        // The frame is drawn last, over the text and the row's background.
        if (o.state & QStyle::State_HasFocus)
            drawFocus(p, o, style);
        p->restore();
        return true;
    }

    // The focus frame, as the style draws it over an item.
    static void drawFocus(QPainter* p, const QStyleOptionViewItem& o, const QStyle* style)
    {
        QStyleOptionFocusRect f;
        // Copies the shared option part (rect, state, palette, direction, font) before the rect is
        // replaced by the focus area.
        f.QStyleOption::operator=(o);
        f.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &o, o.widget);
        f.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        const QPalette::ColorGroup group =
            o.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        // The frame is drawn against Highlight on a selected row, else against Window.
        f.backgroundColor =
            o.palette.color(group, o.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &f, p, o.widget);
    }

    TDBGrid* grid_;
    // The cells of about ten screens.
    mutable QCache<LayoutKey, QTextLayout> layouts_{1000};
};

// The title row. A drag that moves a column and is released on the title row ends with a title
// click on the cell under the mouse, which the grid's owner may swallow; a resize ends without one.
class GridHeader : public QHeaderView {
public:
    // sectionMoved marks that a column was moved by the drag now ending.
    explicit GridHeader(TDBGrid* grid) : QHeaderView(Qt::Horizontal), grid_(grid)
    {
        connect(this, &QHeaderView::sectionMoved, this, [this] { moved_ = true; });
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Cleared first, so moved_ is true only if the base release below moves a column.
        moved_ = false;
        QHeaderView::mouseReleaseEvent(e);
        const QPoint at = e->position().toPoint();
        // A release outside the title row after a move gives no click; logicalIndexAt gives -1
        // past the last title, which TitleClicked ignores.
        if (moved_ && rect().contains(at))
            grid_->TitleClicked(logicalIndexAt(at));
        moved_ = false;
    }

private:
    TDBGrid* grid_;
    bool moved_ = false;
};

class GridView : public QTableView {
public:
    // Made without its grid; every handler reads grid_, so setGrid must come before the view gets
    // events.
    explicit GridView(TDBGrid* grid) : grid_(grid) {}
    void setGrid(TDBGrid* g) { grid_ = g; }

protected:
    void wheelEvent(QWheelEvent* e) override
    {
        bool handled = false;
        // Vertical turn in eighths of a degree; the handler may set handled to keep the view from
        // scrolling.
        const int delta = e->angleDelta().y();
        if (grid_->OnMouseWheel)
            Dispatch([&] { grid_->OnMouseWheel(grid_, delta, handled); });
        if (!handled)
            QTableView::wheelEvent(e);
    }
    // These events can change the glyphs a kept layout holds, so the layouts are dropped before
    // the view repaints.
    bool event(QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::ScreenChangeInternal:
        case QEvent::ApplicationFontChange:
            if (auto* painter = dynamic_cast<CellPainter*>(itemDelegate()))
                painter->forgetLayouts();
            break;
        default:
            break;
        }
        return QTableView::event(e);
    }
    bool viewportEvent(QEvent* e) override
    {
        if (e->type() == QEvent::MouseMove)
            reportMove(viewport(), static_cast<QMouseEvent*>(e)->position().toPoint());
        return QTableView::viewportEvent(e);
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The title row's mouse events arrive at its viewport.
        if (o == horizontalHeader()->viewport() && e->type() == QEvent::MouseMove)
            reportMove(horizontalHeader()->viewport(), static_cast<QMouseEvent*>(e)->position().toPoint());
        return QTableView::eventFilter(o, e);
    }

private:
    void reportMove(QWidget* from, QPoint p)
    {
        // Both cell and title points are reported in the view's own coordinates, the ones RowAt
        // takes.
        const QPoint g = from->mapTo(this, p);
        if (grid_->OnMouseMove)
            Dispatch([&] { grid_->OnMouseMove(grid_, g.x(), g.y()); });
    }
    TDBGrid* grid_;
};

// Repaints one row's strip across the viewport; a row of -1 (no current row) repaints nothing.
static void updateRow(QTableView* view, int row)
{
    if (row >= 0)
        view->viewport()->update(
            QRect(0, view->rowViewportPosition(row), view->viewport()->width(), view->rowHeight(row)));
}

TDBGrid::TDBGrid(TWinControl* parent) : TWinControl(parent, new GridView(nullptr))
{
    // widget_ is the GridView made in the base-class call, so the cast holds.
    view_ = static_cast<GridView*>(widget_);
    view_->setGrid(this);
    view_->setHorizontalHeader(new GridHeader(this));
    model_ = new GridModel(this, view_);
    // setModel replaces the selection model, so the currentRowChanged connection below must come
    // after it.
    view_->setModel(model_);
    view_->setItemDelegate(new CellPainter(this, view_));
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A cell shows one line: a text too wide is cut by characters, not at its last word break.
    view_->setWordWrap(false);
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setDefaultSectionSize(20);
    view_->setFrameShape(QFrame::NoFrame);
    view_->setMouseTracking(true);
    view_->viewport()->setMouseTracking(true);
    QHeaderView* h = view_->horizontalHeader();
    h->setSectionsMovable(true);
    h->setSectionsClickable(true);
    h->setHighlightSections(false);
    h->setMouseTracking(true);
    h->viewport()->setMouseTracking(true);
    // The view filters its title row's viewport for the mouse moves it reports.
    h->viewport()->installEventFilter(view_);
    h->setStretchLastSection(false);
    QObject::connect(h, &QHeaderView::sectionClicked, view_, [this](int logical) { TitleClicked(logical); });
    // from and to are screen positions, not logical indexes.
    QObject::connect(h, &QHeaderView::sectionMoved, view_, [this](int, int from, int to) {
        if (OnColumnMoved)
            Dispatch([this, from, to] { OnColumnMoved(this, from, to); });
    });
    QObject::connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, view_,
                     [this](const QModelIndex& now, const QModelIndex&) {
                         TDataSet* ds = model_->dataSet();
                         // View row r is record r + 1: clicking the fifth row (row 4) sets RecNo
                         // to 5. The comparison skips rows already matching the record.
                         if (ds && now.isValid() && ds->RecNo() != now.row() + 1)
                             Dispatch([ds, row = now.row()] { ds->SetRecNo(row + 1); });
                     });
}

TDBGrid::~TDBGrid()
{
    // Without this the data source would keep calling a listener that reads a freed grid.
    if (dataSource_ && listener_)
        dataSource_->RemoveListener(listener_);
    // The grid owns its columns and frees them.
    for (TColumn* c : columns_)
        delete c;
}

void TDBGrid::SetDataSource(TDataSource* ds)
{
    if (dataSource_ && listener_)
        dataSource_->RemoveListener(listener_);
    dataSource_ = ds;
    // 0 stands for no listener, so nothing is removed later.
    listener_ = 0;
    if (ds)
        listener_ = ds->AddListener([this](TDataEvent e, TField*) {
            switch (e) {
            case TDataEvent::Opened:
            case TDataEvent::Closed:
            case TDataEvent::RowsChanged:
                model_->reset();
                break;
            case TDataEvent::FieldChanged:
                model_->refreshRows();
                break;
            case TDataEvent::Scrolled:
                break;
            }
            TDataSet* d = model_->dataSet();
            // RecNo counts from 1; with no current record (0) the view's row stays as it is.
            if (d && d->RecNo() > 0) {
                // Read before the move, for the repaint of the row left.
                const int left = view_->selectionModel()->currentIndex().row();
                const QModelIndex i = model_->index(d->RecNo() - 1, 0);
                // Blocked so currentRowChanged does not turn this move back into SetRecNo.
                const QSignalBlocker block(view_->selectionModel());
                view_->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect |
                                                                QItemSelectionModel::Rows);
                view_->scrollTo(i);
                // A moved current row changes only the row it left and the row it reached (a
                // batch print moves it once a card); anything else may change every row.
                if (e == TDataEvent::Scrolled) {
                    updateRow(view_, left);
                    updateRow(view_, i.row());
                } else {
                    view_->viewport()->update();
                }
            }
        });
    // The view drops the old source's rows at once.
    model_->reset();
}

TColumn* TDBGrid::AddColumn()
{
    // The new column takes the next logical index and the grid's font for both cells and title; it
    // appears at the right end.
    auto* c = new TColumn(this);
    c->logical_ = static_cast<int>(columns_.size());
    c->font_ = Font();
    c->title_.Font = Font();
    model_->insertColumn(c->logical_, [&] { columns_.push_back(c); });
    return c;
}

TColumn* TDBGrid::Columns(int displayPosition) const
{
    // Takes a screen position: after the user drags the second column to the front, Columns(0)
    // returns it. An out-of-range position gives null.
    const int logical = view_->horizontalHeader()->logicalIndex(displayPosition);
    return logical >= 0 && logical < ColumnCount() ? columns_[logical] : nullptr;
}

void TDBGrid::SetCellColors(TColor background, TColor text)
{
    QPalette p = view_->palette();
    // All three colour groups, so the colours hold in an inactive window and a disabled grid.
    for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Base, ToQColor(background));
        p.setColor(g, QPalette::Text, ToQColor(text));
    }
    view_->setPalette(p);
}

void TDBGrid::SetTitleColor(TColor background)
{
    const QColor c = ToQColor(background);
    // The style sheet replaces any earlier one, so each call sets the whole title look.
    view_->horizontalHeader()->setStyleSheet(
        QString("QHeaderView::section { background-color: %1; border: 1px solid gray; padding: 2px; }")
            .arg(c.name()));
}

void TDBGrid::TitleClicked(int logical)
{
    if (OnTitleClick && logical >= 0 && logical < ColumnCount())
        Dispatch([this, logical] { OnTitleClick(columns_[logical]); });
}

void TDBGrid::SetTabStop(bool on)
{
    // Without a tab stop the grid still takes the focus on a click.
    view_->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
}

void TDBGrid::Repaint()
{
    // Paints at once instead of queuing a later update.
    view_->viewport()->repaint();
}

// x and y are in the view's coordinates. The title row gives 0, the data rows count from 1, and a
// point outside or below the last row gives -1. Example: titles 24 high and rows 20 high, scrolled
// to the top: y = 50 is viewport row 1, so 2.
int TDBGrid::RowAt(int x, int y) const
{
    QHeaderView* h = view_->horizontalHeader();
    if (x < 0 || y < 0 || x >= view_->width() || y >= view_->height())
        return -1;
    if (y < h->height())
        return 0;
    const int r = view_->rowAt(y - h->height());
    return r < 0 ? -1 : r + 1;
}

void TDBGrid::ColumnLayoutChanged()
{
    // A column setter can change either the titles or the cells, so both repaint.
    model_->refreshTitles();
    model_->refreshRows();
}

int TColumn::Index() const
{
    // The column's current screen position, which moves when the user drags its title.
    return grid_->view_->horizontalHeader()->visualIndex(logical_);
}

void TColumn::SetFieldName(const QString& name)
{
    fieldName_ = name;
    // CellPainter's layouts are keyed by font and alignment, so a changed value misses the cache
    // and needs no clearing.
    grid_->ColumnLayoutChanged();
}

TField* TColumn::Field() const
{
    TDataSet* ds = grid_->model_->dataSet();
    // A closed data set or an empty name gives null; otherwise the first field whose name matches,
    // ignoring case, is returned.
    if (!ds || fieldName_.isEmpty())
        return nullptr;
    for (int i = 0; i < ds->FieldCount(); ++i)
        if (ds->Fields(i)->FieldName().compare(fieldName_, Qt::CaseInsensitive) == 0)
            return ds->Fields(i);
    return nullptr;
}

int TColumn::Width() const
{
    // The width lives in the header section, so a user's resize shows here.
    return grid_->view_->horizontalHeader()->sectionSize(logical_);
}
void TColumn::SetWidth(int w)
{
    grid_->view_->horizontalHeader()->resizeSection(logical_, w);
}

void TColumn::SetAlignment(TAlignment a)
{
    alignment_ = a;
    grid_->ColumnLayoutChanged();
}

void TColumn::SetFont(const TFont& f)
{
    font_ = f;
    grid_->ColumnLayoutChanged();
}

void TColumn::SetTitleCaption(const QString& c)
{
    title_.Caption = c;
    grid_->ColumnLayoutChanged();
}

void TColumn::SetTitleFont(const TFont& f)
{
    title_.Font = f;
    grid_->ColumnLayoutChanged();
}

void TColumn::SetTitleAlignment(TAlignment a)
{
    title_.Alignment = a;
    grid_->ColumnLayoutChanged();
}
