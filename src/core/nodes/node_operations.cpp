/*
 * Runs the database work that other windows ask of property, contract and reservation nodes, and
 * answers which properties have a valid reservation. Each method works from the node's own key,
 * Isn, so that must be filled first, and MontaDescricao also prints the values and address the
 * node already carries. The reservation and contract checks let a database error reach the caller,
 * while the writing methods catch it, log it and return false. A reservation makes a round trip:
 * CarregaRegistro fills the node and its property list from the database, and GravaReserva writes
 * both back as a whole. CancelaReserva is the same write with another status.
 */
#include "core/nodes/node_operations.h"

#include "core/lookups/lookup_frame.h"
#include "core/lookups/lookups_characteristics.h"
#include "core/lookups/lookups_people.h"
#include "core/neighbours/crm.h"
#include "core/neighbours/suspension_reason.h"
#include "core/services/codes.h"
#include "core/services/data_module.h"
#include "core/services/parameters.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "core/dates/dates.h"
#include "core/text/address_lines.h"
#include "core/text/text_helpers.h"
#include "platform/db/transaction.h"
#include "platform/format/number_format.h"

bool fgHaReservaValidaImovel(int imoIsn, const QDateTime &momento)
{
    // A reservation counts while its end is at or after the moment: one that ends at 18:00:00
    // still holds at 18:00:00 and no longer at 18:00:01. A cancelled one never counts, however
    // late its end. The set query below repeats these two conditions, so a change here belongs
    // there too, or a list and a single check would disagree.
    return lookupExists(QStringLiteral("SELECT RES.RES_ISN FROM TAB_RES RES "
                                       "INNER JOIN TAB_IMR IMR ON (IMR.RES_ISN = RES.RES_ISN) "
                                       "WHERE IMR.IMO_ISN = :pImoIsn AND RES.RES_STA = :pValida "
                                       "AND RES.RES_DAT_VAL >= :pMomento"),
                        {{QStringLiteral("pImoIsn"), imoIsn},
                         {QStringLiteral("pValida"), codes::reserva_sta::Valida},
                         {QStringLiteral("pMomento"), momento}});
}

QSet<int> fgImoveisComReservaValida(const QDateTime &momento)
{
    PoolQuery q;
    // One query for all properties, for callers that would otherwise ask once per property.
    // DISTINCT returns a property once even when several valid reservations list it.
    openLookup(*q,
               QStringLiteral("SELECT DISTINCT IMR.IMO_ISN FROM TAB_RES RES "
                              "INNER JOIN TAB_IMR IMR ON (IMR.RES_ISN = RES.RES_ISN) "
                              "WHERE RES.RES_STA = :pValida AND RES.RES_DAT_VAL >= :pMomento"),
               {{QStringLiteral("pValida"), codes::reserva_sta::Valida}, {QStringLiteral("pMomento"), momento}});
    QSet<int> imoveis;
    // With no valid reservation the loop does not run and the set comes back empty.
    for (; !q->eof(); q->next())
        imoveis.insert(q->field(QStringLiteral("IMO_ISN")).asInteger());
    return imoveis;
}

// The moment a reservation must still be valid at: the machine's date with its time of day
// set to the server's, as the program keeps the clock after it reads the server date.
QDateTime fgMomentoReserva()
{
    return QDateTime(fgRelogioLocal().date(), fgHoraLocal());
}

void clImovel::VerificaReserva()
{
    // The lookup finishes before the assignment, so after a database error Reservado keeps its
    // earlier value. The flag is a snapshot: it does not change by itself when the reservation
    // expires or is cancelled.
    Reservado = fgHaReservaValidaImovel(Isn, fgMomentoReserva());
}

// --- contract --------------------------------------------------------------------------------

bool clContrato::VerificaTerminoContas()
{
    const QDate hoje = fgPegaDataServidor();
    PoolQuery q;
    // Only accounts with no CCO_DAT_REN are looked at, in both subqueries. The count takes
    // distinct due dates, so several accounts due on one day weigh as one, and an account due
    // today is not a future one. A contract that is not in status 2 gives no row at all.
    q->sql(QStringLiteral(
        "SELECT CON.CON_ISN, "
        "(SELECT COUNT(DISTINCT CCO.CCO_DAT_VEN) FROM TAB_CCO CCO WHERE CCO.CON_ISN = CON.CON_ISN "
        "AND CCO.CCO_DAT_REN IS NULL AND CCO.CCO_DAT_VEN > :pHoje) AS QTD_FUTURAS, "
        "(SELECT MAX(CCO.CCO_DAT_VEN) FROM TAB_CCO CCO WHERE CCO.CON_ISN = CON.CON_ISN "
        "AND CCO.CCO_DAT_REN IS NULL) AS ULTIMO_VENCIMENTO "
        "FROM TAB_CON CON WHERE CON.CON_ISN = :pConIsn AND CON.CON_STA = :pAtivo"));
    q->param(QStringLiteral("pHoje")) = hoje;
    q->param(QStringLiteral("pConIsn")) = Isn;
    q->param(QStringLiteral("pAtivo")) = 2;
    q->open();
    // The order matters: the fields may be read only once eof has been ruled out.
    // ULTIMO_VENCIMENTO is null when the contract has no open account, and the answer is then
    // false, as there is no last date to count from.
    if (q->eof() || q->field(QStringLiteral("QTD_FUTURAS")).asInteger() > 1
        || q->field(QStringLiteral("ULTIMO_VENCIMENTO")).isNull())
        return false;
    // The day after the last due date lies in the server date's month or earlier.
    const QDate seguinte = q->field(QStringLiteral("ULTIMO_VENCIMENTO")).asDate().addDays(1);
    // Year * 12 + month numbers the months without a gap at the turn of the year: December 2023 is
    // 24288 and January 2024 is 24289. With a last due date of 10 March 2024 the next day gives
    // 24291, so the answer is true from 1 March on. With 31 March the next day is 1 April, 24292,
    // and the answer stays false until April.
    return seguinte.year() * 12 + seguinte.month() <= hoje.year() * 12 + hoje.month();
}

void clContrato::CalculaProximoReajuste(const QDateTime &referencia)
{
    PoolQuery q;
    // The LEFT JOIN keeps the contract's row when it has no period, so that case ends in the zero
    // date below, just like a contract that is not found.
    q->sql(QStringLiteral("SELECT CON.CON_DAT_INI_COR, PER.PER_NUM FROM TAB_CON CON "
                          "LEFT JOIN TAB_PER PER ON (PER.PER_ISN = CON.PER_ISN) WHERE CON.CON_ISN = :pConIsn"));
    q->param(QStringLiteral("pConIsn")) = Isn;
    q->open();
    const int meses = q->eof() ? 0 : q->field(QStringLiteral("PER_NUM")).asInteger();
    // Besides giving the zero date, this guards the loop below: a step of 0 months would never
    // move the candidate towards the reference date, and the loop would not end.
    if (meses <= 0) {
        ProximoReajuste = zeroDateTime();
        return;
    }
    // Each step starts from the previous candidate, so a day cut to a short month stays cut.
    QDateTime candidato = fgIncrementaData(udMeses, meses, q->field(QStringLiteral("CON_DAT_INI_COR")).asDateTime());
    while (candidato < referencia)
        candidato = fgIncrementaData(udMeses, meses, candidato);
    ProximoReajuste = candidato;
}

bool clContrato::DefineInstituicaoCobranca(int banco)
{
    try {
        PoolQuery q;
        q->sql(QStringLiteral("UPDATE TAB_CON SET BCO_ISN = :pBcoIsn, CON_TIP_PGT = :pTipPgt WHERE CON_ISN = :pConIsn"));
        fgAtribuiChaveOuNulo(*q, QStringLiteral("pBcoIsn"), banco);
        // The payment kind must change together with the bank: 0 when a bank collects, 1 when
        // there is none. One UPDATE sets both, so the row cannot hold one without the other.
        q->param(QStringLiteral("pTipPgt")) = banco > 0 ? 0 : 1;
        q->param(QStringLiteral("pConIsn")) = Isn;
        q->execSql();
        return true;
    } catch (const std::exception &e) {
        QString descricao;
        PegaDescricao(descricao);
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro configurando nova instituição de cobrança para o contrato ")
                   + descricao + QStringLiteral(" .. ") + QString::fromUtf8(e.what()));
        return false;
    }
}

// --- property --------------------------------------------------------------------------------

namespace {

// The characteristics of the property published on the internet, as one sentence.
QString caracteristicasPublicadas(int imoIsn, int timIsn)
{
    PoolQuery q;
    // Only characteristics marked for the internet and belonging to the given property type are
    // read, so the caller's Tipo must be filled. The two LEFT JOINs keep a characteristic whose
    // description or chosen option is not found. Sorting by parent puts the pieces of one parent
    // next to each other.
    q->sql(QStringLiteral(
        "SELECT CAR.CAR_ISN_PAI, CAR.CAR_TIP, CAR.CAR_DES_UNI, DSC.DSC_DES, DCA.DCA_DES, "
        "IMC.IMC_TIP_CON, IMC.IMC_QTD, IMC.IMC_DES, IMC.IMC_VAL, IMC.IMC_NUM_SEQ "
        "FROM TAB_IMC IMC INNER JOIN TAB_CAR CAR ON (CAR.CAR_ISN = IMC.CAR_ISN) "
        "LEFT JOIN TAB_DSC DSC ON (DSC.DSC_ISN = CAR.DSC_ISN) "
        "LEFT JOIN TAB_DCA DCA ON (DCA.CAR_ISN = CAR.CAR_ISN AND DCA.DCA_ISN = IMC.DCA_ISN) "
        "WHERE IMC.IMO_ISN = :pImoIsn AND CAR.CAR_TIP_NET = 1 AND CAR.TIM_ISN = :pTimIsn "
        "ORDER BY CAR.CAR_ISN_PAI, IMC.IMC_ISN"));
    q->param(QStringLiteral("pImoIsn")) = imoIsn;
    q->param(QStringLiteral("pTimIsn")) = timIsn;
    q->open();
    QString texto;
    for (; !q->eof(); q->next()) {
        const QString dsc = q->field(QStringLiteral("DSC_DES")).asString();
        QString peca;
        // CAR_TIP decides which IMC column holds the answer: 1 a yes or no, 2 a quantity, 3 an
        // option from a list, 4 free text, 5 a value with its unit. Other kinds are left out.
        // Inside the switch, continue belongs to the for loop, so a skipped row still moves on
        // through q->next().
        switch (q->field(QStringLiteral("CAR_TIP")).asInteger()) {
        case 1:
            // The description alone states that the property has the feature, so a row answered
            // otherwise must be dropped rather than printed.
            if (q->field(QStringLiteral("IMC_TIP_CON")).asInteger() != 1)
                continue;
            peca = dsc;
            break;
        case 2:
            if (q->field(QStringLiteral("IMC_QTD")).asInteger() < 1)
                continue;
            peca = q->field(QStringLiteral("IMC_QTD")).asString() + QStringLiteral(" ") + dsc;
            break;
        case 3: peca = dsc + QStringLiteral(": ") + q->field(QStringLiteral("DCA_DES")).asString(); break;
        case 4: peca = dsc + QStringLiteral(" ") + q->field(QStringLiteral("IMC_DES")).asString(); break;
        case 5:
            peca = dsc + QStringLiteral(" ") + q->field(QStringLiteral("IMC_VAL")).asString()
                   + q->field(QStringLiteral("CAR_DES_UNI")).asString();
            break;
        default: continue;
        }
        const int pai = q->field(QStringLiteral("CAR_ISN_PAI")).asInteger();
        // A characteristic may belong to another one, which is named after EM. When the parent is
        // itself a quantity (kind 2), IMC_NUM_SEQ tells which of them is meant: quantity 3 of
        // "Tomadas" under the parent "Quarto" with sequence 1 reads "3 Tomadas EM 1º Quarto".
        if (pai >= 1) {
            peca += QStringLiteral(" EM ");
            if (fgPegaTipoCarac(pai) == 2)
                peca += q->field(QStringLiteral("IMC_NUM_SEQ")).asString() + QStringLiteral("º ");
            peca += fgPegaDescritivoCarac(pai);
        }
        // The comma is added only here, once the row is known to give a piece, so skipped rows
        // leave no stray separators.
        if (!texto.isEmpty())
            texto += QStringLiteral(", ");
        texto += peca;
    }
    return texto;
}

} // namespace

void clImovel::MontaDescricao(QStringList &linhas)
{
    // These lines come from the node's fields alone, without a query: a value the search did not
    // fill is printed as zero or empty. The lines are added after whatever the list already holds.
    linhas << QStringLiteral(" - ")
                  + fgFormataEnderecoSemNumero(TipoImovelAbreviado, TipoLogradouro, Logradouro, Bairro, Complemento)
           << QStringLiteral(" ") << QStringLiteral(" - VALORES:")
           << QStringLiteral("   Aluguel: R$ ") + formatCurr(QStringLiteral("#,##0.00"), ValorAluguel)
                  + QStringLiteral(" / Venda: R$ ") + formatCurr(QStringLiteral("#,##0.00"), ValorVenda)
           << QStringLiteral(" ")
           << QStringLiteral(" - ÁREA: ") + formatCurr(QStringLiteral("#,##0.00"), Area) + QStringLiteral(" m2 ")
           << QStringLiteral(" ") << QStringLiteral(" - CODIGO: (") + fgFormataZerosEsquerda(Isn, 6) + QStringLiteral(")")
           << QStringLiteral(" ") << QStringLiteral(" - CARACTERÍSTICAS: ") << QStringLiteral(" ");
    try {
        // The sentence is complete before anything is appended, so an error adds no partial line.
        // A property without published characteristics adds an empty one.
        linhas << caracteristicasPublicadas(Isn, Tipo);
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" ") + QString::fromUtf8(e.what()));
    }
}

bool clImovel::RegistraSuspensao(int tipoMovimento)
{
    int motivo = 0;
    try {
        // Only a suspension asks for a reason, and only when the setting is on. A dialog that is
        // not accepted leaves motivo at 0, which the next test treats as no reason given.
        if (gPr2TipSolMotSusImo && tipoMovimento == 1) {
            TfrmRequisitaMotivoSuspensao dialogo;
            if (dialogo.exec() == QDialog::Accepted)
                motivo = dialogo.MotivoSelecionado();
        }
        // A reactivation (2) passes without a reason. With the setting off this test is skipped as
        // well, and the movement is recorded with no reason.
        if (gPr2TipSolMotSusImo && motivo <= 0 && tipoMovimento != 2) {
            fgMostraMensagem(QStringLiteral("Operação será cancelada !!"),
                             QStringLiteral("Motivo da suspensão não informado!!"), 3);
            throw OperacaoAbortada();
        }
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" ") + QString::fromUtf8(e.what()));
        return false;
    }
    // The question is settled before this call, so the write never waits for the user.
    return RegistraSuspensao(tipoMovimento, motivo);
}

bool clImovel::RegistraSuspensao(int tipoMovimento, int motivo)
{
    try {
        const int usuario = fgPegaUsuarioPessoa(gPesIsnUsuario);
        const QDateTime momento = fgDataHoraServidor();
        fgInsereComNovoIsn(QStringLiteral("SUS"), [&](int isn) {
            PoolQuery q;
            // Without a reason the MSI_ISN column is left out of the statement altogether. The
            // text and the parameters go together: pMsiIsn exists only in the first form, and so
            // it is bound below under the same condition.
            q->sql(motivo > 0 ? QStringLiteral("INSERT INTO TAB_SUS (SUS_ISN, IMO_ISN, USU_ISN, SUS_DAT_MOV, SUS_TIP_MOV, "
                                               "MSI_ISN) VALUES (:pSusIsn, :pImoIsn, :pUsuIsn, :pData, :pTipo, :pMsiIsn)")
                              : QStringLiteral("INSERT INTO TAB_SUS (SUS_ISN, IMO_ISN, USU_ISN, SUS_DAT_MOV, SUS_TIP_MOV) "
                                               "VALUES (:pSusIsn, :pImoIsn, :pUsuIsn, :pData, :pTipo)"));
            q->param(QStringLiteral("pSusIsn")) = isn;
            // Two names that differ only in case: isn is the key of the new TAB_SUS row, Isn is
            // this property's key.
            q->param(QStringLiteral("pImoIsn")) = Isn;
            q->param(QStringLiteral("pUsuIsn")) = usuario;
            q->param(QStringLiteral("pData")) = momento;
            q->param(QStringLiteral("pTipo")) = tipoMovimento;
            if (motivo > 0)
                q->param(QStringLiteral("pMsiIsn")) = motivo;
            q->execSql();
        });
        return true;
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" ") + QString::fromUtf8(e.what()));
        return false;
    }
}

// --- reservation -----------------------------------------------------------------------------

namespace {

QString horaMinuto(const QDateTime &d)
{
    // Seconds are dropped here, and comHora puts the text back together with the date. A validity
    // of 14:35:50 is shown as "14:35" and is saved again as 14:35:00.
    return d.time().toString(QStringLiteral("hh:mm"));
}

// The date with the time of an "hh:mm" text (midnight when the text holds none).
QDateTime comHora(const QDateTime &data, const QString &hora)
{
    const QTime t = QTime::fromString(hora.trimmed(), QStringLiteral("hh:mm"));
    // Only the date part of data is used. When date and text disagree about the time, the text
    // wins, so a caller that changes the validity must change HoraValidade too.
    return QDateTime(data.date(), t.isValid() ? t : QTime(0, 0));
}

} // namespace

bool clReserva::CarregaRegistro(const Query &dados)
{
    try {
        Isn = dados.field(QStringLiteral("RES_ISN")).asInteger();
        Pessoa = dados.field(QStringLiteral("PES_ISN")).asInteger();
        Visitante = dados.field(QStringLiteral("CLP_ISN")).asInteger();
        // "Nome" is one column for both kinds of interested party, so the keys decide which field
        // receives it. The person goes first when both keys are set, and with neither key the
        // names are left as they were.
        if (Pessoa >= 1)
            NomePessoa = dados.field(QStringLiteral("Nome")).asString();
        else if (Visitante > 0)
            NomeVisitante = dados.field(QStringLiteral("Nome")).asString();
        Corretor = dados.field(QStringLiteral("PES_ISN_COR")).asInteger();
        NomeCorretor = dados.field(QStringLiteral("CORRETOR")).asString();
        DataRegistro = dados.field(QStringLiteral("RES_DAT_REG")).asDateTime();
        HoraRegistro = horaMinuto(DataRegistro);
        DataValidade = dados.field(QStringLiteral("RES_DAT_VAL")).asDateTime();
        HoraValidade = horaMinuto(DataValidade);
        Status = dados.field(QStringLiteral("RES_STA")).asInteger();
        Tipo = dados.field(QStringLiteral("RES_TIP")).asInteger();

        PoolQuery q;
        // The LEFT JOINs keep a reserved property whose type or street type is not found. The
        // order is that of the list rows' keys.
        q->sql(QStringLiteral("SELECT IMO.IMO_ISN, IMO.IMO_DES_LOG, LOG.LOG_DES_TIP, IMO.IMO_NUM_END, IMO.IMO_DES_COM, "
                              "TIM.TIM_DES, IMO.IMO_DES_BAI, IMO.IMO_TIP_SUS FROM TAB_IMR IMR "
                              "INNER JOIN TAB_IMO IMO ON (IMO.IMO_ISN = IMR.IMO_ISN) "
                              "LEFT JOIN TAB_TIM TIM ON (TIM.TIM_ISN = IMO.TIM_ISN) "
                              "LEFT JOIN TAB_LOG LOG ON (LOG.LOG_ISN = IMO.LOG_ISN) "
                              "WHERE IMR.RES_ISN = :pResIsn ORDER BY IMR.IMR_ISN"));
        q->param(QStringLiteral("pResIsn")) = Isn;
        q->open();
        for (; !q->eof(); q->next()) {
            // These nodes carry only the key, the address, the type's name and the suspension
            // flag. Tipo, the values and the other fields stay at their starting values, so
            // operations that need them must fill them first.
            auto imovel = std::make_shared<clImovel>();
            imovel->Isn = q->field(QStringLiteral("IMO_ISN")).asInteger();
            imovel->Logradouro = q->field(QStringLiteral("IMO_DES_LOG")).asString();
            imovel->TipoLogradouro = q->field(QStringLiteral("LOG_DES_TIP")).asString();
            imovel->Numero = q->field(QStringLiteral("IMO_NUM_END")).asString();
            imovel->Complemento = q->field(QStringLiteral("IMO_DES_COM")).asString();
            imovel->TipoImovel = q->field(QStringLiteral("TIM_DES")).asString();
            imovel->Bairro = q->field(QStringLiteral("IMO_DES_BAI")).asString();
            imovel->Suspenso = q->field(QStringLiteral("IMO_TIP_SUS")).asInteger();
            Imoveis.push_back(std::move(imovel));
        }
        return true;
    } catch (const std::exception &e) {
        // The fields and properties read before the error stay in the node, so after a false
        // result its contents are incomplete and should not be saved.
        fgGravaLog(fgCarimbo() + QStringLiteral("Erro inicializando objeto .. consulte o suporte !! ")
                   + QString::fromUtf8(e.what()));
        fgMostraMensagem(QStringLiteral("Erro inicializando objeto .. consulte o suporte !!"), QStringLiteral("Erro !!"), 3);
        return false;
    }
}

bool clReserva::GravaReserva()
{
    try {
        OwnedTransaction tx(DM_GER->DB);
        // The database decides between insert and update, not the value of Isn: a key that is not
        // found in TAB_RES is treated as a new reservation and replaced by a fresh key.
        const bool existe = lookupExists(QStringLiteral("SELECT RES_ISN FROM TAB_RES WHERE RES_ISN = :pResIsn"),
                                         {{QStringLiteral("pResIsn"), Isn}});
        // The parameters that the INSERT and the UPDATE share. Both texts must name all five, and
        // a new common column has to be added to both statements as well as here.
        auto bindComuns = [this](Query &q) {
            fgAtribuiChaveOuNulo(q, QStringLiteral("pClpIsn"), Visitante);
            fgAtribuiChaveOuNulo(q, QStringLiteral("pPesIsn"), Pessoa);
            fgAtribuiChaveOuNulo(q, QStringLiteral("pCorIsn"), Corretor);
            q.param(QStringLiteral("pValidade")) = comHora(DataValidade, HoraValidade);
            q.param(QStringLiteral("pTipo")) = Tipo;
        };
        int chave = Isn;
        if (!existe) {
            // The new key is kept in chave and not yet in Isn, because the transaction can still
            // fail.
            chave = fgInsereComNovoIsn(QStringLiteral("RES"), [&](int isn) {
                PoolQuery q;
                q->sql(QStringLiteral("INSERT INTO TAB_RES (RES_ISN, CLP_ISN, PES_ISN, PES_ISN_COR, RES_DAT_REG, "
                                      "RES_DAT_VAL, RES_STA, RES_TIP) VALUES (:pResIsn, :pClpIsn, :pPesIsn, :pCorIsn, "
                                      ":pRegistro, :pValidade, :pStatus, :pTipo)"));
                q->param(QStringLiteral("pResIsn")) = isn;
                bindComuns(*q);
                q->param(QStringLiteral("pRegistro")) = comHora(DataRegistro, HoraRegistro);
                // A new reservation starts as valid whatever Status holds; only the UPDATE below
                // writes the field.
                q->param(QStringLiteral("pStatus")) = 1;
                q->execSql();
            });
        } else {
            PoolQuery q;
            // RES_DAT_REG is not in the list: the moment of registration is written once, by the
            // INSERT, and later changes to DataRegistro or HoraRegistro are not stored.
            q->sql(QStringLiteral("UPDATE TAB_RES SET CLP_ISN = :pClpIsn, PES_ISN = :pPesIsn, PES_ISN_COR = :pCorIsn, "
                                  "RES_DAT_VAL = :pValidade, RES_STA = :pStatus, RES_TIP = :pTipo WHERE RES_ISN = :pResIsn"));
            bindComuns(*q);
            q->param(QStringLiteral("pStatus")) = Status;
            q->param(QStringLiteral("pResIsn")) = chave;
            q->execSql();
        }
        {
            PoolQuery q;
            // The list is replaced, not compared: all its rows go and the current Imoveis are
            // inserted, with new keys at each save. An empty Imoveis leaves a reservation without
            // properties, and a property held twice is written twice. This comes after the
            // reservation's own write because a new one has its key only then.
            q->sql(QStringLiteral("DELETE FROM TAB_IMR WHERE RES_ISN = :pResIsn"));
            q->param(QStringLiteral("pResIsn")) = chave;
            q->execSql();
        }
        for (const auto &imovel : Imoveis) {
            fgInsereComNovoIsn(QStringLiteral("IMR"), [&](int isn) {
                PoolQuery q;
                q->sql(QStringLiteral("INSERT INTO TAB_IMR (IMR_ISN, RES_ISN, IMO_ISN) VALUES (:pImrIsn, :pResIsn, :pImoIsn)"));
                q->param(QStringLiteral("pImrIsn")) = isn;
                q->param(QStringLiteral("pResIsn")) = chave;
                q->param(QStringLiteral("pImoIsn")) = imovel->Isn;
                q->execSql();
            });
        }
        tx.commit();
        // The node changes only after the commit. If anything failed before, Isn is still the old
        // one, and a second try inserts the reservation as new.
        if (!existe) {
            Isn = chave;
            Status = 1;
        }
        return true;
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" ") + QString::fromUtf8(e.what()));
        return false;
    }
}

bool clReserva::CancelaReserva()
{
    const int anterior = Status;
    // GravaReserva takes the status from the field, so it must be set before the call. The whole
    // node is written with it, including any other change made to the reservation or its
    // properties since it was loaded.
    Status = 0;
    if (GravaReserva())
        return true;
    Status = anterior;   // nothing was written: the reservation is still as stored (the log has the error)
    return false;
}
