#pragma once
// The transaction convention of every routine that writes several rows: start one only
// when none is open; commit only what this routine started; on an error roll back only
// what it started, and only while the connection still has it open. A routine that runs
// inside its caller's transaction never commits nor rolls back.
//
//   OwnedTransaction tx(db);     // starts one, or joins the caller's
//   ... statements ...
//   tx.commit();                 // commits only when owned
//   // leaving the scope without commit() rolls back what was owned

#include "platform/db/database.h"

class OwnedTransaction
{
public:
    explicit OwnedTransaction(Database &db) : m_db(db)
    {
        if (!m_db.inTransaction()) {
            m_db.startTransaction();
            m_owns = true;
        }
    }
    ~OwnedTransaction()
    {
        if (m_owns && !m_done) {
            try {
                if (m_db.inTransaction())
                    m_db.rollback();
            } catch (...) {
                // The caller is already handling the error that brought us here.
            }
        }
    }
    OwnedTransaction(const OwnedTransaction &) = delete;
    OwnedTransaction &operator=(const OwnedTransaction &) = delete;

    bool owns() const { return m_owns; }
    void commit()
    {
        if (m_owns && !m_done)
            m_db.commit();
        m_done = true;
    }
    void rollback()
    {
        if (m_owns && !m_done && m_db.inTransaction())
            m_db.rollback();
        m_done = true;
    }

private:
    Database &m_db;
    bool m_owns = false;
    bool m_done = false;
};
