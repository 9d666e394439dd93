/*
 * Turns the people of a search's result tree into mail merge data, either as records for a Word
 * merge or as a fixed-width text file. The radio group picks the form, and Gerar starts the
 * matching path after checking that there are people and that web passwords can be made. Both
 * paths walk the tree through the base window's PercorreNos, and each person's data is read from
 * the database at that point. The address is the person's own, or the billing address when there
 * is an active contract. A file-level cancel flag is shared with the base window.
 */
#include "people/merges/mail_merge_people.h"

#include "core/contracts/lookups_contracts.h"
#include "core/documents/mail_merge.h"
#include "core/lookups/lookups_addresses.h"
#include "core/nodes/node_classes.h"
#include "core/services/query_pool.h"
#include "core/services/system_log.h"
#include "core/text/phone_formats.h"
#include "core/text/report_texts.h"
#include "core/text/text_helpers.h"
#include "people/handover/people_tools.h"
#include "people/files/web_people.h"
#include "platform/files/safe_writer.h"
#include "platform/format/edit_mask.h"
#include "platform/text/control_chars.h"
#include "platform/text/cp1252.h"
#include "platform/ui/radio_group.h"
#include "platform/ui/wait_cursor.h"

#include <QScopeGuard>
#include <QTreeWidget>

namespace {

// Up while a press of "&Cancelar" waits for a run to ask; it outlives the window.
bool gCancelado = false;

// These are positions in a record and must keep the order of MontaListaCampos, which names the
// same 18 columns. A new field goes before NumCampos, which sizes the record, and at the same
// place in that list.
enum Campo {
    Nome, Endereco, Bairro, Cidade, Estado, Cep, CpfCnpj, CtrLocacao, CtrLocacaoFianca, CtrAdministracao,
    SenhaWeb, Email, DiaMesAniversario, Fone1, Fone2, Fone3, Cel, Cel2, NumCampos
};

// Cut to `largura` characters and padded on the right with blanks; line breaks and other
// control characters become blanks so that every line keeps its width.
QString campoFixo(const QString &texto, int largura)
{
    return semControles(texto).left(largura).leftJustified(largura, u' ');
}

QString cepOitoDigitos(const QString &cep)
{
    // Keeps the digits and fills with zeros on the left: "1310-100" becomes "01310100". Longer
    // input is not cut here.
    return fgPreencheEsquerda(fgSomenteNumeros(cep), u'0', 8);
}

QString aniversario(const QDateTime &nascimento)
{
    // 30/12/1899 is day zero of the Delphi and OLE date type, so a date stored as zero arrives as
    // that day and counts as no birthday, like an invalid one.
    if (!nascimento.isValid() || nascimento.date() <= QDate(1899, 12, 30))
        return QStringLiteral(" ");
    QString mes;
    fgPegaNomeMes(QString::number(nascimento.date().month()), mes);
    return QString::number(nascimento.date().day()) + QStringLiteral(" DE ") + mes;
}

// Gives null for a node whose object is not a person; both tree walks skip such nodes.
const clPessoa *pessoaDoNo(const QTreeWidgetItem *no)
{
    return dynamic_cast<const clPessoa *>(fgObjetoNo(no));
}

} // namespace

QByteArray fgLinhaMalaTextoPessoa(const PessoaMalaTexto &p)
{
    // One record is 188 characters: 2 for the "01" prefix, then 60, 60, 25, 25, 2, 8 and 6,
    // followed by CR LF. Readers find the fields by position, so changing a width shifts all that
    // come after it. right(8) keeps the last eight digits of a postal code that is too long.
    const QString linha = QStringLiteral("01") + campoFixo(fgRemoveAcentos(p.nome), 60)
                          + campoFixo(fgRemoveAcentos(p.endereco), 60) + campoFixo(fgRemoveAcentos(p.bairro), 25)
                          + campoFixo(fgRemoveAcentos(p.cidade), 25) + campoFixo(p.estado, 2)
                          + campoFixo(cepOitoDigitos(p.cep).right(8), 8) + campoFixo(p.senhaWeb, 6);
    return toCp1252(linha) + "\r\n";
}

// Builds one Word record. It starts with a blank in each field, so one that finds no value still
// holds a space.
QStringList fgDadosMalaDiretaPessoa(const clPessoa &pessoa)
{
    QStringList v(NumCampos, QStringLiteral(" "));
    v[Nome] = pessoa.Nome;
    v[CpfCnpj] = pessoa.CpfCnpj;
    v[Email] = pessoa.Email;
    v[SenhaWeb] = fgSenhaWebPessoa(pessoa.Isn, pessoa.Nome, pessoa.CpfCnpj);

    // The MIN subqueries give one name at most, so several contracts or accounts do not multiply
    // the person's row; the first in sort order is taken. The LEFT JOINs keep people who have no
    // birth data or city.
    PoolQuery q;
    q->sql(QStringLiteral(
        "SELECT PES.PES_NUM_CEP, PES.PES_NUM_FON, PES.PES_NUM_FON_2, PES.PES_NUM_FON_3, PES.PES_NUM_CEL, "
        "PES.PES_NUM_CEL_2, LOC.LOC_NOM, EST.EST_SIG, PEF.PEF_DAT_NASC, "
        "(SELECT MIN(CON.CON_NOM) FROM TAB_CLC CLC JOIN TAB_CON CON ON CON.CON_ISN = CLC.CON_ISN "
        "  WHERE CLC.PES_ISN = PES.PES_ISN AND CON.CON_STA = 2) AS CON_NOM, "
        "(SELECT MIN(CON.CON_NOM) FROM TAB_FIA FIA JOIN TAB_CON CON ON CON.CON_ISN = FIA.CON_ISN "
        "  WHERE FIA.PES_ISN = PES.PES_ISN AND CON.CON_STA = 2) AS CON_NOM_FIA, "
        "(SELECT MIN(CTA.CTA_DES) FROM TAB_PCT PCT JOIN TAB_CTA CTA ON CTA.CTA_ISN = PCT.CTA_ISN "
        "  WHERE PCT.PES_ISN = PES.PES_ISN AND CTA.CTA_STA = 2) AS CTA_DES "
        "FROM TAB_PES PES "
        "LEFT JOIN TAB_PEF PEF ON PEF.PES_ISN = PES.PES_ISN "
        "LEFT JOIN TAB_LOC LOC ON LOC.LOC_ISN = PES.PES_COD_LOC "
        "LEFT JOIN TAB_EST EST ON EST.EST_ISN = LOC.EST_ISN "
        "WHERE PES.PES_ISN = :pPesIsn"));
    q->param(QStringLiteral("pPesIsn")) = pessoa.Isn;
    q->open();
    // With no row for the person, the record goes back with name, document, e-mail and password
    // filled and the rest blank.
    if (q->eof())
        return v;

    const int contrato = fgPegaContratoAtivoPessoa(pessoa.Isn);
    // Below 1 means no active contract, so the person's own address is used; otherwise the
    // contract's billing address fills the same five fields.
    if (contrato < 1) {
        v[Endereco] = fgPegaEnderecoPessoa(pessoa.Isn, false, true);
        v[Bairro] = fgPegaBairroPessoa(pessoa.Isn);
        v[Cidade] = q->field(QStringLiteral("LOC_NOM")).asString();
        v[Estado] = q->field(QStringLiteral("EST_SIG")).asString();
        const QString cep = q->field(QStringLiteral("PES_NUM_CEP")).asString();
        // Tested before padding, which would turn a missing code into zeros. The mask then writes
        // 01310100 as 01310-100.
        if (!cep.isEmpty())
            v[Cep] = formatMaskText(QStringLiteral("99999-999;0;_"), cepOitoDigitos(cep));
    } else {
        QString linha;
        fgPegaEnderecoCobranca(v[Bairro], v[Cidade], v[Estado], v[Cep], contrato, pessoa.Isn, true, linha);
        v[Endereco] = linha;
    }
    // The lookups above may have replaced the initial blank with an empty text, so the blank is
    // put back.
    for (int campo : {Endereco, Bairro, Cidade, Estado, Cep})
        if (v[campo].isEmpty())
            v[campo] = QStringLiteral(" ");
    auto nomeOuBranco = [&](const char *coluna) {
        const QString t = q->field(QLatin1String(coluna)).asString();
        return t.isEmpty() ? QStringLiteral(" ") : t;
    };
    v[CtrLocacao] = nomeOuBranco("CON_NOM");
    v[CtrLocacaoFianca] = nomeOuBranco("CON_NOM_FIA");
    v[CtrAdministracao] = nomeOuBranco("CTA_DES");
    v[DiaMesAniversario] = aniversario(q->field(QStringLiteral("PEF_DAT_NASC")).asDateTime());
    const std::pair<Campo, const char *> fones[] = {{Fone1, "PES_NUM_FON"}, {Fone2, "PES_NUM_FON_2"},
                                                    {Fone3, "PES_NUM_FON_3"}, {Cel, "PES_NUM_CEL"},
                                                    {Cel2, "PES_NUM_CEL_2"}};
    for (const auto &[campo, coluna] : fones) {
        const QString fone = q->field(QLatin1String(coluna)).asString().trimmed();
        v[campo] = fone.isEmpty() ? QStringLiteral(" ") : fgFormataTelefone(fone);
    }
    return v;
}

// Collects the raw values for one text line, choosing the address by the same contract rule as the
// Word record. Cutting, padding and accent removal are left to fgLinhaMalaTextoPessoa.
PessoaMalaTexto fgDadosMalaTextoPessoa(const clPessoa &pessoa)
{
    PessoaMalaTexto t;
    t.nome = pessoa.Nome;
    t.senhaWeb = fgSenhaWebPessoa(pessoa.Isn, pessoa.Nome, pessoa.CpfCnpj);
    const int contrato = fgPegaContratoAtivoPessoa(pessoa.Isn);
    if (contrato < 1) {
        t.endereco = fgPegaEnderecoResumidoPessoa(pessoa.Isn);
        t.bairro = fgPegaBairroPessoa(pessoa.Isn);
        t.cidade = fgPegaCidadePessoa(pessoa.Isn);
        t.estado = fgPegaUfPessoa(pessoa.Isn);
        t.cep = fgPegaCepPessoa(pessoa.Isn);
    } else {
        fgPegaEnderecoCobrancaMala(t.bairro, t.cidade, t.estado, t.cep, contrato, pessoa.Isn, t.endereco);
    }
    return t;
}

TfrmParametrosMalaDiretaPessoas::TfrmParametrosMalaDiretaPessoas(QWidget *owner)
    : JanelaMalaDireta(owner, gCancelado, AlturaFechada, AlturaAberta)
{
    setObjectName(QStringLiteral("frmParametrosMalaDiretaPessoas"));
    setWindowTitle(QStringLiteral("Mala Direta - Pessoas"));
    rdgModeloMala = new RadioGroup(QStringLiteral("Modelo Mala-Direta"), this);
    rdgModeloMala->setObjectName(QStringLiteral("rdgModeloMala"));
    rdgModeloMala->setItems({QStringLiteral("Microsoft Word"), QStringLiteral("Arquivo Texto")});
    rdgModeloMala->setItemIndex(0);
    addTop(rdgModeloMala);
    Abre(false);
}

// The column names of the Word data, in the order of Campo; a name out of place would put another
// field's values under it.
QStringList TfrmParametrosMalaDiretaPessoas::MontaListaCampos()
{
    return {QStringLiteral("NOME"),         QStringLiteral("ENDERECO"),          QStringLiteral("BAIRRO"),
            QStringLiteral("CIDADE"),       QStringLiteral("ESTADO"),            QStringLiteral("CEP"),
            QStringLiteral("CPFCNPJ"),      QStringLiteral("CTRLOCACAO"),        QStringLiteral("CTRLOCACAOFIANCA"),
            QStringLiteral("CTRADMINISTRACAO"), QStringLiteral("SENHAWEB"),      QStringLiteral("EMAIL"),
            QStringLiteral("DIAMESANIVERSARIO"), QStringLiteral("[FONE1]"),      QStringLiteral("[FONE2]"),
            QStringLiteral("[FONE3]"),      QStringLiteral("[CEL]"),             QStringLiteral("[CEL2]")};
}

void TfrmParametrosMalaDiretaPessoas::Gerar()
{
    if (!trvPessoasConsulta || trvPessoasConsulta->topLevelItemCount() == 0)
        return;
    // Both forms carry each person's web password.
    if (!fgPodeGerarSenhaWeb())
        return;
    // Created after the checks, so the wait cursor shows only when there is work, and it is
    // released on return or exception.
    CursorEspera cursor;
    if (rdgModeloMala->itemIndex() == 1)
        GeraArquivoTexto();
    else
        GeraMalaDiretaWord();
}

// Must test the same index as Gerar: 1 is the text file, and any other choice keeps the base
// window's filter.
QString TfrmParametrosMalaDiretaPessoas::FiltroDestino() const
{
    if (rdgModeloMala->itemIndex() == 1)
        return QStringLiteral("Arquivo texto (*.txt);;Todos os arquivos (*)");
    return JanelaMalaDireta::FiltroDestino();
}

// Appends one record per person and hands back the result of PercorreNos, which the Word merge
// receives through the callback below.
bool TfrmParametrosMalaDiretaPessoas::CarregaDadosPessoas(QVector<QStringList> &registros)
{
    IniciaContagem(trvPessoasConsulta->topLevelItemCount());
    return PercorreNos(trvPessoasConsulta, [&](const QTreeWidgetItem *no) {
        if (const clPessoa *pessoa = pessoaDoNo(no))
            registros << fgDadosMalaDiretaPessoa(*pessoa);
    });
}

// Passes the loading as a callback, so the base window decides when the people are read.
void TfrmParametrosMalaDiretaPessoas::GeraMalaDiretaWord()
{
    ExecutaMalaDiretaWord(MontaListaCampos(), [this](QVector<QStringList> &registros) {
        return CarregaDadosPessoas(registros);
    });
}

void TfrmParametrosMalaDiretaPessoas::GeraArquivoTexto()
{
    const QString destino = Destino();
    if (!fgDestinoMalaDiretaValido(destino))
        return;
    // The destination is replaced only when the file is whole (or, after a cancel, with
    // the lines written so far); a full disk, a link or a pipe in its place is an error
    // and leaves it as it was.
    files::SafeWriter arquivo(destino);
    if (!arquivo.open())
        throw std::runtime_error(
            QString(QStringLiteral("Não foi possível criar o arquivo ") + arquivo.errorString()).toStdString());
    MostraProgresso(true);
    // Hides the progress display on each way out, including the exceptions thrown below.
    const auto esconde = qScopeGuard([this] { MostraProgresso(false); });
    // The flag outlives the window, so a cancel left from an earlier run must be cleared before
    // this walk.
    gCancelado = false;
    IniciaContagem(NumRegistros);
    PercorreNos(trvPessoasConsulta, [&](const QTreeWidgetItem *no) {
        const clPessoa *pessoa = pessoaDoNo(no);
        // Each line is written as soon as its person is read. A failed write throws out of the
        // walk, so commit() is not reached.
        if (pessoa && !arquivo.write(fgLinhaMalaTextoPessoa(fgDadosMalaTextoPessoa(*pessoa))))
            throw std::runtime_error(
                QString(QStringLiteral("Erro ao gravar o arquivo ") + arquivo.errorString()).toStdString());
    });
    if (!arquivo.commit())
        throw std::runtime_error(
            QString(QStringLiteral("Erro ao gravar o arquivo ") + arquivo.errorString()).toStdString());
}
