// Changing rows: insert, edit, post, cancel and delete through the current row, written to the
// base table by its key.
#include "data/connection.h"
#include "data/dataset.h"
#include "data/datasource.h"
#include "data/statement.h"

#include <QStringList>
#include <algorithm>
#include <sqlite3.h>

namespace {

bool InTable(const TField& f, const QString& table)
{
    return f.OriginTable.compare(table, Qt::CaseInsensitive) == 0;
}

} // namespace

// An empty reason means rows can be written; otherwise the stored reason is raised through Fail,
// prefixed with the data set's name.
void TDataSet::CheckWritable() const
{
    if (!not_writable_reason_.isEmpty())
        Fail(not_writable_reason_);
}

// Settles a pending row before another action. It posts only when some field was changed and the
// last post did not fail. An untouched row, or one whose post failed, is cancelled, and a
// cancelled insert removes its empty row. A failing Post raises here, so the calling move or
// insert stops with the row still pending.
void TDataSet::CheckBrowseMode()
{
    if (state_ == dsInsert || state_ == dsEdit) {
        // A row whose post failed is the caller's to post again or cancel: stored by a later move,
        // it would reach the file unseen, long after the user was told it was not stored.
        if (!post_failed_ && std::find(changed_.begin(), changed_.end(), true) != changed_.end())
            Post();
        else
            Cancel();
    }
}

void TDataSet::Insert()
{
    CheckActive();
    // The pending row is settled before the writability check, so that check sees browse mode. A
    // data set that cannot be written raises before any row is added.
    CheckBrowseMode();
    CheckWritable();
    post_failed_ = false;
    // The new row joins at the end, whatever the sort, so a move to the last row finds it.
    before_insert_ = current_;
    rows_.push_back(Row{std::vector<QVariant>(fields_.size()), next_seq_++});
    current_ = int(rows_.size()) - 1;
    // Field writes go to pending_; the empty row in rows_ gets the values only when the post
    // succeeds.
    pending_ = rows_.back();
    // All false, so a move with no field set cancels this insert instead of posting an empty row.
    changed_.assign(fields_.size(), false);
    bof_ = eof_ = false;
    state_ = dsInsert;
    Notify(TDataEvent::RowsChanged);
}

void TDataSet::Edit()
{
    CheckActive();
    if (state_ == dsEdit || state_ == dsInsert)
        return;
    if (rows_.empty())
        return Insert();
    CheckWritable();
    // The original stays in rows_, so StoreEdit can find the row in the file by its old key values
    // and Cancel can restore it by dropping pending_.
    pending_ = rows_[current_];
    changed_.assign(fields_.size(), false);
    post_failed_ = false;
    state_ = dsEdit;
    Notify(TDataEvent::RowsChanged);
}

void TDataSet::Post()
{
    CheckActive();
    if (state_ != dsInsert && state_ != dsEdit)
        return;
    try {
        // Before a kept statement is reused: the connection may open anew.
        connection_->KeepLocks();
        if (state_ == dsInsert)
            StoreInsert();
        else
            StoreEdit();
    } catch (...) {
        // Only a row that is still pending was not stored: one whose read back failed is in the file.
        post_failed_ = state_ == dsInsert || state_ == dsEdit;
        throw;
    }
    // Only reached when the store succeeded, including its re-read.
    post_failed_ = false;
    connection_->Changed(this);
    Notify(TDataEvent::RowsChanged);
}

void TDataSet::Cancel()
{
    if (state_ == dsInsert) {
        rows_.erase(rows_.begin() + current_);
        // before_insert_ is -1 when the insert began on an empty result. For example, with 3 rows,
        // current 1, an insert adds row 3; cancelling erases it and gives clamp(1, 0, 2) = 1.
        current_ = rows_.empty() ? -1 : std::clamp(before_insert_, 0, int(rows_.size()) - 1);
        bof_ = eof_ = rows_.empty();
    } else if (state_ != dsEdit) {
        // Browse and closed data sets have nothing to cancel.
        return;
    }
    state_ = dsBrowse;
    pending_ = {};
    post_failed_ = false;
    Notify(TDataEvent::RowsChanged);
}

void TDataSet::Delete()
{
    CheckActive();
    // The inserted row is not yet in the file, so deleting it only drops it.
    if (state_ == dsInsert)
        return Cancel();
    CheckBrowseMode();
    if (rows_.empty())
        Fail("Cannot perform this operation on an empty dataset");
    CheckWritable();
    QStringList where;
    QVariantList values;
    // The key values come from rows_, the values last read, so the row is found as it was fetched.
    for (int k : key_fields_) {
        where << QuoteIdentifier(fields_[k]->OriginColumn) + " = ?";
        values << rows_[current_].values[k];
    }
    const int n = connection_->Execute(
        "DELETE FROM " + QuoteIdentifier(base_table_) + " WHERE " + where.join(" AND "), values);
    if (n == 0)
        Fail("Row cannot be located for deleting. Some values may have been changed since it was last read");
    rows_.erase(rows_.begin() + current_);
    // The next row takes the deleted row's index. For example, deleting index 2 of 3 leaves 2 rows
    // and current 1. An emptied result gives -1.
    current_ = std::min(current_, int(rows_.size()) - 1);
    bof_ = eof_ = rows_.empty();
    connection_->Changed(this);
    Notify(TDataEvent::RowsChanged);
}

void TDataSet::StoreInsert()
{
    QVariantList values;
    // Unchanged fields and fields from other tables are left out, so the file fills them with the
    // column defaults.
    std::vector<bool> columns(fields_.size());
    for (size_t i = 0; i < fields_.size(); ++i)
        if (changed_[i] && InTable(*fields_[i], base_table_)) {
            columns[i] = true;
            values << pending_.values[i];
        }
    // The kept statement is reused only for the same set of written columns, because its text
    // names them.
    if (insert_.statement && columns == insert_.columns) {
        insert_.statement->Rebind(values);
    } else {
        QStringList names, marks;
        for (size_t i = 0; i < fields_.size(); ++i)
            if (columns[i]) {
                names << QuoteIdentifier(fields_[i]->OriginColumn);
                marks << "?";
            }
        const QString table = QuoteIdentifier(base_table_);
        insert_ = {};
        insert_.statement =
            std::make_unique<Statement>(connection_->Connect(),
                                        names.isEmpty() ? "INSERT INTO " + table + " DEFAULT VALUES"
                                                        : "INSERT INTO " + table + " (" + names.join(", ") +
                                                              ") VALUES (" + marks.join(", ") + ")",
                                        values);
        insert_.columns = columns;
    }
    connection_->Execute(*insert_.statement);
    const qint64 rowid = sqlite3_last_insert_rowid(connection_->Handle());
    // The row is stored and browse mode set before the re-read, so a failing re-read leaves no
    // pending row; Post then counts the row as stored.
    rows_[current_] = pending_;
    state_ = dsBrowse;
    // Show what the file holds now: the key and the columns' defaults.
    Reread(rows_[current_], "rowid = ?", {rowid});
}

void TDataSet::StoreEdit()
{
    QStringList sets, where;
    QVariantList values, keys;
    for (size_t i = 0; i < fields_.size(); ++i)
        if (changed_[i] && InTable(*fields_[i], base_table_)) {
            sets << QuoteIdentifier(fields_[i]->OriginColumn) + " = ?";
            values << pending_.values[i];
        }
    // With no base-table column changed, nothing is written, but the edit still ends.
    if (!sets.isEmpty()) {
        for (int k : key_fields_) {
            where << QuoteIdentifier(fields_[k]->OriginColumn) + " = ?";
            // keys holds the new key values, for the re-read. old_keys holds the fetched values,
            // for the UPDATE. For example, id changed from 5 to 7 binds SET id=7 WHERE id=5, then
            // re-reads WHERE id=7.
            keys << pending_.values[k];
        }
        QVariantList old_keys;
        for (int k : key_fields_)
            old_keys << rows_[current_].values[k];
        const int n = connection_->Execute("UPDATE " + QuoteIdentifier(base_table_) + " SET " +
                                               sets.join(", ") + " WHERE " + where.join(" AND "),
                                           values + old_keys);
        if (n == 0)
            Fail("Row cannot be located for updating. Some values may have been changed since it was last "
                 "read");
    }
    rows_[current_] = pending_;
    state_ = dsBrowse;
    if (!sets.isEmpty())
        Reread(rows_[current_], where.join(" AND "), keys);
}

void TDataSet::Reread(Row& row, const QString& where, const QVariantList& params)
{
    // The kept statement is reused when the condition text matches. Its column list was fixed when
    // it was prepared, so it assumes the fields have not changed since.
    if (reread_.statement && reread_.where == where) {
        reread_.statement->Rebind(params);
    } else {
        QStringList names;
        std::vector<bool> columns(fields_.size());
        // Every base-table field is read back, not only the changed ones, to pick up defaults and
        // values the file computed.
        for (size_t i = 0; i < fields_.size(); ++i)
            if (InTable(*fields_[i], base_table_)) {
                names << QuoteIdentifier(fields_[i]->OriginColumn);
                columns[i] = true;
            }
        reread_ = {};
        reread_.statement = std::make_unique<Statement>(connection_->Connect(),
                                                        "SELECT " + names.join(", ") + " FROM " +
                                                            QuoteIdentifier(base_table_) + " WHERE " + where,
                                                        params);
        reread_.columns = columns;
        reread_.where = where;
    }
    Statement& st = *reread_.statement;
    // When no row matches, the row keeps the posted values.
    if (st.Step())
        for (size_t i = 0, j = 0; i < fields_.size(); ++i)
            if (reread_.columns[i])
                row.values[i] = st.Column(int(j++));
    // Reset lets the kept statement be rebound and run for the next post.
    st.Reset();
}
