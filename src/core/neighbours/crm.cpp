/*
 * Finds the open process for a kind and key, and writes a process row, its phase and its
 * occurrences. CriaProcesso and MudaFase each open a transaction, change TAB_CRM and then call
 * GeraOcorrencia, committing only when both steps worked, so a process or phase never stands
 * without its record. Exceptions in these steps end in their catch blocks: the user is told, the
 * log gets a line, and the caller sees 0 or false. fgCriaObjetoCrm builds whatever class the
 * stored factory gives, so callers should work through the virtual methods.
 */
#include "core/neighbours/crm.h"

#include "core/forms/rights.h"
#include "core/services/data_module.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/session.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "core/text/question_box.h"
#include "platform/db/transaction.h"

#include <QStringList>

namespace {

// A key of the key text: digits only, within the integer keys.
int chaveDoTexto(const QString &texto)
{
    // Blanks around the number are dropped, so both pieces of "12, 15" pass. An empty piece, as in
    // "12,,15", or a number beyond int leaves ok false and throws, which fgLocalizaProcessoCrm
    // turns into a message and 0.
    bool ok = false;
    const int chave = texto.trimmed().toInt(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("\"%1\" não é um código válido").arg(texto).toStdString());
    return chave;
}

// The one place the factory is held. Being a static inside the function, it is built on the first
// call, so a registration made while other static objects are still being set up finds it ready.
FabricaCrm &fabricaRegistrada()
{
    static FabricaCrm fabrica;
    return fabrica;
}

// Gives the user and the log the same wording. The message is read as UTF-8, which is what
// toStdString wrote in chaveDoTexto.
void reportaErro(const QString &texto, const std::exception &e)
{
    const QString mensagem = QString::fromUtf8(e.what());
    fgMostraMensagem(texto + mensagem, QStringLiteral("Erro !!"), 3);
    fgGravaLog(fgCarimbo() + QStringLiteral(" ") + texto + mensagem);
}

} // namespace

// Builds the SQL in pieces and then binds the parameters under the same conditions. The two halves
// must stay in step: a marker added to the text under one test has to be bound under the same test
// below.
int fgLocalizaProcessoCrm(int tipo, int fase, const QString &chave, int seletor)
{
    if (tipo != crm::Captacao && tipo != crm::Locacao && tipo != crm::Rescisao)
        return 0;
    try {
        PoolQuery q;
        QString sql = QStringLiteral(" Select CRM_ISN from TAB_CRM where CRM_TIP = :pTipo and CRM_STA = :pAtivo ");
        if (tipo == crm::Captacao && seletor == 1) {
            // A list of visitors: one bound parameter per key, never the text itself.
            QStringList nomes;
            // The text "7,9" becomes "CLP_ISN in (:pClp0,:pClp1)". Splitting an empty text still
            // gives one empty piece, so the list is never "in ()"; that piece then fails in
            // chaveDoTexto.
            const QStringList chaves = chave.split(u',');
            for (int i = 0; i < chaves.size(); ++i)
                nomes << QStringLiteral(":pClp%1").arg(i);
            sql += QStringLiteral(" and CLP_ISN in (") + nomes.join(u',') + QStringLiteral(") ");
        } else if (tipo == crm::Captacao) {
            sql += QStringLiteral(" and IMO_ISN = :pChave ");
        } else if (tipo == crm::Locacao) {
            sql += seletor != 0 ? QStringLiteral(" and CON_ISN = :pChave ") : QStringLiteral(" and CLP_ISN = :pChave ");
        } else {
            sql += QStringLiteral(" and CON_ISN = :pChave ");
        }
        // Null and 0 both count as no phase: the insert in CriaProcesso leaves CRM_TIP_FASE out,
        // while MudaFase can write 0. With phase -1, kind 3 meets neither test and gets no phase
        // condition, whereas kind 2 takes the second one.
        if (fase > 0)
            sql += QStringLiteral(" and CRM_TIP_FASE = :pFaseAtu ");
        else if (fase == 0 || tipo != crm::Rescisao)
            sql += QStringLiteral(" and ( (CRM_TIP_FASE is null) or (CRM_TIP_FASE = 0) ) ");
        // Only the first row is read, so this order makes the answer the lowest key when several
        // open processes match.
        sql += QStringLiteral(" Order by CRM_ISN ");

        q->sql(sql);
        q->param(QStringLiteral("pTipo")) = tipo;
        q->param(QStringLiteral("pAtivo")) = crm::Aberto;
        // Bound only when the text above has the :pFaseAtu marker.
        if (fase > 0)
            q->param(QStringLiteral("pFaseAtu")) = fase;
        if (tipo == crm::Captacao && seletor == 1) {
            // The same split as above, so that piece i goes to marker :pClp i and no marker is
            // left unbound.
            const QStringList chaves = chave.split(u',');
            for (int i = 0; i < chaves.size(); ++i)
                q->param(QStringLiteral("pClp%1").arg(i)) = chaveDoTexto(chaves.at(i));
        } else {
            q->param(QStringLiteral("pChave")) = chaveDoTexto(chave);
        }
        q->open();
        return q->eof() ? 0 : q->field(QStringLiteral("CRM_ISN")).asInteger();
    } catch (const std::exception &e) {
        const QString mensagem = QString::fromUtf8(e.what());
        fgMostraMensagem(QStringLiteral("Erro verificando se existe processo ativo ..") + mensagem,
                         QStringLiteral("Erro !!"), 3);
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro verificando se existe processo ativo ..") + mensagem);
        return 0;
    }
}

// Virtual in the class, so that a unique_ptr to clCRM destroys an object of the registered class
// properly.
clCRM::~clCRM() = default;

void clCRM::insereProcesso(const QString &sql, const std::function<void(Query &)> &colunas)
{
    // A date that is invalid, or not later than zeroDateTime, counts as not set and gives way to
    // the start of the server's day.
    const QDateTime data = CRM_DAT.isValid() && CRM_DAT > zeroDateTime() ? CRM_DAT
                                                                         : fgPegaDataServidor().startOfDay();
    const int novo = fgInsereComNovoIsn(QStringLiteral("CRM"), [&](int isn) {
        PoolQuery q;
        q->sql(sql);
        q->param(QStringLiteral("pCrmIsn")) = isn;
        q->param(QStringLiteral("pData")) = data;
        // `colunas` runs after the key and the date are bound and before the insert, so it must
        // bind every other marker that `sql` names.
        colunas(*q);
        q->execSql();
    });
    // The fields change only once the insert has returned; an exception leaves the object as it
    // was.
    CRM_ISN = novo;
    CRM_DAT = data;
    CRM_STA = crm::Aberto;
}

bool clCRM::CriaProcesso()
{
    try {
        OwnedTransaction tx(DM_GER->DB);
        insereProcesso(QStringLiteral("INSERT INTO TAB_CRM (CRM_ISN, CRM_DAT, PES_ISN, PES_ISN_RESP, CRM_TIP, CRM_STA, "
                                      "CLP_ISN, CON_ISN, IMO_ISN, CTA_ISN) VALUES (:pCrmIsn, :pData, :pPes, :pResp, "
                                      ":pTipo, :pSta, :pClp, :pCon, :pImo, :pCta)"),
                       [this](Query &q) {
                           fgAtribuiChaveOuNulo(q, QStringLiteral("pPes"), PES_ISN);
                           fgAtribuiChaveOuNulo(q, QStringLiteral("pResp"), PES_ISN_RESP);
                           q.param(QStringLiteral("pTipo")) = CRM_TIP;
                           // Bound as open whatever CRM_STA holds, which matches the status
                           // insereProcesso sets on the object afterwards.
                           q.param(QStringLiteral("pSta")) = crm::Aberto;
                           fgAtribuiChaveOuNulo(q, QStringLiteral("pClp"), CLP_ISN);
                           fgAtribuiChaveOuNulo(q, QStringLiteral("pCon"), CON_ISN);
                           fgAtribuiChaveOuNulo(q, QStringLiteral("pImo"), IMO_ISN);
                           fgAtribuiChaveOuNulo(q, QStringLiteral("pCta"), CTA_ISN);
                       });
        // Must follow insereProcesso, because the occurrence stores the new CRM_ISN.
        // GeraOcorrencia reports its own error and returns false; the throw turns that into an
        // exit before commit, so the process row does not stay without its creation record.
        if (!GeraOcorrencia(1, QStringLiteral("CRIAÇÃO DE PROCESSO"), crm::Registro, fgPegaDataServidor().startOfDay()))
            throw OperacaoAbortada();
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        CRM_ISN = 0;   // the row was rolled back: the object names no process
        reportaErro(QStringLiteral(" Erro incluindo registro de processo de CRM .. "), e);
        return false;
    }
}

bool clCRM::MudaFase(int fase, const QString &texto, const QString &observacao)
{
    try {
        OwnedTransaction tx(DM_GER->DB);
        {
            // The block ends the query before GeraOcorrencia takes one of its own from the pool.
            PoolQuery q;
            q->sql(QStringLiteral(" Update TAB_CRM set CRM_TIP_FASE = :pFase where CRM_ISN = :pCrmIsn "));
            q->param(QStringLiteral("pFase")) = fase;
            q->param(QStringLiteral("pCrmIsn")) = CRM_ISN;
            q->execSql();
        }
        CRM_TIP_FASE = fase;
        // The dots are added even without an observation: texto "Visita" on process 12 is stored
        // as "Visita.. para o processo Nº 12".
        if (!GeraOcorrencia(2, texto + QStringLiteral("..") + observacao, crm::Registro,
                            fgPegaDataServidor().startOfDay()))
            throw OperacaoAbortada();
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        reportaErro(QStringLiteral("Erro efetuando mudança de fase de processo CRM .. "), e);
        return false;
    }
}

// Opens no transaction itself: called from CriaProcesso or MudaFase it belongs to theirs, and its
// false result is what makes them give up. CRM_ISN must already hold the process key, since it
// goes into both the row and the text.
bool clCRM::GeraOcorrencia(int tipoOcorrencia, const QString &texto, int modo, const QDateTime &data)
{
    // The logged-in user answers for the occurrence unless another is named; naming one
    // through the people search arrives with the people module.
    const int responsavel = gPesIsnUsuario;
    // The tests run left to right: a plain record asks nothing, and the permission is checked only
    // after a yes. CriaProcesso and MudaFase pass crm::Registro, so this question never waits for
    // an answer while their transaction is open.
    if (modo == crm::Compromisso
        && fgMostraPergunta(QStringLiteral("Deseja informar um usuário responsável para o compromisso ") + u'\n'
                                + texto + u'?',
                            QStringLiteral("Atenção !!"), 2, 1)
        && !fgVerificaPermissao(QStringLiteral("TFR_LOCPES"), false))
        fgMostraMensagem(QStringLiteral("O usuário responsável será o usuário conectado ao sistema"),
                         QStringLiteral("Atenção !!"), 1);
    try {
        fgInsereComNovoIsn(QStringLiteral("ORM"), [&](int isn) {
            PoolQuery q;
            q->sql(QStringLiteral("INSERT INTO TAB_ORM (ORM_ISN, CRM_ISN, TOC_ISN, PES_ISN, PES_ISN_RESP, ORM_TIP, "
                                  "ORM_STA, ORM_DAT, ORM_DES) VALUES (:pOrmIsn, :pCrmIsn, :pToc, :pPes, :pResp, "
                                  ":pTipo, :pSta, :pData, :pDes)"));
            q->param(QStringLiteral("pOrmIsn")) = isn;
            q->param(QStringLiteral("pCrmIsn")) = CRM_ISN;
            q->param(QStringLiteral("pToc")) = tipoOcorrencia;
            fgAtribuiChaveOuNulo(*q, QStringLiteral("pPes"), gPesIsnUsuario);
            fgAtribuiChaveOuNulo(*q, QStringLiteral("pResp"), responsavel);
            q->param(QStringLiteral("pTipo")) = modo;
            q->param(QStringLiteral("pSta")) = 0;
            q->param(QStringLiteral("pData")) = data;
            q->param(QStringLiteral("pDes")) = texto + QStringLiteral(" para o processo Nº ") + QString::number(CRM_ISN);
            q->execSql();
        });
        return true;
    } catch (const std::exception &e) {
        reportaErro(QStringLiteral("Erro inserindo ocorrencias do processo de CRM .."), e);
        return false;
    }
}

void fgRegistraFabricaCrm(FabricaCrm fabrica)
{
    // Replaces the factory used from now on; process objects already built keep their class.
    fabricaRegistrada() = std::move(fabrica);
}

std::unique_ptr<clCRM> fgCriaObjetoCrm()
{
    // An empty std::function tests false, which is how both "nothing registered" and "registered
    // empty" reach clCRM below.
    if (const FabricaCrm &fabrica = fabricaRegistrada())
        return fabrica();
    return std::make_unique<clCRM>();
}
