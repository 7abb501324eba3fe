/*
 * Deletes one kind of document through the given statements in a single unit of work and maps what
 * the delete and the count return to an outcome.
 */
#include "movements/DocumentDeletion.h"

namespace movements {

DocumentDeletion deleteWithLines(platform::db::Connection& connection, const DocumentStatements& statements,
                                 qint64 id, const platform::db::Reopens& reopen)
{
    const platform::db::Params key{{"id", id}};
    return platform::db::runAction(connection, [&](platform::db::UnitOfWork& work) {
        work.exec(statements.lockDocument, key);
        work.exec(statements.lockLines, key);
        const auto deleted = work.query(statements.remove, key);
        const auto left = work.query(statements.count, key);
        work.reopen(reopen);
        work.commit();
        if (!deleted->empty())
            return DocumentDeletion::Deleted;
        // After an empty delete, a count above 0 means the document is still there, kept for its
        // accepted lines; 0 means it was already gone.
        return left->integer(0, "n") > 0 ? DocumentDeletion::HasAcceptedLines : DocumentDeletion::Gone;
    });
}

} // namespace movements
