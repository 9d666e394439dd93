/*
 * Collects what the people reports need from an open person search and turns parts of it into
 * printable text. fgFontePessoas stores plain pointers to the search's datasets and tree, which it
 * does not own, next to a copy of the criteria as they stand at that moment. The search must
 * therefore outlive the source, and criteria edited later do not reach it. The remaining functions
 * format the copied criteria as header lines and give postal codes and dates one common form.
 */
#include "people/reports/people_report_source.h"

#include "core/text/text_helpers.h"
#include "people/search/criteria_pages.h"
#include "people/search/people_search.h"
#include "people/handover/people_tools.h"
#include "platform/db/dataset.h"
#include "platform/format/date_format.h"
#include "platform/format/edit_mask.h"
#include "platform/format/formats.h"
#include "platform/ui/radio_group.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace {

constexpr int kTipoContratoLocacao = 3;   // TCN_ISN of a lease
constexpr int kTipoContratoVenda = 2;     // TCN_ISN of a sale

// A null combo, index 0 and Qt's index -1 for no selection all give an empty string, which the
// fgRestricoes functions take as "do not print this criterion".
QString textoCombo(const QComboBox *combo)
{
    return combo && combo->currentIndex() > 0 ? combo->currentText() : QString();
}

// A missing box counts as unticked.
bool marcado(const QCheckBox *caixa)
{
    return caixa && caixa->isChecked();
}

} // namespace

CriteriosImpressosPessoas fgLeCriteriosPessoas(const TCriteriosPessoas *paginas)
{
    CriteriosImpressosPessoas c;
    if (!paginas)
        return c;
    if (paginas->ED_NOM)
        c.Nome = paginas->ED_NOM->text();
    // A negative index, as for a group with nothing chosen, is raised to 0, the value for all
    // types.
    if (paginas->rdgTipoPessoa)
        c.TipoPessoa = qMax(0, paginas->rdgTipoPessoa->itemIndex());
    c.Atividade = textoCombo(paginas->CB_ATC);
    c.Pais = textoCombo(paginas->CB_PAI);
    c.Estado = textoCombo(paginas->CB_EST);
    c.Localidade = textoCombo(paginas->CB_MUN);
    c.Bairro = textoCombo(paginas->CB_BAI);
    c.Inquilino = marcado(paginas->ckbInquilino);
    c.Fiador = marcado(paginas->ckbFiador);
    c.Proprietario = marcado(paginas->ckbProprietario);
    c.Funcionario = marcado(paginas->ckbFuncionario);
    c.Vistoriador = marcado(paginas->ckbVistoriador);
    return c;
}

// The person type is printed in every case, so this line is not empty even without restrictions.
// With Nome "AB", type 1 and no activity the parts join into "Nome : AB ; Tipo de Pessoa :  Pessoa
// Física ;", with two spaces after the last colon.
QString fgRestricoesGerais(const CriteriosImpressosPessoas &c)
{
    QString linha;
    if (!c.Nome.isEmpty())
        linha += QStringLiteral("Nome : ") + c.Nome + QStringLiteral(" ; ");
    linha += QStringLiteral("Tipo de Pessoa : ");
    switch (c.TipoPessoa) {
    case 1: linha += QStringLiteral(" Pessoa Física ;"); break;
    case 2: linha += QStringLiteral(" Pessoa Jurídica ;"); break;
    // Zero and any value other than 1 or 2 print as no restriction.
    default: linha += QStringLiteral(" Todos ;"); break;
    }
    if (!c.Atividade.isEmpty())
        linha += QStringLiteral(" Atividade : ") + c.Atividade + QStringLiteral(" ;");
    return linha;
}

// Adds just the levels that were chosen, from country down to district: Pais "BRASIL" with Estado
// "CE" gives "Pais : BRASIL ; Estado : CE ;". With none chosen the result is empty.
QString fgRestricoesLocalizacao(const CriteriosImpressosPessoas &c)
{
    QString linha;
    if (!c.Pais.isEmpty())
        linha += QStringLiteral("Pais : ") + c.Pais + QStringLiteral(" ;");
    if (!c.Estado.isEmpty())
        linha += QStringLiteral(" Estado : ") + c.Estado + QStringLiteral(" ;");
    if (!c.Localidade.isEmpty())
        linha += QStringLiteral(" Localidade : ") + c.Localidade + QStringLiteral(" ;");
    if (!c.Bairro.isEmpty())
        linha += QStringLiteral(" Bairro : ") + c.Bairro + QStringLiteral(" ;");
    return linha;
}

// Lists the ticked roles in a fixed order, each with its own "; ", so Inquilino and Fiador give
// "Inquilino; Fiador; " including the final space. No tick gives an empty string.
QString fgRestricoesFuncao(const CriteriosImpressosPessoas &c)
{
    QString linha;
    if (c.Inquilino)
        linha += QStringLiteral("Inquilino; ");
    if (c.Fiador)
        linha += QStringLiteral("Fiador; ");
    if (c.Proprietario)
        linha += QStringLiteral("Proprietário; ");
    if (c.Funcionario)
        linha += QStringLiteral("Funcionário; ");
    if (c.Vistoriador)
        linha += QStringLiteral("Vistoriador; ");
    return linha;
}

// Although const, this changes the search's own datasets through the pointers: afterwards they
// hold the rows of the person last opened. They are reopened one after another, so an exception
// from one leaves those after it as they were.
void RelacoesBuscaPessoas::Abre(int pesIsn) const
{
    auto abre = [pesIsn](DataSet *q, int tipoContrato = 0) {
        // A null query is skipped. A contract type of 0 means that the query is not given a
        // pTipCon value.
        if (!q)
            return;
        // The query is closed and its old parameters dropped before the new values are set, so
        // nothing from the previous person remains when it opens.
        q->close();
        q->clearParams();
        q->param(QStringLiteral("PES_ISN")) = pesIsn;
        if (tipoContrato)
            q->param(QStringLiteral("pTipCon")) = tipoContrato;
        q->open();
    };
    abre(ContratoAD);
    abre(ContratoLoc, kTipoContratoLocacao);
    abre(ProprietarioImo);
    abre(InquilinoImo, kTipoContratoLocacao);
    abre(FiadorImo);
    abre(CompradorImo, kTipoContratoVenda);
}

FontePessoas fgFontePessoas(TFR_LOCPES &busca)
{
    FontePessoas f;
    // Points at a member of the search object, so it is valid only as long as busca exists.
    f.Resultado = &busca.QR_LOC;
    f.Arvore = busca.trvPessoas;
    f.ObjetoNo = fgObjetoNo;
    // Positional initialisation: the order must match the members of RelacoesBuscaPessoas. All six
    // have the same type, so two swapped entries would compile and feed the wrong relation to a
    // report.
    f.Relacoes = {busca.qryContratoAD,   busca.qryContratoLoc, busca.qryProprietarioImo,
                  busca.qryInquilinoImo, busca.qryFiadorImo,   busca.qryCompradorImo};
    f.Criterios = fgLeCriteriosPessoas(busca.Criterios);
    return f;
}

QString fgCepRelatorioPessoas(const QString &cep)
{
    const QString digitos = fgSomenteNumeros(cep);
    // toLongLong also returns 0 when the digits overflow, so an absurdly long value prints as
    // empty, just like "0" or "00000000".
    if (digitos.isEmpty() || digitos.toLongLong() == 0)
        return QString();
    // For example "1310100" is filled to "01310100" and printed as "01310-100".
    return formatMaskText(QStringLiteral("99999-999;0;_"), fgPreencheEsquerda(digitos, u'0', 8));
}

QString fgDataRelatorioPessoas(const QVariant &data, const QString &vazio)
{
    const QDateTime d = data.toDateTime();
    // A null variant converts to an invalid date and gives `vazio`. 1899-12-30, day zero of
    // Delphi-style dates, does too, while 1899-12-31 is the first date that gets formatted.
    if (!d.isValid() || d.date() <= QDate(1899, 12, 30))
        return vazio;
    return formatDateTime(gFormatos.shortDateFormat, d);
}
