// One transaction around a group of gateway calls on the calling thread's
// connection. It commits at the end of its scope when every statement in the
// scope succeeded, and rolls back when any of them failed, so a failed step
// never leaves the others half-written.
#pragma once

#include "TQDataBase.h"

class TQAutoTransaction
{
public:
    // Runs "BEGIN IMMEDIATE". When a transaction is already open on this
    // connection the BEGIN fails and this scope does nothing: the outer
    // scope decides for both.
    TQAutoTransaction();
    // "END" when the BEGIN succeeded and nothing failed; "ROLLBACK" when a
    // statement in the scope failed, or the END did.
    ~TQAutoTransaction();

    TQAutoTransaction(const TQAutoTransaction&) = delete;
    TQAutoTransaction& operator=(const TQAutoTransaction&) = delete;

    bool began() const { return m_began; }
    // A statement on this thread's connection failed since the BEGIN; the
    // scope will roll back.
    bool failed() const;
    // Ends the transaction now, as the end of the scope would: true when it
    // was committed, false when it was rolled back. Without a BEGIN of its
    // own it only reports whether a statement failed (the outer scope
    // decides). Callers change memory only after a true answer.
    bool commit();

private:
    TQDataBase m_db;
    bool m_began = false;
};
