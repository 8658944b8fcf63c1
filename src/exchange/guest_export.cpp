// File > Export Guest list: the listed guests, in the grid's order, to a guest-list file.
#include "app/Unit1.h"
#include "data/ado.h"
#include "exchange/gst_file.h"
#include "system/files.h"
#include "system/sysutils.h"
#include "toolkit/busy_cursor.h"
#include "toolkit/dialogs.h"
#include "toolkit/stdctrls.h"

namespace {

// The list goes to a new file that takes the target's place only once it is whole: a failure leaves
// the target as it was.
void write_listed_guests(TADOQuery* guests, const QString& target)
{
    TWholeFile file(target);
    {
        // The grid and the card follow once, to the last row: nothing is painted before then anyway.
        TControlsDisabled quiet(guests);
        // The fields stay while the rows are visited: looked up once, not for every row.
        TField* const userid = guests->FieldByName("userid");
        TField* const texts[] = {guests->FieldByName("name"), guests->FieldByName("lastname"),
                                 guests->FieldByName("other_txt"), guests->FieldByName("email")};
        for (guests->First(); !guests->Eof(); guests->Next()) {
            if (userid->AsInteger() <= 0)
                continue;
            file.Write(gst_line(
                {texts[0]->AsString(), texts[1]->AsString(), texts[2]->AsString(), texts[3]->AsString()}));
        }
    }
    file.Commit();
}

// The question about the file the export writes (the dialog only knows the name as typed); No goes
// back to the dialog for another name.
bool choose_target(TSaveDialog* dialog, QString& target)
{
    while (dialog->Execute()) {
        // Into the chosen folder: the current directory stays where it is.
        target = gst_target(dialog->FileName);
        if (ConfirmYesNo(FileExists(target) ? "\"" + target + "\" already exists.\rDo you want to replace it?"
                                            : "\"" + target + "\" does not exist.\rCreate the file?"))
            return true;
    }
    return false;
}

} // namespace

void TForm1::kr_exportClick(TObject*)
{
    if (count_members() <= 0) {
        ShowMessage(
            "No data in the system.\rPlease select \"Import\" or \"Add New Data\" from the Main Munu.");
        return;
    }
    if (QString target; choose_target(SaveDialog1, target)) {
        {
            const TBusyCursor busy;
            write_listed_guests(ADOQuery1, target);
        }
        ShowMessage("Export the Guest list finished.");
    }
    search_box->SetText("");
    search_box->SetFocus();
}
