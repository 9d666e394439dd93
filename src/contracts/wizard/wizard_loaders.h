#pragma once
// What the contract wizard's page loaders share with its savers and handlers: how a client,
// a guarantor and a charge are shown in their lists, and the entry type of the differences
// of earlier negotiations (kTipoLancamentoDiferencaNegociacao).

#include "contracts/renegotiation/negotiation_differences.h"

#include <QString>

class QTreeWidget;
class QTreeWidgetItem;
struct TRegEnc;
struct TRegPesEx;

// "Sim" or "Não".
QString fgTextoSimNao(bool sim);
// Adds a client item to lsvClientes: "Sim"/"Não", name and the shown CPF/CNPJ; checked when
// titular. The list owns the record.
QTreeWidgetItem *fgIncluiClienteLista(QTreeWidget *lista, TRegPesEx *cliente);
// Adds a guarantor item: name and the masked CPF/CNPJ of its kind of person (0 natural,
// otherwise legal). The list owns the record.
QTreeWidgetItem *fgIncluiFiadorLista(QTreeWidget *lista, TRegPesEx *fiador, int tipoPessoa);
// Adds an assigned charge: description, "Proprietário"/"Cliente", verified and advance as
// "Sim"/"Não". The list owns the record.
QTreeWidgetItem *fgIncluiEncargoAtribuido(QTreeWidget *lista, TRegEnc *encargo);
