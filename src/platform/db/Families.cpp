/*
 * Works out which table families a SQL text writes or reads. It scans the text with regular
 * expressions and a small tokenizer after blanking out quoted text and comments. A family is a
 * table name in lower case with its schema and quotes removed. Written families also gain the
 * tables that listed routines and triggers touch, and read tables under known views are replaced
 * by the tables beneath them. Family lists travel as a comma-separated change payload, which falls
 * back to kAllFamilies when it is too long; familiesOfPayload splits it back into lower-case
 * names.
 */
#include "platform/db/Families.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace platform::db {

namespace {

// A table's family: its name without schema or quotes, lower-case.
QString family(QString name)
{
    // For example, "Public"."Smena" becomes public.smena and then smena; lastIndexOf keeps only
    // the part after the final dot.
    name = name.toLower();
    name.remove(QLatin1Char('"'));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 ? name.mid(dot + 1) : name;
}

// What a server routine or a trigger writes besides the table named in the statement.
const QHash<QString, QStringList>& impliedWrites()
{
    // Keys are families or routine names. A value of kAllFamilies puts that marker itself into the
    // written set.
    static const QHash<QString, QStringList> implied{
        // deleting a request deletes its lines (trigger)
        {QStringLiteral("purchase_doc"), {QStringLiteral("purchase_spec")}},
        {QStringLiteral("apply_time_sheet"), {QStringLiteral("h_tabel")}},
        {QStringLiteral("divide_between_person"),
         {QStringLiteral("smena"), QStringLiteral("person_temp"), QStringLiteral("h_tabel")}},
        {QStringLiteral("truncate_tables"), {kAllFamilies}},
    };
    return implied;
}

// The tables under a view.
const QHash<QString, QStringList>& viewTables()
{
    static const QHash<QString, QStringList> views{
        {QStringLiteral("v_department"), {QStringLiteral("department")}},
        {QStringLiteral("worked_hours"), {QStringLiteral("smena")}},
    };
    return views;
}

// Quoted text and comments blanked out, so that words inside them are not taken for tables.
QString code(const QString& sql)
{
    // Characters are replaced with blanks rather than removed, so lengths and positions still
    // match the input.
    QString out = sql;
    enum { Code, Quote, Line, Block } state = Code;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        const QChar next = i + 1 < out.size() ? out[i + 1] : QChar();
        switch (state) {
        case Code:
            // A doubled quote inside a string leaves Quote and re-enters it at once, and both
            // characters are blanked.
            if (c == QLatin1Char('\'')) { state = Quote; out[i] = QLatin1Char(' '); }
            else if (c == QLatin1Char('-') && next == QLatin1Char('-')) { state = Line; out[i] = QLatin1Char(' '); }
            else if (c == QLatin1Char('/') && next == QLatin1Char('*')) { state = Block; out[i] = QLatin1Char(' '); }
            break;
        case Quote:
            if (c == QLatin1Char('\'')) state = Code;
            out[i] = QLatin1Char(' ');
            break;
        case Line:
            // The newline itself is kept, so the words on either side stay separate.
            if (c == QLatin1Char('\n')) state = Code;
            else out[i] = QLatin1Char(' ');
            break;
        case Block:
            if (c == QLatin1Char('*') && next == QLatin1Char('/')) { out[i + 1] = QLatin1Char(' '); ++i; state = Code; }
            out[i] = QLatin1Char(' ');
            break;
        }
    }
    return out;
}

// Captures one name, optionally schema-qualified, with each part optionally in double quotes.
const QString kName = QStringLiteral(R"(((?:"?[A-Za-z_][A-Za-z0-9_$]*"?\.)?"?[A-Za-z_][A-Za-z0-9_$]*"?))");

QStringList sorted(const QSet<QString>& set)
{
    QStringList out(set.begin(), set.end());
    out.sort();
    return out;
}

void addWithImplied(QSet<QString>& set, const QString& name)
{
    const QString f = family(name);
    set.insert(f);
    for (const QString& more : impliedWrites().value(f))
        set.insert(more);
}

} // namespace

QStringList writtenFamilies(const QString& sql)
{
    // Matches the keyword that comes before a written table; "only" is skipped, so "update only t"
    // yields t.
    static const QRegularExpression writes(
        QStringLiteral(R"(\b(?:insert\s+into|update|delete\s+from|truncate(?:\s+table)?)\s+(?:only\s+)?)") + kName,
        QRegularExpression::CaseInsensitiveOption);
    // Calls to these routines, with or without a schema, count as writes and are expanded through
    // impliedWrites.
    static const QRegularExpression calls(QStringLiteral(R"(\b(?:[a-z_]+\.)?(apply_time_sheet|divide_between_person|truncate_tables)\s*\()"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QString text = code(sql);
    QSet<QString> found;
    for (auto it = writes.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        // "for update" and "on conflict ... do update set" name no table
        const QString name = family(m.captured(1));
        // Drops keywords that follow "update" in locking and upsert clauses, such as "for update
        // of", "do update set", "nowait" and "skip locked".
        if (name == QLatin1String("set") || name == QLatin1String("of") || name == QLatin1String("nowait")
            || name == QLatin1String("skip"))
            continue;
        // The preceding word catches "for update", "for no key update" and the upsert "do update",
        // which name no table.
        const QString before = text.left(m.capturedStart()).trimmed().toLower();
        if (before.endsWith(QLatin1String("for")) || before.endsWith(QLatin1String("do")) || before.endsWith(QLatin1String("key"))
            || before.endsWith(QLatin1String("no key")))
            continue;
        addWithImplied(found, m.captured(1));
    }
    for (auto it = calls.globalMatch(text); it.hasNext();)
        addWithImplied(found, it.next().captured(1));
    return sorted(found);
}

QStringList readFamilies(const QString& sql)
{
    // readTables has already expanded the views; the set removes duplicates and the list comes
    // back sorted.
    QStringList all = readTables(sql);
    return sorted(QSet<QString>(all.begin(), all.end()));
}

QStringList readTables(const QString& sql)
{
    // Tokens: names (schema-qualified, quoted parts allowed) and single characters.
    static const QRegularExpression token(
        QStringLiteral(R"("[^"]*"|[A-Za-z_][A-Za-z0-9_$]*(?:\.(?:"[^"]*"|[A-Za-z_][A-Za-z0-9_$]*))*|\S)"));
    static const QSet<QString> stops{
        QStringLiteral("where"), QStringLiteral("group"), QStringLiteral("order"), QStringLiteral("left"),
        QStringLiteral("right"), QStringLiteral("inner"), QStringLiteral("full"), QStringLiteral("cross"),
        QStringLiteral("join"), QStringLiteral("on"), QStringLiteral("using"), QStringLiteral("limit"),
        QStringLiteral("offset"), QStringLiteral("union"), QStringLiteral("except"), QStringLiteral("intersect"),
        QStringLiteral("having"), QStringLiteral("natural"), QStringLiteral("window"), QStringLiteral("for"),
        QStringLiteral("lateral"), QStringLiteral("returning"), QStringLiteral("set"), QStringLiteral("select"),
        QStringLiteral("only")};
    QStringList tokens;
    const QString text = code(sql);
    for (auto it = token.globalMatch(text); it.hasNext();)
        tokens.push_back(it.next().captured(0));
    // A name starts with a letter, underscore or quote, which tells list items apart from
    // punctuation.
    auto isName = [](const QString& t) { return !t.isEmpty() && (t[0].isLetter() || t[0] == QLatin1Char('_') || t[0] == QLatin1Char('"')); };
    QStringList found;
    auto add = [&](const QString& name) {
        const QString f = family(name);
        // A known view adds its underlying tables in place of itself.
        const auto view = viewTables().constFind(f);
        if (view != viewTables().constEnd())
            found.append(*view);
        else
            found.push_back(f);
    };
    // For example, "from a x, b as y join c on" yields a, b and c: each list item is a name, an
    // optional "as" and alias, then a comma that continues the list.
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QString word = tokens[i].toLower();
        if (word != QLatin1String("from") && word != QLatin1String("join"))
            continue;
        // from a [as x], b [x], ... : every name of the list; a subquery is read where it stands
        qsizetype j = i + 1;
        while (j < tokens.size()) {
            if (tokens[j].toLower() == QLatin1String("only") || tokens[j].toLower() == QLatin1String("lateral"))
                ++j;
            // A subquery's "(" is not a name, so the list stops here; the inner "from" is found
            // when the outer loop reaches it.
            if (j >= tokens.size() || !isName(tokens[j]) || stops.contains(tokens[j].toLower()))
                break;
            // A name followed by "(" is a function call in the from list; it is not added, and it
            // ends the list.
            const bool call = j + 1 < tokens.size() && tokens[j + 1] == QLatin1String("(");
            if (!call)
                add(tokens[j]);
            ++j;
            if (call)
                break;
            if (j < tokens.size() && tokens[j].toLower() == QLatin1String("as"))
                ++j;
            if (j < tokens.size() && isName(tokens[j]) && !stops.contains(tokens[j].toLower()))
                ++j; // the alias
            if (j < tokens.size() && tokens[j] == QLatin1String(","))
                ++j;
            else
                break;
        }
    }
    return found;
}

QString changePayload(const QStringList& families)
{
    QString payload = families.join(QLatin1Char(','));
    // Measuring in UTF-8 bytes against 7000 leaves room under the limit; past it, the payload
    // signals every family at once.
    if (payload.toUtf8().size() > 7000) // the server's limit is 8000 bytes
        payload = kAllFamilies;
    return payload;
}

QStringList familiesOfPayload(const QString& payload)
{
    // Empty items left by stray commas are skipped, and names are lowered to match the form
    // family() produces.
    QStringList out = payload.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString& f : out)
        f = f.trimmed().toLower();
    return out;
}

} // namespace platform::db
