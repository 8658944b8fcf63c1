// Removing the current guest.
#include "app/Unit1.h"
#include "data/ado.h"
#include "toolkit/dbgrid.h"
#include "toolkit/dialogs.h"
#include "toolkit/stdctrls.h"

// Asks for confirmation, showing the name, lastname and, when present, the other text on its own
// line. On yes, it deletes the current row of the guest query.
void TForm1::delClick(TObject*)
{
    // Without a guest on the card there is no current row to remove.
    if (!guest_is_current())
        return;
    QString question = "Remove this data from the Guests list?\r\r" +
                       ADOQuery1->FieldByName("name")->AsString() + " " +
                       ADOQuery1->FieldByName("lastname")->AsString();
    const QString other = ADOQuery1->FieldByName("other_txt")->AsString();
    if (!other.isEmpty())
        question += "\r" + other;
    if (ConfirmYesNo(question))
        ADOQuery1->Delete();
    // Focus returns to the grid unless the user is typing a search.
    if (!search_box->Focused())
        DBGrid1->SetFocus();
}
