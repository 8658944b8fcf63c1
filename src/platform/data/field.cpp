/*
 * Converts between a column's stored value and typed reads and writes. The field holds no value
 * itself: each read goes through the data set's FieldValue, and each write goes through
 * SetFieldValue, to the row being inserted or edited. Each write is converted to the form the
 * field's type stores. String fields get text, and integer fields get qint64. Currency fields get
 * an integer when the amount is whole, else a double. NULL reads as empty text or zero.
 */
#include "data/field.h"

#include "data/dataset.h"
#include "system/sysutils.h"

#include <QLocale>
#include <cmath>

namespace {

// Only qint64 and double count as numbers; any other stored type is read through its text.
bool IsInteger(const QVariant& v)
{
    return v.typeId() == QMetaType::LongLong;
}
bool IsReal(const QVariant& v)
{
    return v.typeId() == QMetaType::Double;
}

// The shortest text that reads back as the same double.
QString RealText(double d)
{
    // For example, 0.1 gives "0.1", not a long expansion of the binary value.
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

// A currency amount as the engine stores it: whole amounts as integers.
QVariant Stored(Currency c)
{
    // A whole amount is stored as its integer part. For example, 1500 is stored as qint64 1500 and
    // 1500.5 as double 1500.5.
    return c.IsWhole() ? QVariant(qint64(c.Raw() / Currency::Scale)) : QVariant(c.ToDouble());
}

double TextToFloat(const QString& s)
{
    bool ok = false;
    // Surrounding spaces are allowed; text that does not parse raises EConvertError quoting the
    // untrimmed input.
    const double d = Trim(s).toDouble(&ok);
    if (!ok)
        throw EConvertError(QString("'%1' is not a valid floating point value").arg(s));
    return d;
}

} // namespace

TField::TField(TDataSet* data_set, int index, QString name, TFieldType type)
    : data_set_(data_set), index_(index), name_(std::move(name)), type_(type)
{
}

QVariant TField::Value() const
{
    return data_set_->FieldValue(this);
}

bool TField::IsNull() const
{
    return Value().isNull();
}

void TField::Clear()
{
    data_set_->SetFieldValue(this, QVariant());
}

QString TField::AsString() const
{
    const QVariant v = Value();
    if (v.isNull())
        return {};
    // A number in a currency field shows as an amount. Text stored in a currency field is returned
    // as it is.
    if (type_ == ftCurrency && (IsInteger(v) || IsReal(v)))
        return AsCurrency().ToString();
    if (IsReal(v))
        return RealText(v.toDouble());
    return v.toString();
}

int TField::AsInteger() const
{
    const QVariant v = Value();
    if (v.isNull())
        return 0;
    if (IsInteger(v))
        return int(v.toLongLong());
    if (IsReal(v))
        return int(std::llround(v.toDouble()));
    return StrToInt(v.toString());
}

Currency TField::AsCurrency() const
{
    return CurrencyOf(Value());
}

Currency CurrencyOf(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (IsInteger(v))
        return Currency(v.toLongLong());
    if (IsReal(v))
        return Currency::FromDouble(v.toDouble());
    return Currency::FromString(v.toString());
}

double TField::AsFloat() const
{
    const QVariant v = Value();
    if (v.isNull())
        return 0;
    if (IsInteger(v) || IsReal(v))
        return v.toDouble();
    return TextToFloat(v.toString());
}

void TField::SetAsString(const QString& v)
{
    // Text into a string or unknown field is stored untrimmed. For any other type, blank text
    // means NULL.
    if (type_ == ftString || type_ == ftUnknown)
        data_set_->SetFieldValue(this, v);
    else if (Trim(v).isEmpty())
        Clear();
    else if (type_ == ftInteger)
        data_set_->SetFieldValue(this, qint64(StrToInt(v)));
    else if (type_ == ftCurrency)
        SetAsCurrency(Currency::FromString(v));
    else
        SetAsFloat(TextToFloat(v));
}

void TField::SetAsInteger(int v)
{
    data_set_->SetFieldValue(this, type_ == ftString ? QVariant(QString::number(v)) : QVariant(qint64(v)));
}

void TField::SetAsCurrency(Currency v)
{
    if (type_ == ftString)
        data_set_->SetFieldValue(this, v.ToString());
    else if (type_ == ftInteger)
        data_set_->SetFieldValue(this, qint64(std::llround(v.ToDouble())));
    else
        data_set_->SetFieldValue(this, Stored(v));
}

void TField::SetAsFloat(double v)
{
    if (type_ == ftString)
        data_set_->SetFieldValue(this, RealText(v));
    else if (type_ == ftInteger)
        data_set_->SetFieldValue(this, qint64(std::llround(v)));
    else if (type_ == ftCurrency)
        data_set_->SetFieldValue(this, Stored(Currency::FromDouble(v)));
    else
        data_set_->SetFieldValue(this, v);
}

QString TField::DisplayText() const
{
    QString text;
    // The handler receives an empty text to fill and true for display text. Whatever it leaves,
    // even empty, is returned. const_cast is needed because the handler takes a non-const field.
    if (OnGetText)
        OnGetText(const_cast<TField*>(this), text, true);
    else
        text = AsString();
    return text;
}
