// The guest grid: binding by caption, sorting, widths, column moves and the wheel.
#include "app/Unit1.h"
#include "data/ado.h"
#include "toolkit/dbgrid.h"

using namespace Unit1;

namespace {

// The field each title caption names.
const std::pair<const char*, const char*> kFields[] = {{"Name", "name"},
                                                       {"Lastname", "lastname"},
                                                       {"Other text", "other_txt"},
                                                       {"Money", "money"},
                                                       {"Note", "note"}};

// Styles are only ever added, never taken back.
void add_style(TColumn* column, TAlignment alignment, TColor color, TFontStyles style)
{
    // The same alignment goes to the title and the cells, so they line up.
    column->SetTitleAlignment(alignment);
    column->SetAlignment(alignment);
    TFont f = column->Font();
    f.Color = color;
    // OR keeps any style the font already had; a caller passing 0 adds nothing.
    f.Style |= style;
    column->SetFont(f);
}

int get_wheel_lines()
{
    return SystemWheelScrollLines();
}

} // namespace

// Binds the column at column_no to the field its caption names. A caption that is not in kFields
// leaves the column's field unchanged. Money and Note also get their styles here, whatever
// position they hold.
void TForm1::field_txt_db()
{
    TColumn* column = DBGrid1->Columns(column_no);
    const QString caption = column->Title().Caption;
    for (const auto& [title, field] : kFields)
        if (caption == title)
            column->SetFieldName(field);
    if (caption == "Money")
        add_style(column, taRightJustify, clBlue, fsBold);
    else if (caption == "Note")
        add_style(column, taCenter, clBlack, 0);
}

void TForm1::DBGrid1TitleClick(TColumn* Column)
{
    // Without an open result there is nothing to sort.
    if (!Column || !ADOQuery1->Active())
        return;
    // The click that ends a column drag.
    if (column_moving == HandOver::yes) {
        // The flag is cleared so that the next real title click sorts.
        column_moving = HandOver::no;
        return;
    }
    sort_column_title = Column->Title().Caption;
    const QString field = Column->FieldName();
    QString direction = "ASC";
    // A pending "DESC" forces descending once and is cleared at the end. Otherwise the click
    // toggles: with a sort of "name ASC", clicking Name gives "name DESC", clicking it again gives
    // "name ASC", and clicking Lastname gives "lastname ASC".
    if (sort_dir_next == "DESC") {
        direction = "DESC";
    } else {
        const QString current = ADOQuery1->Sort();
        if (current.startsWith(field) && !current.contains(" DESC"))
            direction = "DESC";
    }
    ADOQuery1->SetSort(field + " " + direction);
    sort_dir_saved = direction;
    sort_dir_next.clear();
    // Saves the settings, which include the sort column, its direction and the titles.
    rec_ini(DBGrid1);
}

// Runs for every painted cell: the settings are written only when some width changed.
void TForm1::DBGrid1DrawColumnCell(TObject*)
{
    int widths[5];
    bool same = true;
    for (int i = 0; i < 5; ++i) {
        widths[i] = DBGrid1->Columns(i)->Width();
        same = same && widths[i] == column_width[i];
    }
    // Nothing changed, so the settings are not written and any drag flag is dropped.
    if (same) {
        column_moving = HandOver::no;
        return;
    }
    for (int i = 0; i < 5; ++i)
        column_width[i] = widths[i];
    // A width change counts as a resize only when no column move is pending.
    if (column_moving == HandOver::no)
        column_size_changed = 1;
    rec_ini(DBGrid1);
    column_moving = HandOver::no;
}

void TForm1::DBGrid1ColumnMoved(TObject*, int, int)
{
    column_moving = HandOver::yes;
}

void TForm1::DBGrid1MouseMove(TObject*, int X, int Y)
{
    // The hand cursor appears only over the title row, row 0, where a click sorts.
    DBGrid1->SetCursor(DBGrid1->RowAt(X, Y) == 0 ? crHandPoint : crDefault);
}

void TForm1::DBGridMouseWheel(TObject*, int WheelDelta, bool&)
{
    // A zero delta would move nothing, so the repaint is skipped too.
    if (WheelDelta == 0)
        return;
    TDataSet* data = DBGrid1->DataSource() ? DBGrid1->DataSource()->DataSet() : nullptr;
    if (data && data->Active()) {
        const int n = get_wheel_lines();
        // A positive delta means wheel up, so the record pointer moves back by the system's wheel
        // line count.
        data->MoveBy(WheelDelta > 0 ? -n : n);
    }
    DBGrid1->Repaint();
}
