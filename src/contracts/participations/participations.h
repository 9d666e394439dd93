#pragma once
// Owners' participations (TAB_PTA): a person's share in the rent of a property. For each
// unpaid rent account of the property's contract the participant gets a payable account of
// entry type 23, value 0, linked to the rent account through CCO_ISN_IRRF; the account
// engine values it from PTA_PCT when the rent is settled.
//
//   clParticipacao p;
//   if (p.CarregaParticipacao(consultaPta))
//       p.GeraContasParticipacao(conIsn, desde);

#include "platform/money/currency.h"

#include <QDate>
#include <QString>

class Query;

// PTA_TIP
namespace tipo_participacao {
inline constexpr int SemLimite = 0;
inline constexpr int PorData = 1;           // rents due on or before PTA_DAT_LIM
inline constexpr int PorQuantidade = 2;     // instalments numbered up to PTA_QTD
} // namespace tipo_participacao

class clParticipacao
{
public:
    int IsnParticipacao = 0;            // PTA_ISN
    int IsnPessoa = 0;                  // PES_ISN
    QString NomePessoa;                 // PES_NOM
    int IsnImovel = 0;                  // IMO_ISN
    QString DescricaoImovel;
    int IsnContrato = 0;                // TAB_IMO.CON_ISN
    int Tipo = 0;                       // PTA_TIP
    QDate DataLimite;                   // PTA_DAT_LIM
    int Quantidade = 0;                 // PTA_QTD
    Currency Percentual;                // PTA_PCT
    int Status = 0;                     // PTA_STA

    // Fills the object from the current row of a query over TAB_PTA, then the property's
    // contract and description and the person's name. False after a logged failure.
    bool CarregaParticipacao(const Query &linha);

    // Rebuilds the participant's accounts of this property against the unpaid rent accounts
    // of contract `conIsn`: the open ones due from `inicio` on are deleted, and the new
    // ones are numbered from the highest number left plus one, one number per rent account
    // whether or not the kind's limit lets it have its account. Each account created is
    // marked as not approved. On a failure: the log line, the box "Erro na geração de
    // contas de participação !!" and false; what was written stays in the caller's
    // transaction for the caller to roll back.
    bool GeraContasParticipacao(int conIsn, const QDate &inicio);
};

// CCO_TIP_APR 0 (payment not approved) on the account. False after a logged failure.
bool fgMarcaContaNaoAprovada(int ccoIsn);
