#include "platform/db/RowVersion.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "platform/db/Families.h"

namespace platform::db {

RowVersion rowVersion(const Dataset& list)
{
    QJsonArray values;
    for (const Dataset::Origin& o : list.currentRowOrigins()) {
        QJsonObject v;
        v.insert(QStringLiteral("t"), qint64(o.table));
        v.insert(QStringLiteral("c"), o.column);
        v.insert(QStringLiteral("x"), o.text ? QJsonValue(*o.text) : QJsonValue(QJsonValue::Null));
        values.push_back(v);
    }
    if (values.isEmpty())
        return {};
    return {QString::fromUtf8(QJsonDocument(values).toJson(QJsonDocument::Compact)), list.sql()};
}

QString guardedWrite(const QString& sql, const RowVersion& version, Params& params)
{
    if (version.empty())
        return sql;
    // The written table (schema-qualified as written) and the name its row goes by in the statement.
    static const QRegularExpression head(
        QStringLiteral(R"(^\s*(?:update|delete\s+from)\s+(?:only\s+)?((?:[A-Za-z_][A-Za-z0-9_]*\.)?([A-Za-z_][A-Za-z0-9_]*))(?:\s+(?:as\s+)?(?!set\b|where\b)([A-Za-z_][A-Za-z0-9_]*))?\s+(?:set|where)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = head.match(sql);
    if (!m.hasMatch() || !sql.contains(QRegularExpression(QStringLiteral(R"(\bwhere\b)"), QRegularExpression::CaseInsensitiveOption))
        || sql.contains(QRegularExpression(QStringLiteral(R"(\breturning\b)"), QRegularExpression::CaseInsensitiveOption)))
        return sql;
    const QString table = m.captured(1);
    // A list that reads the table more than once (joined to itself) shows columns of other rows of
    // it as well: no version can be told from it.
    if (readTables(version.listSql).count(m.captured(2).toLower()) != 1)
        return sql;
    const QString row = m.captured(3).isEmpty() ? m.captured(2) : m.captured(3);
    // Every column of the version that belongs to the table must hold the value the list read: the
    // text goes in through the column's own type (jsonb_populate_record), so 't' is true and a date
    // is a date whatever its notation.
    const QString condition = QStringLiteral(
        " and not exists (select 1 from jsonb_to_recordset(cast(:row_version as jsonb)) as v(t oid, c int2, x text)"
        " join pg_catalog.pg_attribute a on a.attrelid = v.t and a.attnum = v.c"
        " where v.t = cast(:row_table as regclass)"
        " and (to_jsonb(%1) -> a.attname) is distinct from"
        " (to_jsonb(jsonb_populate_record(%1, jsonb_build_object(a.attname, v.x))) -> a.attname))")
                                  .arg(row);
    params.emplace_back(QStringLiteral("row_version"), version.values);
    params.emplace_back(QStringLiteral("row_table"), table);
    QString out = sql.trimmed();
    while (out.endsWith(QLatin1Char(';')))
        out.chop(1);
    return out + condition;
}

} // namespace platform::db
