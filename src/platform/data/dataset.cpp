/*
 * Runs a SELECT through a TADOConnection, keeps all of its rows in memory, and builds one TField
 * per column from the engine's column metadata. It works out whether the rows come from a single
 * table whose whole primary key is selected, which is what makes the data set writable. A cursor
 * with bof and eof flags moves over the rows, and edits go into a pending row rather than into the
 * fetched ones. Every change is announced to the attached data sources, unless controls are
 * disabled. The connection must be set before Open.
 */
#include "data/dataset.h"

#include "data/connection.h"
#include "data/database_error.h"
#include "data/datasource.h"
#include "data/from_clause.h"
#include "data/statement.h"
#include "toolkit/application.h"

#include <QHash>
#include <algorithm>
#include <sqlite3.h>

namespace {

// Matches substrings in order, so "BIGINT" becomes ftInteger, "VARCHAR(20)" becomes ftString and
// "DECIMAL(10,2)" becomes ftCurrency. A type matching more than one group takes the first match,
// and a computed column with no declared type is ftUnknown.
TFieldType TypeOfDeclared(const char* declared)
{
    const QString d = QString::fromUtf8(declared).toUpper();
    if (d.contains("INT"))
        return ftInteger;
    if (d.contains("CHAR") || d.contains("CLOB") || d.contains("TEXT"))
        return ftString;
    if (d.contains("REAL") || d.contains("FLOA") || d.contains("DOUB"))
        return ftFloat;
    if (d.contains("NUMERIC") || d.contains("DEC") || d.contains("MONEY") || d.contains("CURRENCY"))
        return ftCurrency;
    return ftUnknown;
}

// A computed column takes the kind of its first value.
TFieldType TypeOfValue(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return ftInteger;
    case QMetaType::Double:
        return ftFloat;
    case QMetaType::QString:
        return ftString;
    // Any other kind, a blob for example, leaves the column ftUnknown.
    default:
        return ftUnknown;
    }
}

// Table, alias and field names all compare without regard to case.
bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

TDataSet::TDataSet(QString name) : Name(std::move(name)) {}

// Leaves neither the connection nor any data source holding a pointer to this data set.
TDataSet::~TDataSet()
{
    if (connection_)
        connection_->Detach(this);
    for (TDataSource* s : sources_)
        s->DataSetGone();
}

// Rows fetched through the old connection are closed before the switch; setting the same
// connection again changes nothing.
void TDataSet::SetConnection(TADOConnection* c)
{
    if (c == connection_)
        return;
    Close();
    if (connection_)
        connection_->Detach(this);
    connection_ = c;
    if (c)
        c->Attach(this);
}

// Called from the connection's destructor while it walks its list, so it must not call Detach,
// which would erase from that list during the walk.
void TDataSet::ConnectionGone()
{
    Close();
    connection_ = nullptr;
}

void TDataSet::AddDataSource(TDataSource* ds)
{
    sources_.push_back(ds);
}
void TDataSet::RemoveDataSource(TDataSource* ds)
{
    std::erase(sources_, ds);
}

// Disables nest: only the enable that brings the count back to zero notifies, with a single
// RowsChanged, and only while the data set is open. An enable at zero is ignored.
void TDataSet::EnableControls()
{
    if (controls_disabled_ > 0 && --controls_disabled_ == 0 && Active())
        Notify(TDataEvent::RowsChanged);
}

void TDataSet::Notify(TDataEvent e, TField* field)
{
    if (controls_disabled_ > 0)
        return;
    // Walks a copy of the list, so a source that removes itself while being notified does not
    // break the loop.
    for (TDataSource* s : std::vector<TDataSource*>(sources_))
        s->Notify(e, field);
}

void TDataSet::Fail(const QString& reason) const
{
    throw EDatabaseError(Name.isEmpty() ? reason : Name + ": " + reason);
}

void TDataSet::CheckActive() const
{
    if (Active())
        return;
    // A data set that could not be opened says why, not merely that it is closed.
    if (!open_failure_.isEmpty())
        throw EDatabaseError(open_failure_);
    Fail("Cannot perform this operation on a closed dataset");
}

// A failed open keeps its message, so that CheckActive can later say why the data set is closed; a
// successful open clears it.
void TDataSet::Open()
{
    if (Active())
        return;
    try {
        Fetch();
        open_failure_.clear();
    } catch (const EDatabaseError& e) {
        open_failure_ = e.Message();
        throw;
    }
}

void TDataSet::Fetch()
{
    if (!connection_)
        Fail("Missing Connection or ConnectionString");
    sqlite3* db = connection_->Connect();
    const QString sql = SelectText();
    Statement st(db, sql, SelectParams());
    const int n = st.ColumnCount();
    if (n == 0)
        Fail("The statement returns no rows");
    // The rows are fetched before the fields are built, because a column with no usable declared
    // type takes its type from its first non-null value.
    std::vector<Row> rows = FetchRows(st);

    struct Column {
        QString name, table, origin, alias;
        TFieldType type;
    };
    const std::vector<FromTable> tables = FromClauseTables(sql);
    std::vector<Column> cols;
    QHash<QString, int> name_count;
    for (int c = 0; c < n; ++c) {
        Column col{QString::fromUtf8(sqlite3_column_name(st.Handle(), c)),
                   QString::fromUtf8(sqlite3_column_table_name(st.Handle(), c)),
                   QString::fromUtf8(sqlite3_column_origin_name(st.Handle(), c)),
                   {},
                   TypeOfDeclared(sqlite3_column_decltype(st.Handle(), c))};
        for (size_t r = 0; col.type == ftUnknown && r < rows.size(); ++r)
            if (!rows[r].values[c].isNull())
                col.type = TypeOfValue(rows[r].values[c]);
        // The alias comes from the FROM clause by table name; when no entry matches, the table
        // name itself serves as the alias.
        col.alias = col.table;
        for (const FromTable& t : tables)
            if (SameName(t.table, col.table)) {
                col.alias = t.alias;
                break;
            }
        // Counted in lower case, to match the case-insensitive lookups.
        ++name_count[col.name.toLower()];
        cols.push_back(col);
    }
    std::vector<std::unique_ptr<TField>> fields;
    for (int c = 0; c < n; ++c) {
        const Column& col = cols[c];
        // A column name that occurs twice (a joined SELECT *) goes by alias, point and name.
        const bool twice = name_count[col.name.toLower()] > 1 && !col.alias.isEmpty();
        auto f = std::make_unique<TField>(this, c, twice ? col.alias + '.' + col.name : col.name, col.type);
        f->OriginTable = col.table;
        f->OriginColumn = col.origin;
        f->TableAlias = col.alias;
        fields.push_back(std::move(f));
    }
    LearnBaseTable(db, fields);

    // Field objects kept from an earlier Close are released only here.
    old_fields_.clear();
    fields_ = std::move(fields);
    // Fetched rows carry the sequence numbers 0 to n-1, so the next number handed out follows
    // them.
    next_seq_ = (long long)rows.size();
    rows_ = std::move(rows);
    sort_.clear();
    state_ = dsBrowse;
    post_failed_ = false;
    // With no rows there is no current row, and bof and eof are both true.
    current_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
    Notify(TDataEvent::Opened);
}

std::vector<TDataSet::Row> TDataSet::FetchRows(Statement& st) const
{
    const int n = st.ColumnCount();
    std::vector<Row> rows;
    // Each column has its own pool, shared by that column across all the rows.
    std::vector<TextPool> pools(n);
    long long seq = 0;
    while (st.Step()) {
        Row r;
        r.values.reserve(n);
        for (int c = 0; c < n; ++c)
            r.values.push_back(st.Column(c, pools[c]));
        r.seq = seq++;
        rows.push_back(std::move(r));
    }
    return rows;
}

// Fetches the rows again and looks for the current row by its key values. When that row is gone,
// or there is no key, the same position is kept, clamped to the new size: with row 5 current and
// only 4 rows left, row 3 becomes current. Pending edits are discarded and the data set returns to
// browse mode. The sort order is applied again before the search.
void TDataSet::Refresh()
{
    if (!Active())
        return;
    std::vector<QVariant> key;
    if (current_ >= 0)
        for (int k : key_fields_)
            key.push_back(rows_[current_].values[k]);
    const int was = current_;
    Statement st(connection_->Connect(), SelectText(), SelectParams());
    // The fields built at open index the values by column, so a different column count cannot be
    // reused.
    if (st.ColumnCount() != int(fields_.size()))
        Fail("The statement's columns changed");
    rows_ = FetchRows(st);
    next_seq_ = (long long)rows_.size();
    state_ = dsBrowse;
    pending_ = {};
    post_failed_ = false;
    changed_.clear();
    current_ = -1;
    if (!sort_.isEmpty())
        SortRows(sort_);
    const auto same_key = [&](const Row& r) {
        for (size_t i = 0; i < key.size(); ++i)
            if (r.values[key_fields_[i]] != key[i])
                return false;
        return true;
    };
    const auto found = key.empty() ? rows_.end() : std::find_if(rows_.begin(), rows_.end(), same_key);
    current_ = found != rows_.end() ? int(found - rows_.begin())
                                    : (rows_.empty() ? -1 : std::clamp(was, 0, int(rows_.size()) - 1));
    // Unlike Fetch, bof stays false after a refresh that leaves rows.
    bof_ = eof_ = rows_.empty();
    Notify(TDataEvent::RowsChanged);
}

// Writable only when every column that has an origin comes from one table and all of that table's
// primary-key columns are among the fields, taken in key order. Columns without an origin,
// computed ones, are skipped. A table with no declared primary key yields no key columns and stays
// read-only. An empty not_writable_reason_ means the data set is writable.
void TDataSet::LearnBaseTable(sqlite3* db, const std::vector<std::unique_ptr<TField>>& fields)
{
    base_table_.clear();
    key_fields_.clear();
    not_writable_reason_ = "Cannot modify a read-only dataset";
    for (const auto& f : fields) {
        if (f->OriginTable.isEmpty())
            continue;
        if (base_table_.isEmpty())
            base_table_ = f->OriginTable;
        else if (!SameName(base_table_, f->OriginTable))
            return base_table_.clear(); // a join: rows belong to no single table
    }
    if (base_table_.isEmpty())
        return;
    Statement pk(db, "SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk", {base_table_});
    while (pk.Step()) {
        const QString column = pk.Column(0).toString();
        const auto f = std::find_if(fields.begin(), fields.end(), [&](const auto& f) {
            return SameName(f->OriginTable, base_table_) && SameName(f->OriginColumn, column);
        });
        if (f == fields.end()) {
            key_fields_.clear();
            not_writable_reason_ = "Key column information is insufficient for updating";
            return;
        }
        key_fields_.push_back(int(f - fields.begin()));
    }
    if (!key_fields_.empty())
        not_writable_reason_.clear();
}

// KeepLocks calls this on each data set before it closes and reopens the handle; Close calls it as
// well.
void TDataSet::DropPrepared()
{
    insert_ = {};
    reread_ = {};
}

void TDataSet::Close()
{
    // Cleared even on a closed data set, so a later CheckActive reports an ordinary closed dataset
    // instead of an old failure.
    open_failure_.clear();
    if (!Active())
        return;
    state_ = dsInactive;
    post_failed_ = false;
    DropPrepared();
    rows_.clear();
    pending_ = {};
    changed_.clear();
    // Stale field pointers stay valid (reading NULL) until the next Open.
    old_fields_ = std::move(fields_);
    fields_.clear();
    current_ = -1;
    bof_ = eof_ = true;
    sort_.clear();
    Notify(TDataEvent::Closed);
}

int TDataSet::RecordCount() const
{
    CheckActive();
    return int(rows_.size());
}

int TDataSet::RecNo() const
{
    // 1-based; 0 when the data set is closed or has no rows, since current_ is -1 then.
    return Active() ? current_ + 1 : 0;
}

void TDataSet::Scroll(int to, bool always)
{
    const bool moved = to != current_;
    current_ = to;
    // First and Last pass always, so they notify even when the cursor stays where it was.
    if (moved || always)
        Notify(TDataEvent::Scrolled);
}

void TDataSet::First()
{
    CheckActive();
    CheckBrowseMode();
    bof_ = true;
    eof_ = rows_.empty();
    Scroll(rows_.empty() ? -1 : 0, true);
}

void TDataSet::Last()
{
    CheckActive();
    CheckBrowseMode();
    eof_ = true;
    bof_ = rows_.empty();
    Scroll(int(rows_.size()) - 1, true);
}

int TDataSet::MoveBy(int distance)
{
    CheckActive();
    CheckBrowseMode();
    // Moving forward at eof, or backward at bof, moves nothing and returns 0.
    if (distance == 0 || (distance > 0 && eof_) || (distance < 0 && bof_))
        return 0;
    // Example with 10 rows and row 8 current: MoveBy(5) wants row 13, stops at row 9, sets eof and
    // returns 1.
    const long long wanted = (long long)current_ + distance;
    const int to = int(std::clamp<long long>(wanted, 0, (long long)rows_.size() - 1));
    if (distance > 0) {
        eof_ = wanted > to;
        bof_ = false;
    } else {
        bof_ = wanted < to;
        eof_ = false;
    }
    const int moved = to - current_;
    Scroll(to, false);
    return moved;
}

void TDataSet::SetRecNo(int rec_no)
{
    CheckActive();
    CheckBrowseMode();
    if (rows_.empty())
        return;
    bof_ = eof_ = false;
    // A number at or below 1 goes to the first row, and one past the end goes to the last; unlike
    // MoveBy, it clears both flags.
    Scroll(std::clamp(rec_no, 1, int(rows_.size())) - 1, false);
}

bool TDataSet::Locate(const QString& field, const QVariant& value)
{
    CheckActive();
    const TField* f = FieldByName(field);
    for (int r = 0; r < int(rows_.size()); ++r) {
        // Exact QVariant equality, row by row from the first; an unknown field name raises before
        // the search.
        if (ValueAt(r, f) == value) {
            SetRecNo(r + 1);
            return true;
        }
    }
    return false;
}

// An exact field name is tried first; then "alias.column" or "table.column" matches by where the
// column comes from, so "g.id" still finds a field named plainly "id".
TField* TDataSet::FindField(const QString& name) const
{
    for (const auto& f : fields_)
        if (SameName(f->FieldName(), name))
            return f.get();
    // "alias.column" or "table.column" by where the column comes from.
    const qsizetype dot = name.lastIndexOf('.');
    if (dot > 0) {
        const QString qualifier = name.left(dot), column = name.mid(dot + 1);
        for (const auto& f : fields_)
            if (SameName(f->OriginColumn, column) &&
                (SameName(f->TableAlias, qualifier) || SameName(f->OriginTable, qualifier)))
                return f.get();
    }
    return nullptr;
}

TField* TDataSet::FieldByName(const QString& name) const
{
    TField* f = FindField(name);
    if (!f)
        Fail(QString("Field '%1' not found").arg(name));
    return f;
}

bool TDataSet::OwnsField(const TField* f) const
{
    // The index check plus the identity check rejects fields from an earlier open or from another
    // data set.
    return f && f->Index() < int(fields_.size()) && fields_[f->Index()].get() == f;
}

const QVariant& TDataSet::ValueAt(int row0, const TField* field) const
{
    static const QVariant none;
    if (!OwnsField(field) || row0 < 0 || row0 >= int(rows_.size()))
        return none;
    // While editing or inserting, the current row shows the pending values instead of the fetched
    // ones.
    const Row& row = (row0 == current_ && (state_ == dsEdit || state_ == dsInsert)) ? pending_ : rows_[row0];
    return row.values[field->Index()];
}

// Points FieldValue at row0 for the length of one DisplayText call; Restore puts the previous row
// back even when DisplayText throws, so nested calls unwind correctly.
QString TDataSet::DisplayTextAt(int row0, TField* field)
{
    const int saved = reading_row_;
    reading_row_ = row0;
    struct Restore {
        int& slot;
        int value;
        ~Restore() { slot = value; }
    } restore{reading_row_, saved};
    return field->DisplayText();
}

QVariant TDataSet::FieldValue(const TField* f) const
{
    // reading_row_ is set only inside DisplayTextAt; everywhere else the current row is read.
    return ValueAt(reading_row_ >= 0 ? reading_row_ : current_, f);
}

void TDataSet::SetFieldValue(TField* f, const QVariant& v)
{
    CheckActive();
    if (state_ != dsEdit && state_ != dsInsert)
        Fail("Dataset not in edit or insert mode");
    if (!OwnsField(f))
        Fail(QString("Field '%1' not found").arg(f->FieldName()));
    // Only the pending row changes, and changed_ marks which fields were set.
    pending_.values[f->Index()] = v;
    changed_[f->Index()] = true;
    Notify(TDataEvent::FieldChanged, f);
}

TControlsDisabled::~TControlsDisabled()
{
    // Re-enabling goes through Dispatch instead of running directly in the destructor.
    Dispatch([this] { ds_->EnableControls(); });
}
