// The hostile-input sweep: every text box of every card is given the texts users really type
// (a quote, SQL, Cyrillic with quotes and the number sign, 300 characters, only blanks) and every
// number box malformed numbers (letters, an exponent, a minus, "12,5", "12.5", nothing, thirty
// digits), and each save must either store the value as typed (read back from the database) or be
// refused with a Russian message while the tables the card writes stay exactly as they were.
//
// A card is one table entry: how to open it ready to save (every other box filled validly),
// its boxes (how to find each, what it holds, how to read its value back) and the tables a save
// may change. One loop drives them all.
#pragma once

#include "platform/ui/Form.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"

#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace hostile {

enum class Kind {
    Text,    // free text
    Decimal, // a number that may have a fraction
    Integer, // a whole number
    Digits,  // digits kept as text (a document number)
};

// What a card's save runs on the opened card before saving: types the input into its box.
using Enter = std::function<void(platform::ui::Form&)>;

struct Box {
    QString label; // the label the card shows beside the box, as a refusal names it
    Kind kind;
    std::function<QLineEdit*(platform::ui::Form&)> find;
    // What the database holds for the box after a save, as text (numbers in the server's notation).
    QString readBack;
    bool trims = true;        // text: the card stores the text trimmed
    QString emptyStored = {}; // digits: what an empty box stores
};

struct Card {
    QString name;
    QStringList tables; // what a save may change; a refused save leaves them as they were
    std::vector<Box> boxes;
    // Makes the database ready for one more save (an insert-only card removes what the last one added).
    std::function<void()> reset = {};
    // Opens the card ready to save, runs enter on it, then saves (and leaves it, saved or refused).
    std::function<void(const Enter& enter)> save;
};

// Runs every hostile input through every box of the cards; returns the number of boxes covered.
int sweep(const std::vector<Card>& cards, testsupport::ScriptedPrompter& prompter, const testsupport::TestDatabase& db);

// A box of a card class, found through its member.
template <typename Screen>
std::function<QLineEdit*(platform::ui::Form&)> member(QLineEdit* Screen::*box)
{
    return [box](platform::ui::Form& form) { return static_cast<Screen&>(form).*box; };
}

// Prints the boxes covered by one test (a line on stdout and the test's property "boxes").
void report(const char* area, int boxes);

} // namespace hostile
