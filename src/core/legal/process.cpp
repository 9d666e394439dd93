// A collection process in memory: its loading with its lists, the process as a tree node,
// and who may edit it.

#include "core/legal/legal_process.h"
#include "core/legal/legal_rows.h"

#include "core/accounts/account.h"
#include "core/accounts/receivable_queries.h"
#include "core/forms/rights.h"
#include "core/lookups/lookup_frame.h"
#include "core/lookups/lookups_people.h"
#include "core/nodes/editor_registry.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/system_log.h"
#include "core/text/question_box.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

using juridico::mensagem;

namespace {

// The first is the right AbreCadastro asks for, the second the editor it opens. They are spelled
// differently and are not interchangeable.
const QString kDireitoEditor = QStringLiteral("tfrmCadastroProcessosAdmJur");
const QString kEditor = QStringLiteral("TfrmCadastroProcessos");

// The columns of a process row, its people's names and its action and procedure texts.
QString sqlProcesso()
{
    // Left joins keep a process that lacks a lawyer, collector, action or procedure. ADVOGADO and
    // COBRADOR come from the joined person rows, so a key without a person behind it reads as no
    // lawyer or no collector.
    return QStringLiteral(
        "SELECT PAJ.PAJ_ISN, PAJ.CON_ISN, PAJ.PES_ISN_ADV, PAJ.PES_ISN_COB, PAJ.TPA_ISN, PAJ.TIE_ISN, PAJ.PAJ_STA, "
        "PAJ.PAJ_DAT_INI_ADM, PAJ.PAJ_DAT_INI_JUR, PAJ.PAJ_TIP_BLQ, "
        "ADV.PES_ISN AS ADVOGADO, ADV.PES_NOM AS NOME_ADV, COB.PES_ISN AS COBRADOR, COB.PES_NOM AS NOME_COB, "
        "TPA.TPA_DES, TIE.TIE_DES "
        "FROM TAB_PAJ PAJ "
        "LEFT JOIN TAB_PES ADV ON (ADV.PES_ISN = PAJ.PES_ISN_ADV) "
        "LEFT JOIN TAB_PES COB ON (COB.PES_ISN = PAJ.PES_ISN_COB) "
        "LEFT JOIN TAB_TPA TPA ON (TPA.TPA_ISN = PAJ.TPA_ISN) "
        "LEFT JOIN TAB_TIE TIE ON (TIE.TIE_ISN = PAJ.TIE_ISN) "
        "WHERE PAJ.PAJ_ISN = :pPajIsn");
}

// The open accounts of a process: in it, not renegotiated, not or partly paid.
const char16_t *const kContasAbertas =
    u"FROM TAB_CCO WHERE PAJ_ISN = :pPajIsn AND CCO_TIP_QTD IN (0, 1) AND CCO_DAT_REN IS NULL";

// A refusal of the edit check: logged as the run time's cancellation, then shown.
bool recusaEdicao(const QString &motivo)
{
    // The log line does not carry `motivo`; only the message box shows why the edit was refused.
    fgGravaLog(fgCarimbo() + QStringLiteral(" ") + QStringLiteral("Operation aborted"));
    fgMostraMensagem(motivo, QStringLiteral("Operação não permitida !!"), 3);
    return false;
}

QString perguntaResponsabilidade(const QString &inicio)
{
    // The carriage return puts the question itself on a second line, below the sentence that names
    // the empty seat.
    return inicio + u'\r' + QStringLiteral(" deseja assumir responsabilidade ?");
}

} // namespace

// Built during static initialisation, so static initialisers in other source files must not read
// it: their order relative to this one is not defined.
const QString clProcesso::SqlProcesso = sqlProcesso();

// Constructor and destructor are defined here because the header only forward-declares clRegConta,
// and a unique_ptr needs the complete type to destroy its object.
clProcesso::clProcesso() = default;
clProcesso::~clProcesso() = default;

// --- loading ---------------------------------------------------------------------------------

bool clProcesso::CarregaRegistro(const Query &linha, bool carregaListas)
{
    // Whatever is thrown inside, by the list loaders too, ends in the catch below as a log line
    // and false. The fields and lists filled up to that point keep their new values, so after
    // false the object may be a mixture of two rows.
    try {
        Isn = linha.field(QStringLiteral("PAJ_ISN")).asInteger();
        TipoAcao = linha.field(QStringLiteral("TPA_ISN")).asInteger();
        Contrato = linha.field(QStringLiteral("CON_ISN")).asInteger();
        DescricaoTipoAcao = linha.field(QStringLiteral("TPA_DES")).asString();
        TipoProcedimento = linha.field(QStringLiteral("TIE_ISN")).asInteger();
        DescricaoTipoProcedimento = linha.field(QStringLiteral("TIE_DES")).asString();
        // The keys are read under the aliases of the joined person rows, not from PES_ISN_ADV and
        // PES_ISN_COB, so key and name come from the same row.
        Advogado = linha.field(QStringLiteral("ADVOGADO")).asInteger();
        NomeAdvogado = linha.field(QStringLiteral("NOME_ADV")).asString();
        Cobrador = linha.field(QStringLiteral("COBRADOR")).asInteger();
        NomeCobrador = linha.field(QStringLiteral("NOME_COB")).asString();
        DataInicioAdm = linha.field(QStringLiteral("PAJ_DAT_INI_ADM")).asDateTime();
        DataInicioJud = linha.field(QStringLiteral("PAJ_DAT_INI_JUR")).asDateTime();
        Situacao = linha.field(QStringLiteral("PAJ_STA")).asInteger();
        Bloqueado = linha.field(QStringLiteral("PAJ_TIP_BLQ")).asInteger() == 1;

        // Judicial once it has a judicial start date: a moment after 31/12/1899 00:00 (null
        // reads as the zero date, 30/12/1899).
        const bool ehJuridico = DataInicioJud.isValid() && DataInicioJud > QDate(1899, 12, 31).startOfDay();
        // Tipo is derived from the date alone, not from the lawsuits. AssumeResponsabilidade later
        // uses it to choose which seat to offer.
        Tipo = ehJuridico ? tipo_processo::Juridico : tipo_processo::Administrativo;
        // Process 42, judicial, active and blocked, gives "Procedimento Jurídico Nº 000042
        // Situação : Ativo - bloqueado", followed by the names when the parameter below allows
        // them. The caption must be complete before the lists load, because CarregaCausas copies
        // it into each lawsuit.
        Descricao = (ehJuridico ? QStringLiteral("Procedimento Jurídico Nº ") : QStringLiteral("Procedimento Administrativo Nº "))
                    + juridico::numeroProcesso(Isn) + QStringLiteral(" Situação : ");
        // State 0 has no case of its own: it shares the default text with any unknown value.
        switch (Situacao) {
        case situacao_processo::Ativo: Descricao += QStringLiteral("Ativo"); break;
        case situacao_processo::Encerrado: Descricao += QStringLiteral("Encerrado"); break;
        default: Descricao += QStringLiteral("Em Elaboração"); break;
        }
        if (Bloqueado)
            Descricao += QStringLiteral(" - bloqueado");
        // The names appear only under the parameter that also makes VerificaPermissaoEdicao
        // compare the user with the lawyer and the collector.
        if (gPrmTipCobAdv) {
            if (!NomeAdvogado.isEmpty())
                Descricao += QStringLiteral(" / Adv.: ") + NomeAdvogado;
            if (!NomeCobrador.isEmpty())
                Descricao += QStringLiteral(" / Cob.: ") + NomeCobrador;
        }
        DescricaoTipo = ehJuridico ? QStringLiteral("Jurídico") : QStringLiteral("Administrativo");

        // The contract is settled before the lists: CarregaReus needs ContratoProcesso for the
        // tenant and guarantor flags, and the lawsuits take gContratoProcesso. Both are reset
        // first, so a process without a contract does not inherit the one of the process loaded
        // before.
        ContratoProcesso.reset();
        gContratoProcesso = 0;
        {
            PoolQuery q;
            openLookup(*q,
                       QStringLiteral("SELECT CON_ISN, CON_NOM, TCN_ISN, CON_STA, CON_TIP_FIA, CON_DAT_PRO, CON_DAT_APR "
                                      "FROM TAB_CON WHERE CON_ISN = :pConIsn"),
                       {{QStringLiteral("pConIsn"), Contrato}});
            if (!q->eof()) {
                auto contrato = std::make_unique<clContrato>();
                contrato->Isn = q->field(QStringLiteral("CON_ISN")).asInteger();
                contrato->Descricao = q->field(QStringLiteral("CON_NOM")).asString();
                contrato->Tipo = q->field(QStringLiteral("TCN_ISN")).asInteger();
                contrato->Status = q->field(QStringLiteral("CON_STA")).asInteger();
                contrato->TipoFianca = q->field(QStringLiteral("CON_TIP_FIA")).asInteger();
                contrato->DataProposta = q->field(QStringLiteral("CON_DAT_PRO")).asDateTime();
                contrato->DataAprovacao = q->field(QStringLiteral("CON_DAT_APR")).asDateTime();
                // The global is set before the move, since `contrato` is null afterwards.
                gContratoProcesso = contrato->Isn;
                ContratoProcesso = std::move(contrato);
            }
        }

        // The lists are emptied even when they are not asked for, so an object loaded again from
        // another row does not show the earlier row's people or accounts.
        Autores.clear();
        Reus.clear();
        Causas.clear();
        Ocorrencias.clear();
        Contas.clear();
        Totais.clear();
        if (carregaListas) {
            // CalculaTotais has to come after CarregaContas, because it adds up the accounts in
            // memory and does not query the database.
            CarregaReus();
            CarregaAutores();
            CarregaCausas();
            CarregaOcorrencias();
            CarregaContas();
            CalculaTotais();
        }
        return true;
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" ") + mensagem(e));
        return false;
    }
}

void clProcesso::CarregaReus()
{
    // carregaVinculados fills the person columns before it calls the lambda, so reu.Isn is already
    // the person's key when the contract is checked. Without a contract both flags keep their
    // initial false.
    Reus = juridico::carregaVinculados<clReuProcesso>(
        QStringLiteral("RPR"), QStringLiteral("PAJ_ISN"), Isn, [this](clReuProcesso &reu, int vinculo) {
            reu.IsnReu = vinculo;
            reu.Processo = Isn;
            if (ContratoProcesso)
                fgVerificaInquilinoFiador(reu.Isn, ContratoProcesso->Isn, reu.Inquilino, reu.Fiador);
        });
}

void clProcesso::CarregaAutores()
{
    // Plaintiffs take the same path as the defendants but have no tenant or guarantor flags, so
    // the contract plays no part here.
    Autores = juridico::carregaVinculados<clAutProcesso>(QStringLiteral("APR"),
                                                         QStringLiteral("PAJ_ISN"), Isn,
                                                         [this](clAutProcesso &autor, int vinculo) {
                                                             autor.IsnAutor = vinculo;
                                                             autor.Processo = Isn;
                                                         });
}

void clProcesso::CarregaCausas()
{
    Causas.clear();
    PoolQuery q;
    openLookup(*q,
               juridico::sqlCausas() + QStringLiteral("WHERE CAU.PAJ_ISN = :pPajIsn ORDER BY CAU.CAU_ISN"),
               {{QStringLiteral("pPajIsn"), Isn}});
    for (; !q->eof(); q->next()) {
        auto causa = std::make_unique<clCausaJur>();
        // This is a copy: if the process caption changes later, the lawsuits keep the old text
        // until they are loaded again.
        causa->DescricaoProcesso = Descricao;
        // The lawsuit has already logged its own error, so only the message is shown here. The
        // exception then stops the loading, and under CarregaRegistro it turns into false.
        // Lawsuits read before the failing one stay in the list.
        if (!causa->CarregaRegistro(*q)) {
            fgMostraMensagem(QStringLiteral("Erro inicializando objeto Procedimento Jurídico .. contate o suporte !!"),
                             QStringLiteral("Erro !!"), 3);
            throw juridico::OperacaoAbortada();
        }
        Causas.push_back(std::move(causa));
    }
}

void clProcesso::CarregaOcorrencias()
{
    Ocorrencias.clear();
    PoolQuery q;
    // Left joins keep occurrences that have no lawsuit, type or person. The court is reached
    // through the lawsuit, so DescricaoLocal is the court the lawsuit has now, while LocalAnterior
    // holds only the key stored with the occurrence. OPR_ISN in the order settles occurrences of
    // the same moment.
    openLookup(*q,
               QStringLiteral("SELECT OPR.OPR_ISN, OPR.PAJ_ISN, OPR.CAU_ISN, OPR.TIO_ISN, OPR.PES_ISN, OPR.LPC_ISN_ANT, "
                              "OPR.OPR_DAT, OPR.OPR_DES_HIS, OPR.OPR_DES_HIS_2, TIO.TIO_DES, TIO.TIO_TIP, PES.PES_NOM, "
                              "LPC.LPC_DES "
                              "FROM TAB_OPR OPR "
                              "LEFT JOIN TAB_TIO TIO ON (TIO.TIO_ISN = OPR.TIO_ISN) "
                              "LEFT JOIN TAB_PES PES ON (PES.PES_ISN = OPR.PES_ISN) "
                              "LEFT JOIN TAB_CAU CAU ON (CAU.CAU_ISN = OPR.CAU_ISN) "
                              "LEFT JOIN TAB_LPC LPC ON (LPC.LPC_ISN = CAU.LPC_ISN) "
                              "WHERE OPR.PAJ_ISN = :pPajIsn ORDER BY OPR.OPR_DAT, OPR.OPR_ISN"),
               {{QStringLiteral("pPajIsn"), Isn}});
    for (; !q->eof(); q->next()) {
        auto ocorrencia = std::make_unique<clOcorPro>();
        ocorrencia->Isn = q->field(QStringLiteral("OPR_ISN")).asInteger();
        ocorrencia->Processo = q->field(QStringLiteral("PAJ_ISN")).asInteger();
        ocorrencia->Causa = q->field(QStringLiteral("CAU_ISN")).asInteger();
        ocorrencia->TipoOcorrencia = q->field(QStringLiteral("TIO_ISN")).asInteger();
        ocorrencia->NaturezaOcorrencia = q->field(QStringLiteral("TIO_TIP")).asInteger();
        ocorrencia->DescricaoTipoOcorrencia = q->field(QStringLiteral("TIO_DES")).asString();
        ocorrencia->Pessoa = q->field(QStringLiteral("PES_ISN")).asInteger();
        ocorrencia->NomePessoa = q->field(QStringLiteral("PES_NOM")).asString();
        ocorrencia->LocalAnterior = q->field(QStringLiteral("LPC_ISN_ANT")).asInteger();
        ocorrencia->Data = q->field(QStringLiteral("OPR_DAT")).asDateTime();
        // The halves are joined without a separator, because the text was cut by length: 300
        // characters come back as 255 plus 45.
        ocorrencia->Historico = q->field(QStringLiteral("OPR_DES_HIS")).asString()
                                + q->field(QStringLiteral("OPR_DES_HIS_2")).asString();
        ocorrencia->DescricaoLocal = q->field(QStringLiteral("LPC_DES")).asString();
        Ocorrencias.push_back(std::move(ocorrencia));
    }
}

void clProcesso::CarregaContas()
{
    Contas.clear();
    // The keys are collected first, so this query is finished and released before the accounts are
    // loaded one by one.
    std::vector<int> chaves;
    {
        PoolQuery q;
        // Unlike kContasAbertas this has no CCO_TIP_QTD filter: fully paid accounts are listed and
        // totalled too, although PossuiContasAbertas does not count them. Renegotiated accounts
        // are left out of both.
        openLookup(*q,
                   QStringLiteral("SELECT CCO_ISN FROM TAB_CCO WHERE PAJ_ISN = :pPajIsn AND CCO_DAT_REN IS NULL "
                                  "ORDER BY CCO_DAT_VEN, CCO_ISN"),
                   {{QStringLiteral("pPajIsn"), Isn}});
        for (; !q->eof(); q->next())
            chaves.push_back(q->field(QStringLiteral("CCO_ISN")).asInteger());
    }
    // The server's date is read once, so all accounts are loaded against the same day even if
    // midnight passes during the loop.
    const QDate hoje = fgPegaDataServidor();
    for (int chave : chaves) {
        auto conta = std::make_unique<clRegConta>();
        // Unlike CarregaCausas this failure does not throw. CarregaRegistro goes on to
        // CalculaTotais, and the totals then cover only the accounts loaded so far.
        if (!conta->CarregaConta(chave, false, hoje)) {
            fgMostraMensagem(QStringLiteral("Erro carregando as contas do procedimento .. contate o suporte !!"),
                             QStringLiteral("Erro !!"), 3);
            return;   // the accounts loaded so far stay
        }
        Contas.push_back(std::move(conta));
    }
}

void clProcesso::CalculaTotais()
{
    Totais.clear();
    for (const auto &conta : Contas) {
        // Lines are matched by the entry type's key, IsnTipoLancamento, not by TipoLancamento.
        // Accounts of type 3 for 100, type 5 for 50 and type 3 for 20 give two lines, 120 and 50,
        // in the order the types first appear. Contas is sorted by due date, so a line's
        // description is that of its earliest account.
        auto linha = std::find_if(Totais.begin(), Totais.end(),
                                  [&](const clTotal &t) { return t.Isn == conta->IsnTipoLancamento; });
        if (linha != Totais.end()) {
            linha->Valor += conta->ValorDevido;
            continue;
        }
        clTotal total;
        total.Isn = conta->IsnTipoLancamento;
        total.Descricao = conta->Descricao;
        total.TipoLancamento = conta->TipoLancamento;
        total.Valor = conta->ValorDevido;
        Totais.push_back(std::move(total));
    }
}

bool clProcesso::PossuiContasAbertas()
{
    // The question goes to the database and not to Contas, so it also works on a process loaded
    // without its lists.
    return lookupExists(QStringLiteral("SELECT CCO_ISN ") + QString::fromUtf16(kContasAbertas),
                        {{QStringLiteral("pPajIsn"), Isn}});
}

void clProcesso::CarregaMenorVencimento()
{
    // The sort puts the earliest due date in the first row. CarregaRegistro does not call this
    // method or touch MenorVencimento, so a caller that needs the date has to ask for it after
    // loading.
    MenorVencimento = lookupDate(QStringLiteral("SELECT CCO_DAT_VEN ") + QString::fromUtf16(kContasAbertas)
                                     + QStringLiteral(" ORDER BY CCO_DAT_VEN"),
                                 {{QStringLiteral("pPajIsn"), Isn}}, QStringLiteral("CCO_DAT_VEN"));
}

// --- who may edit ----------------------------------------------------------------------------

bool clProcesso::VerificaPermissaoEdicao()
{
    // The four flags are independent: one user can be collector and lawyer at once, which the seat
    // check below treats as a case of its own.
    const bool cobrador = fgVerificaTipoUsuario(flag_usuario::Cobranca);
    const bool advogado = fgVerificaTipoUsuario(flag_usuario::Advogado);
    const bool diretor = fgVerificaTipoUsuario(flag_usuario::Diretor);
    const bool supervisor = fgVerificaTipoUsuario(flag_usuario::Supervisor);

    if (!cobrador && !advogado && !diretor && !supervisor)
        return recusaEdicao(QStringLiteral("Não é permitida a edição do procedimento !!"));
    // Directors and supervisors pass before the seats are looked at, so they can edit a process
    // held by someone else.
    if (diretor || supervisor)
        return true;
    // Seats count only with the parameter on and at least one of them filled. While both are empty
    // any collector or lawyer passes, which is how AssumeResponsabilidade gets to offer them a
    // seat. With Cobrador 12 and Advogado 0, collector 12 passes, and user 30, a lawyer only, is
    // refused.
    if (gPrmTipCobAdv && (Cobrador > 0 || Advogado > 0)) {
        const bool ehAdvogado = gPesIsnUsuario == Advogado;
        const bool ehCobrador = gPesIsnUsuario == Cobrador;
        // A user with both flags needs to hold just one of the two seats.
        if (cobrador && advogado) {
            if (!ehAdvogado && !ehCobrador)
                return recusaEdicao(QStringLiteral("Advogado e Cobrador do procedimento diferem do usuário logado !!"));
        } else if (cobrador) {
            if (!ehCobrador)
                return recusaEdicao(QStringLiteral("Cobrador do procedimento difere do usuário logado !!"));
        } else if (!ehAdvogado) {
            // Only a user with the lawyer flag alone gets here: those without a flag were refused
            // above, and directors and supervisors have already returned.
            return recusaEdicao(QStringLiteral("Advogado do procedimento difere do usuário logado !!"));
        }
    }
    return true;
}

void clProcesso::AssumeResponsabilidade()
{
    if (!gPrmTipCobAdv)
        return;
    const QString atencao = QStringLiteral("Atenção !!");
    // Only the seat of the current phase is offered: a judicial process with a lawyer but no
    // collector asks nothing.
    if (Tipo == tipo_processo::Administrativo && Cobrador <= 0) {
        // Declining only leaves the seat empty; AbreCadastro carries on towards the editor.
        if (!fgMostraPergunta(perguntaResponsabilidade(QStringLiteral("Procedimento Administrativo não possui Cobrador .. ")),
                              atencao, 2, 0))
            return;
        // The edit check also lets supervisors through, so the role is tested again: a supervisor
        // who is neither collector nor director gets the message and no seat.
        if (!fgVerificaTipoUsuario(flag_usuario::Cobranca) && !fgVerificaTipoUsuario(flag_usuario::Diretor)) {
            fgMostraMensagem(QStringLiteral("Usuário logado deve ser um cobrador ou diretor !!"), atencao, 3);
            return;
        }
        // Key and name change together, so that they describe the same person. Descricao is not
        // rebuilt and shows the former caption until the next load.
        Cobrador = gPesIsnUsuario;
        NomeCobrador = fgPegaNomeUsuarioLogado();
    } else if (Tipo == tipo_processo::Juridico && Advogado <= 0) {
        // Same order as for the collector: question, role, then key and name, here with the lawyer
        // flag in place of the collector's.
        if (!fgMostraPergunta(perguntaResponsabilidade(QStringLiteral("Procedimento Jurídico não possui Advogado .. ")),
                              atencao, 2, 0))
            return;
        if (!fgVerificaTipoUsuario(flag_usuario::Advogado) && !fgVerificaTipoUsuario(flag_usuario::Diretor)) {
            fgMostraMensagem(QStringLiteral("Usuário logado deve ser um Advogado ou diretor !!"), atencao, 3);
            return;
        }
        Advogado = gPesIsnUsuario;
        NomeAdvogado = fgPegaNomeUsuarioLogado();
    }
}

// --- the process as a tree node --------------------------------------------------------------

void clProcesso::PegaDescricao(QString &descricao)
{
    // The caller's string is emptied rather than left alone, so no text from an earlier node
    // remains in it.
    descricao.clear();
}

void clProcesso::AbreCadastro(int pagina)
{
    // The refusal has already been shown by the check, so the method just ends.
    if (!VerificaPermissaoEdicao())
        return;
    // A closed process can still be opened, but nobody is asked to take it over.
    if (Situacao != situacao_processo::Encerrado)
        AssumeResponsabilidade();
    if (!fgVerificaPermissao(kDireitoEditor, true))
        return;
    PedidoCadastro pedido;
    pedido.chave = Isn;
    pedido.pagina = pagina;
    pedido.modo = 1;
    // The request carries a plain pointer to this node and owns nothing; the process must stay
    // alive for as long as the editor works on it.
    pedido.objeto = this;
    fgAbreCadastro(kEditor, QStringLiteral("Cobrança Jurídica"), pedido);
}

void clProcesso::ExcluiRegistro()
{
    PoolQuery q;
    // The statement names only TAB_PAJ, and the object with its lists stays in memory. A database
    // error is not caught here and reaches the caller.
    q->sql(QStringLiteral("Delete from TAB_PAJ Where PAJ_ISN = :pPajIsn "));
    q->param(QStringLiteral("pPajIsn")) = Isn;
    q->execSql();
}

void clProcesso::MontaMenu(QMenu *item)
{
    iniciaMenu(item, QStringLiteral("Dados Gerais"), pagina_processo::DadosGerais);
    // Both lists must have entries: a process with defendants but no plaintiffs gets no item for
    // this page. After a load without lists, only the general data and, with a contract, the
    // accounts are offered.
    if (!Reus.empty() && !Autores.empty())
        adicionaItemMenu(item, QStringLiteral("Réus / Autores"), pagina_processo::ReusAutores);
    if (!Causas.empty())
        adicionaItemMenu(item, QStringLiteral("Processos Jurídicos"), pagina_processo::Causas);
    if (!Ocorrencias.empty())
        adicionaItemMenu(item, QStringLiteral("Ocorrências"), pagina_processo::Ocorrencias);
    // This item depends on the contract and not on Contas, so the page can be reached while the
    // process has no accounts yet.
    if (ContratoProcesso && ContratoProcesso->Isn > 0)
        adicionaItemMenu(item, QStringLiteral("Contas"), pagina_processo::Contas);
}

void clProcesso::ExecutaItemMenu(QObject *sender)
{
    // A sender that is not an action gives null, and the editor then opens on page 0, the general
    // data.
    const auto *acao = qobject_cast<const QAction *>(sender);
    // Menu actions arrive through Qt's event handling, which exceptions must not cross, so errors
    // end here as a log line and a message.
    try {
        AbreCadastro(acao ? acao->data().toInt() : 0);
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral("Erro editando item selecionado ") + mensagem(e));
        fgMostraMensagem(QStringLiteral("Erro editando item selecionado"), QStringLiteral("Atenção"), 3);
    }
}

// --- global routines -------------------------------------------------------------------------

void fgVerificaInquilinoFiador(int pesIsn, int conIsn, bool &inquilino, bool &fiador)
{
    PoolQuery q;
    // The person is tested in the join conditions and not in the WHERE, so a contract row survives
    // when only one of the roles matches. Take contract 10 with child 11, and person 7 as tenant
    // of 10 and guarantor of 11: the rows are (7, null) and (null, 7), and the loop sets both
    // flags.
    openLookup(*q,
               QStringLiteral("SELECT CLC.PES_ISN AS INQUILINO, FIA.PES_ISN AS FIADOR "
                              "FROM TAB_CON CON "
                              "LEFT JOIN TAB_CLC CLC ON (CLC.CON_ISN = CON.CON_ISN AND CLC.PES_ISN = :pPesIsn) "
                              "LEFT JOIN TAB_FIA FIA ON (FIA.CON_ISN = CON.CON_ISN AND FIA.PES_ISN = :pPesIsn) "
                              "WHERE CON.CON_ISN = :pConIsn OR CON.CON_ISN_PAI = :pConIsn"),
               {{QStringLiteral("pPesIsn"), pesIsn}, {QStringLiteral("pConIsn"), conIsn}});
    for (; !q->eof(); q->next()) {
        // A null column reads as 0, so the comparison relies on pesIsn being a real key above 0.
        if (q->field(QStringLiteral("INQUILINO")).asInteger() == pesIsn)
            inquilino = true;
        if (q->field(QStringLiteral("FIADOR")).asInteger() == pesIsn)
            fiador = true;
    }
}

int fgPegaContratoProcesso(int pajIsn)
{
    return lookupInteger(QStringLiteral("SELECT CON_ISN FROM TAB_PAJ WHERE PAJ_ISN = :pPajIsn"),
                         {{QStringLiteral("pPajIsn"), pajIsn}}, QStringLiteral("CON_ISN"));
}

void CalculaMesAtraso(int conIsn, QString &mes)
{
    PoolQuery q;
    // The account conditions match kContasAbertas, but here accounts in any process count, across
    // the contract and its direct children. The sort makes the first row the earliest due date, so
    // no loop is needed.
    openLookup(*q,
               QStringLiteral("SELECT CCO.CCO_DAT_VEN FROM TAB_CCO CCO INNER JOIN TAB_CON CON ON (CON.CON_ISN = CCO.CON_ISN) "
                              "WHERE (CON.CON_ISN = :pConIsn OR CON.CON_ISN_PAI = :pConIsn) AND CCO.PAJ_ISN IS NOT NULL "
                              "AND CCO.CCO_DAT_REN IS NULL AND CCO.CCO_TIP_QTD IN (0, 1) "
                              "ORDER BY CCO.CCO_DAT_VEN"),
               {{QStringLiteral("pConIsn"), conIsn}});
    if (q->eof()) {
        mes.clear();
        return;
    }
    const QDate vencimento = q->field(QStringLiteral("CCO_DAT_VEN")).asDate();
    // With the parameter at 0 or below, a due date of 05/03/2024 gives "03/2024"; above 0 the
    // month is left to fgPegaMesReferencia.
    mes = gPr2DiaMaxRefAnt <= 0 ? vencimento.toString(QStringLiteral("MM/yyyy")) : fgPegaMesReferencia(vencimento);
}
