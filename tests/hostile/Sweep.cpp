/*
 * Drives the hostile-input sweep. sweep walks every box of every card and hands it to Run::text or
 * Run::number, which try each input of their table through Run::save and check the outcome against
 * the input's rule. Run::save resets the card, hashes its tables, clears the prompter, then lets
 * the card open and save while the given text is pasted into the box. Any non-question message
 * shown during the save counts as a refusal. A refusal must be one Russian error that leaves the
 * hash unchanged; otherwise the box's readBack query gives the stored value. The prompter's
 * message list is the state shared between the card's save and these checks.
 */
#include "hostile/Sweep.h"

#include "platform/db/Decimal.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>

namespace hostile {

namespace {

// 300 characters of a name as a user might paste it: Cyrillic, quotes, digits, no blank at either end.
QString longText()
{
    // The chunk is 19 characters: 16 chunks make 304, truncation keeps 299, and 'X' brings the
    // total to exactly 300. The final 'X' guarantees the text does not end in a blank.
    const QString chunk = QStringLiteral("Ёж 'Б-5' «Звезда» №");
    QString text;
    while (text.size() < 300)
        text += chunk;
    text.truncate(299);
    return text + QLatin1Char('X');
}

struct TextInput {
    const char* name;
    QString typed;
    // Stored: must come back exactly. StoredOrTooLong: exact, or refused naming the box.
    // StoredTrimmedOrRequired: empty or as typed, according to Box::trims, or refused as a
    // required box. StoredOrRefused: exact if stored, and any refusal passes.
    enum Rule { Stored, StoredOrTooLong, StoredTrimmedOrRequired, StoredOrRefused } rule;
};

const std::vector<TextInput>& textInputs()
{
    // Built once, on first use, and shared by every text box.
    static const std::vector<TextInput> inputs{
        {"a quote", QStringLiteral("O'Brien"), TextInput::Stored},
        {"SQL", QStringLiteral("'; drop table x; --"), TextInput::Stored},
        {"Cyrillic", QStringLiteral("Ёлка «Звезда» №5"), TextInput::Stored},
        {"300 characters", longText(), TextInput::StoredOrTooLong},
        {"only blanks", QStringLiteral("   "), TextInput::StoredTrimmedOrRequired},
        {"a NUL character", QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"), TextInput::StoredOrRefused},
    };
    return inputs;
}

struct NumberInput {
    const char* name;
    QString typed;
    // The value it stands for in a box that takes a fraction, and in one for whole numbers;
    // nullopt: it must be refused there.
    std::optional<QString> decimal;
    std::optional<QString> integer;
    // Only the comma and point inputs set this, so refusing them in a Decimal box fails the test.
    bool mustStoreDecimal; // a box for fractions must take it (not refuse it)
};

const std::vector<NumberInput>& numberInputs()
{
    // For example, "12,5" must read back as 12.5 in a Decimal box, while an Integer box has
    // nullopt and must refuse it. An empty box must store 0 in both.
    static const std::vector<NumberInput> inputs{
        {"letters", QStringLiteral("abc"), std::nullopt, std::nullopt, false},
        {"an exponent", QStringLiteral("1e9"), std::nullopt, std::nullopt, false},
        // No number box takes a sign as it is typed, so a pasted one is refused as well.
        {"a minus", QStringLiteral("-5"), std::nullopt, std::nullopt, false},
        {"a decimal comma", QStringLiteral("12,5"), QStringLiteral("12.5"), std::nullopt, true},
        {"a decimal point", QStringLiteral("12.5"), QStringLiteral("12.5"), std::nullopt, true},
        {"nothing", QString(), QStringLiteral("0"), QStringLiteral("0"), false},
        // Thirty digits: stored exactly where the column takes them (quantities), refused where it
        // cannot (money, whole numbers).
        {"thirty digits", QStringLiteral("123456789012345678901234567890"), QStringLiteral("123456789012345678901234567890"),
         std::nullopt, false},
    };
    return inputs;
}

// One md5 per table over all its rows' text, sorted and joined, so any insert, update or delete
// changes it. An empty table gives ''.
QString snapshot(const Card& card, const testsupport::TestDatabase& db)
{
    QStringList parts;
    for (const QString& table : card.tables)
        parts << db.adminScalar(QStringLiteral("select coalesce(md5(string_agg(t::text, '|' order by t::text)), '') "
                                               "from %1 t")
                                    .arg(table));
    return parts.join(u',');
}

// A message a user can read: a Russian sentence, not the server's English.
bool isRussian(const QString& text)
{
    // The first character must be a capital Cyrillic letter or «. Ё lies outside the А-Я range, so
    // it is listed separately.
    static const QRegularExpression russian(QStringLiteral("^[А-ЯЁ«]"));
    return russian.match(text).hasMatch();
}

// Every message the prompter holds, one per line, appended to failure output.
std::string describe(const testsupport::ScriptedPrompter& prompter)
{
    std::string text;
    for (const auto& m : prompter.messages())
        text += "\n  " + testsupport::describeMessage(m);
    return text;
}

class Run {
public:
    Run(testsupport::ScriptedPrompter& prompter, const testsupport::TestDatabase& db) : prompter_(prompter), db_(db) {}

    // Saves the card with the text in the box; the outcome: the stored text, or nullopt when refused.
    std::optional<QString> save(const Card& card, const Box& box, const QString& typed, QString& refusal)
    {
        // The reset runs before the snapshot, so its own deletion is not counted as a change made
        // by the save.
        if (card.reset)
            card.reset();
        const QString before = snapshot(card, db_);
        // Cleared, so that only this save's messages decide the outcome.
        prompter_.clear();
        bool entered = false;
        card.save([&](platform::ui::Form& form) {
            QLineEdit* edit = box.find(form);
            edit->setFocus();
            edit->selectAll();
            // selectAll followed by insert replaces the whole content, including any valid value a
            // fill step put there.
            edit->insert(typed); // as a paste: no key filter on the way
            entered = true;
        });
        // entered stays false when the card's save step never opened the form.
        EXPECT_TRUE(entered) << "the card was not opened";
        const auto log = [&](const QString& outcome) {
            // Logs each outcome only when the environment variable is set.
            if (qEnvironmentVariableIsSet("VELTRO_SWEEP_LOG"))
                std::cout << card.name.toStdString() << " / " << box.label.toStdString() << " / \""
                          << typed.left(24).toStdString() << (typed.size() > 24 ? "…" : "") << "\": "
                          << outcome.toStdString() << std::endl;
        };
        std::vector<platform::ui::Message> shown; // the questions a card asks before saving are its routine's
        for (const auto& m : prompter_.messages())
            if (!platform::ui::isQuestion(m.kind))
                shown.push_back(m);
        // The save counts as refused: exactly one message, of kind Error, a Russian sentence, with
        // every table's hash unchanged.
        if (!shown.empty()) {
            refusal = shown.back().text;
            log(QStringLiteral("refused: ") + refusal);
            EXPECT_EQ(shown.size(), 1u) << describe(prompter_);
            EXPECT_EQ(shown.back().kind, platform::ui::MessageKind::Error) << describe(prompter_);
            EXPECT_TRUE(isRussian(refusal)) << "not a Russian sentence:" << describe(prompter_);
            EXPECT_EQ(snapshot(card, db_), before) << "a refused save changed " << card.tables.join(", ").toStdString();
            return std::nullopt;
        }
        // Not refused, so the database is asked what the box now holds.
        const QString stored = db_.adminScalar(box.readBack);
        log(QStringLiteral("stored \"%1\"").arg(stored.size() > 24 ? stored.left(24) + QStringLiteral("…") : stored));
        return stored;
    }

    void text(const Card& card, const Box& box)
    {
        for (const TextInput& in : textInputs()) {
            SCOPED_TRACE(in.name);
            QString refusal;
            const auto stored = save(card, box, in.typed, refusal);
            switch (in.rule) {
            case TextInput::Stored:
                // A refusal becomes "<refused: message>", so the failed comparison shows the
                // message.
                EXPECT_EQ(stored.value_or(QStringLiteral("<refused: %1>").arg(refusal)), in.typed);
                break;
            case TextInput::StoredOrTooLong:
                if (stored)
                    EXPECT_EQ(*stored, in.typed) << "stored " << stored->size() << " of 300 characters";
                else
                    EXPECT_TRUE(refusal.contains(QStringLiteral("«%1»").arg(box.label)))
                        << "the refusal does not name the box: " << refusal.toStdString();
                break;
            case TextInput::StoredOrRefused:
                if (stored)
                    EXPECT_EQ(*stored, in.typed) << "stored " << stored->size() << " of " << in.typed.size() << " characters";
                break;
            case TextInput::StoredTrimmedOrRequired:
                if (stored)
                    EXPECT_EQ(*stored, box.trims ? QString() : in.typed);
                else
                    EXPECT_TRUE(refusal.startsWith(QStringLiteral("Все поля должны быть заполнены")))
                        << refusal.toStdString();
                break;
            }
        }
    }

    void number(const Card& card, const Box& box)
    {
        for (const NumberInput& in : numberInputs()) {
            SCOPED_TRACE(in.name);
            QString refusal;
            const auto stored = save(card, box, in.typed, refusal);
            std::optional<QString> expected;
            bool mustStore = false;
            // The box's kind picks which expected value applies; Text boxes never reach this
            // function.
            switch (box.kind) {
            case Kind::Decimal:
                expected = in.decimal;
                mustStore = in.mustStoreDecimal;
                break;
            case Kind::Integer:
                expected = in.integer;
                break;
            case Kind::Digits:
                // Digits: empty expects emptyStored, only digits expect the text as typed, and
                // anything else leaves expected empty, so it must be refused. mustStore stays
                // false for this kind.
                if (in.typed.isEmpty())
                    expected = box.emptyStored;
                else if (!in.typed.contains(QRegularExpression(QStringLiteral("[^0-9]"))))
                    expected = in.typed; // digits are kept as typed
                break;
            case Kind::Text:
                break;
            }
            // A refusal passes unless the input had to be stored.
            if (!stored) {
                EXPECT_FALSE(mustStore) << "refused: " << refusal.toStdString();
                continue;
            }
            // ASSERT returns from number, skipping this box's remaining inputs.
            ASSERT_TRUE(expected.has_value()) << "stored " << stored->toStdString() << " instead of refusing";
            if (box.kind == Kind::Digits) {
                EXPECT_EQ(*stored, *expected);
            } else {
                // Numeric kinds are compared after parsing both sides with Decimal, so the
                // server's notation and the expected text are compared by their Decimal string
                // rather than as raw text.
                const auto value = platform::db::Decimal::parse(*stored);
                ASSERT_TRUE(value.has_value()) << stored->toStdString();
                EXPECT_EQ(value->toString(), platform::db::Decimal::parse(*expected)->toString())
                    << "stored " << stored->toStdString();
            }
        }
    }

private:
    testsupport::ScriptedPrompter& prompter_;
    const testsupport::TestDatabase& db_;
};

} // namespace

// Text boxes get the text table and every other kind gets the number table. The count includes
// boxes whose checks failed.
int sweep(const std::vector<Card>& cards, testsupport::ScriptedPrompter& prompter, const testsupport::TestDatabase& db)
{
    Run run(prompter, db);
    int boxes = 0;
    for (const Card& card : cards) {
        SCOPED_TRACE(card.name.toStdString());
        for (const Box& box : card.boxes) {
            SCOPED_TRACE(box.label.toStdString());
            if (box.kind == Kind::Text)
                run.text(card, box);
            else
                run.number(card, box);
            ++boxes;
        }
    }
    // Leaves the prompter without the last save's messages.
    prompter.clear();
    return boxes;
}

// The count goes to stdout and to the test's "boxes" property.
void report(const char* area, int boxes)
{
    ::testing::Test::RecordProperty("boxes", boxes);
    std::cout << "hostile input sweep, " << area << ": " << boxes << " boxes" << std::endl;
}

} // namespace hostile
