#pragma once
// "Contas do Inquilino": the printed list of the accounts shown in the tenant profile's
// account details, with the totals paid, to pay and the balance. The report reads the
// accounts when it is laid out, so every print starts its totals anew.
//
//   TfrmRelContasInquilino rel(contas, nomePessoa);
//   rel.RR_REL.preview(this);

#include "platform/money/currency.h"
#include "platform/report/report.h"

#include <vector>

class clRegConta;

class TfrmRelContasInquilino
{
public:
    TfrmRelContasInquilino(std::vector<const clRegConta *> contas, QString nomePessoa);

    report::Report RR_REL;

    // The printed values of one account and the totals over all of them.
    static Currency ValorPago(const clRegConta &conta);
    Currency TotalPago() const;
    Currency TotalAPagar() const;

private:
    std::vector<const clRegConta *> m_contas;
    QString m_nomePessoa;
    int m_linha = 0;
};
