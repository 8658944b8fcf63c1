// The group filter and the group look-up.
#include "app/Unit1.h"
#include "data/ado.h"
#include "register/Unit4.h"
#include "register/group_entries.h"
#include "register/scratch_reads.h"
#include "system/sysutils.h"
#include "toolkit/dbgrid.h"
#include "toolkit/extctrls.h"

using Unit1::group_id_sel;

// Rebuilds the filter list as "List All" at index 0, "NONE GROUP" at index 1, then the groups read
// through cnn, and picks the selection from the caller: the group delete image goes back to "List
// All", the new-group dialog selects its new name, and anything else selects "List All".
void TForm1::group_list(TObject* caller)
{
    name_group->Clear();
    name_group->Add("List All");
    name_group->Add("NONE GROUP");
    add_group_entries(cnn, name_group);

    // After a deletion the selection is reset to "List All" both before and after the reload,
    // because the reload runs before the key is looked up again.
    if (caller == group_delete_img) {
        name_group->SetItemIndex(0);
        name_groupCloseUp(this);
        get_group_id(this);
        name_group->SetItemIndex(0);
    } else if (caller == Form4 && !new_group_name->Text().isEmpty()) {
        // The last entry bearing the new name wins.
        for (int i = 1; i < name_group->Count(); ++i)
            if (Trim(name_group->Item(i)) == new_group_name->Text())
                name_group->SetItemIndex(i);
        // This runs while new_group_name still holds the new name, so get_group_id looks the key
        // up by that name; the second lookup after clearing it goes by the selected entry's
        // trimmed text.
        name_groupCloseUp(this);
        new_group_name->SetText("");
        get_group_id(this);
    } else {
        name_group->SetItemIndex(0);
    }
    if (!search_box->Focused())
        DBGrid1->SetFocus();
}

void TForm1::name_groupCloseUp(TObject*)
{
    get_data();
    // "List All" needs no key: list_rule chooses the whole list for index 0 whatever group_id_sel
    // holds.
    if (name_group->ItemIndex() != 0)
        get_group_id(this);
    list_allClick(this);
}

void TForm1::get_data()
{
    load_ini();
    if (!search_box->Focused())
        DBGrid1->SetFocus();
}

void TForm1::get_group_id(TObject*)
{
    // The name typed in the new-group dialog takes precedence over the list entry; entries are
    // trimmed because the list may indent group names.
    const QString name =
        new_group_name->Text().isEmpty() ? Trim(name_group->Text()) : Trim(new_group_name->Text());
    // "List All" and "NONE GROUP" are told by their place, not their text, which a group may bear.
    const bool fixed_entry = new_group_name->Text().isEmpty() && name_group->ItemIndex() < 2;
    group_id_sel =
        fixed_entry ? 0
                    : first_integer(cnn, "SELECT * FROM mb_group WHERE group_name = ?", {name}, "group_id");
    // Only a positive key is shown, so a fixed entry with key 0 leaves the field empty.
    group_id_now->SetText(group_id_sel > 0 ? IntToStr(group_id_sel) : QString());
}
