// Deleting a document (a customer order, a receipt order) with its lines while none of them is
// accepted, race-free against a line accepted at the same moment.
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/UnitOfWork.h"

#include <QtGlobal>

namespace movements {

enum class DocumentDeletion { Deleted, HasAcceptedLines, Gone };

// The statements of one kind of document, each with the document's key as :id.
struct DocumentStatements {
    const char* lockDocument; // select ... for update
    const char* lockLines;    // select ... for update
    const char* remove;       // delete ... where id = :id and <no accepted line> returning id
    const char* count;        // select count(*) as n ... where id = :id
};

// Locks the document, then its lines, so that a line being accepted at this moment is waited for
// and seen by the delete; deletes the document (its lines go with it) and reopens the lists, all
// in one round trip. A document kept for its accepted lines is told apart from one already gone.
DocumentDeletion deleteWithLines(platform::db::Connection& connection, const DocumentStatements& statements,
                                 qint64 id, const platform::db::Reopens& reopen);

} // namespace movements
