#pragma once
// Renegotiation copies: a running contract copied, with its children, into a new contract in
// elaboration that the wizard edits and the approval later puts in its place. A family is
// the first contract (the one without parent) and every copy, all pointing to it; its copies
// are named after the first contract's code (description) with "-R." and a four-digit
// sequence. Rows are copied column by column by name, every column but the key (a new one)
// and the contract key (the copy's).

#include <QDate>
#include <QObject>

// Rent and sale contracts (TAB_CON).
class TDMRenegCon : public QObject
{
    Q_OBJECT

public:
    explicit TDMRenegCon(QObject *parent = nullptr);

    // Copies contract `conIsn` as of `data` (the copy's proposal date) into a new contract,
    // whose key goes to `novoConIsn`. Refused, with nothing written, while another copy of
    // the family is in elaboration or proposal. On a failure: nothing written by a
    // transaction of its own, the log line, event 50003 and false.
    bool CriaRenegociacao(int conIsn, int &novoConIsn, const QDate &data);
};

// Administration contracts (TAB_CTA).
class TDmRenegCTA : public QObject
{
    Q_OBJECT

public:
    explicit TDmRenegCTA(QObject *parent = nullptr);

    // Copies the family's first contract (`ctaIsnNeg`, or `ctaIsn` when 0) into a new
    // administration contract with the property links, owners and exclusions of `ctaIsn`.
    // Refused while another copy of the family is in elaboration or proposal. False after a
    // refusal or a logged failure.
    bool CriaRenegociacao(int ctaIsn, int ctaIsnNeg);
};
