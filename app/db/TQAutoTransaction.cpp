/*
 * Closes a begun transaction with END, or with ROLLBACK when the connection's transactionFailed
 * flag is up or END fails.
 */
#include "TQAutoTransaction.h"
#include "TQDataBaseConnection_p.h"

TQAutoTransaction::TQAutoTransaction()
{
    m_began = m_db.begin();
    if (m_began)
        TQDataBaseConnection::current()->transactionFailed = false;
}

TQAutoTransaction::~TQAutoTransaction()
{
    if (!m_began)
        return;
    if (failed() || !m_db.end())
        m_db.rollback();
}

bool TQAutoTransaction::commit()
{
    if (!m_began)
        return !failed();
    // Cleared first so the destructor does not end it again; failed() would now answer false,
    // hence the direct look at the flag.
    m_began = false;
    const TQDataBaseConnection* c = TQDataBaseConnection::current();
    if ((c && c->transactionFailed) || !m_db.end()) {
        m_db.rollback();
        return false;
    }
    return true;
}

bool TQAutoTransaction::failed() const
{
    const TQDataBaseConnection* c = TQDataBaseConnection::current();
    return m_began && c && c->transactionFailed;
}
