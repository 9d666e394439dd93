#pragma once
// Lookups about a property's condominium, suspension, branch and district zone, the
// switch of its charges while it is available and the photo size test of the portal
// uploads. Each runs on a pool query with bound values. These lookups log their errors
// (the stamp, the routine's text and the engine's message) and answer their no-row
// value instead of passing the error on; fgVerificaTamanhoImagem has no database part.

#include "platform/money/currency.h"

#include <QString>

// CDM_VAL of the condominium; 0 when none.
Currency fgPegaValorPadraoCondominio(int cdmIsn);
// IMO_VAL_CDM of the property; 0 when none.
Currency fgPegaValorCondominioImovel(int imoIsn);
// CDM_NOM of the condominium; empty when none.
void fgPegaNomeCondominio(int cdmIsn, QString &nome);
// CDM_VAL_TAX_LIXO of the condominium; 0 when none.
Currency fgPegaTaxaLixoCondominio(int cdmIsn);

// The condominium's name, its manager's name and phone (the person TAB_CDM.PES_ISN, phone
// through fgFormataTelefoneSemZero), its syndic's name and phone (CDM_DES_FON_1 through
// fgFormataTelefone); all five left as they were when there is no condominium.
void fgPegaDadosCondominio(int cdmIsn, QString &nome, QString &nomeAdministradora, QString &foneAdministradora,
                           QString &nomeSindico, QString &foneSindico);

// MSI_DES of the property's latest suspension that has a reason; empty when none.
void fgPegaMotivoSuspensaoImovel(int imoIsn, QString &motivo);

// FIL_ISN of the property; 0 when none.
int fgBuscaFilialImovel(int imoIsn);
// FIL_DES_SIG of the branch; left as it was when none.
void fgPegaSiglaFilial(int filIsn, QString &sigla);
// FIL_DES_MAIL of the branch in lower case; left as it was when none.
void fgPegaEmailFilial(int filIsn, QString &email);
// FIL_NOM of the branch with accents folded; left as it was when none.
void fgPegaNomeFilial(int filIsn, QString &nome);

// SEC_DES of the sector of the district; "NENHUM" when the district has none; left as it
// was on an error.
void fgPegaZonaBairro(int baiIsn, QString &zona);

// Sets IMO_TIP_LANC_ENC_DISP, the switch that stops charges from being posted while the
// property is available; false on an error.
bool fgGravaEncargosImovelDisponivel(int imoIsn, int valor);

// Whether the file exists and is larger than 300 KB (307,201 bytes or more): too large
// for the portals' photo uploads.
bool fgVerificaTamanhoImagem(const QString &arquivo);
