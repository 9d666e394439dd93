#pragma once
// Pages 3 to 5 of the administration-contract wizard: the contract's properties with their
// fee and keys, the properties excluded from a renegotiated contract, and the owners with
// their shares. The lines of the lists own their records (below); the routines are members
// of TFR_AssConAd (admin_wizard.h). Each page save runs in one transaction: on failure
// nothing of it stays.

#include "contracts/approvals/admin_contract_operations.h"
#include "platform/money/currency.h"

#include <QString>
#include <QTreeWidgetItem>

// One owner line: PCT_ISN 0 for an owner picked in this run; the complementary-data flag is
// read from the person's TAB_PRO row at construction. The share keeps four decimals.
struct TRegPes_Int
{
    TRegPes_Int(int pctIsn, const QString &cpfCnpj, const QString &nome, int pesIsn);

    int IsnPct = 0;
    int IsnPessoa = 0;
    QString Nome;
    QString CpfCnpj;
    bool DadosComplementares = false;
    Currency Percentual;
};

// A line of the property list, owning its record.
class LinhaImovelContratoAdm : public QTreeWidgetItem
{
public:
    TRegImo_Int Registro;
    QString Endereco;
};

// A line of the owner list, owning its record.
class LinhaProprietarioContratoAdm : public QTreeWidgetItem
{
public:
    explicit LinhaProprietarioContratoAdm(const TRegPes_Int &r) : Registro(r) {}
    TRegPes_Int Registro;
};

// Whether the property is in a rent or sale contract now: a TAB_UNC row of it without end.
bool fgImovelEmContratoLocacao(int imoIsn);

// A share or total as the owner list shows it ("##0.00", halves away from zero).
QString fgFormataPercentualProprietario(Currency valor);
