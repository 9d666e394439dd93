/*
 * Answers yes-or-no questions by handing a constant SELECT and its named values to lookupExists,
 * which checks only whether a first row comes back, so the selected column is never read.
 */
#include "core/lookups/duplicate_checks.h"

#include "core/lookups/lookup_frame.h"

bool fgPossuiSubCaracs(int carIsn)
{
    return lookupExists(QStringLiteral("SELECT CAR_ISN FROM TAB_CAR WHERE CAR_ISN_PAI = :pCarIsn"),
                        {{QStringLiteral("pCarIsn"), carIsn}});
}

// The bank being edited is left out by its key: saving bank 5 with its number unchanged gives
// false, but true if bank 7 also holds that number.
bool fgExisteNumeroBanco(int numero, int bcoIsn)
{
    return lookupExists(QStringLiteral("SELECT BCO_ISN FROM TAB_BCO WHERE BCO_NUM = :pNumero AND BCO_ISN <> :pBcoIsn"),
                        {{QStringLiteral("pNumero"), numero}, {QStringLiteral("pBcoIsn"), bcoIsn}});
}

bool fgExisteUsuarioPessoa(int pesIsn)
{
    return lookupExists(QStringLiteral("SELECT USU_ISN FROM TAB_USU WHERE PES_ISN = :pPesIsn"),
                        {{QStringLiteral("pPesIsn"), pesIsn}});
}

bool fgExisteLogonUsuario(int pesIsn, const QString &logon)
{
    return lookupExists(QStringLiteral("SELECT USU_ISN FROM TAB_USU WHERE USU_NOM_SIS = :pLogon AND PES_ISN <> :pPesIsn"),
                        {{QStringLiteral("pLogon"), logon}, {QStringLiteral("pPesIsn"), pesIsn}});
}

// Number and digit must both match: 123 with digit 4 does not clash with 123 with digit 5.
bool fgExisteInscricaoIPTU(int imoIsn, const QString &inscricao, const QString &digito)
{
    return lookupExists(QStringLiteral("SELECT IMO_ISN FROM TAB_IMO WHERE IMO_DES_INSC_IPTU = :pInscricao "
                                       "AND IMO_DES_DVINSC_IPTU = :pDigito AND IMO_ISN <> :pImoIsn"),
                        {{QStringLiteral("pInscricao"), inscricao},
                         {QStringLiteral("pDigito"), digito},
                         {QStringLiteral("pImoIsn"), imoIsn}});
}
