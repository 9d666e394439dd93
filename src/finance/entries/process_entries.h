#pragma once
// Entries of a collection process: one entry type in instalments launched at once against
// several targets: the owners of properties (through their administration contracts), the
// tenants or buyers of properties, or every unit of a property group.
//
// Every question (the party is not responsible for the entry type, the property's charge
// guarantee does not fit) is asked before anything is written, in the preview or in a
// check pass; then the confirmed targets are recorded in one transaction (the caller's
// when one is open): a refusal, a recorder failure or an error leaves nothing written.

#include "platform/money/currency.h"

#include <QDate>
#include <QList>
#include <QString>

class QTreeWidget;

// Where the entries go ("Lançar em:"), as the entry recorder's modes.
inline constexpr int kDestinoProprietario = 1;    // administration contract
inline constexpr int kDestinoGrupoImoveis = 2;    // property group
inline constexpr int kDestinoInquilino = 3;       // property

// One item of the target list. An item without a record ("< Todos >") is skipped.
struct AlvoLancamento
{
    QString texto;
    bool registro = false;
    int imoIsn = 0;         // the property
    int ctaIsn = 0;         // its administration contract
    int conIsn = 0;         // its rent or sale contract
    int grupo = 0;          // the property group
};

struct ParametrosLancamentosProcesso
{
    int natureza = 1;               // 1 "Débito", 2 "Crédito"
    int tplIsn = 0;
    QString descricaoTipo;          // the entry type's text, for the events
    int processo = 0;               // the process in force; 0 none
    int parcelas = 0;
    QDate primeiroVencimento;
    QString valorTexto;             // as shown, "1.234,50"
    int periodo = 0;                // PER_ISN
    int numeroInicial = 1;
    QString sigla;
    QString historico;
    int destino = kDestinoProprietario;
    bool prestaContas = false;
    bool garantido = false;
    int crsIsn = 0;                 // 0 none
    bool pagamentoAdministradora = false;
    int beneficiado = 0;            // person key; 0 none
};

// The state of the window's fields that the checks read.
struct CamposLancamento
{
    int alvos = 0;                  // items of the target list
    int destino = 0;                // kDestino...; 0 none chosen
    QString sigla;
    bool tipoEscolhido = false;
    int parcelas = 0;
    int numeroInicial = 0;
    bool vencimentoVazio = true;
    QString valor;
    bool naturezaEscolhida = true;
    bool pagamentoAdministradora = false;
    int beneficiado = 0;
    bool periodoEscolhido = false;
    bool centroEscolhido = false;
};

// The first refusal of the checks, in their order; empty when everything is filled.
QString fgValidaCamposLancamento(const CamposLancamento &c);

// The value typed, its thousands separators removed; 0 when it is no amount.
Currency fgValorTextoLancamento(const QString &texto);
// The value rewritten as "#,##0.00".
QString fgFormataValorLancamento(Currency valor);

// The properties that have accounts of the process: first "< Todos >" (no record) when there
// is at least one, then one item per property. A database error reaches the caller.
QList<AlvoLancamento> fgImoveisProcessoLancamento(int pajIsn);

// " | AG | ENG" and the like: guaranteed rent and charges of the property, at the first due
// date when `naData` is true, else by its administration contract's switches.
QString fgMarcasGarantiaImovel(int imoIsn, bool naData, const QDate &primeiroVencimento);

// The items a pass runs over: every item when `escolhido` is 0 or below, else that one.
QList<int> fgIndicesLancamento(const QList<AlvoLancamento> &alvos, int escolhido);

// Asks the questions of the targets in order; false at the first No.
bool fgConfirmaAlvosLancamento(const ParametrosLancamentosProcesso &p, const QList<AlvoLancamento> &alvos,
                               const QList<int> &indices);

// Runs the recorder over the targets. With a list view only the list is filled, nothing
// written. Without, every target and its event are written in one transaction (the
// caller's when one is open); on a recorder failure or an error nothing is written (the
// error logged with `linhaErro`) and the answer is false.
bool fgGravaLancamentosProcesso(const ParametrosLancamentosProcesso &p, const QList<AlvoLancamento> &alvos,
                                const QList<int> &indices, QTreeWidget *lista, const QString &linhaErro);
