/*
 * Works out the text of each field of a preprinted document whose layout is kept in TAB_PRE,
 * TAB_CPI and TAB_FPI. clPreImpresso::Carrega reads the layout and lets each clCampo load itself
 * and its formula lines. The caller then names the data source through one of the Define methods,
 * and clCampo::CalculaTextos asks the document for account sums, special fields and formula
 * operands. TextoImpressao returns the outcome. The source must be set before the texts are
 * calculated and must outlive that step, since just a pointer to it is kept. Insurance values are
 * worked out once per source and shared by the fields that use them.
 */
#include "finance/preprinted/preprinted_forms.h"

#include "core/accounts/account.h"
#include "core/contracts/current_rent.h"
#include "core/contracts/lookups_contracts.h"
#include "core/lookups/lookups_addresses.h"
#include "core/lookups/lookups_people.h"
#include "core/lookups/lookups_properties.h"
#include "core/nodes/node_classes.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "core/text/document_formats.h"
#include "core/text/report_texts.h"
#include "core/text/text_helpers.h"
#include "platform/db/query.h"
#include "platform/format/date_format.h"
#include "platform/format/edit_mask.h"
#include "platform/format/number_format.h"

#include <iterator>
#include <limits>
#include <stdexcept>

namespace {

const QString kErroInicializandoObjeto = QStringLiteral("Erro inicializando objeto .. contate o suporte !!");
// Ends in a space because the exception's text is appended to it in the log.
const QString kLogErroInicializandoObjeto = QStringLiteral("Erro inicializando objeto .. contate o suporte !! ");
const QString kPadraoDataExtenso = QStringLiteral("dd\", de \" mmmm \" de \" yyyy");

// num / den rounded half to even (den > 0).
qint64 divideMeioPar(__int128 num, __int128 den)
{
    // fgDivideMoeda passes its divisor as it is, so a negative one can arrive; moving the sign to
    // the numerator lets the rest assume den > 0.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    __int128 q = num / den;
    __int128 r = num % den;
    // C++ division truncates toward zero, so a negative numerator leaves a negative remainder.
    // This turns the quotient into the floor with a remainder from 0 to den - 1: -7 / 2 goes from
    // q -3, r -1 to q -4, r 1.
    if (r < 0) {
        r += den;
        q -= 1;
    }
    const __int128 dobro = r * 2;
    // From the floor the only other candidate is q + 1, taken above the half or on a tie with an
    // odd q. 5 / 2 stays 2, 7 / 2 becomes 4, and -7 / 2 stays -4.
    if (dobro > den || (dobro == den && (q % 2 != 0)))
        q += 1;
    // Tested while still in 128 bits; after the conversion to qint64 an overflow could no longer
    // be seen.
    if (q > std::numeric_limits<qint64>::max() || q < std::numeric_limits<qint64>::min())
        currencyOutOfRange("multiplicação");
    return qint64(q);
}

// A date that is not there prints blank, as on the other printed documents; never as the
// zero date 30/12/1899.
QString dataCurta(const QDateTime &d)
{
    // The last test also blanks 31/12/1899 and anything earlier, so the first day that prints is
    // 01/01/1900.
    if (!d.isValid() || isZeroDate(d) || d.date() <= QDate(1899, 12, 31))
        return QString();
    return formatDateTime(QStringLiteral("dd/mm/yyyy"), d);
}

// Midnight stands in for the missing time, and an invalid date becomes an invalid QDateTime, so
// the rule for blanks stays in the other overload.
QString dataCurta(const QDate &d)
{
    return dataCurta(d.isValid() ? d.startOfDay() : QDateTime());
}

// One part of a date for forms with separate day, month and year boxes. Unlike dataCurta, a
// missing date prints as zeros of the part's width: "00" for a day, "0000" for a year.
QString parteData(const QString &padrao, const QDateTime &d, int digitos)
{
    if (isZeroDate(d) || !d.isValid())
        return QString(digitos, u'0');
    return formatDateTime(padrao, d);
}

// The length alone decides the mask, 11 for a CPF and 14 for a CNPJ, so the text must come as bare
// digits: a CPF with its punctuation is 14 characters long too. Any other length prints one space.
QString mascaraCpfCnpjPre(const QString &doc)
{
    const QString d = doc.trimmed();
    if (d.size() == 11)
        return formatMaskText(QStringLiteral("999.999.999-99;0"), d);
    if (d.size() == 14)
        return formatMaskText(QStringLiteral("99.999.999/9999-99;0"), d);
    return QStringLiteral(" ");
}

// Drops whatever is not a digit and fills up to eight with zeros on the left, so "1234-567"
// becomes "01234567" and prints as "01.234-567".
QString cepMascaradoPre(const QString &cep)
{
    QString digitos;
    for (const QChar c : cep)
        if (c.isDigit())
            digitos += c;
    return formatMaskText(QStringLiteral("99.999-999;0;_"), fgPreencheEsquerda(digitos, u'0', 8));
}

QString duasCasas(Currency v)
{
    return formatCurr(QStringLiteral("0.00"), v);
}

// The amount an account contributes to the document's account fields.
Currency valorContaPre(const clRegConta &conta, int statusDocumento)
{
    // With Quitacao 2 and document status 4 or 5 the amount is what was paid, rebuilt from its
    // parts: 100.00 original plus 2.00 fine plus 1.00 interest less 3.00 discount gives 100.00.
    // This case comes before the parameter, which otherwise chooses between the amount due and the
    // current value less its discount.
    if (conta.Quitacao == 2 && (statusDocumento == 4 || statusDocumento == 5))
        return conta.PagoOriginal + conta.PagoCorrecao + conta.PagoCorrecaoMonetaria + conta.PagoJuros + conta.PagoMulta
               - conta.PagoDesconto;
    if (gPrmTipIncEncCntPimp)
        return conta.ValorDevido;
    return conta.ValorAtual - conta.DescontoAtual;
}

} // namespace

// Both raw values carry Scale, so their product carries it twice and is divided by it once. The
// product is taken in 128 bits because two 64-bit values can exceed 64 bits before the division
// brings them back.
Currency fgMultiplicaMoeda(Currency a, Currency b)
{
    return Currency::fromRaw(divideMeioPar(__int128(a.raw()) * b.raw(), Currency::Scale));
}

// The scales of the two raw values would cancel out, so the numerator is multiplied by Scale first
// to keep the decimals. A zero divisor gives zero instead of an error.
Currency fgDivideMoeda(Currency a, Currency b)
{
    if (b.isZero())
        return Currency();
    return Currency::fromRaw(divideMeioPar(__int128(a.raw()) * Currency::Scale, b.raw()));
}

QString fgFormataMoedaPreImpresso(Currency valor)
{
    return formatCurr(QStringLiteral("#,###,##0.00"), valor);
}

QString fgAlinhaDireitaPreImpresso(const QString &texto, int n)
{
    QString t = texto;
    // Fills while the length is at most n, so the result has at least n + 1 characters: with n 10,
    // the five characters of "25.00" get six spaces and become eleven. A longer text is returned
    // whole, not cut.
    while (t.size() <= n)
        t.prepend(u' ');
    return t;
}

// Applies the lines one after another to a running result that starts at zero, without operator
// precedence. Adding 200, adding 50 and multiplying by 0.1 goes 0, 200, 250, 25; a formula that
// opens with a multiplication stays at zero until something is added.
Currency fgAvaliaFormula(const std::vector<std::unique_ptr<clLinhaFormula>> &linhas,
                         const std::function<Currency(const clLinhaFormula &)> &operando)
{
    Currency resultado;
    for (const auto &linha : linhas) {
        const Currency v = operando(*linha);
        // A zero operand leaves the result untouched whatever the operation, multiplication
        // included, and so a division by zero is not reached.
        if (v.isZero())
            continue;
        switch (linha->FPI_TIP_OPE) {
        case 0: resultado = v + resultado; break;
        case 1: resultado = resultado - v; break;
        case 2: resultado = fgMultiplicaMoeda(v, resultado); break;
        case 3: resultado = fgDivideMoeda(resultado, v); break;
        default: break;
        }
    }
    return resultado;
}

// --- clCampo ----------------------------------------------------------------------------

bool clCampo::Carrega(const Query &linha)
{
    // Fills the field from the current row of the caller's TAB_CPI query. Any exception from here
    // or from carregaLinhas is logged, shown to the user and turned into false.
    try {
        CPI_ISN = linha.field(QStringLiteral("CPI_ISN")).asInteger();
        PRE_ISN = linha.field(QStringLiteral("PRE_ISN")).asInteger();
        TPL_ISN = linha.field(QStringLiteral("TPL_ISN")).asInteger();
        CPI_NUM_LIN = linha.field(QStringLiteral("CPI_NUM_LIN")).asInteger();
        CPI_NUM_COL = linha.field(QStringLiteral("CPI_NUM_COL")).asInteger();
        CPI_QTD_CARAC = linha.field(QStringLiteral("CPI_QTD_CARAC")).asInteger();
        CPI_TIP_CAMPO = linha.field(QStringLiteral("CPI_TIP_CAMPO")).asInteger();
        CPI_DES_CONST = linha.field(QStringLiteral("CPI_DES_CONST")).asString();
        CPI_TIP_CAMPO_ESP = linha.field(QStringLiteral("CPI_TIP_CAMPO_ESP")).asInteger();
        CPI_TIP_ALIN = linha.field(QStringLiteral("CPI_TIP_ALIN")).asInteger();
        switch (CPI_TIP_CAMPO) {
        case 1: NomeTipo = QStringLiteral("Constante"); break;
        case 2: NomeTipo = QStringLiteral("Conta"); break;
        case 3: NomeTipo = QStringLiteral("Campo especial"); break;
        case 4: NomeTipo = QStringLiteral("Fórmula"); break;
        default: NomeTipo.clear(); break;
        }
        // A query of its own, because the caller's one is still open on the row being read and
        // will move on to the next field.
        PoolQuery q;
        q->sql(QStringLiteral("SELECT TPL_DES FROM TAB_TPL WHERE TPL_ISN = :pTplIsn"));
        q->param(QStringLiteral("pTplIsn")) = TPL_ISN;
        q->open();
        TPL_DES = q->eof() ? QString() : q->field(QStringLiteral("TPL_DES")).asString();
        q->close();
        q->clearParams();
        q->sql(QStringLiteral("SELECT PRE_TIP_REP FROM TAB_PRE WHERE PRE_ISN = :pPreIsn"));
        q->param(QStringLiteral("pPreIsn")) = PRE_ISN;
        q->open();
        // -1 marks a document that was not found. The value is set before carregaLinhas because
        // each formula line copies it.
        TipoDocumento = q->eof() ? -1 : q->field(QStringLiteral("PRE_TIP_REP")).asInteger();
        // Emptied for each field type, so that loading the same object again neither doubles its
        // lines nor keeps those of an earlier formula.
        Formula.clear();
        if (CPI_TIP_CAMPO == 4)
            carregaLinhas();
        return true;
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + kLogErroInicializandoObjeto + QString::fromUtf8(e.what()));
        fgMostraMensagem(kErroInicializandoObjeto, QStringLiteral("Erro !!"), 3);
        return false;
    }
}

void clCampo::carregaLinhas()
{
    PoolQuery q;
    // The order is part of the formula, since fgAvaliaFormula has no precedence; FPI_ISN settles
    // equal sequence numbers so that the result is the same each time. The left join keeps lines
    // that have no TAB_TPL row, such as constants.
    q->sql(QStringLiteral("Select FPI.*, TPL.TPL_DES from TAB_FPI FPI "
                          "Left Join TAB_TPL TPL On (TPL.TPL_ISN = FPI.TPL_ISN) "
                          "Where FPI.CPI_ISN = :pCpiIsn Order by FPI.FPI_NUM_SEQ, FPI.FPI_ISN"));
    q->param(QStringLiteral("pCpiIsn")) = CPI_ISN;
    q->open();
    for (; !q->eof(); q->next()) {
        auto l = std::make_unique<clLinhaFormula>();
        l->FPI_ISN = q->field(QStringLiteral("FPI_ISN")).asInteger();
        l->CPI_ISN = q->field(QStringLiteral("CPI_ISN")).asInteger();
        l->TPL_ISN = q->field(QStringLiteral("TPL_ISN")).asInteger();
        l->FPI_TIP_CAMPO = q->field(QStringLiteral("FPI_TIP_CAMPO")).asInteger();
        l->FPI_TIP_CAMPO_ESP = q->field(QStringLiteral("FPI_TIP_CAMPO_ESP")).asInteger();
        l->FPI_TIP_OPE = q->field(QStringLiteral("FPI_TIP_OPE")).asInteger();
        l->FPI_NUM_SEQ = q->field(QStringLiteral("FPI_NUM_SEQ")).asInteger();
        const QString constante = q->field(QStringLiteral("FPI_DES_CONST")).asString().trimmed();
        // A blank constant keeps the line's initial value. Text that is no amount raises an error,
        // so that a mistyped number cannot slip into a printed total as zero.
        if (!constante.isEmpty()) {
            const std::optional<Currency> v = Currency::parse(constante);
            if (!v)
                throw std::runtime_error(
                    QStringLiteral("Constante inválida na fórmula do campo %1: %2").arg(CPI_ISN).arg(constante).toStdString());
            l->FPI_DES_CONST = *v;
        }
        l->TPL_DES = q->field(QStringLiteral("TPL_DES")).asString();
        l->TipoDocumento = TipoDocumento;
        // A plain pointer back to the owner: the field must stay at its address while its lines
        // exist.
        l->Campo = this;
        Formula.push_back(std::move(l));
    }
    // Without lines the formula would evaluate to zero and print as a real amount. The exception
    // is caught in Carrega, which makes the loading of the whole document fail.
    if (Formula.empty())
        throw std::runtime_error(QStringLiteral("O campo %1 é uma fórmula sem linhas.").arg(CPI_ISN).toStdString());
}

// Works out the text for the document's present source; call it again after each change of source.
// The texts are emptied first, so nothing from the previous record remains when the type or the
// document yields no text.
void clCampo::CalculaTextos()
{
    TextoConta.clear();
    TextoCampoEspecial.clear();
    TextoFormula.clear();
    if (!PreImpresso)
        return;
    const int tipo = PreImpresso->PRE_TIP_REP;
    switch (CPI_TIP_CAMPO) {
    case 2:
        // Receipts get the amount padded on the left, statements get it bare, and for other
        // document types an account field stays empty.
        if (tipo == tipo_documento_pre::Recibo)
            TextoConta = fgAlinhaDireitaPreImpresso(fgFormataMoedaPreImpresso(PreImpresso->SomaContas(TPL_ISN)), 10);
        else if (tipo == tipo_documento_pre::PrestacaoContas)
            TextoConta = fgFormataMoedaPreImpresso(PreImpresso->SomaContas(TPL_ISN));
        break;
    case 3:
        TextoCampoEspecial = PreImpresso->TextoCampoEspecial(tipo, CPI_TIP_CAMPO_ESP);
        break;
    case 4: {
        clPreImpresso *pre = PreImpresso;
        // Each operand is a constant, an account sum or the numeric form of a special field. They
        // are combined as Currency and formatted once at the end; an unknown operand type counts
        // as zero, which fgAvaliaFormula skips.
        const Currency r = fgAvaliaFormula(Formula, [pre, tipo](const clLinhaFormula &l) {
            switch (l.FPI_TIP_CAMPO) {
            case 1: return l.FPI_DES_CONST;
            case 2: return pre->SomaContas(l.TPL_ISN);
            case 3: return pre->ValorCampoEspecial(tipo, l.FPI_TIP_CAMPO_ESP);
            default: return Currency();
            }
        });
        TextoFormula = fgAlinhaDireitaPreImpresso(fgFormataMoedaPreImpresso(r), 10);
        break;
    }
    default:
        break;
    }
}

// A constant is ready right after loading; the other types return what the last CalculaTextos left
// and are empty before it.
QString clCampo::TextoImpressao() const
{
    switch (CPI_TIP_CAMPO) {
    case 1: return CPI_DES_CONST;
    case 2: return TextoConta;
    case 3: return TextoCampoEspecial;
    case 4: return TextoFormula;
    default: return QString();
    }
}

int clCampo::LarguraImpressao() const
{
    // A special field takes its configured width whatever its text: with CPI_QTD_CARAC 30, "ANA"
    // occupies 30 characters, while a constant "ANA" occupies 3. For accounts and formulas the
    // width depends on CalculaTextos having run.
    return CPI_TIP_CAMPO == 3 ? CPI_QTD_CARAC : int(TextoImpressao().size());
}

// --- clPreImpresso ----------------------------------------------------------------------

bool clPreImpresso::Carrega(int preIsn)
{
    try {
        Campos.clear();
        PoolQuery q;
        q->sql(QStringLiteral("Select * from TAB_PRE Where PRE_ISN = :pPreIsn "));
        q->param(QStringLiteral("pPreIsn")) = preIsn;
        q->open();
        // A document that is not found counts as loaded, with no fields; the header members keep
        // the values they had.
        if (q->eof())
            return true;
        PRE_ISN = q->field(QStringLiteral("PRE_ISN")).asInteger();
        PRE_DES = q->field(QStringLiteral("PRE_DES")).asString();
        PRE_TIP_SEQ = q->field(QStringLiteral("PRE_TIP_SEQ")).asInteger();
        PRE_TIP_CONF_IMP = q->field(QStringLiteral("PRE_TIP_CONF_IMP")).asInteger();
        PRE_NUM_SEQ = q->field(QStringLiteral("PRE_NUM_SEQ")).asInteger();
        PRE_TIP_REP = q->field(QStringLiteral("PRE_TIP_REP")).asInteger();
        PRE_QTD_LIN = q->field(QStringLiteral("PRE_QTD_LIN")).asInteger();
        PRE_QTD_COL = q->field(QStringLiteral("PRE_QTD_COL")).asInteger();
        q->close();
        q->clearParams();
        // Campos thus follows the paper, line by line and from left to right.
        q->sql(QStringLiteral("Select * from TAB_CPI Where PRE_ISN = :pPreIsn Order by CPI_NUM_LIN, CPI_NUM_COL "));
        q->param(QStringLiteral("pPreIsn")) = preIsn;
        q->open();
        for (; !q->eof(); q->next()) {
            auto campo = std::make_unique<clCampo>();
            // Set before the field is used, since CalculaTextos reaches the data through it. The
            // field keeps this address, so the document must not move while it has fields.
            campo->PreImpresso = this;
            if (!campo->Carrega(*q)) {
                // One field that fails discards those already read, so no partly loaded document
                // remains. clCampo::Carrega has already logged and shown the error, so there is no
                // second message.
                Campos.clear();
                return false;
            }
            Campos.push_back(std::move(campo));
        }
        return true;
    } catch (const std::exception &e) {
        const QString erro = QString::fromUtf8(e.what());
        fgGravaLog(fgCarimbo() + kLogErroInicializandoObjeto + erro);
        fgGravaLog(fgCarimbo() + u' ' + erro);
        fgMostraMensagem(kErroInicializandoObjeto, QStringLiteral("Erro !!"), 3);
        Campos.clear();
        return false;
    }
}

// Each Define method sets its own source and clears the other three, so at most one is active. The
// pointer is not owned, and passing null leaves the document without a source.
void clPreImpresso::DefineRecibo(TRegRecibo *recibo)
{
    m_recibo = recibo;
    m_prestacao = nullptr;
    m_imovel = nullptr;
    m_nota = nullptr;
    m_seguro.reset();
}

void clPreImpresso::DefinePrestacaoContas(TRegPrestacaoContas *prestacao)
{
    m_recibo = nullptr;
    m_prestacao = prestacao;
    m_imovel = nullptr;
    m_nota = nullptr;
    m_seguro.reset();
}

void clPreImpresso::DefineImovel(clImovel *imovel)
{
    m_recibo = nullptr;
    m_prestacao = nullptr;
    m_imovel = imovel;
    m_nota = nullptr;
    // The cached insurance values belong to the previous property; without this reset the next one
    // would print its period and amounts.
    m_seguro.reset();
}

void clPreImpresso::DefineNotaFiscal(TRegNotaFiscal *nota)
{
    m_recibo = nullptr;
    m_prestacao = nullptr;
    m_imovel = nullptr;
    m_nota = nota;
    m_seguro.reset();
}

Currency clPreImpresso::SomaContas(int tplIsn) const
{
    Currency soma;
    const std::vector<std::shared_ptr<clRegConta>> *contas = nullptr;
    int status = 0;
    if (PRE_TIP_REP == tipo_documento_pre::Recibo && m_recibo) {
        contas = &m_recibo->Contas;
        status = m_recibo->Status;
    } else if (PRE_TIP_REP == tipo_documento_pre::PrestacaoContas && m_prestacao) {
        contas = &m_prestacao->Contas;
        status = m_prestacao->Status;
    }
    if (!contas)
        return soma;
    for (const auto &c : *contas)
        if (c && c->IsnTipoLancamento == tplIsn)
            soma += valorContaPre(*c, status);
    return soma;
}

// Worked out at the first request and kept until a Define method resets it, so the many insurance
// fields of one document share one set of lookups and agree with each other.
const ValoresSeguro &clPreImpresso::Seguro()
{
    if (!m_seguro) {
        ValoresSeguro s;
        // Starting from zero dates, a property without a period prints blank dates and zeros in
        // the separate parts. Without a property the amounts stay at their initial values too.
        s.Inicio = zeroDateTime();
        s.Fim = zeroDateTime();
        if (m_imovel) {
            fgPegaVigenciaSeguroIncendio(m_imovel->Isn, s.Inicio, s.Fim);
            s.ValorSegurado = fgPegaValorSeguroImovel(m_imovel->Isn);
            s.Taxa = m_imovel->Finalidade == 1 ? gPrmValTaxSegRes : gPrmValTaxSegCom;
            // The rates are percentages, and multiplying before dividing by 100 keeps their
            // decimals. A value of 200,000.00 at 0.5 gives a premium of 1,000.00; a tax rate of 2
            // on that premium gives 20.00, which is not added to the premium.
            s.Premio = fgDivideMoeda(fgMultiplicaMoeda(s.ValorSegurado, s.Taxa), Currency::fromUnits(100));
            s.TaxaIof = gPrmValTaxIof;
            s.ValorIof = fgDivideMoeda(fgMultiplicaMoeda(s.Premio, s.TaxaIof), Currency::fromUnits(100));
        }
        m_seguro = s;
    }
    return *m_seguro;
}

// The numeric side of TextoCampoEspecial, used by formulas. The codes are those of the text
// methods, so a new amount has to be added in both places; a code that yields text only, or any
// invoice field, counts as zero here.
Currency clPreImpresso::ValorCampoEspecial(int tipoDocumento, int codigo)
{
    if (tipoDocumento == tipo_documento_pre::Recibo && m_recibo) {
        switch (codigo) {
        case 11: return m_recibo->JurosDia;
        case 12: return m_recibo->Multa;
        case 13: return m_recibo->AluguelBase;
        case 14: return m_recibo->Desconto;
        case 15: return m_recibo->Total;
        case 20: return m_recibo->TotalCorrigido;
        case 21: return m_recibo->TotalJuros;
        default: return Currency();
        }
    }
    if (tipoDocumento == tipo_documento_pre::PrestacaoContas && m_prestacao)
        return codigo == 7 ? m_prestacao->ValorLiquido : Currency();
    if (tipoDocumento == tipo_documento_pre::SeguroIncendio && m_imovel) {
        switch (codigo) {
        case 13: return Seguro().ValorSegurado;
        case 14: return Seguro().Taxa;
        case 23: return Seguro().TaxaIof;
        case 24: return Seguro().ValorIof;
        case 25: return Seguro().Premio;
        default: return Currency();
        }
    }
    return Currency();
}

QString clPreImpresso::TextoCampoEspecial(int tipoDocumento, int codigo)
{
    QString texto;
    // The text methods dereference their source without a test, so each is called only when its
    // pointer is set.
    switch (tipoDocumento) {
    case tipo_documento_pre::PrestacaoContas:
        texto = m_prestacao ? textoPrestacao(codigo) : QString();
        break;
    case tipo_documento_pre::Recibo:
        texto = m_recibo ? textoRecibo(codigo) : QString();
        break;
    case tipo_documento_pre::SeguroIncendio:
        texto = m_imovel ? textoSeguro(codigo) : QString();
        break;
    // Any type other than the three above is treated as an invoice; fgNomeCampoEspecialPreImpresso
    // follows the same rule.
    default:
        texto = m_nota ? textoNota(codigo) : QString();
        break;
    }
    // Applied once for all sources, so "São João" comes out as "Sao Joao" whichever method
    // produced it.
    return fgRemoveAcentos(texto);
}

QString clPreImpresso::textoSeguro(int codigo)
{
    clImovel &imo = *m_imovel;
    switch (codigo) {
    case 0: return gNomeAdministradora;
    case 1: return formatMaskText(QStringLiteral("99.999.999/9999-99;0"), gCnpjEmpresaNumeros);
    case 2: return fgPegaNomeProprietarioImovel(imo.Isn, true);
    case 3: return mascaraCpfCnpjPre(fgPegaCpfCnpjPessoa(fgPegaProprietarioImovel(imo.Isn)));
    case 4: return fgPegaNomeInquilinoImovel(imo.Isn);
    case 5: return mascaraCpfCnpjPre(fgPegaCpfCnpjPessoa(fgPegaTitularContratoImovel(imo.Isn)));
    case 6: return imo.Logradouro + QStringLiteral(", ") + imo.Numero + u' ' + imo.Complemento;
    // This mask has no dot after the second digit, unlike the one in cepMascaradoPre.
    case 7: return formatMaskText(QStringLiteral("99999-999;0"), fgPegaCepImovel(imo.Isn));
    case 8: return imo.Bairro;
    case 9: return fgPegaCidadeImovel(imo.Isn);
    case 10: return fgPegaUfImovel(imo.Isn);
    case 11: return dataCurta(Seguro().Inicio);
    case 12: return dataCurta(Seguro().Fim);
    case 13: return fgFormataMoedaPreImpresso(Seguro().ValorSegurado);
    case 14: return currToStr(Seguro().Taxa);
    case 15: return gNomeLocalidadeEmpresa;
    case 16: return formatDateTime(kPadraoDataExtenso, fgPegaDataServidor().startOfDay());
    // The six date parts go through parteData, so a missing period fills their boxes with zeros
    // where codes 11 and 12 print blank.
    case 17: return parteData(QStringLiteral("dd"), Seguro().Inicio, 2);
    case 18: return parteData(QStringLiteral("mm"), Seguro().Inicio, 2);
    case 19: return parteData(QStringLiteral("yyyy"), Seguro().Inicio, 4);
    case 20: return parteData(QStringLiteral("dd"), Seguro().Fim, 2);
    case 21: return parteData(QStringLiteral("mm"), Seguro().Fim, 2);
    case 22: return parteData(QStringLiteral("yyyy"), Seguro().Fim, 4);
    case 23: return formatCurr(QStringLiteral("#,###,##0.00\"%\""), Seguro().TaxaIof);
    case 24: return fgFormataMoedaPreImpresso(Seguro().ValorIof);
    case 25: return fgFormataMoedaPreImpresso(Seguro().Premio);
    case 26: {
        // Without a period there is no month to take the first day of: blank, as the period's dates.
        const QDateTime inicio = Seguro().Inicio;
        if (dataCurta(inicio).isEmpty())
            return QString();
        // The first day of the month in which the period starts: a start on 17/03/2024 prints the
        // date of 01/03/2024 in words.
        return formatDateTime(kPadraoDataExtenso, QDate(inicio.date().year(), inicio.date().month(), 1).startOfDay());
    }
    default: return QString();
    }
}

QString clPreImpresso::textoRecibo(int codigo)
{
    const TRegRecibo &r = *m_recibo;
    switch (codigo) {
    case 0: return r.NomeTitular;
    case 1: return r.DocumentoTitular;
    case 2: return r.Endereco;
    case 3: return r.Bairro;
    case 4: return r.NomeProprietario;
    case 5: return r.DocumentoProprietario;
    // Filled with zeros to nine digits, so 1234 prints as "000001234".
    case 6: return fgPreencheEsquerda(QString::number(r.Numero), u'0', 9);
    // With the parameter on, a valid grace date takes the place of the due date; without one the
    // due date still prints.
    case 7: return dataCurta(gPr2TipCarVenPim && r.Carencia.isValid() ? r.Carencia : r.Vencimento);
    case 8: return dataCurta(fgPegaDataServidor());
    case 9: return dataCurta(r.Carencia);
    case 10: return dataCurta(fgCalculaProximoReajusteImovel(r.Imovel, r.Vencimento.startOfDay()));
    case 11: return fgFormataMoedaPreImpresso(r.JurosDia);
    case 12: return fgFormataMoedaPreImpresso(r.Multa);
    case 13: return fgFormataMoedaPreImpresso(r.AluguelBase);
    case 14: return fgFormataMoedaPreImpresso(r.Desconto);
    case 15: return fgFormataMoedaPreImpresso(r.Total);
    case 16: {
        if (!r.Vencimento.isValid())
            return QString();
        // A due date after the 20th belongs to its own month, an earlier one to the month before:
        // 25/03/2024 prints "03/2024", 20/03/2024 prints "02/2024" and 05/01/2024 prints
        // "12/2023".
        const QDate d = r.Vencimento.day() > 20 ? r.Vencimento : r.Vencimento.addMonths(-1);
        return formatDateTime(QStringLiteral("mm/yyyy"), d.startOfDay());
    }
    // The day, month and year come from the server's date, like the issue date in code 8, and not
    // from the receipt or the workstation's clock.
    case 17: return formatDateTime(QStringLiteral("dd"), fgPegaDataServidor().startOfDay());
    case 18: return formatDateTime(QStringLiteral("mmmm"), fgPegaDataServidor().startOfDay());
    case 19: return formatDateTime(QStringLiteral("yyyy"), fgPegaDataServidor().startOfDay());
    case 20: return fgFormataMoedaPreImpresso(r.TotalCorrigido);
    case 21: return fgFormataMoedaPreImpresso(r.TotalJuros);
    case 22: return cepMascaradoPre(r.Cep);
    default: return QString();
    }
}

QString clPreImpresso::textoPrestacao(int codigo)
{
    const TRegPrestacaoContas &p = *m_prestacao;
    switch (codigo) {
    case 0: return p.NomeProprietario;
    case 1: return p.DocumentoProprietario;
    case 2: return dataCurta(p.Vencimento);
    case 3: return fgPreencheEsquerda(QString::number(p.Numero), u'0', 9);
    // Address, district, postcode, city and state are looked up by the person's key at printing
    // time; the other texts come from the statement record.
    case 4: return fgPegaEnderecoPessoa(p.Pessoa, false, false);
    case 5: return fgPegaBairroPessoa(p.Pessoa);
    case 6: return dataCurta(fgPegaDataServidor());
    case 7: return fgFormataMoedaPreImpresso(p.ValorLiquido);
    case 8:
        switch (p.TipoPagamento) {
        case 1: return QStringLiteral("CAR");
        case 2: return QStringLiteral("DEP");
        case 3: return QStringLiteral("DOC");
        default: return QString();
        }
    case 9: return p.BancoPagamento;
    case 10: return cepMascaradoPre(fgPegaCepPessoa(p.Pessoa));
    case 11: return fgPegaCidadePessoa(p.Pessoa);
    case 12: return fgPegaUfPessoa(p.Pessoa);
    default: return QString();
    }
}

QString clPreImpresso::textoNota(int codigo)
{
    const TRegNotaFiscal &n = *m_nota;
    // An invoice without a valid issue date takes the server's date. The separate parts and the
    // full date all use this one value, so they agree with each other.
    const QDate emissao = n.DataEmissao.isValid() ? n.DataEmissao : fgPegaDataServidor();
    // The limit itself is excluded: services of 5,000.00 give no withholding, 5,000.01 does. This
    // one condition governs codes 24 to 28, so the texts and the amount appear or vanish together.
    const bool retencao = n.TipoPessoa == 1 && n.TotalServicos > Currency::fromUnits(5000);
    switch (codigo) {
    case 0: return n.NomeCliente;
    case 1: return n.TipoLogradouro + QStringLiteral(". ") + n.Logradouro + u',' + n.Numero;
    case 2: return n.Bairro;
    case 3: return n.Cidade;
    case 4: return n.Uf;
    case 5: return fgPreencheEsquerda(n.Cep, u'0', 8);
    case 6: return fgFormataCpfCnpj(fgPegaCpfCnpjPessoa(n.Pessoa));
    case 7: return fgFormataCpfCnpj(fgPegaCgfPessoa(n.Pessoa));
    case 8:
    case 9: return QStringLiteral(" ");
    case 10: return QStringLiteral("01");
    case 11: return duasCasas(n.Total);
    case 12:
    case 13:
    case 14: return duasCasas(n.TotalServicos);
    case 15: return formatDateTime(QStringLiteral("dd"), emissao.startOfDay());
    case 16: return formatDateTime(QStringLiteral("mm"), emissao.startOfDay());
    case 17: {
        QString nome;
        fgPegaNomeMes(formatDateTime(QStringLiteral("mm"), emissao.startOfDay()), nome);
        return nome;
    }
    case 18: return formatDateTime(QStringLiteral("yyyy"), emissao.startOfDay());
    case 19: return dataCurta(emissao);
    case 20: return dataCurta(n.DataPC);
    case 21: return fgPreencheEsquerda(QString::number(n.NumeroPC), u'0', 8);
    case 22: return currToStr(n.Aliquota);
    case 23: return currToStr(n.ValorImposto);
    case 24: return retencao ? QStringLiteral("IN-381 Ret. na Fonte de Contribuicoes sociais") : QStringLiteral(" ");
    case 25: return retencao ? QStringLiteral("PIS/PASEP 0.65%") : QStringLiteral(" ");
    case 26: return retencao ? QStringLiteral("COFINS 3%") : QStringLiteral(" ");
    case 27: return retencao ? QStringLiteral("CSLL 1%") : QStringLiteral(" ");
    case 28:
        // Raw 465 is 0.0465, the sum of the 0.65%, 3% and 1% in the texts above, so 10,000.00
        // gives 465.00. A change to one of those rates must be made here as well.
        return retencao ? duasCasas(fgMultiplicaMoeda(n.TotalServicos, Currency::fromRaw(465))) : QStringLiteral(" ");
    case 29: return currToStr(n.ValorIR);
    case 30: return QString::number(n.NumeroNF);
    case 31: return n.MesAnoServico;
    default: return QString();
    }
}

// Gives the label for a special field code. Position in each table is the code itself, matching
// the cases of textoSeguro, textoRecibo, textoPrestacao and textoNota; inserting a label in the
// middle would shift the names of the codes after it.
QString fgNomeCampoEspecialPreImpresso(int tipoDocumento, int codigo)
{
    static const char *const seguro[] = {
        "Imobiliária", "CGC da Imobiliária", "Proprietário", "CPF/CGC do Proprietário", "Inquilino",
        "CPF/CGC do inquilino", "Endereço do imóvel", "CEP do imóvel", "Bairro do imóvel", "Cidade do imóvel",
        "UF do imóvel", "Início da Vigência", "Fim da Vigência", "Valor segurado", "Taxa", "Local", "Data Atual",
        "Dia do início da vigência", "Mês do início da vigência", "Ano do início da vigência", "Dia do Fim da vigência",
        "Mês do Fim da vigência", "Ano do Fim da vigência", "Taxa de IOF", "Valor de IOF", "SubTotal", "Data do Seguro",
    };
    static const char *const recibo[] = {
        "Titular", "CPF/CGC do Titular", "Endereço de Cobrança", "Bairro de Cobrança", "Proprietário",
        "CPF/CGC Proprietário", "Número do Recibo", "Data de Vencimento", "Data de Emissão", "Carência até dia",
        "Reajuste", "Mora / Dia", "Valor da Multa", "Aluguel Base", "Desconto", "Total", "Mês/Ano", "Dia", "Mês", "Ano",
        "Total Corrigido", "Total de Juros Calculado", "Cep para cobrança",
    };
    static const char *const prestacao[] = {
        "Proprietário", "CPF/CGC do Proprietário", "Vencimento da PC", "Número da PC", "Endereço do Proprietário",
        "Bairro do Proprietário", "Data de Emissão", "Valor Líquido", "Tipo do Pagamento", "Banco de Pagamento",
        "Cep do Proprietário", "Cidade do Proprietário", "Estado do Proprietário",
    };
    static const char *const nota[] = {
        "Nome", "Endereço", "Bairro", "Cidade", "UF", "CEP", "CPF/CNPJ", "CGF Nº", "Condições Pgto", "Vencimentos ",
        "Quantidade", "Total", "Total dos Serviços", "Valor Desconto", "Valor Total da Nota", "Dia Emissão",
        "Mês Emissão", "Mês Emissão (Extenso)", "Ano Emissão", "Data de Emissão", "Data da PC", "Nº da PC",
        "Alíquota Imposto", "Valor Imposto", "Texto Geral imposto", "Texto para PIS/PASEP", "Texto para COFINS",
        "Texto para CSLL", "Valor impostos pessoa juridica", "Valor Imposto de Renda", "Numero da Nota Fiscal",
        "Mês/Ano Prestação do Serviço",
    };
    // Taking the table by reference keeps its array type, so std::size knows its length and each
    // table has its own limit. A code outside it gives an empty name instead of a read past the
    // end.
    const auto nome = [codigo](const auto &tabela) {
        return codigo >= 0 && codigo < int(std::size(tabela)) ? QString::fromUtf8(tabela[codigo]) : QString();
    };
    switch (tipoDocumento) {
    case tipo_documento_pre::PrestacaoContas: return nome(prestacao);
    case tipo_documento_pre::Recibo: return nome(recibo);
    case tipo_documento_pre::SeguroIncendio: return nome(seguro);
    default: return nome(nota);
    }
}
