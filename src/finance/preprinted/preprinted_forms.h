#pragma once
// Pre-printed forms: the agency's stationery already carries its boxes and labels, and the
// program types values at the right line and column. A form (TAB_PRE) has its fields
// (TAB_CPI) and, for computed fields, formula lines (TAB_FPI). The definitions are kept by
// other programs and only read here.
//
//   clPreImpresso pre;
//   if (!pre.Carrega(preIsn)) return;        // the failure was shown and logged
//   pre.DefineImovel(imovel);                 // the document in hand
//   for (auto &campo : pre.Campos) campo->CalculaTextos(); ... campo->TextoImpressao() ...
//
// Document kinds (PRE_TIP_REP): 1 owner statement, 2 rent receipt, 3 fire-insurance
// certificate of a property, any other a service invoice.

#include "finance/preprinted/receipt_records.h"
#include "platform/money/currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Query;
class clImovel;
class clRegConta;
class clCampo;
class clPreImpresso;

namespace tipo_documento_pre {
inline constexpr int PrestacaoContas = 1;
inline constexpr int Recibo = 2;
inline constexpr int SeguroIncendio = 3;
inline constexpr int NotaFiscal = 4;
} // namespace tipo_documento_pre

// An owner statement as its list hands it over.
struct TRegPrestacaoContas
{
    int Isn = 0;                 // REP_ISN of the statement (its numbering rows)
    int Numero = 0;
    int Pessoa = 0;              // the owner's PES_ISN
    QString NomeProprietario;
    QString DocumentoProprietario;
    QDate Vencimento;
    Currency ValorLiquido;
    int TipoPagamento = 0;       // 1 "CAR", 2 "DEP", 3 "DOC"
    QString BancoPagamento;
    int Status = 0;
    std::vector<std::shared_ptr<clRegConta>> Contas;
};

// A service invoice as its list hands it over.
struct TRegNotaFiscal
{
    int Isn = 0;                 // INF_ISN
    int NumeroPC = 0;
    QDate DataPC;
    int Pessoa = 0;
    int NumeroNF = 0;
    QString NomeCliente;
    QString TipoLogradouro;
    QString Logradouro;
    QString Numero;
    QString Bairro;
    QString Cidade;
    QString Uf;
    QString Cep;
    int TipoPessoa = 0;          // 1 legal person
    Currency Total;
    Currency TotalServicos;
    Currency Aliquota;
    Currency ValorImposto;
    Currency ValorIR;
    QDate DataEmissao;
    QString MesAnoServico;
};

// One formula line of a computed field.
class clLinhaFormula
{
public:
    int FPI_ISN = 0;
    int CPI_ISN = 0;
    int TPL_ISN = 0;
    int FPI_TIP_CAMPO = 0;       // operand: 1 constant, 2 account, 3 special field
    int FPI_TIP_CAMPO_ESP = 0;
    int FPI_TIP_OPE = 0;         // 0 "+", 1 "-", 2 "*", 3 "/"
    int FPI_NUM_SEQ = 0;
    Currency FPI_DES_CONST;
    QString TPL_DES;
    int TipoDocumento = -1;
    clCampo *Campo = nullptr;
};

// One field of a form and the texts it prints for the document in hand.
class clCampo
{
public:
    int CPI_ISN = 0;
    int PRE_ISN = 0;
    int TPL_ISN = 0;
    int CPI_NUM_LIN = 0;
    int CPI_NUM_COL = 0;
    int CPI_QTD_CARAC = 0;
    int CPI_TIP_CAMPO = 0;       // 1 constant, 2 account, 3 special field, 4 formula
    QString CPI_DES_CONST;
    int CPI_TIP_CAMPO_ESP = 0;
    int CPI_TIP_ALIN = 0;        // 1 right, anything else left
    QString NomeTipo;            // "Constante", "Conta", "Campo especial", "Fórmula"
    QString TPL_DES;
    int TipoDocumento = -1;      // PRE_TIP_REP of its form; -1 when the form is missing
    std::vector<std::unique_ptr<clLinhaFormula>> Formula;
    clPreImpresso *PreImpresso = nullptr;
    QString TextoConta;
    QString TextoCampoEspecial;
    QString TextoFormula;

    // Fills the field from a TAB_CPI row and reads its formula lines. A failure is shown
    // and logged; the answer is then false.
    bool Carrega(const Query &linha);
    // Computes the text of the field's kind for the document in hand.
    void CalculaTextos();
    // What prints: the constant, or the text of the field's kind.
    QString TextoImpressao() const;
    // The width the printing pads to: the text's own length, but CPI_QTD_CARAC for a
    // special field.
    int LarguraImpressao() const;

private:
    void carregaLinhas();
};

// The values of a fire-insurance certificate.
struct ValoresSeguro
{
    QDateTime Inicio;            // the zero date when the property has no period
    QDateTime Fim;
    Currency ValorSegurado;
    Currency Taxa;
    Currency Premio;
    Currency TaxaIof;
    Currency ValorIof;
};

class clPreImpresso
{
public:
    clPreImpresso() = default;
    clPreImpresso(const clPreImpresso &) = delete;
    clPreImpresso &operator=(const clPreImpresso &) = delete;

    int PRE_ISN = 0;
    QString PRE_DES;
    int PRE_TIP_SEQ = 0;
    int PRE_TIP_CONF_IMP = 0;
    int PRE_NUM_SEQ = 0;
    int PRE_TIP_REP = 0;
    int PRE_QTD_LIN = 0;
    int PRE_QTD_COL = 0;
    std::vector<std::unique_ptr<clCampo>> Campos;

    // Reads the form and its fields in line and column order. A form that is not found
    // loads without fields. A failure is shown and logged; the answer is then false.
    bool Carrega(int preIsn);

    // The document in hand: exactly one of these.
    void DefineRecibo(TRegRecibo *recibo);
    void DefinePrestacaoContas(TRegPrestacaoContas *prestacao);
    void DefineImovel(clImovel *imovel);
    void DefineNotaFiscal(TRegNotaFiscal *nota);
    TRegRecibo *Recibo() const { return m_recibo; }
    TRegPrestacaoContas *PrestacaoContas() const { return m_prestacao; }
    clImovel *Imovel() const { return m_imovel; }
    TRegNotaFiscal *NotaFiscal() const { return m_nota; }

    // The sum over the document's accounts of the entry type (receipts and statements).
    Currency SomaContas(int tplIsn) const;
    // The numeric value of a special field (0 for a code without one).
    Currency ValorCampoEspecial(int tipoDocumento, int codigo);
    // The text of a special field, accents folded ("" for a code outside its kind's table).
    QString TextoCampoEspecial(int tipoDocumento, int codigo);
    // The insurance values of the property in hand, read once per document.
    const ValoresSeguro &Seguro();

private:
    QString textoSeguro(int codigo);
    QString textoRecibo(int codigo);
    QString textoPrestacao(int codigo);
    QString textoNota(int codigo);

    TRegRecibo *m_recibo = nullptr;
    TRegPrestacaoContas *m_prestacao = nullptr;
    clImovel *m_imovel = nullptr;
    TRegNotaFiscal *m_nota = nullptr;
    std::optional<ValoresSeguro> m_seguro;
};

// Money as the forms print it: "#,###,##0.00" (1.234,50).
QString fgFormataMoedaPreImpresso(Currency valor);
// Blanks in front while the text is not longer than n: n + 1 characters for a shorter text.
QString fgAlinhaDireitaPreImpresso(const QString &texto, int n);
// The formula of the lines applied strictly in order from 0: an operand of 0 is skipped,
// every step rounded half to even to four decimals. `operando` gives a line's operand.
Currency fgAvaliaFormula(const std::vector<std::unique_ptr<clLinhaFormula>> &linhas,
                         const std::function<Currency(const clLinhaFormula &)> &operando);
// a × b and a ÷ b of two amounts, rounded half to even to four decimals (÷ 0 gives 0).
Currency fgMultiplicaMoeda(Currency a, Currency b);
Currency fgDivideMoeda(Currency a, Currency b);
// The name of a special field in the form definitions ("Valor segurado"); "" for a code
// outside its document kind's table.
QString fgNomeCampoEspecialPreImpresso(int tipoDocumento, int codigo);
