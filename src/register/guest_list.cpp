// The guest list statement, the search and the money total.
#include "app/Unit1.h"
#include "data/ado.h"
#include "register/money_text.h"
#include "system/sysutils.h"
#include "toolkit/application.h"
#include "toolkit/dbgrid.h"
#include "toolkit/stdctrls.h"

#include <optional>

using namespace Unit1;

namespace {

// Each of the five columns equals the text or contains it; the values go to the markers in order.
const char* const kSearchCondition =
    " (name like ? or lastname like ? or other_txt like ? or money like ? or note like ?"
    " or name like ? or lastname like ? or other_txt like ? or money like ? or note like ?)";

QVariantList search_values(const QString& text)
{
    QVariantList values;
    for (int i = 0; i < 5; ++i)
        values << text;
    for (int i = 0; i < 5; ++i)
        values << "%" + text + "%";
    return values;
}

// Which statement a list build runs.
enum class ListRule { Group, NoGroup, All, KeepPrevious };

ListRule list_rule(int entry, int group_id)
{
    if (group_id > 0 && entry >= 2)
        return ListRule::Group;
    if (entry == 1)
        return ListRule::NoGroup;
    if (entry == 0)
        return ListRule::All;
    return ListRule::KeepPrevious;
}

// Whether the total's statement selects the guests that the list build has just fetched. "NONE
// GROUP" totals the looked-up key, which is not 0 once a group bears that name.
bool total_selects_listed(int entry, int group_id)
{
    const ListRule rule = list_rule(entry, group_id);
    return rule == ListRule::All || rule == ListRule::Group || (rule == ListRule::NoGroup && group_id == 0);
}

// The amounts of a result's rows added exactly, never through binary floating point. An amount that
// does not convert is left out: the grid and the card show its error, the total shows the rest.
// Nothing when the sum is past the largest amount.
std::optional<Currency> sum_of_amounts(TDataSet* rows, const QString& column)
{
    const TField* money = rows->FieldByName(column);
    Currency total;
    for (int r = 0, n = rows->RecordCount(); r < n; ++r) {
        Currency amount;
        try {
            amount = CurrencyOf(rows->ValueAt(r, money));
        } catch (const EConvertError&) {
            continue;
        }
        if (!total.TryAdd(amount))
            return std::nullopt;
    }
    return total;
}

} // namespace

void TForm1::list_allClick(TObject*)
{
    const QString text = search_box->Text();
    const bool searching = !Trim(text).isEmpty();
    const int entry = name_group->ItemIndex();
    if (searching) {
        const QString where = entry == 0 ? " WHERE" : "";
        const QString and_after = entry == 0 ? "" : " AND ";
        search_filter = where + kSearchCondition + and_after;
        search_filter_values = search_values(text);
    } else {
        search_filter = " ";
        search_filter_values.clear();
    }

    // The search part already carries the joining WHERE or AND, or is one blank.
    switch (list_rule(entry, group_id_sel)) {
    case ListRule::Group:
        member_sql = "SELECT * FROM member WHERE" + search_filter + "group_id = ?";
        member_sql_values = search_filter_values + QVariantList{group_id_sel};
        break;
    case ListRule::NoGroup:
        member_sql = "SELECT * FROM member WHERE" + search_filter + "group_id = 0";
        member_sql_values = search_filter_values;
        break;
    case ListRule::All:
        member_sql = "SELECT * FROM member" + search_filter;
        member_sql_values = search_filter_values;
        break;
    case ListRule::KeepPrevious:
        break;
    }

    ADOQuery1->SetSQL(member_sql, member_sql_values);
    ADOQuery1->Open();
    ADOQuery1->FieldByName("money")->OnGetText = [this](TField* f, QString& t, bool d) {
        money_field_get_text(f, t, d);
    };
    if (!search_box->Focused())
        DBGrid1->SetFocus();
    update_the_money_show();
    DBGrid1TitleClick(DBGrid1->Columns(sort_column_no));
}

// Runs right after the list build; a second pass over the guests with the ten search terms only
// where its statement selects other guests than the list's.
void TForm1::update_the_money_show()
{
    const int entry = name_group->ItemIndex();
    std::optional<Currency> total;
    if (total_selects_listed(entry, group_id_sel)) {
        total = sum_of_amounts(ADOQuery1, "money");
    } else {
        // The amounts, not their SUM: the engine adds decimals in floating point.
        if (group_id_sel >= 0 && entry >= 1)
            cnn->SetSQL("SELECT money AS total_money FROM member WHERE" + search_filter + "group_id = ?",
                        search_filter_values + QVariantList{group_id_sel});
        else
            cnn->SetSQL("SELECT money AS total_money FROM member" + search_filter, search_filter_values);
        cnn->Open();
        total = sum_of_amounts(cnn, "total_money");
        cnn->Close();
    }
    if (!total) {
        // Shown like an amount that does not convert: empty, with the error once, after what runs now.
        Label14->SetCaption("");
        Application->ShowExceptionLater("The total money is past the largest amount");
        return;
    }
    Label14->SetCaption(Trim(money_text(*total)) + ".-");
}

void TForm1::money_field_get_text(TField* Sender, QString& Text, bool)
{
    Text = Sender->AsFloat() > 0 ? money_text(Sender->AsCurrency()) : QString();
}

void TForm1::search_boxChange(TObject*)
{
    if (Label12->Caption().isEmpty())
        return;
    get_data();
    if (name_group->ItemIndex() != 0)
        get_group_id(this);
    list_allClick(this);
}

void TForm1::list_show_allClick(TObject*)
{
    search_box->SetText("");
    search_boxChange(this);
    name_group->SetItemIndex(0);
    name_groupCloseUp(this);
}
