// Which table families a statement reads or writes, from its text: a family is a table's name
// without its schema ("stock" for stk_stocks.stock). Lists name the families they show; a unit of
// work tells the other workstations which families it changed (see Listener.h).
#pragma once

#include <QString>
#include <QStringList>

namespace platform::db {

// The channel every workstation listens on and every writing action notifies.
inline constexpr const char* kChangesChannel = "veltro_changes";
// The family that stands for "everything" (a whole schema emptied).
inline const QString kAllFamilies = QStringLiteral("*");

// The families a statement writes: insert into / update / delete from / truncate, and the server
// routines that write (with the tables they change). Sorted, without repeats.
QStringList writtenFamilies(const QString& sql);
// The families a statement reads: the tables and views after from / join (a view stands for the
// tables under it). Sorted, without repeats.
QStringList readFamilies(const QString& sql);
// The same with a family once per time the statement reads it (a table joined twice: twice).
QStringList readTables(const QString& sql);

// The payload of a change notice: the families, comma-separated, cut to the notice's limit (a cut
// list becomes "*").
QString changePayload(const QStringList& families);
QStringList familiesOfPayload(const QString& payload);

} // namespace platform::db
