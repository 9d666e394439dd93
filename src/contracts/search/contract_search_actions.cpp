/*
 * Carries out the operations a user can start on a contract found by the search window. When a
 * node is selected, HabilitaAcoes asks fgAcoesContratoPorSituacao which operations the contract's
 * status allows and applies the answer to buttons and menu items through the m_acoes map. A click
 * reaches a handler that takes the contract from the current tree node, makes its checks and then
 * calls a function of Dialogos or changes the database itself. Many handlers end with BT_ATUClick
 * to search again; node objects belong to the tree, so a contract pointer must not be used after
 * that call.
 */
#include "contracts/search/contract_search_actions.h"

#include "contracts/amendments/amendments_billing.h"
#include "contracts/amendments/amendments_extras.h"
#include "contracts/amendments/amendments_parties.h"
#include "contracts/amendments/amendments_terms.h"
#include "contracts/changes/batch_billing.h"
#include "contracts/changes/termination_simulation.h"
#include "contracts/copies/renegotiation_copies.h"
#include "contracts/dialogs/operation_dialogs.h"
#include "contracts/notices/property_return.h"
#include "contracts/notices/vacancy_notice.h"
#include "contracts/rescission/renewal_window.h"
#include "contracts/rescission/rescission_dialog.h"
#include "contracts/summary/approval_summary.h"
#include "contracts/wizard/contract_wizard.h"
#include "core/lookups/lookups_properties.h"
#include "core/lookups/lookups_people.h"
#include "core/nodes/editor_registry.h"
#include "core/nodes/node_classes.h"
#include "core/services/bound_key_lists.h"
#include "core/services/data_module.h"
#include "core/services/query_pool.h"
#include "core/text/text_helpers.h"
#include "core/services/server_date.h"
#include "core/services/event_log.h"
#include "core/services/session.h"
#include "core/services/system_log.h"
#include "platform/db/transaction.h"
#include "platform/ui/messages.h"
#include "properties/documents/documents.h"

#include <QApplication>
#include <QDialog>

namespace {

// Keys per statement when a list of accounts goes into "IN (...)".
constexpr int kBlocoChavesReversao = 100;

// Tells whether the statement finds at least one row, without reading its fields. The SQL must
// contain the parameter named in `parametro`. A database error is not caught here, so the caller
// decides what it means: PodeReverterAprovacao turns it into a refusal, while VerificaRescisao and
// VerificaEncerramento let it go up.
bool existeLinhaBusca(const QString &sql, const QString &parametro, int valor)
{
    PoolQuery q;
    q->sql(sql);
    q->param(parametro) = valor;
    q->open();
    return !q->eof();
}

// Runs the statement for the keys, in blocks, the list bound under `prefixo`.
void executaPorBlocosReversao(const QString &antes, const QString &depois, const QString &prefixo,
                              const QVector<int> &chaves)
{
    // mid() shortens the last block, so 250 keys run as three statements with 100, 100 and 50
    // keys. An empty list runs no statement, which keeps an invalid "IN ()" from reaching the
    // database.
    for (qsizetype inicio = 0; inicio < chaves.size(); inicio += kBlocoChavesReversao) {
        const QVector<int> bloco = chaves.mid(inicio, kBlocoChavesReversao);
        PoolQuery q;
        // The placeholders and the bindings below must use the same prefix and the same count; the
        // text is built again for each block because the last one may be shorter.
        q->sql(antes + fgParametrosListaChaves(prefixo, int(bloco.size())) + depois);
        fgAtribuiListaChaves(*q, prefixo, bloco, int(bloco.size()));
        q->execSql();
    }
}

} // namespace

// Maps a contract status to the operations offered for it; HabilitaAcoes enables exactly this set.
// `aRenovar` matters for status 2 alone. Status 1, for example, gives Editar, Excluir and Aprovar,
// while status 2 gives 19 operations, or 20 with Renovar.
std::set<AcaoContrato> fgAcoesContratoPorSituacao(int status, bool aRenovar)
{
    using A = AcaoContrato;
    // The 13 operations shared by statuses 8 and 2. One added here appears for both, so an
    // operation meant for a single status belongs in its own case below.
    const std::set<A> alteracoes{A::InstituicaoCobranca, A::InstituicaoCobrancaLote, A::Encargos,   A::Reajuste,
                                 A::Mensagens,           A::SeguroIncendio,          A::DataFinal,  A::Observacao,
                                 A::Inquilino,           A::Fianca,                  A::ReverterAprovacao,
                                 A::DescontoPontualidade, A::SimulacaoRescisao};
    // Editar is in the result whatever the status, so the set is never empty.
    std::set<A> r{A::Editar};
    switch (status) {
    case 0: r.insert(A::Excluir); break;
    case 1: r.insert({A::Excluir, A::Aprovar}); break;
    // A contract waiting for signature already accepts the changes, plus Assinar, which moves it
    // to status 2 through fgAssinaContrato. Renegociar, Rescindir and Encerrar come with status 2.
    case 8:
        r.insert(alteracoes.begin(), alteracoes.end());
        r.insert(A::Assinar);
        break;
    case 2:
        r.insert(alteracoes.begin(), alteracoes.end());
        r.insert({A::Renegociar, A::Rescindir, A::Encerrar, A::ReciboChaves, A::ComunicadoDesocupacao});
        // Renewal is offered when the caller says the search is for contracts to be renewed, not
        // because of anything stored in the contract.
        if (aRenovar)
            r.insert(A::Renovar);
        break;
    case 4:
    case 9: r.insert(A::DataFinal); break;
    case 5:
    case 6: r.insert({A::ReciboChaves, A::ComunicadoDesocupacao}); break;
    // A status with no case of its own, such as 3 or 7, ends here with Editar and Excluir.
    // BT_EXCClick tests the status again before it deletes.
    default: r.insert(A::Excluir); break;
    }
    return r;
}

// Builds the set of functions that open the real dialogs. Those returning bool answer true when
// the operation was accepted, and the window's handlers use that to decide whether to search
// again. The dialogs created here live on the stack, so each one ends with its call and keeps
// nothing for the next.
DialogosBuscaContratos DialogosBuscaContratos::padrao()
{
    DialogosBuscaContratos d;
    d.novoContrato = [](QWidget *) {
        TFRASSCONLV janela(QApplication::activeWindow());   // the application's, as every wizard
        // Key 0 stands for a contract that does not exist yet; it is set before the wizard is
        // started so that the wizard starts without a contract to load.
        janela.IsnContrato = 0;
        janela.IniciaAssistente(0);
        janela.AtivaPagina(0);
        janela.exec();
    };
    d.resumoAprovacao = [](QWidget *dono, int conIsn) {
        TfrmResumoCon janela(dono);
        janela.IsnContrato = conIsn;
        return janela.exec() == QDialog::Accepted;
    };
    // One dialog serves both rescission and closing, told apart by `operacao`. It receives the
    // address of the caller's contract object, which belongs to the tree, so the tree must not be
    // emptied while the dialog is open.
    d.cancelamento = [](QWidget *dono, clContrato &contrato, int operacao) {
        TfrmCancelamentoContratoLV janela(dono);
        janela.Contrato = &contrato;
        janela.TipoProcedimento = operacao;
        return janela.exec() == QDialog::Accepted;
    };
    d.confirmaReversao = [](QWidget *dono, const QString &descricao) {
        TfrmReversaoAprovacao janela(dono);
        janela.MostraConfirmacao(descricao);
        return janela.exec() == QDialog::Accepted;
    };
    // The data module lives for this one call. `novo` is an output argument passed on by
    // reference, so the caller must supply a variable.
    d.renegociacao = [](int conIsn, int &novo, const QDate &data) {
        TDMRenegCon dm;
        return dm.CriaRenegociacao(conIsn, novo, data);
    };
    d.instituicaoCobranca = fgAbreAlteraInstituicaoCobranca;
    d.instituicaoCobrancaLote = [](QWidget *dono, QTreeWidget *arvore) {
        TfrmAlteracaoInstituicaoCobranca janela(dono);
        janela.ArvoreContratos = arvore;
        return janela.exec() == QDialog::Accepted;
    };
    d.encargos = fgAbreAlteracaoEncargos;
    d.reajuste = fgAbreAlteracaoDadosReajuste;
    d.mensagens = fgAbreAlteracaoMensagens;
    d.seguroIncendio = fgAbreAlteracaoSeguroContraIncendio;
    d.dataFinal = fgAbreAlteracaoFinalContrato;
    d.observacao = [](QWidget *dono, int conIsn, const QString &descricao) {
        TfrmAlteracaoObsCtr janela(dono);
        janela.IsnContrato = conIsn;
        janela.DescricaoContrato = descricao;
        janela.TipoContrato = 3;
        return janela.exec() == QDialog::Accepted;
    };
    d.inquilino = fgAbreMudancaInquilino;
    d.fianca = fgAbreAlteracaoDadosFianca;
    d.descontoPontualidade = fgAbreAlteracaoDescontoPontualidade;
    d.simulacaoRescisao = fgAbreSimulacaoRescisao;
    d.reciboChaves = fgAbreDevolucaoImovel;
    d.comunicadoDesocupacao = fgEmiteComunicadosDesocupacao;
    // Nothing is returned: the documents do not show in the tree, so spbControleDocsClick has no
    // reason to search again.
    d.documentos = [](QWidget *dono, int conIsn, const QString &descricao) {
        TfrmControleDocumentos janela(dono);
        janela.IsnVinculo = conIsn;
        janela.TipoVinculo = 0;
        janela.DefineDescricao(descricao);
        janela.exec();
    };
    d.impressao = [](QWidget *) {
        // The report chooser reads the search itself; it is registered by the contracts module.
        fgAbreCadastro(QStringLiteral("TFrmParametrosImpressaoContratosLV"), QStringLiteral("Relatórios de Contratos"),
                       PedidoCadastro{});
    };
    return d;
}

// ---- checks -------------------------------------------------------------------------------

bool VerificaRescisao(const clContrato &contrato)
{
    // The checks run from the firmest refusal to the mildest warning, and the first one that
    // applies decides. With account states 2 and 1 the user is warned and the answer is true; with
    // 2 and 0 it is true in silence; with 2 alone it is false, and the message points to closing
    // instead.
    if (contrato.Status != 2) {
        ui::showMessage(QStringLiteral("Este contrato não pode ser cancelado porque não está ativo !!"), QStringLiteral("Erro !!"),
                        ui::Icon::Error);
        return false;
    }
    // A partly paid account (state 1) leads to a warning, not a refusal. The return skips the
    // search for open accounts, so a contract whose remaining account is partly paid can still be
    // rescinded.
    if (existeLinhaBusca(QStringLiteral("SELECT CCO_ISN FROM TAB_CCO WHERE CON_ISN = :pConIsn AND CCO_TIP_QTD = 1"),
                         QStringLiteral("pConIsn"), contrato.Isn)) {
        ui::showMessage(QStringLiteral("Este contrato possui parcelas pagas parcialmente. ") + QLatin1Char('\n')
                            + QStringLiteral("O cálculo da parcela proporcional pode estar incorreto. Confira !!"),
                        QStringLiteral("Atencao !!"), ui::Icon::Warning);
        return true;
    }
    // Without an open account (state 0) there is nothing left to cancel, so the operation is
    // refused. Contracts without any account end here too.
    if (!existeLinhaBusca(QStringLiteral("SELECT CCO_ISN FROM TAB_CCO WHERE CON_ISN = :pConIsn AND CCO_TIP_QTD = 0"),
                          QStringLiteral("pConIsn"), contrato.Isn)) {
        ui::showMessage(
            QStringLiteral("Este contrato não pode ser cancelado porque não existem parcelas em aberto.O correto é proceder o ENCERRAMENTO do contrato !!"),
            QStringLiteral("Erro !!"), ui::Icon::Error);
        return false;
    }
    return true;
}

// Demands the opposite of VerificaRescisao: every account must be in state 2. A contract without
// accounts passes, since the query looks for one that is not settled. The IS NULL test is needed
// because in SQL a comparison of NULL with <> 2 is not true and would leave such accounts out.
bool VerificaEncerramento(const clContrato &contrato)
{
    if (contrato.Status != 2) {
        ui::showMessage(QStringLiteral("Este contrato não pode ser encerrado porque não está ativo !!"), QStringLiteral("Erro !!"),
                        ui::Icon::Error);
        return false;
    }
    // An account without a settled state counts as not paid.
    if (existeLinhaBusca(QStringLiteral("SELECT CCO_ISN FROM TAB_CCO WHERE CON_ISN = :pConIsn "
                                        "AND (CCO_TIP_QTD IS NULL OR CCO_TIP_QTD <> 2)"),
                         QStringLiteral("pConIsn"), contrato.Isn)) {
        ui::showMessage(QStringLiteral("Este contrato não pode ser encerrado porque existem parcelas não quitadas !!"),
                        QStringLiteral("Erro !!"), ui::Icon::Error);
        return false;
    }
    return true;
}

// Makes the contract active in one statement, dated with the start of the current local day. The
// present status is not part of the WHERE clause, so the caller must pass a contract that may be
// signed. A database error reaches the caller.
void fgAssinaContrato(int conIsn)
{
    PoolQuery q;
    q->sql(QStringLiteral("UPDATE TAB_CON SET CON_STA = 2, SCN_ISN = 2, CON_DAT_APR = :pData WHERE CON_ISN = :pConIsn"));
    q->param(QStringLiteral("pData")) = fgRelogioLocal().date().startOfDay();   // the local date, as documented
    q->param(QStringLiteral("pConIsn")) = conIsn;
    q->execSql();
}

// Answers whether an approval may be undone and tells the user why not. The three tests run in
// order and the first that matches refuses: the contract is itself a renegotiation, it has been
// renegotiated, or rent accounts of it have been paid in full or in part. It changes no contract
// data.
bool PodeReverterAprovacao(int conIsn)
{
    try {
        // Shows and logs the same text and returns false, so that each test can refuse with a
        // single return statement.
        const auto recusa = [](const QString &texto, ui::Icon icone) {
            ui::showMessage(texto, QStringLiteral("Atenção !!"), icone);
            fgGravaLog(fgCarimbo() + u' ' + texto);
            return false;
        };
        // Both NULL and 0 in CON_ISN_PAI mean that there is no parent contract, so the two values
        // must be ruled out together.
        if (existeLinhaBusca(QStringLiteral("SELECT CON_ISN FROM TAB_CON WHERE CON_ISN = :pConIsn "
                                            "AND CON_ISN_PAI IS NOT NULL AND CON_ISN_PAI <> 0"),
                             QStringLiteral("pConIsn"), conIsn))
            return recusa(QStringLiteral("Contrato não pode ser revertido, pois se trata de uma renegociação !!"), ui::Icon::Error);
        // The same link seen from the other end: here the contract is the parent of some other
        // one.
        if (existeLinhaBusca(QStringLiteral("SELECT CON_ISN FROM TAB_CON WHERE CON_ISN_PAI = :pConIsn"), QStringLiteral("pConIsn"),
                             conIsn))
            return recusa(QStringLiteral("Contrato não pode ser revertido, pois está renegociado total ou parcialmente !!"),
                          ui::Icon::Error);
        // States 1 and 2 are partly and fully paid. An open account does not stand in the way,
        // because ReverteAprovacao deletes the contract's accounts.
        if (existeLinhaBusca(QStringLiteral("SELECT CCO_ISN FROM TAB_CCO WHERE CON_ISN = :pConIsn AND TPL_ISN = 2 "
                                            "AND CCO_TIP_QTD IN (1, 2)"),
                             QStringLiteral("pConIsn"), conIsn))
            return recusa(QStringLiteral("Contrato não pode ser revertido devido haver parcelas ") + QLatin1Char('\n')
                              + QStringLiteral("de aluguel quitadas ou parcialmente quitadas .."),
                          ui::Icon::Information);
        return true;
    } catch (const std::exception &e) {
        // A failed check counts as a refusal, so the reversal does not go ahead on incomplete
        // information. The user gets no message here; the reason goes to the log.
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
        return false;
    }
}

// Takes a contract back to status 1 and removes what its approval produced, all before a single
// commit. Call PodeReverterAprovacao first: its conditions are not tested again here.
// `antesDoPasso` may be empty; otherwise it is called with a number before each step. Step 2 comes
// first and lies outside the try, so an exception thrown there leaves the function, while from
// step 1 on it is caught and gives false.
bool ReverteAprovacao(int conIsn, const std::function<void(int passo)> &antesDoPasso, const QString &historicoEvento)
{
    const auto passo = [&](int n) {
        if (antesDoPasso)
            antesDoPasso(n);
    };
    // Shown before the transaction starts: no lock is held while the user reads it.
    passo(2);
    ui::showMessage(QStringLiteral("Caso haja débitos de anúncios realizados anteriormente, ") + QLatin1Char('\n')
                        + QStringLiteral("estes não serão revertidos ... ") + QLatin1Char('\n')
                        + QStringLiteral("Se necessário, terão que ser revertidos manualmente !!"),
                    QStringLiteral("Atenção !!"), ui::Icon::Information);
    try {
        passo(1);
        // The changes below are meant to stand or fall together. The commit is the last action of
        // the block, so an exception at any step leaves without reaching it.
        OwnedTransaction tx(DM_GER->DB);
        PoolQuery q;

        passo(3);
        // The proposal date and the contract's number are fetched now because the key movements of
        // step 5 use them as their date and in their text.
        q->sql(QStringLiteral("SELECT CON_DAT_PRO, CON_NOM FROM TAB_CON WHERE CON_ISN = :pConIsn"));
        q->param(QStringLiteral("pConIsn")) = conIsn;
        q->open();
        const QDateTime dataProposta = q->field(QStringLiteral("CON_DAT_PRO")).asDateTime();
        const QString codigo = q->field(QStringLiteral("CON_NOM")).asString();
        q->close();
        // `q` serves for many statements, so the old bindings are dropped before a statement with
        // its own parameters is set.
        q->clearParams();

        passo(4);
        // Status 1 is the one for which fgAcoesContratoPorSituacao offers Aprovar and Excluir, so
        // after the reversal the contract can be approved again or deleted.
        q->sql(QStringLiteral("UPDATE TAB_CON SET CON_DAT_APR = NULL, CON_STA = 1 WHERE CON_ISN = :pConIsn"));
        q->param(QStringLiteral("pConIsn")) = conIsn;
        q->execSql();
        q->clearParams();

        passo(5);
        // The keys are gathered in full and the query closed before any work is done on them; the
        // list is needed three times, for the key movements and for steps 6 and 7.
        QVector<int> imoveis;
        q->sql(QStringLiteral("SELECT IMO_ISN FROM TAB_UNC WHERE CON_ISN = :pConIsn ORDER BY UNC_ISN"));
        q->param(QStringLiteral("pConIsn")) = conIsn;
        q->open();
        for (; !q->eof(); q->next())
            imoveis << q->field(QStringLiteral("IMO_ISN")).asInteger();
        q->close();
        q->clearParams();
        // The person holding the keys is the current user, the same for every property, so the
        // lookup is made once outside the loop.
        const int detentor = fgPegaUsuarioPessoa(gPesIsnUsuario);
        // Each property gets a movement that puts its keys, in the quantity on record for it, back
        // at the Administradora. OfereceProcessoVisitante is turned off before the call.
        for (int imo : imoveis) {
            clChave chave;
            chave.OfereceProcessoVisitante = false;
            // The failure is reported by a return value, so it is turned into an exception here:
            // one property without its movement gives up the whole reversal instead of leaving it
            // half done.
            if (!chave.RegistraMovimentacao(imo, situacao_chave::Administradora, detentor, dataProposta,
                                            fgPegaQtdChavesImovel(imo),
                                            QStringLiteral("Reversão de aprovação de Contrato de Locação Nº ") + codigo,
                                            QDateTime()))
                throw std::runtime_error("movimentação das chaves não registrada");
        }

        passo(6);
        // A contract without properties skips both statements, and step 7 is then not announced to
        // the callback either.
        if (!imoveis.isEmpty()) {
            executaPorBlocosReversao(QStringLiteral("UPDATE TAB_IMO SET CON_ISN = NULL, IMO_STA = 4, IMO_DAT_ULT_PAR = NULL "
                                                    "WHERE IMO_ISN IN ("),
                                     QStringLiteral(")"), QStringLiteral("pImo"), imoveis);
            passo(7);
            // This deletion goes by property, not by contract, so it also reaches open accounts of
            // this type that do not carry the contract's key. Paid or partly paid ones stay.
            executaPorBlocosReversao(QStringLiteral("DELETE FROM TAB_CCO WHERE TPL_ISN = 23 AND CCO_TIP_QTD = 0 AND IMO_ISN IN ("),
                                     QStringLiteral(")"), QStringLiteral("pImo"), imoveis);
        }

        passo(8);
        q->sql(QStringLiteral("DELETE FROM TAB_CCO WHERE CON_ISN = :pConIsn AND TPL_ISN = 19 AND CCO_TIP_QTD = 0"));
        // This binding of pConIsn serves steps 8 to 11: the statements in between use the same
        // parameter name and `q` is not cleared until step 11 is done. A clearParams() placed
        // earlier would leave them without a value.
        q->param(QStringLiteral("pConIsn")) = conIsn;
        q->execSql();

        passo(9);
        // Steps 9 to 11 remove links from and to the contract's accounts before step 12 deletes
        // those accounts. Moving the deletion ahead of them would leave links to rows that no
        // longer exist, or make the database refuse it.
        q->sql(QStringLiteral("UPDATE TAB_CCO SET REP_ISN = NULL WHERE CON_ISN = :pConIsn"));
        q->execSql();

        passo(10);
        QVector<int> contas;
        // Read after steps 7 and 8, so the accounts deleted there are not in the list. Step 10
        // clears the references to these keys and step 12 deletes them one by one.
        q->sql(QStringLiteral("SELECT CCO_ISN FROM TAB_CCO WHERE CON_ISN = :pConIsn ORDER BY CCO_ISN"));
        q->open();
        for (; !q->eof(); q->next())
            contas << q->field(QStringLiteral("CCO_ISN")).asInteger();
        q->close();
        // The blocks run on a query of their own, so `q` keeps its pConIsn binding for step 11.
        if (!contas.isEmpty())
            executaPorBlocosReversao(QStringLiteral("UPDATE TAB_REP SET CCO_ISN_COB = NULL WHERE CCO_ISN_COB IN ("),
                                     QStringLiteral(")"), QStringLiteral("pCco"), contas);

        passo(11);
        q->sql(QStringLiteral("UPDATE TAB_CCO SET CCO_ISN_IRRF = NULL WHERE CON_ISN = :pConIsn"));
        q->execSql();
        q->clearParams();

        passo(12);
        // For each account the payments go first and the account last, since payment links refer
        // to the account.
        for (int cco : contas) {
            QVector<int> pagamentos;
            // One payment may be linked to an account by several rows; DISTINCT puts its key in
            // the list once. The keys are collected before deleting because the rows that name
            // them are about to go.
            q->sql(QStringLiteral("SELECT DISTINCT PAG_ISN FROM TAB_PPG WHERE CCO_ISN = :pCcoIsn AND PPG_TIP_EST = 1"));
            q->param(QStringLiteral("pCcoIsn")) = cco;
            q->open();
            for (; !q->eof(); q->next())
                pagamentos << q->field(QStringLiteral("PAG_ISN")).asInteger();
            q->close();
            q->clearParams();
            if (!pagamentos.isEmpty()) {
                // The links go before the payments they refer to. They are deleted by payment, so
                // one that covers two accounts of the contract disappears with the first: if
                // payment 70 covers accounts 5 and 6, all its links go while 5 is handled and the
                // query for 6 no longer finds it.
                executaPorBlocosReversao(QStringLiteral("DELETE FROM TAB_PPG WHERE PAG_ISN IN ("), QStringLiteral(")"),
                                         QStringLiteral("pPag"), pagamentos);
                executaPorBlocosReversao(QStringLiteral("DELETE FROM TAB_PAG WHERE PAG_ISN IN ("), QStringLiteral(")"),
                                         QStringLiteral("pPag"), pagamentos);
            }
            q->sql(QStringLiteral("DELETE FROM TAB_CCO WHERE CCO_ISN = :pCcoIsn"));
            q->param(QStringLiteral("pCcoIsn")) = cco;
            q->execSql();
            // The binding is dropped at the end of each turn, which leaves `q` clean for the next
            // account and for step 13.
            q->clearParams();
        }

        passo(13);
        // Rows with IDS_QTD_PTO of 1 or less, or without a value, are kept.
        q->sql(QStringLiteral("DELETE FROM TAB_IDS WHERE CON_ISN = :pConIsn AND IDS_QTD_PTO > 1"));
        q->param(QStringLiteral("pConIsn")) = conIsn;
        q->execSql();

        // An empty text means that the caller wants no event. It is written before the commit, so
        // an error thrown while recording it also stops the reversal.
        if (!historicoEvento.isEmpty())
            fgGravaEvento(4021, historicoEvento, gPesIsnUsuario, 0, 3, conIsn);

        passo(14);
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        // Every failure after step 2 ends here, from a database error to a refused key movement.
        // The user has already been told when false is returned, so callers need no message of
        // their own.
        const QString texto = QStringLiteral("Erro revertendo aprovação de contrato. ") + QString::fromUtf8(e.what());
        fgGravaLog(fgCarimbo() + texto);
        ui::showMessage(texto, QStringLiteral("Erro !!"), ui::Icon::Error);
        return false;
    }
}

// ---- the window's operations --------------------------------------------------------------

#include "contracts/search/contract_search.h"
#include "contracts/search/contract_search_export.h"
#include "contracts/search/search_window_parts.h"
#include "core/contracts/lookups_contracts.h"
#include "core/dialogs/file_prompt.h"
#include "core/forms/rights.h"
#include "core/services/event_log.h"
#include "core/services/server_date.h"
#include "people/handover/people_tools.h"
#include "properties/tree/result_tree.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// PegaDescricao delivers its text through an output argument; returning it lets the handlers write
// the description straight into the argument list of a dialog call.
QString descricaoContratoBusca(clContrato &c)
{
    QString d;
    c.PegaDescricao(d);
    return d;
}

} // namespace

// Creates the buttons and the pop-up menu, fills m_acoes, sets the state for "nothing selected"
// and connects the slots, in that order. m_acoes copies the pointers, so a button or item must be
// created before the map is filled or its entry would hold null. To add an operation, create its
// widgets, give it a map entry and a `liga` line, and list it in fgAcoesContratoPorSituacao.
void TFR_CONCONLV::criaAcoes(QHBoxLayout *barra)
{
    using A = AcaoContrato;
    const auto botao = [this, barra](const char *nome, const QString &dica, QStyle::StandardPixmap icone) {
        return fgBotaoBarraBusca(this, barra, nome, dica, icone);
    };
    BT_ATU = botao("BT_ATU", QStringLiteral("Pequisa com os parâmetros informados"), QStyle::SP_BrowserReload);
    BT_IMP = botao("BT_IMP", QStringLiteral("Imprime listagem (Ctrl+P)"), QStyle::SP_FileDialogDetailedView);
    BT_NOV = botao("BT_NOV", QStringLiteral("Novo (F3)"), QStyle::SP_FileIcon);
    BT_EDT = botao("BT_EDT", QStringLiteral("Editar (F2)"), QStyle::SP_FileDialogContentsView);
    BT_EXC = botao("BT_EXC", QStringLiteral("Excluir (Ctrl+Del)"), QStyle::SP_TrashIcon);
    spbAprovaContrato = botao("spbAprovaContrato", QStringLiteral("Aprovar Contrato"), QStyle::SP_DialogApplyButton);
    spbReverterAprovacao = botao("spbReverterAprovacao", QStringLiteral("Reverter Aprovação"), QStyle::SP_ArrowBack);
    spbRenovarContrato = botao("spbRenovarContrato", QStringLiteral("Renovar Contrato"), QStyle::SP_FileDialogNewFolder);
    BT_REN = botao("BT_REN", QStringLiteral("Renegociar Contrato"), QStyle::SP_BrowserReload);
    spbRescindeContrato = botao("spbRescindeContrato", QStringLiteral("Rescindir Contrato"), QStyle::SP_DialogCancelButton);
    spbEncerramento = botao("spbEncerramento", QStringLiteral("Encerrar Contrato"), QStyle::SP_DialogCloseButton);
    spbAlteraInstCobranca =
        botao("spbAlteraInstCobranca", QStringLiteral("Alterar instituição de cobrança"), QStyle::SP_DriveNetIcon);
    spbAlteraEncargos = botao("spbAlteraEncargos", QStringLiteral("Alterar Encargos"), QStyle::SP_FileDialogInfoView);
    spbAlteraReajuste = botao("spbAlteraReajuste", QStringLiteral("Alterar Reajuste"), QStyle::SP_ArrowUp);
    spbAlterarMensagens = botao("spbAlterarMensagens", QStringLiteral("Alterar mensagens"), QStyle::SP_MessageBoxInformation);
    spbAlterarSegIncendio = botao("spbAlterarSegIncendio", QStringLiteral("Alterar dados de Seguro Contra Incêndio"),
                                  QStyle::SP_MessageBoxWarning);
    spbDataFimCtr = botao("spbDataFimCtr", QStringLiteral("Alterar Data de Final de Contrato"), QStyle::SP_MediaSeekForward);
    spbAlterarObsCtr = botao("spbAlterarObsCtr", QStringLiteral("Alterar observação do contrato"), QStyle::SP_FileDialogListView);
    spbAlterarInquilino = botao("spbAlterarInquilino", QStringLiteral("Alterar Inquilino do contrato"), QStyle::SP_DirHomeIcon);
    spbAlterarFianca = botao("spbAlterarFianca", QStringLiteral("Alterar tipo de fiança do contrato"), QStyle::SP_DialogYesButton);
    spbAlterarDescontoPontualidade =
        botao("spbAlterarDescontoPontualidade",
              QStringLiteral("Inserir desconto por pontualidade nos imóveis do contrato selecionado"), QStyle::SP_ArrowDown);
    spbSimulacaoRescisao = botao("spbSimulacaoRescisao",
                                 QStringLiteral("Simular cálculo de multa rescisória para o contrato selecionado"),
                                 QStyle::SP_MessageBoxQuestion);
    spbEmissaoReciboChaves =
        botao("spbEmissaoReciboChaves", QStringLiteral("Emissão de Recibo Próvisório de Chaves"), QStyle::SP_DialogOpenButton);
    spbComunicadoDesocupacao = botao("spbComunicadoDesocupacao",
                                     QStringLiteral("Emitir comunicado de desocupação de imóvel para proprietários dos imóveis do contrato"),
                                     QStyle::SP_DialogSaveButton);
    spbControleDocs = botao("spbControleDocs", QStringLiteral("Controle de Documentos"), QStyle::SP_DirOpenIcon);
    spbAjuda = botao("spbAjuda", QStringLiteral("Ajuda"), QStyle::SP_DialogHelpButton);
    spbAjuda->hide();   // no help file goes with the program: a button that opens nothing is not offered
    barra->addStretch();

    pmnContrato = new QMenu(this);
    pmnContrato->setObjectName(QStringLiteral("pmnContrato"));
    // Adds an entry to the pop-up menu. The shortcut is optional: without one, the action belongs
    // to the menu alone and can be reached only through it.
    const auto item = [this](const char *nome, const QString &texto, const QKeySequence &atalho = {}) {
        QAction *a = pmnContrato->addAction(texto);
        a->setObjectName(QString::fromLatin1(nome));
        if (!atalho.isEmpty()) {
            a->setShortcut(atalho);
            // This context makes the key work while the focus is in this window or one of its
            // children, so the same key can serve other windows. A disabled action does not answer
            // to its shortcut, so HabilitaAcoes controls the keys as well.
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            addAction(a);   // the shortcut works with the menu closed
        }
        return a;
    };
    const auto separador = [this](const char *nome) {
        QAction *s = pmnContrato->addSeparator();
        s->setObjectName(QString::fromLatin1(nome));
        return s;
    };
    pmniImprimir = item("pmniImprimir", QStringLiteral("&Imprimir"), QKeySequence(Qt::CTRL | Qt::Key_P));
    pmniNovo = item("pmniNovo", QStringLiteral("&Novo"), QKeySequence(Qt::Key_F3));
    pmniEditar = new QMenu(QStringLiteral("&Editar"), pmnContrato);
    pmniEditar->setObjectName(QStringLiteral("pmniEditar"));
    pmnContrato->addMenu(pmniEditar);
    // A blank entry with data 0 holds the place until pmniEditarPopup fills the submenu; the same
    // entry is put back when there is nothing to edit.
    pmniEditar->addAction(QString())->setData(0);
    pmniExcluir = item("pmniExcluir", QStringLiteral("E&xcluir"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    pmniSeparadorAprovar = separador("pmniSeparadorAprovar");
    pmniAprovar = item("pmniAprovar", QStringLiteral("&Aprovar"), QKeySequence(Qt::CTRL | Qt::Key_A));
    pmniAssinar = item("pmniAssinar", QStringLiteral("A&ssinar"), QKeySequence(Qt::CTRL | Qt::Key_S));
    pmniReverterAprovacao = item("pmniReverterAprovacao", QStringLiteral("Rever&ter aprovação"), QKeySequence(Qt::CTRL | Qt::Key_T));
    pmniRenovar = item("pmniRenovar", QStringLiteral("Ren&ovar"), QKeySequence(Qt::CTRL | Qt::Key_O));
    pmniRenegociar = item("pmniRenegociar", QStringLiteral("Re&negociar"), QKeySequence(Qt::CTRL | Qt::Key_N));
    pmniRescindir = item("pmniRescindir", QStringLiteral("&Rescindir"), QKeySequence(Qt::CTRL | Qt::Key_R));
    pmniEncerrar = item("pmniEncerrar", QStringLiteral("&Encerrar"), QKeySequence(Qt::CTRL | Qt::Key_E));
    pmniSeparadorCobranca = separador("pmniSeparadorCobranca");
    pmniAlteraInstCobranca =
        item("pmniAlteraInstCobranca", QStringLiteral("A&lterar Instituição de Cobrança"), QKeySequence(Qt::CTRL | Qt::Key_L));
    pmniAlteraEncargos = item("pmniAlteraEncargos", QStringLiteral("Alterar en&cargos"), QKeySequence(Qt::CTRL | Qt::Key_C));
    pmniAlteraReajuste = item("pmniAlteraReajuste", QStringLiteral("Alterar Reaj&uste"), QKeySequence(Qt::CTRL | Qt::Key_U));
    pmniAlterarMensagens = item("pmniAlterarMensagens", QStringLiteral("Alterar &Mensagens"), QKeySequence(Qt::CTRL | Qt::Key_M));
    pmniAlterarSegIncendio =
        item("pmniAlterarSegIncendio", QStringLiteral("Alterar Se&guro Contra Incêndio"), QKeySequence(Qt::CTRL | Qt::Key_G));
    pmniDataFimCtr = item("pmniDataFimCtr", QStringLiteral("Alterar &data de final de contrato"), QKeySequence(Qt::CTRL | Qt::Key_D));
    pmniAlterarObsCtr = item("pmniAlterarObsCtr", QStringLiteral("Alterar Observação do contrato"));
    pmniMudarInquilino = item("pmniMudarInquilino", QStringLiteral("Mudar &Inquilino do Contrato"), QKeySequence(Qt::CTRL | Qt::Key_I));
    pmniAlterarFianca = item("pmniAlterarFianca", QStringLiteral("Alterar dados de &Fiança"), QKeySequence(Qt::CTRL | Qt::Key_F));
    pmniDescontoPontualidade = item("pmniDescontoPontualidade", QStringLiteral("Alterar Desconto Por Pontualidade"));
    pmniSimulacaoRescisao = item("pmniSimulacaoRescisao", QStringLiteral("Simulação Cálculo de Rescisão"));
    pmniReciboChaves = item("pmniReciboChaves", QStringLiteral("Emissão de Recibo Provisório de Chaves"));
    pmniComunicadoDesocupacao = item("pmniComunicadoDesocupacao", QStringLiteral("Comu&nicado de Desocupação de Imóvel"));
    pmniDocumentosArquivados = item("pmniDocumentosArquivados", QStringLiteral("Documentos Arquivados"));
    pmniInstCobrancaLote = item("pmniInstCobrancaLote", QStringLiteral("Alterar insituição de cobrança em lote"));
    pmniGerarExcel =
        item("pmniGerarExcel", QStringLiteral("Gerar arquivo para importação pelo E&xcel"), QKeySequence(Qt::CTRL | Qt::Key_X));
    // Editar is a submenu here, not a plain entry, so F2 needs an action of its own. It belongs to
    // the window, does not show in the menu and runs the same slot as BT_EDT.
    acEditarF2 = new QAction(this);
    acEditarF2->setObjectName(QStringLiteral("acEditarF2"));
    acEditarF2->setShortcut(QKeySequence(Qt::Key_F2));
    acEditarF2->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(acEditarF2);

    // Ties each operation to its button and its menu item, either of which may be null when the
    // operation has just one of them. HabilitaAcoes, BotaoAcao and ItemAcao work from this map, so
    // a widget left out of it is not switched on or off with the selection.
    m_acoes = {
        {A::Editar, {BT_EDT, nullptr}},
        {A::Excluir, {BT_EXC, pmniExcluir}},
        {A::Aprovar, {spbAprovaContrato, pmniAprovar}},
        {A::Assinar, {nullptr, pmniAssinar}},
        {A::ReverterAprovacao, {spbReverterAprovacao, pmniReverterAprovacao}},
        {A::Renovar, {spbRenovarContrato, pmniRenovar}},
        {A::Renegociar, {BT_REN, pmniRenegociar}},
        {A::Rescindir, {spbRescindeContrato, pmniRescindir}},
        {A::Encerrar, {spbEncerramento, pmniEncerrar}},
        {A::InstituicaoCobranca, {spbAlteraInstCobranca, pmniAlteraInstCobranca}},
        {A::InstituicaoCobrancaLote, {nullptr, pmniInstCobrancaLote}},
        {A::Encargos, {spbAlteraEncargos, pmniAlteraEncargos}},
        {A::Reajuste, {spbAlteraReajuste, pmniAlteraReajuste}},
        {A::Mensagens, {spbAlterarMensagens, pmniAlterarMensagens}},
        {A::SeguroIncendio, {spbAlterarSegIncendio, pmniAlterarSegIncendio}},
        {A::DataFinal, {spbDataFimCtr, pmniDataFimCtr}},
        {A::Observacao, {spbAlterarObsCtr, pmniAlterarObsCtr}},
        {A::Inquilino, {spbAlterarInquilino, pmniMudarInquilino}},
        {A::Fianca, {spbAlterarFianca, pmniAlterarFianca}},
        {A::DescontoPontualidade, {spbAlterarDescontoPontualidade, nullptr}},   // its item stays disabled
        {A::SimulacaoRescisao, {spbSimulacaoRescisao, pmniSimulacaoRescisao}},
        {A::ReciboChaves, {spbEmissaoReciboChaves, pmniReciboChaves}},
        {A::ComunicadoDesocupacao, {spbComunicadoDesocupacao, pmniComunicadoDesocupacao}},
    };
    // Start state, before any node is selected. The map entry of Editar is passed over because its
    // only widget, BT_EDT, is handled right after the loop.
    for (const auto &[acao, par] : m_acoes) {
        if (acao == A::Editar)
            continue;
        if (par.first)
            par.first->setEnabled(false);
        if (par.second)
            par.second->setEnabled(false);
    }
    BT_EDT->setEnabled(false);
    // These three items, like BT_IMP and spbControleDocs below, are not in m_acoes. HabilitaAcoes
    // does not enable them, so their state has to be changed by other code.
    for (QAction *a : {pmniDescontoPontualidade, pmniDocumentosArquivados, pmniGerarExcel})
        a->setEnabled(false);
    BT_IMP->setEnabled(false);
    spbControleDocs->setEnabled(false);
    pmniSeparadorAprovar->setVisible(false);
    pmniSeparadorCobranca->setVisible(false);

    // Connects a button and a menu item to the same slot, so both ways of starting an operation
    // behave alike; null is accepted for either. The slots take no argument, so the checked flag
    // of the two signals is dropped.
    const auto liga = [this](QToolButton *b, QAction *a, void (TFR_CONCONLV::*slot)()) {
        if (b)
            connect(b, &QToolButton::clicked, this, slot);
        if (a)
            connect(a, &QAction::triggered, this, slot);
    };
    liga(BT_IMP, pmniImprimir, &TFR_CONCONLV::BT_IMPClick);
    liga(BT_NOV, pmniNovo, &TFR_CONCONLV::BT_NOVClick);
    liga(BT_EDT, acEditarF2, &TFR_CONCONLV::BT_EDTClick);
    // The submenu is filled each time it opens, so its entries follow the node that is current at
    // that moment.
    connect(pmniEditar, &QMenu::aboutToShow, this, &TFR_CONCONLV::pmniEditarPopup);
    liga(BT_EXC, pmniExcluir, &TFR_CONCONLV::BT_EXCClick);
    liga(spbAprovaContrato, pmniAprovar, &TFR_CONCONLV::spbAprovaContratoClick);
    liga(nullptr, pmniAssinar, &TFR_CONCONLV::pmniAssinarClick);
    liga(spbReverterAprovacao, pmniReverterAprovacao, &TFR_CONCONLV::spbReverterAprovacaoClick);
    liga(spbRenovarContrato, pmniRenovar, &TFR_CONCONLV::spbRenovarContratoClick);
    liga(BT_REN, pmniRenegociar, &TFR_CONCONLV::BT_RENClick);
    liga(spbRescindeContrato, pmniRescindir, &TFR_CONCONLV::spbRescindeContratoClick);
    liga(spbEncerramento, pmniEncerrar, &TFR_CONCONLV::spbEncerramentoClick);
    liga(spbAlteraInstCobranca, pmniAlteraInstCobranca, &TFR_CONCONLV::spbAlteraInstCobrancaClick);
    liga(nullptr, pmniInstCobrancaLote, &TFR_CONCONLV::pmniInstCobrancaLoteClick);
    liga(spbAlteraEncargos, pmniAlteraEncargos, &TFR_CONCONLV::spbAlteraEncargosClick);
    liga(spbAlteraReajuste, pmniAlteraReajuste, &TFR_CONCONLV::spbAlteraReajusteClick);
    liga(spbAlterarMensagens, pmniAlterarMensagens, &TFR_CONCONLV::spbAlterarMensagensClick);
    liga(spbAlterarSegIncendio, pmniAlterarSegIncendio, &TFR_CONCONLV::spbAlterarSegIncendioClick);
    liga(spbDataFimCtr, pmniDataFimCtr, &TFR_CONCONLV::spbDataFimCtrClick);
    liga(spbAlterarObsCtr, pmniAlterarObsCtr, &TFR_CONCONLV::spbAlterarObsCtrClick);
    liga(spbAlterarInquilino, pmniMudarInquilino, &TFR_CONCONLV::spbAlterarInquilinoClick);
    liga(spbAlterarFianca, pmniAlterarFianca, &TFR_CONCONLV::spbAlterarFiancaClick);
    liga(spbAlterarDescontoPontualidade, nullptr, &TFR_CONCONLV::spbAlterarDescontoPontualidadeClick);
    liga(spbSimulacaoRescisao, pmniSimulacaoRescisao, &TFR_CONCONLV::spbSimulacaoRescisaoClick);
    liga(spbEmissaoReciboChaves, pmniReciboChaves, &TFR_CONCONLV::spbEmissaoReciboChavesClick);
    liga(spbComunicadoDesocupacao, pmniComunicadoDesocupacao, &TFR_CONCONLV::spbComunicadoDesocupacaoClick);
    liga(spbControleDocs, pmniDocumentosArquivados, &TFR_CONCONLV::spbControleDocsClick);
    liga(nullptr, pmniGerarExcel, &TFR_CONCONLV::pmniGerarExcelClick);
}

// Null has two meanings here: the operation is not in the map, or it has no button. Assinar, for
// example, has a menu item but no button.
QToolButton *TFR_CONCONLV::BotaoAcao(AcaoContrato acao) const
{
    const auto it = m_acoes.find(acao);
    return it == m_acoes.end() ? nullptr : it->second.first;
}

// Null likewise when the operation has no menu item of its own, as with Editar, whose place is
// taken by a submenu, and DescontoPontualidade.
QAction *TFR_CONCONLV::ItemAcao(AcaoContrato acao) const
{
    const auto it = m_acoes.find(acao);
    return it == m_acoes.end() ? nullptr : it->second.second;
}

// Sets every button and item of m_acoes for the given node; null means no selection. It first
// brings everything to a basic state and switches the mapped operations off, then returns early
// for a node without an object or one that is not a contract, and at last applies the set allowed
// for the contract's status.
void TFR_CONCONLV::HabilitaAcoes(QTreeWidgetItem *no)
{
    // While the tree is being emptied its node objects may already be gone.
    clPai *objeto = no && !m_limpando ? fgObjetoNo(no) : nullptr;
    BT_EDT->setEnabled(objeto != nullptr);
    BT_EXC->setEnabled(objeto != nullptr);
    pmniExcluir->setEnabled(objeto != nullptr);
    // False for a node that yields no object, such as when a node is passed while the tree is
    // being emptied. With no node at all it stays true, since operations such as Novo need no
    // contract.
    m_menuLiberado = objeto != nullptr || !no;
    // Switching everything off first means that the early returns below cannot leave an operation
    // enabled from the node selected before. Editar and Excluir were already set above.
    for (const auto &[acao, par] : m_acoes) {
        if (acao == AcaoContrato::Editar || acao == AcaoContrato::Excluir)
            continue;
        if (par.first)
            par.first->setEnabled(false);
        if (par.second)
            par.second->setEnabled(false);
    }
    pmniSeparadorAprovar->setVisible(false);
    pmniSeparadorCobranca->setVisible(false);
    if (!objeto)
        return;
    // The nodes hold objects of several classes behind a common base, so the class of the object
    // itself has to be tested; the cast gives null for anything but a contract.
    auto *contrato = dynamic_cast<clContrato *>(objeto);
    if (!contrato) {
        // A person or a property: only edit.
        BT_EXC->setEnabled(false);
        pmniExcluir->setEnabled(false);
        return;
    }
    // The renewal option is read from the radio group at this moment: its first choice, index 0,
    // makes Renovar available for a contract with status 2.
    const std::set<AcaoContrato> habilitadas =
        fgAcoesContratoPorSituacao(contrato->Status, rdgContratosARenovar->itemIndex() == 0);
    // Excluir is not passed over this time: having an object enabled it above, and the status now
    // has the last word. For status 2 it goes off again, while Editar keeps the state set at the
    // start.
    for (const auto &[acao, par] : m_acoes) {
        if (acao == AcaoContrato::Editar)
            continue;
        const bool sim = habilitadas.count(acao) > 0;
        if (par.first)
            par.first->setEnabled(sim);
        if (par.second)
            par.second->setEnabled(sim);
    }
}

// Gives the contract only when the current node is itself at the top level. With a folder or
// anything below it selected the answer is null and the calling handler does nothing.
clContrato *TFR_CONCONLV::contratoNivelZero() const
{
    QTreeWidgetItem *no = trvContratos->currentItem();
    if (!no || no->parent())
        return nullptr;
    return dynamic_cast<clContrato *>(fgObjetoNo(no));
}

// Takes the object of the current node at whatever level it stands, and null if it is not a
// contract. It does not climb to the contract above, so with a person or property selected the
// handlers that use it end without action.
clContrato *TFR_CONCONLV::contratoSelecionado() const
{
    QTreeWidgetItem *no = trvContratos->currentItem();
    return no ? dynamic_cast<clContrato *>(fgObjetoNo(no)) : nullptr;
}

void TFR_CONCONLV::BT_IMPClick()
{
    Dialogos.impressao(this);
}

void TFR_CONCONLV::BT_NOVClick()
{
    if (!fgVerificaPermissao(QStringLiteral("TFRASSCONLV"), true))
        return;
    Dialogos.novoContrato(this);
}

// The current node is passed on as it is, null included, because F2 can arrive with nothing
// selected.
void TFR_CONCONLV::BT_EDTClick()
{
    fgEditaObjetoNo(trvContratos->currentItem());
}

// Lets the object of the current node fill the submenu with its own entries. The return on success
// skips the lines at the end, which are reached when there is no object or when filling failed;
// clearing there also removes entries added before the failure.
void TFR_CONCONLV::pmniEditarPopup()
{
    QTreeWidgetItem *no = trvContratos->currentItem();
    clPai *objeto = no ? fgObjetoNo(no) : nullptr;
    try {
        if (objeto) {
            objeto->MontaMenu(pmniEditar);
            return;
        }
    } catch (const std::exception &e) {
        fgRegistraFalhaEdicao(e);
    }
    pmniEditar->clear();
    pmniEditar->addAction(QString())->setData(0);
}

// Deletes the contract after a question whose default answer is No. After a failure the tree is
// left as it was; after success the search runs again.
void TFR_CONCONLV::BT_EXCClick()
{
    clContrato *contrato = contratoSelecionado();
    if (!contrato)
        return;
    // Excluir can be enabled for a status other than 0 and 1, because fgAcoesContratoPorSituacao
    // adds it for statuses without a case of their own. This test is what limits the deletion
    // itself.
    if (contrato->Status != 0 && contrato->Status != 1) {
        ui::showMessage(QStringLiteral("Só contratos com situação \"Em elaboração\" ou \"Proposta\" podem ser excluídos."),
                        QStringLiteral("Atenção"), ui::Icon::Error);
        return;
    }
    if (ui::ask(QStringLiteral("Confirma exclusão do contrato de locação/venda ") + contrato->Descricao + QStringLiteral(" ?"),
                QStringLiteral("Atenção"), ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No)
        != ui::Answer::Yes)
        return;
    try {
        contrato->ExcluiRegistro();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral("Erro excluindo o item selecionado ") + QString::fromUtf8(e.what()));
        ui::showMessage(QStringLiteral("Erro excluindo o item selecionado"), QStringLiteral("Atenção"), ui::Icon::Error);
        return;
    }
    // Must stay the last statement: `contrato` belongs to the tree that the new search replaces.
    BT_ATUClick();
}

void TFR_CONCONLV::spbAprovaContratoClick()
{
    if (!fgVerificaPermissao(QStringLiteral("TfrmResumoCon"), true))
        return;
    clContrato *contrato = contratoNivelZero();
    if (!contrato)
        return;
    if (Dialogos.resumoAprovacao(this, contrato->Isn))
        BT_ATUClick();
}

// There is no dialog: the click writes status 2 at once. The menu item is enabled for status 8,
// and that is what leads only contracts awaiting signature here.
void TFR_CONCONLV::pmniAssinarClick()
{
    clContrato *contrato = contratoNivelZero();
    if (!contrato)
        return;
    fgAssinaContrato(contrato->Isn);
    BT_ATUClick();
}

// Goes through permission, a first question, the conditions of PodeReverterAprovacao and a second
// confirmation showing the contract's description, and only then changes the data. Any "no" on the
// way ends it with the contract untouched.
void TFR_CONCONLV::spbReverterAprovacaoClick()
{
    if (!fgVerificaPermissao(QStringLiteral("TfrmReversaoAprovacao"), true))
        return;
    if (ui::ask(QStringLiteral("Deseja realmente reverter o contrato selecionado !!"), QStringLiteral("Atenção !!"),
                ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No)
        != ui::Answer::Yes)
        return;
    clContrato *contrato = contratoSelecionado();
    if (!contrato || !PodeReverterAprovacao(contrato->Isn))
        return;
    if (!Dialogos.confirmaReversao(this, descricaoContratoBusca(*contrato)))
        return;
    // No progress callback is needed here, so an empty one is passed. When false comes back the
    // error has already been shown, and the handler just ends.
    if (!ReverteAprovacao(contrato->Isn, {},
                          QStringLiteral("Reversão de aprovação do Contrato de locação Nº ") + contrato->Descricao))
        return;
    ui::showMessage(QStringLiteral("Aprovação de contrato de locação revertida com sucesso !!"), QStringLiteral("Atenção !!"),
                    ui::Icon::Information);
    BT_ATUClick();
}

void TFR_CONCONLV::spbRenovarContratoClick()
{
    if (!fgVerificaPermissao(QStringLiteral("TfrmRenovacaoContrato"), true))
        return;
    // The window receives pointers to contract objects of the tree, so the tree must stay as it is
    // while `janela` lives. No new search is started here, even after exec().
    TfrmRenovacaoContrato janela(this);
    // Every contract of the tree, whatever node is selected.
    for (int i = 0; i < trvContratos->topLevelItemCount(); ++i) {
        auto *contrato = dynamic_cast<clContrato *>(fgObjetoNo(trvContratos->topLevelItem(i)));
        if (!contrato)
            continue;
        // The holder's name is looked up for each contract in turn, so the time before the window
        // appears grows with the number of contracts in the tree.
        janela.AcrescentaContrato(contrato, fgPegaNomePessoa(fgPegaTitularContrato(contrato->Isn)));
    }
    janela.exec();
}

// Renegotiates a top-level contract with status 2. The status is tested again here although the
// button is tied to it, and the date handed over is the server's, so the clock of the workstation
// has no influence.
void TFR_CONCONLV::BT_RENClick()
{
    clContrato *contrato = contratoNivelZero();
    if (!contrato)
        return;
    if (contrato->Status != 2) {
        ui::showMessage(QStringLiteral("Só contratos ativos podem ser renegociados!"), QStringLiteral("Atenção"), ui::Icon::Error);
        return;
    }
    // Receives an output value of the renegotiation; here only the success matters, as the new
    // search reads the contracts afresh.
    int novo = 0;
    if (Dialogos.renegociacao(contrato->Isn, novo, fgPegaDataServidor()))
        BT_ATUClick();
}

// The last event is cleared before anything else, so it is gone even when the handler stops early.
// The state of the contract is checked first, then the user is asked, and the permission comes
// last: someone without it still sees the messages about the contract.
void TFR_CONCONLV::spbRescindeContratoClick()
{
    fgLimpaUltimoEvento();
    clContrato *contrato = contratoNivelZero();
    if (!contrato || !VerificaRescisao(*contrato))
        return;
    if (ui::ask(QStringLiteral("Confirma rescisão do contrato ") + contrato->Descricao + QStringLiteral(" ?"),
                QStringLiteral("Atenção"), ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No)
        != ui::Answer::Yes)
        return;
    if (!fgVerificaPermissao(QStringLiteral("TfrmCancelamentoContratoLV"), true))
        return;
    if (Dialogos.cancelamento(this, *contrato, operacao_cancelamento::Rescisao))
        BT_ATUClick();
}

// Follows the same order as spbRescindeContratoClick and opens the same dialog; the check of the
// accounts and the operation passed to the dialog are what differ.
void TFR_CONCONLV::spbEncerramentoClick()
{
    fgLimpaUltimoEvento();
    clContrato *contrato = contratoNivelZero();
    if (!contrato || !VerificaEncerramento(*contrato))
        return;
    if (ui::ask(QStringLiteral("Confirma encerramento do contrato ") + contrato->Descricao + QStringLiteral(" ?"),
                QStringLiteral("Atenção"), ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No)
        != ui::Answer::Yes)
        return;
    if (!fgVerificaPermissao(QStringLiteral("TfrmCancelamentoContratoLV"), true))
        return;
    if (Dialogos.cancelamento(this, *contrato, operacao_cancelamento::Encerramento))
        BT_ATUClick();
}

// Opens the change of collecting institution with the kind and name of the main holder already
// found out. The dialog's result is not used and the search is not repeated.
void TFR_CONCONLV::spbAlteraInstCobrancaClick()
{
    if (!fgVerificaPermissao(QStringLiteral("TFRASSCONLV"), true))
        return;
    clContrato *contrato = contratoSelecionado();
    if (!contrato)
        return;
    // The kind and the name of the contract's main holder: 0 for a CPF, 1 for a CNPJ.
    int tipo = 0;
    QString titular;
    PoolQuery q;
    q->sql(QStringLiteral("SELECT PES.PES_NOM, PES.PES_NUM_CPF_CGC FROM TAB_CLC CLC "
                          "INNER JOIN TAB_PES PES ON (PES.PES_ISN = CLC.PES_ISN) "
                          "WHERE CLC.CON_ISN = :pConIsn AND CLC.CLC_TIP_TIT = 1 ORDER BY CLC.CLC_ISN"));
    q->param(QStringLiteral("pConIsn")) = contrato->Isn;
    q->open();
    // Every holder with a document of 11 or 14 digits overwrites the one before, so with several
    // of them the last by CLC_ISN counts. Other lengths are passed over, and if none fits, the
    // kind stays 0 and the name empty. A CPF with punctuation has 14 characters but 11 digits, so
    // it gives 0.
    for (; !q->eof(); q->next()) {
        // Counted in digits: a CPF stored with its punctuation is as long as a bare CNPJ.
        const int tamanho = int(fgSomenteNumeros(q->field(QStringLiteral("PES_NUM_CPF_CGC")).asString()).size());
        if (tamanho == 11 || tamanho == 14) {
            tipo = tamanho == 11 ? 0 : 1;
            titular = q->field(QStringLiteral("PES_NOM")).asString();
        }
    }
    q->close();
    Dialogos.instituicaoCobranca(this, contrato->Isn, tipo, descricaoContratoBusca(*contrato), titular);
}

// Works on the selected nodes, not on the current one, and hands the whole tree to the dialog. The
// test here only makes sure that something is selected, not that the nodes are contracts.
void TFR_CONCONLV::pmniInstCobrancaLoteClick()
{
    if (!fgVerificaPermissao(QStringLiteral("TFRASSCONLV"), true))
        return;
    if (trvContratos->selectedItems().isEmpty()) {
        ui::showMessage(QStringLiteral("Selecione pelo menos um contrato do resultado da busca !!"), QStringLiteral("Atenção !!"),
                        ui::Icon::Information);
        return;
    }
    if (Dialogos.instituicaoCobrancaLote(this, trvContratos))
        BT_ATUClick();
}

// The code 4019 and the text go along with the call as the event that belongs to this change. The
// dialog gets the contract's key, not its object, and the search is not repeated afterwards.
void TFR_CONCONLV::spbAlteraEncargosClick()
{
    if (!fgVerificaPermissao(QStringLiteral("TfrmAlteracaoEncargos"), true))
        return;
    clContrato *contrato = contratoSelecionado();
    if (contrato)
        Dialogos.encargos(this, contrato->Isn, descricaoContratoBusca(*contrato),
                          {4019, QStringLiteral("Alteração de encargos do Contrato Nº ") + contrato->Descricao});
}

// Built like spbAlteraEncargosClick, with an event code and text of its own; the two must not be
// mixed up when one is copied from the other.
void TFR_CONCONLV::spbAlteraReajusteClick()
{
    if (!fgVerificaPermissao(QStringLiteral("TfrmAlteracaoDadosReajuste"), true))
        return;
    clContrato *contrato = contratoSelecionado();
    if (contrato)
        Dialogos.reajuste(this, contrato->Isn, descricaoContratoBusca(*contrato),
                          {4020, QStringLiteral("Alteração de dados de reajuste do Contrato Nº ") + contrato->Descricao});
}

void TFR_CONCONLV::spbAlterarMensagensClick()
{
    if (!fgVerificaPermissao(QStringLiteral("TfrmAlteracaoMensagens"), true))
        return;
    if (clContrato *contrato = contratoSelecionado())
        Dialogos.mensagens(this, contrato->Isn, descricaoContratoBusca(*contrato));
}

void TFR_CONCONLV::spbAlterarSegIncendioClick()
{
    if (!fgVerificaPermissao(QStringLiteral("TfrmAlteracaoSeguroContraIncendio"), true))
        return;
    if (clContrato *contrato = contratoSelecionado())
        Dialogos.seguroIncendio(this, contrato->Isn, descricaoContratoBusca(*contrato));
}

// The node's object is not handed over, so the end date it holds is the one read by the last
// search until the user searches again.
void TFR_CONCONLV::spbDataFimCtrClick()
{
    if (!fgVerificaPermissao(QStringLiteral("TfrmAlteracaoFinalContrato"), true))
        return;
    clContrato *contrato = contratoSelecionado();
    if (contrato)
        Dialogos.dataFinal(this, contrato->Isn, descricaoContratoBusca(*contrato),
                           {4027, QStringLiteral("Alteração da data de final do Contrato Nº ") + contrato->Descricao});
}

// The permission name is not that of a window, unlike in most handlers. An accepted change is
// confirmed with a message, without a new search.
void TFR_CONCONLV::spbAlterarObsCtrClick()
{
    if (!fgVerificaPermissao(QStringLiteral("XPERMISSAOPARAALTERAROBSCTR"), true))
        return;
    clContrato *contrato = contratoSelecionado();
    if (contrato && Dialogos.observacao(this, contrato->Isn, descricaoContratoBusca(*contrato)))
        ui::showMessage(QStringLiteral("Alteração efetuada com sucesso !"), QStringLiteral("Atenção !!"), ui::Icon::Information);
}

// An accepted change of tenant alters the people shown under the contract, so the search is
// repeated; after a cancelled dialog the tree and its selection stay.
void TFR_CONCONLV::spbAlterarInquilinoClick()
{
    if (!fgVerificaPermissao(QStringLiteral("XPERMISSAOPARAALTERARINQUILINO"), true))
        return;
    clContrato *contrato = contratoSelecionado();
    if (contrato && Dialogos.inquilino(this, contrato->Isn, descricaoContratoBusca(*contrato)))
        BT_ATUClick();
}

void TFR_CONCONLV::spbAlterarFiancaClick()
{
    if (!fgVerificaPermissao(QStringLiteral("XPERMISSAOPARAALTERARTIPOFIANCACONTRATO"), true))
        return;
    clContrato *contrato = contratoSelecionado();
    if (contrato && Dialogos.fianca(this, contrato->Isn, descricaoContratoBusca(*contrato)))
        BT_ATUClick();
}

void TFR_CONCONLV::spbAlterarDescontoPontualidadeClick()
{
    if (!fgVerificaPermissao(QStringLiteral("TFRASSCONLV"), true))
        return;
    clContrato *contrato = contratoSelecionado();
    if (contrato && Dialogos.descontoPontualidade(this, contrato->Isn, descricaoContratoBusca(*contrato)))
        BT_ATUClick();
}

// Hands over the contract object itself, not just its key, and asks for no permission.
void TFR_CONCONLV::spbSimulacaoRescisaoClick()
{
    if (clContrato *contrato = contratoSelecionado())
        Dialogos.simulacaoRescisao(this, *contrato);
}

// Status 2 calls for an extra confirmation, because the keys would be returned while the contract
// is still running. For other statuses, such as 5 and 6, the dialog opens directly.
void TFR_CONCONLV::spbEmissaoReciboChavesClick()
{
    clContrato *contrato = contratoNivelZero();
    if (!contrato || !fgVerificaPermissao(QStringLiteral("TfrmCancelamentoContratoLV"), true))
        return;
    if (contrato->Status == 2
        && ui::ask(QStringLiteral("Contrato selecionado ainda está ativo, deseja emitir recibo de chaves mesmo assim?"),
                   QStringLiteral("Atenção !!"), ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No)
               != ui::Answer::Yes)
        return;
    Dialogos.reciboChaves(this, *contrato);
}

// Uses the same permission as rescission and closing, and passes no owner window to the function.
void TFR_CONCONLV::spbComunicadoDesocupacaoClick()
{
    clContrato *contrato = contratoNivelZero();
    if (!contrato || !fgVerificaPermissao(QStringLiteral("TfrmCancelamentoContratoLV"), true))
        return;
    Dialogos.comunicadoDesocupacao(*contrato);
}

void TFR_CONCONLV::spbControleDocsClick()
{
    if (!fgVerificaPermissao(QStringLiteral("XPERMISSAODIGITALIZARDOCSCTRCON"), true))
        return;
    if (clContrato *contrato = contratoNivelZero())
        Dialogos.documentos(this, contrato->Isn, descricaoContratoBusca(*contrato));
}

// Nada stands for two cases, an empty tree and a file name prompt left without a name; in neither
// is a file written. The tree is tested first so that no name is asked for when there is nothing
// to export.
ResultadoExportacao TFR_CONCONLV::ExportaConsultaCSV()
{
    if (trvContratos->topLevelItemCount() == 0)
        return ResultadoExportacao::Nada;
    const QString arquivo = fgSolicitaNomeArquivo();
    if (arquivo.isEmpty())
        return ResultadoExportacao::Nada;
    return fgExportaContratosCSV(trvContratos, arquivo);
}

void TFR_CONCONLV::pmniGerarExcelClick()
{
    // A message appears for Gerado alone. After an empty tree or a cancelled prompt the handler
    // ends in silence, since nothing was produced.
    if (ExportaConsultaCSV() == ResultadoExportacao::Gerado)
        ui::showMessage(QStringLiteral("Arquivo gerado com sucesso !!"), QStringLiteral("Processamento OK"),
                        ui::Icon::Information);
}
