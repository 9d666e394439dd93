#pragma once
// The contract operations of the rent and sale contract search: which of them a selected
// node allows, the dialogs they hand over to and the checks of rescission, closing and
// approval reversal.
//
// The hand-overs are plain functions the window calls; each starts as the real dialog and a
// test may put a stand-in in its place:
//
//   busca.Dialogos.encargos = [](QWidget *, int, const QString &, const EventoAlteracao &) { return true; };   // "OK"
//
// The charges, readjustment and end-date dialogs get the search's own event, which they
// store in the transaction of their change.

#include "contracts/amendments/amendment_support.h"

#include <QDate>
#include <QString>
#include <functional>
#include <set>

class QTreeWidget;
class QWidget;
class clContrato;

// The operations the selection enables or disables, each through its button and its
// pop-up item where it has them.
enum class AcaoContrato {
    Editar,
    Excluir,
    Aprovar,
    Assinar,
    ReverterAprovacao,
    Renovar,
    Renegociar,
    Rescindir,
    Encerrar,
    InstituicaoCobranca,
    InstituicaoCobrancaLote,
    Encargos,
    Reajuste,
    Mensagens,
    SeguroIncendio,
    DataFinal,
    Observacao,
    Inquilino,
    Fianca,
    DescontoPontualidade,
    SimulacaoRescisao,
    ReciboChaves,
    ComunicadoDesocupacao,
};

// The operations a contract in status `status` (CON_STA) allows; renewal only while the
// search shows the contracts to renew. Statuses without operations of their own (3, 7)
// allow edit and delete.
std::set<AcaoContrato> fgAcoesContratoPorSituacao(int status, bool aRenovar);

// The dialogs the operations open. Each answers true when the user confirmed (OK).
struct DialogosBuscaContratos
{
    std::function<void(QWidget *)> novoContrato;
    std::function<bool(QWidget *, int conIsn)> resumoAprovacao;
    std::function<bool(QWidget *, clContrato &, int operacao)> cancelamento;   // 5 rescission, 6 closing
    std::function<bool(QWidget *, const QString &descricao)> confirmaReversao;
    std::function<bool(int conIsn, int &novoConIsn, const QDate &data)> renegociacao;
    std::function<void(QWidget *, int conIsn, int tipoTitular, const QString &descricao, const QString &titular)>
        instituicaoCobranca;
    std::function<bool(QWidget *, QTreeWidget *arvore)> instituicaoCobrancaLote;
    std::function<bool(QWidget *, int conIsn, const QString &descricao, const EventoAlteracao &evento)> encargos;
    std::function<bool(QWidget *, int conIsn, const QString &descricao, const EventoAlteracao &evento)> reajuste;
    std::function<bool(QWidget *, int conIsn, const QString &descricao)> mensagens;
    std::function<bool(QWidget *, int conIsn, const QString &descricao)> seguroIncendio;
    std::function<bool(QWidget *, int conIsn, const QString &descricao, const EventoAlteracao &evento)> dataFinal;
    std::function<bool(QWidget *, int conIsn, const QString &descricao)> observacao;
    std::function<bool(QWidget *, int conIsn, const QString &descricao)> inquilino;
    std::function<bool(QWidget *, int conIsn, const QString &descricao)> fianca;
    std::function<bool(QWidget *, int conIsn, const QString &descricao)> descontoPontualidade;
    std::function<void(QWidget *, const clContrato &)> simulacaoRescisao;
    std::function<void(QWidget *, const clContrato &)> reciboChaves;
    std::function<bool(const clContrato &)> comunicadoDesocupacao;
    std::function<void(QWidget *, int conIsn, const QString &descricao)> documentos;
    std::function<void(QWidget *)> impressao;

    // Every hand-over set to the program's own dialog.
    static DialogosBuscaContratos padrao();
};

// Rescission check of a contract node: active, and an open account unless one is partly
// paid (which warns and goes on). Considers every account of the contract. False after the
// refusal was shown.
bool VerificaRescisao(const clContrato &contrato);
// Closing check: active and every account of the contract paid. False after the refusal.
bool VerificaEncerramento(const clContrato &contrato);
// Sets the contract active and signed, approved today.
void fgAssinaContrato(int conIsn);
// Whether the approval of the contract may be reversed: not a renegotiation copy, not
// renegotiated, no rent account paid or partly paid. False after the refusal (shown and
// logged) or an error (logged).
bool PodeReverterAprovacao(int conIsn);
// Reverses the approval in one transaction (the caller's when one is open): the contract
// back to proposal, its properties free with their keys at the agency, its accounts and
// their reversed payments deleted. The warning about advertising debits is shown before the
// transaction starts. False after an error (shown and logged), with nothing written by a
// transaction of its own. `antesDoPasso` is called before each numbered step (tests).
// `historicoEvento`, when given, is the history of event 4021, written in the same
// transaction: the reversal never stands without it.
bool ReverteAprovacao(int conIsn, const std::function<void(int passo)> &antesDoPasso = {},
                      const QString &historicoEvento = {});
