#include "MemTable.h"

#include "Exceptions.h"
#include "Formats.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace platform {

namespace {

// Text of a stored value as the table shows it (AsString).
QString textOf(const QVariant& v, FieldType type)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo:
        return v.toString();
    case FieldType::Integer:
        return QString::number(v.toLongLong());
    case FieldType::Float:
        return floatToStr(v.toDouble());
    case FieldType::DateTime:
        return v.typeId() == QMetaType::QString ? v.toString() : dateTimeToStr(v.toDateTime());
    case FieldType::Boolean:
        if (v.typeId() == QMetaType::QString)
            return v.toString();
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    }
    return v.toString();
}

bool isNullValue(const QVariant& v) { return !v.isValid() || v.isNull(); }

struct ParsedFilter {
    QString field;
    QString value;
};

bool isIdentStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// FIELD = 'value', the value in quotes with inner quotes doubled. Anything
// else is refused, so a value can never end its literal early.
std::optional<ParsedFilter> parseFilter(const QString& text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto skipBlanks = [&] { while (i < n && text.at(i).isSpace()) ++i; };
    skipBlanks();
    ParsedFilter out;
    if (i < n && text.at(i) == u'[') {
        const qsizetype close = text.indexOf(u']', i + 1);
        if (close < 0 || close == i + 1)
            return std::nullopt;
        out.field = text.mid(i + 1, close - i - 1);
        i = close + 1;
    } else {
        if (i >= n || !isIdentStart(text.at(i)))
            return std::nullopt;
        const qsizetype start = i;
        while (i < n && isIdentChar(text.at(i)))
            ++i;
        out.field = text.mid(start, i - start);
    }
    skipBlanks();
    if (i >= n || text.at(i) != u'=')
        return std::nullopt;
    ++i;
    skipBlanks();
    if (i >= n || text.at(i) != u'\'')
        return std::nullopt;
    ++i;
    bool closed = false;
    while (i < n) {
        const QChar c = text.at(i++);
        if (c == u'\'') {
            if (i < n && text.at(i) == u'\'') {
                out.value += u'\'';
                ++i;
                continue;
            }
            closed = true;
            break;
        }
        out.value += c;
    }
    if (!closed)
        return std::nullopt;
    skipBlanks();
    if (i != n)
        return std::nullopt;
    return out;
}

} // namespace

struct MemTable::Impl {
    QString name;
    QList<FieldDef> declared;
    bool hasDeclared = false;
    QList<FieldDef> packetFields;
    QList<QVariantList> rows;
    bool active = false;
    State state = State::Inactive;
    bool logChanges = true;

    // Filter: the expression as given, its parts, and the switch.
    QString filterText;
    QString filterField;
    QString filterValue;
    bool hasFilterExpr = false;
    bool filtered = false;
    int filterFieldIndex = -1;        // resolved against the current fields

    // Visible rows (all-row indexes, ascending) when a filter is in force.
    mutable QList<int> visible;
    mutable bool visibleDirty = true;

    int pos = -1;                     // current visible row, -1 when none
    bool eof = true;
    bool bof = true;

    QVariantList buffer;              // row being edited or inserted
    int editRow = -1;                 // all-row index in Edit state

    QHash<QString, DisplayTextHook> hooks;   // by upper-case field name
    QList<DisplayTextHook> hookByIndex;

    const QList<FieldDef>& fields() const { return hasDeclared ? declared : packetFields; }
    QList<FieldDef>& fields() { return hasDeclared ? declared : packetFields; }

    int indexOf(const QString& field) const
    {
        const QList<FieldDef>& f = fields();
        for (int i = 0; i < f.size(); ++i)
            if (f.at(i).name.compare(field, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    bool filterOn() const { return filtered && hasFilterExpr; }

    void ensureVisible() const
    {
        if (!filterOn() || !visibleDirty)
            return;
        visible.clear();
        const int f = filterFieldIndex;
        if (f >= 0) {
            const FieldType type = fields().at(f).type;
            const bool plainText = type == FieldType::Text || type == FieldType::Memo;
            for (int r = 0; r < rows.size(); ++r) {
                const QVariantList& row = rows.at(r);
                if (f >= row.size())
                    continue;
                const QVariant& v = row.at(f);
                bool match;
                if (plainText && v.typeId() == QMetaType::QString)
                    match = *static_cast<const QString*>(v.constData()) == filterValue;
                else
                    match = textOf(v, type) == filterValue;
                if (match)
                    visible.append(r);
            }
        }
        visibleDirty = false;
    }

    int count() const
    {
        if (!active)
            return 0;
        if (!filterOn())
            return int(rows.size());
        ensureVisible();
        return int(visible.size());
    }

    int allIndex(int visiblePos) const
    {
        if (visiblePos < 0 || visiblePos >= count())
            return -1;
        return filterOn() ? visible.at(visiblePos) : visiblePos;
    }

    // Visible position of an all-row index; -1 when it is hidden or absent.
    int positionOf(int all) const
    {
        if (all < 0 || all >= rows.size())
            return -1;
        if (!filterOn())
            return all;
        ensureVisible();
        const auto it = std::lower_bound(visible.cbegin(), visible.cend(), all);
        return (it != visible.cend() && *it == all) ? int(it - visible.cbegin()) : -1;
    }

    void rebuildHooks()
    {
        const QList<FieldDef>& f = fields();
        hookByIndex = QList<DisplayTextHook>(f.size());
        for (int i = 0; i < f.size(); ++i)
            hookByIndex[i] = hooks.value(f.at(i).name.toUpper());
    }

    // Re-applies the filter after a change: the current row stays when it is
    // still shown, otherwise the first shown row becomes current.
    void refilter(int previousAll)
    {
        visibleDirty = true;
        const int n = count();
        const int p = positionOf(previousAll);
        pos = p >= 0 ? p : (n > 0 ? 0 : -1);
        bof = pos <= 0;
        eof = n == 0;
    }

    QString tableName() const { return name.isEmpty() ? QStringLiteral("tabela sem nome") : name; }
};

MemTable::MemTable(const QString& name, QObject* parent) : QObject(parent), d(new Impl)
{
    d->name = name;
    setObjectName(name);
}

MemTable::~MemTable() { delete d; }

// --- helpers ------------------------------------------------------------------

namespace {
[[noreturn]] void raise(const QString& text) { throw EDataSetError(text); }
}

#define CHECK_ACTIVE()                                                                         \
    do {                                                                                       \
        if (!d->active)                                                                        \
            raise(QStringLiteral("A tabela %1 não está aberta.").arg(d->tableName()));         \
    } while (0)

// --- structure ----------------------------------------------------------------

void MemTable::setDeclaredFields(const QList<FieldDef>& fields)
{
    // The layout of an open table cannot change under its rows.
    if (d->active)
        close();
    d->declared = fields;
    d->hasDeclared = !fields.isEmpty();
    d->rebuildHooks();
    emit layoutReset();
}

const QList<FieldDef>& MemTable::declaredFields() const { return d->declared; }
bool MemTable::hasDeclaredFields() const { return d->hasDeclared; }
const QList<FieldDef>& MemTable::fields() const { return d->fields(); }
int MemTable::fieldCount() const { return int(d->fields().size()); }
int MemTable::fieldIndex(const QString& name) const { return d->indexOf(name); }
bool MemTable::hasField(const QString& name) const { return d->indexOf(name) >= 0; }

FieldDef& MemTable::fieldDef(const QString& name)
{
    const int f = d->indexOf(name);
    if (f < 0)
        raise(QStringLiteral("Campo '%1' não encontrado em %2").arg(name, d->tableName()));
    return d->fields()[f];
}

// --- opening --------------------------------------------------------------------

void MemTable::createDataSet()
{
    if (d->fields().isEmpty())
        raise(QStringLiteral("A tabela %1 não tem campos declarados.").arg(d->tableName()));
    d->buffer.clear();
    d->editRow = -1;
    d->rows.clear();
    d->active = true;
    d->state = State::Browse;
    d->visibleDirty = true;
    d->pos = -1;
    d->bof = d->eof = true;
    emit layoutReset();
    if (onAfterOpen) onAfterOpen(*this);
    emit afterOpen();
    if (onAfterScroll) onAfterScroll(*this);
    emit afterScroll();
}

void MemTable::loadPacket(const DataPacket& packet)
{
    QList<FieldDef> newFields;
    QList<QVariantList> newRows;
    if (d->hasDeclared) {
        const QList<FieldDef>& decl = d->declared;
        QList<int> source(decl.size());
        bool identity = decl.size() == packet.fieldCount();
        for (int i = 0; i < decl.size(); ++i) {
            const int s = packet.fieldIndex(decl.at(i).name);
            if (s < 0)
                raise(QStringLiteral("Campo '%1' não encontrado em %2").arg(decl.at(i).name, d->tableName()));
            source[i] = s;
            identity = identity && s == i && packet.fields().at(s).type == decl.at(i).type;
        }
        if (identity) {
            newRows = packet.rows();   // shared, nothing copied
        } else {
            const QList<QVariantList>& in = packet.rows();
            newRows.reserve(in.size());
            QList<bool> convert(decl.size());
            for (int i = 0; i < decl.size(); ++i)
                convert[i] = packet.fields().at(source.at(i)).type != decl.at(i).type;
            for (const QVariantList& src : in) {
                QVariantList row(decl.size());
                for (int i = 0; i < decl.size(); ++i) {
                    const int s = source.at(i);
                    if (s >= src.size())
                        continue;
                    if (!convert.at(i)) {
                        row[i] = src.at(s);
                        continue;
                    }
                    try {
                        row[i] = DataPacket::coerce(src.at(s), decl.at(i).type);
                    } catch (const EDataSetError& e) {
                        raise(QStringLiteral("Campo '%1' de %2: %3").arg(decl.at(i).name, d->tableName(), e.message()));
                    }
                }
                newRows.append(std::move(row));
            }
        }
    } else {
        newFields = packet.fields();
        // Labels and visibility set on a field survive a reload of the same field.
        for (FieldDef& f : newFields) {
            const int old = d->indexOf(f.name);
            if (old < 0)
                continue;
            const FieldDef& o = d->packetFields.at(old);
            if (f.displayLabel.isEmpty())
                f.displayLabel = o.displayLabel;
            f.visible = o.visible;
            if (f.displayWidth == 0)
                f.displayWidth = o.displayWidth;
        }
        newRows = packet.rows();
    }

    // A filter in force must still name a field of the new layout; check
    // before anything is replaced.
    int newFilterIndex = -1;
    if (d->hasFilterExpr) {
        const QList<FieldDef>& f = d->hasDeclared ? d->declared : newFields;
        for (int i = 0; i < f.size() && newFilterIndex < 0; ++i)
            if (f.at(i).name.compare(d->filterField, Qt::CaseInsensitive) == 0)
                newFilterIndex = i;
        if (newFilterIndex < 0 && d->filtered)
            raise(QStringLiteral("Campo '%1' não encontrado em %2").arg(d->filterField, d->tableName()));
    }

    d->buffer.clear();
    d->editRow = -1;
    if (!d->hasDeclared)
        d->packetFields = std::move(newFields);
    d->rows = std::move(newRows);
    d->filterFieldIndex = newFilterIndex;
    d->visibleDirty = true;
    d->active = true;
    d->state = State::Browse;
    d->rebuildHooks();
    const int n = d->count();
    d->pos = n > 0 ? 0 : -1;
    d->bof = true;
    d->eof = n == 0;
    emit layoutReset();
    if (onAfterOpen) onAfterOpen(*this);
    emit afterOpen();
    if (onAfterScroll) onAfterScroll(*this);
    emit afterScroll();
}

void MemTable::setData(const QVariant& packetVariant) { loadPacket(DataPacket::fromVariant(packetVariant)); }

DataPacket MemTable::packet() const { return DataPacket(d->fields(), d->rows); }

void MemTable::loadFromFile(const QString& path) { loadPacket(DataPacket::loadFromFile(path)); }

void MemTable::saveToFile(const QString& path) const { packet().saveToFile(path); }

void MemTable::open()
{
    if (d->active)
        return;
    if (d->fields().isEmpty())
        raise(QStringLiteral("A tabela %1 não tem pacote de dados nem campos declarados.").arg(d->tableName()));
    if (d->hasFilterExpr) {
        d->filterFieldIndex = d->indexOf(d->filterField);
        if (d->filterFieldIndex < 0 && d->filtered)
            raise(QStringLiteral("Campo '%1' não encontrado em %2").arg(d->filterField, d->tableName()));
    }
    d->active = true;
    d->state = State::Browse;
    d->visibleDirty = true;
    const int n = d->count();
    d->pos = n > 0 ? 0 : -1;
    d->bof = true;
    d->eof = n == 0;
    emit layoutReset();
    if (onAfterOpen) onAfterOpen(*this);
    emit afterOpen();
    if (onAfterScroll) onAfterScroll(*this);
    emit afterScroll();
}

void MemTable::close()
{
    if (!d->active && d->rows.isEmpty())
        return;
    d->buffer.clear();
    d->editRow = -1;
    d->rows.clear();
    if (!d->hasDeclared)
        d->packetFields.clear();
    d->rebuildHooks();
    d->active = false;
    d->state = State::Inactive;
    d->visibleDirty = true;
    d->pos = -1;
    d->bof = d->eof = true;
    emit layoutReset();
}

bool MemTable::active() const { return d->active; }
MemTable::State MemTable::state() const { return d->state; }

// --- navigation ---------------------------------------------------------------

// Moving off a row that is being edited posts it first.
#define POST_PENDING()                                                  \
    do {                                                                \
        if (d->state == State::Edit || d->state == State::Insert)       \
            post();                                                     \
    } while (0)

void MemTable::first()
{
    CHECK_ACTIVE();
    POST_PENDING();
    const int n = d->count();
    d->pos = n > 0 ? 0 : -1;
    d->bof = true;
    d->eof = n == 0;
    if (onAfterScroll) onAfterScroll(*this);
    emit afterScroll();
}

void MemTable::last()
{
    CHECK_ACTIVE();
    POST_PENDING();
    const int n = d->count();
    d->pos = n - 1;
    d->eof = true;
    d->bof = n == 0;
    if (onAfterScroll) onAfterScroll(*this);
    emit afterScroll();
}

void MemTable::next()
{
    CHECK_ACTIVE();
    POST_PENDING();
    const int n = d->count();
    if (d->pos + 1 < n) {
        ++d->pos;
        d->bof = d->eof = false;
        if (onAfterScroll) onAfterScroll(*this);
        emit afterScroll();
    } else {
        d->eof = true;
        d->bof = n == 0;
    }
}

void MemTable::prior()
{
    CHECK_ACTIVE();
    POST_PENDING();
    const int n = d->count();
    if (d->pos > 0) {
        --d->pos;
        d->bof = d->eof = false;
        if (onAfterScroll) onAfterScroll(*this);
        emit afterScroll();
    } else {
        d->bof = true;
        d->eof = n == 0;
    }
}

bool MemTable::eof() const { return !d->active || d->eof || d->count() == 0; }
bool MemTable::bof() const { return !d->active || d->bof || d->count() == 0; }
bool MemTable::isEmpty() const { return d->count() == 0; }
int MemTable::recordCount() const { return d->count(); }
int MemTable::recNo() const { return d->active && d->pos >= 0 ? d->pos + 1 : 0; }

void MemTable::setRecNo(int recNo)
{
    CHECK_ACTIVE();
    POST_PENDING();
    const int n = d->count();
    d->pos = n > 0 ? std::clamp(recNo, 1, n) - 1 : -1;
    d->bof = d->eof = n == 0;
    if (onAfterScroll) onAfterScroll(*this);
    emit afterScroll();
}

QString MemTable::savePosition() const { return QString::number(recNo()); }

void MemTable::restorePosition(const QString& position)
{
    CHECK_ACTIVE();
    bool ok = false;
    const int wanted = position.trimmed().toInt(&ok);
    if (ok && wanted <= 0) {
        first();              // saved on an empty table: no row to return to
        return;
    }
    if (!ok || wanted > d->count()) {
        last();               // the row is gone
        return;
    }
    setRecNo(wanted);
}

bool MemTable::locate(const QStringList& fields, const QVariantList& values, LocateOptions options)
{
    CHECK_ACTIVE();
    if (fields.size() != values.size())
        raise(QStringLiteral("Localização em %1: número de campos e de valores diferente.").arg(d->tableName()));
    POST_PENDING();

    struct Key {
        int field;
        FieldType type;
        QVariant typed;   // value in the field's stored form (non-text fields)
        QString text;     // for text fields
        bool null;
    };
    QList<Key> keys;
    keys.reserve(fields.size());
    for (int i = 0; i < fields.size(); ++i) {
        const int f = d->indexOf(fields.at(i));
        if (f < 0)
            raise(QStringLiteral("Campo '%1' não encontrado em %2").arg(fields.at(i), d->tableName()));
        Key k{f, d->fields().at(f).type, {}, {}, isNullValue(values.at(i))};
        if (k.type == FieldType::Text || k.type == FieldType::Memo) {
            k.text = values.at(i).toString();
        } else if (!k.null) {
            try {
                k.typed = DataPacket::coerce(values.at(i), k.type);
            } catch (const EDataSetError&) {
                return false;   // a value the field can never hold
            }
            k.null = isNullValue(k.typed);
        }
        keys.append(k);
    }
    const Qt::CaseSensitivity cs = options.testFlag(CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const bool partial = options.testFlag(PartialKey);

    const int n = d->count();
    for (int p = 0; p < n; ++p) {
        const QVariantList& row = d->rows.at(d->allIndex(p));
        bool match = true;
        for (const Key& k : keys) {
            const QVariant v = k.field < row.size() ? row.at(k.field) : QVariant();
            if (k.type == FieldType::Text || k.type == FieldType::Memo) {
                if (k.null) {
                    match = isNullValue(v) || v.toString().isEmpty();
                } else {
                    const QString s = v.toString();
                    match = partial ? s.startsWith(k.text, cs) : s.compare(k.text, cs) == 0;
                }
            } else if (k.null) {
                match = isNullValue(v);
            } else if (isNullValue(v)) {
                match = false;
            } else {
                match = DataPacket::coerce(v, k.type) == k.typed;
            }
            if (!match)
                break;
        }
        if (match) {
            d->pos = p;
            d->bof = d->eof = false;
            if (onAfterScroll) onAfterScroll(*this);
            emit afterScroll();
            return true;
        }
    }
    return false;
}

// --- values -------------------------------------------------------------------

namespace {
int requireField(int index, const QString& field, const QString& table)
{
    if (index < 0)
        throw EDataSetError(QStringLiteral("Campo '%1' não encontrado em %2").arg(field, table));
    return index;
}
}

#define REQUIRE_FIELD(field) requireField(d->indexOf(field), (field), d->tableName())

QVariant MemTable::value(const QString& field) const { return value(REQUIRE_FIELD(field)); }

QVariant MemTable::value(int fieldIndex) const
{
    if (fieldIndex < 0 || fieldIndex >= fieldCount())
        raise(QStringLiteral("Campo %1 não existe em %2").arg(fieldIndex).arg(d->tableName()));
    if (d->state == State::Edit || d->state == State::Insert)
        return fieldIndex < d->buffer.size() ? d->buffer.at(fieldIndex) : QVariant();
    const int all = d->allIndex(d->pos);
    if (all < 0)
        return {};
    const QVariantList& row = d->rows.at(all);
    return fieldIndex < row.size() ? row.at(fieldIndex) : QVariant();
}

bool MemTable::isNull(const QString& field) const { return isNullValue(value(field)); }

QString MemTable::asString(const QString& field) const
{
    const int f = REQUIRE_FIELD(field);
    return textOf(value(f), d->fields().at(f).type);
}

int MemTable::asInteger(const QString& field) const
{
    const int f = REQUIRE_FIELD(field);
    const QVariant v = value(f);
    if (isNullValue(v))
        return 0;
    if (v.typeId() == QMetaType::QDateTime)
        raise(QStringLiteral("O campo '%1' de %2 não pode ser lido como inteiro.").arg(field, d->tableName()));
    try {
        const QVariant n = DataPacket::coerce(v, FieldType::Integer);
        return isNullValue(n) ? 0 : int(n.toLongLong());
    } catch (const EDataSetError&) {
        raise(QStringLiteral("'%1' não é um valor inteiro válido (campo '%2' de %3).")
                  .arg(v.toString(), field, d->tableName()));
    }
}

double MemTable::asFloat(const QString& field) const
{
    const int f = REQUIRE_FIELD(field);
    const QVariant v = value(f);
    if (isNullValue(v))
        return 0.0;
    if (v.typeId() == QMetaType::QDateTime)
        raise(QStringLiteral("O campo '%1' de %2 não pode ser lido como número.").arg(field, d->tableName()));
    try {
        const QVariant n = DataPacket::coerce(v, FieldType::Float);
        return isNullValue(n) ? 0.0 : n.toDouble();
    } catch (const EDataSetError&) {
        raise(QStringLiteral("'%1' não é um valor numérico válido (campo '%2' de %3).")
                  .arg(v.toString(), field, d->tableName()));
    }
}

bool MemTable::asBoolean(const QString& field) const
{
    const int f = REQUIRE_FIELD(field);
    const QVariant v = value(f);
    if (isNullValue(v))
        return false;
    try {
        const QVariant b = DataPacket::coerce(v, FieldType::Boolean);
        return !isNullValue(b) && b.toBool();
    } catch (const EDataSetError&) {
        raise(QStringLiteral("'%1' não é um valor lógico válido (campo '%2' de %3).")
                  .arg(v.toString(), field, d->tableName()));
    }
}

QDateTime MemTable::asDateTime(const QString& field) const
{
    const int f = REQUIRE_FIELD(field);
    const QVariant v = value(f);
    if (isNullValue(v))
        return {};
    try {
        return DataPacket::coerce(v, FieldType::DateTime).toDateTime();
    } catch (const EDataSetError&) {
        raise(QStringLiteral("'%1' não é uma data e hora válida (campo '%2' de %3).")
                  .arg(v.toString(), field, d->tableName()));
    }
}

void MemTable::setValue(const QString& field, const QVariant& value)
{
    const int f = REQUIRE_FIELD(field);
    if (d->state != State::Edit && d->state != State::Insert)
        raise(QStringLiteral("A tabela %1 não está em edição ou inserção.").arg(d->tableName()));
    const FieldDef& def = d->fields().at(f);
    QVariant stored;
    try {
        stored = DataPacket::coerce(value, def.type);
    } catch (const EDataSetError& e) {
        raise(QStringLiteral("Campo '%1' de %2: %3").arg(def.name, d->tableName(), e.message()));
    }
    if (d->buffer.size() < d->fields().size())
        d->buffer.resize(d->fields().size());
    d->buffer[f] = stored;
}

QString MemTable::displayText(const QString& field) const { return displayText(REQUIRE_FIELD(field)); }

QString MemTable::displayText(int fieldIndex) const
{
    const QVariant v = value(fieldIndex);
    if (fieldIndex < d->hookByIndex.size() && d->hookByIndex.at(fieldIndex))
        return d->hookByIndex.at(fieldIndex)(*this, v);
    return textOf(v, d->fields().at(fieldIndex).type);
}

void MemTable::setDisplayTextHook(const QString& field, DisplayTextHook hook)
{
    if (hook)
        d->hooks.insert(field.toUpper(), std::move(hook));
    else
        d->hooks.remove(field.toUpper());
    d->rebuildHooks();
    if (d->active && d->count() > 0)
        emit layoutReset();
}

// --- editing --------------------------------------------------------------------

void MemTable::edit()
{
    CHECK_ACTIVE();
    if (d->state == State::Edit || d->state == State::Insert)
        return;
    if (d->count() == 0) {
        append();   // editing an empty table inserts, as the platform does
        return;
    }
    d->editRow = d->allIndex(d->pos);
    d->buffer = d->rows.at(d->editRow);
    d->buffer.resize(d->fields().size());
    d->state = State::Edit;
}

void MemTable::append()
{
    CHECK_ACTIVE();
    POST_PENDING();
    d->buffer = QVariantList(d->fields().size());
    d->editRow = -1;
    d->state = State::Insert;
    d->bof = d->eof = false;
    if (onAfterScroll) onAfterScroll(*this);
    emit afterScroll();
}

void MemTable::post()
{
    if (d->state == State::Edit) {
        const int all = d->editRow;
        d->rows[all] = std::move(d->buffer);
        d->buffer.clear();
        d->editRow = -1;
        d->state = State::Browse;
        if (!d->filterOn()) {
            emit rowChanged(d->pos);
            return;
        }
        d->visibleDirty = true;
        const int p = d->positionOf(all);
        if (p >= 0) {
            d->pos = p;
            emit rowChanged(p);
            return;
        }
        // The row no longer passes the filter: the one that took its place is current.
        const int n = d->count();
        d->pos = n == 0 ? -1 : std::min(d->pos, n - 1);
        d->bof = d->eof = n == 0;
        emit layoutReset();
        if (onAfterScroll) onAfterScroll(*this);
        emit afterScroll();
    } else if (d->state == State::Insert) {
        d->rows.append(std::move(d->buffer));
        d->buffer.clear();
        d->state = State::Browse;
        d->visibleDirty = true;
        const int p = d->positionOf(int(d->rows.size()) - 1);
        const int n = d->count();
        if (p >= 0)
            d->pos = p;
        else
            d->pos = n == 0 ? -1 : std::clamp(d->pos, 0, n - 1);
        d->bof = d->eof = n == 0;
        emit layoutReset();
        if (onAfterScroll) onAfterScroll(*this);
        emit afterScroll();
    }
}

void MemTable::cancel()
{
    const State was = d->state;
    if (was != State::Edit && was != State::Insert)
        return;
    d->buffer.clear();
    d->editRow = -1;
    d->state = State::Browse;
    if (was == State::Insert) {
        if (onAfterScroll) onAfterScroll(*this);
        emit afterScroll();
    }
}

void MemTable::remove()
{
    CHECK_ACTIVE();
    if (d->state == State::Insert) {
        cancel();
        return;
    }
    cancel();
    if (d->count() == 0)
        raise(QStringLiteral("A tabela %1 está vazia.").arg(d->tableName()));
    d->rows.removeAt(d->allIndex(d->pos));
    d->visibleDirty = true;
    const int n = d->count();
    d->pos = n == 0 ? -1 : std::min(d->pos, n - 1);
    d->bof = d->pos <= 0;
    d->eof = n == 0;
    emit layoutReset();
    if (onAfterScroll) onAfterScroll(*this);
    emit afterScroll();
}

void MemTable::emptyDataSet()
{
    CHECK_ACTIVE();
    cancel();
    d->rows.clear();
    d->visibleDirty = true;
    d->pos = -1;
    d->bof = d->eof = true;
    emit layoutReset();
    if (onAfterScroll) onAfterScroll(*this);
    emit afterScroll();
}

void MemTable::setLogChanges(bool on) { d->logChanges = on; }
bool MemTable::logChanges() const { return d->logChanges; }

// --- filter ---------------------------------------------------------------------

void MemTable::setFilter(const QString& expression)
{
    if (expression == d->filterText)
        return;
    ParsedFilter parsed;
    const bool empty = expression.trimmed().isEmpty();
    if (!empty) {
        const auto p = parseFilter(expression);
        if (!p)
            raise(QStringLiteral("Expressão de filtro inválida em %1: %2").arg(d->tableName(), expression));
        parsed = *p;
    }
    int index = -1;
    if (!empty) {
        index = d->indexOf(parsed.field);
        if (index < 0 && d->active && d->filtered)
            raise(QStringLiteral("Campo '%1' não encontrado em %2").arg(parsed.field, d->tableName()));
    }
    const bool applies = d->active && d->filtered;
    if (applies)
        POST_PENDING();
    const int previousAll = d->allIndex(d->pos);
    d->filterText = expression;
    d->hasFilterExpr = !empty;
    d->filterField = parsed.field;
    d->filterValue = parsed.value;
    d->filterFieldIndex = index;
    if (!applies)
        return;
    d->refilter(previousAll);
    emit layoutReset();
    if (onAfterScroll) onAfterScroll(*this);
    emit afterScroll();
}

QString MemTable::filter() const { return d->filterText; }

void MemTable::setFiltered(bool on)
{
    if (on == d->filtered)
        return;
    if (on && d->active && d->hasFilterExpr) {
        d->filterFieldIndex = d->indexOf(d->filterField);
        if (d->filterFieldIndex < 0)
            raise(QStringLiteral("Campo '%1' não encontrado em %2").arg(d->filterField, d->tableName()));
    }
    if (d->active)
        POST_PENDING();
    const int previousAll = d->allIndex(d->pos);
    const bool changesRows = d->active && d->hasFilterExpr;
    d->filtered = on;
    if (!changesRows)
        return;
    d->refilter(previousAll);
    emit layoutReset();
    if (onAfterScroll) onAfterScroll(*this);
    emit afterScroll();
}

bool MemTable::filtered() const { return d->filtered; }

QString MemTable::quoted(const QString& value)
{
    QString out = value;
    out.replace(u'\'', QStringLiteral("''"));
    return u'\'' + out + u'\'';
}

// --- for views --------------------------------------------------------------------

int MemTable::currentRowIndex() const
{
    if (d->state == State::Insert)
        return -1;
    return d->allIndex(d->pos);
}

int MemTable::visibleRowIndex(int visibleRow) const { return d->allIndex(visibleRow); }

int MemTable::currentVisibleRow() const { return d->active ? d->pos : -1; }

QVariant MemTable::rowValue(int allRowIndex, int fieldIndex) const
{
    if (allRowIndex < 0 || allRowIndex >= d->rows.size() || fieldIndex < 0 || fieldIndex >= fieldCount())
        return {};
    if (d->state == State::Edit && allRowIndex == d->editRow)
        return fieldIndex < d->buffer.size() ? d->buffer.at(fieldIndex) : QVariant();
    const QVariantList& row = d->rows.at(allRowIndex);
    return fieldIndex < row.size() ? row.at(fieldIndex) : QVariant();
}

QString MemTable::rowDisplayText(int allRowIndex, int fieldIndex) const
{
    if (fieldIndex < 0 || fieldIndex >= fieldCount())
        return {};
    const QVariant v = rowValue(allRowIndex, fieldIndex);
    if (fieldIndex < d->hookByIndex.size() && d->hookByIndex.at(fieldIndex))
        return d->hookByIndex.at(fieldIndex)(*this, v);
    return textOf(v, d->fields().at(fieldIndex).type);
}

} // namespace platform
