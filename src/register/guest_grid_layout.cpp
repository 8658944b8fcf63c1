// The guest grid's design: colours, fonts, the five columns and their context menu.
#include "app/Unit1.h"
#include "register/money_text.h"
#include "toolkit/dbgrid.h"
#include "toolkit/stdctrls.h"

#include <algorithm>

void TForm1::create_guest_grid()
{
    // The grid fills the panel.
    DBGrid1 = new TDBGrid(name_list_panel);
    DBGrid1->Name = "DBGrid1";
    DBGrid1->SetAlign(alClient);
    DBGrid1->SetFont(MakeFont("MS Sans Serif", 16, 0, 0x408000));
    DBGrid1->SetCellColors(0xC6EFFF, 0x408000);
    DBGrid1->SetTitleColor(clSilver);
    DBGrid1->SetCursor(crHandPoint);
    DBGrid1->SetPopupMenu(PopupMenu1);
    DBGrid1->SetTabStop(false);

    // The money column shows the largest amount the money dialog takes, in its bold cell font,
    // with the cents that an imported list may carry.
    TFont money_font = DBGrid1->Font();
    money_font.Style = fsBold;
    const int cell_margins = 8;
    // The raw value scales one unit to 10000, as money_text's two divisions by 100 show, so 9900
    // raw adds 0.99. The result is 99,999,999,999,999.99: fourteen digits, the money dialog's
    // limit, plus cents.
    const Currency widest = Currency::FromRaw(Currency(99999999999999LL).Raw() + 9900);
    // The width is never below 91, the first-run width stored in the settings.
    const int money_width = std::max(91, TextWidth(money_font, money_text(widest)) + cell_margins);
    struct Design {
        const char* caption;
        const char* field;
        int width;
        TColor title_color;
    };
    // Each row gives one column its caption, field and starting width. The settings load can later
    // rebind columns by caption through field_txt_db.
    const Design columns[] = {{"Name", "name", 125, clBlack},
                              {"Lastname", "lastname", 145, clWindowText},
                              {"Other text", "other_txt", 108, clBlack},
                              {"Money", "money", money_width, clBlack},
                              {"Note", "note", 100, clBlack}};
    for (const Design& d : columns) {
        TColumn* c = DBGrid1->AddColumn();
        c->SetTitleCaption(d.caption);
        c->SetTitleFont(MakeFont("MS Sans Serif", 13, fsBold, d.title_color));
        c->SetFieldName(d.field);
        c->SetWidth(d.width);
    }
    // The Note column's cells use black instead of the grid's green cell colour.
    DBGrid1->Columns(4)->SetFont(MakeFont("MS Sans Serif", 16, 0, clBlack));

    // Title clicks, painting, column moves and mouse moves are routed to the TForm1 handlers that
    // implement sorting, width saving and the cursor.
    DBGrid1->OnTitleClick = [this](TColumn* c) { DBGrid1TitleClick(c); };
    DBGrid1->OnDrawColumnCell = Handler(this, &TForm1::DBGrid1DrawColumnCell);
    DBGrid1->OnColumnMoved = Handler(this, &TForm1::DBGrid1ColumnMoved);
    DBGrid1->OnMouseMove = Handler(this, &TForm1::DBGrid1MouseMove);
}
