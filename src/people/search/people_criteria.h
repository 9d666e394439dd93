#pragma once
// What the people search looks for, and the statement it builds from it.
//
// The criteria pages fill a CriteriosPessoas; fgMontaConsultaPessoas turns it into the
// search's statement: the base statement, the caller's join and condition, then one line
// per criterion that applies (joins go before the WHERE line). It reads no widget and no
// database, and every value the user typed travels as a named parameter:
//
//   CriteriosPessoas c;
//   c.nome = "SILVA";
//   c.funcoes = CriteriosPessoas::apenas(FuncaoPessoa::Proprietario);
//   const auto consulta = fgMontaConsultaPessoas(fgSqlBaseConsultaPessoas(), {}, {}, c);
//   if (!consulta) ...                      // the amount criterion lacks its period
//   QR_LOC.sql(consulta->texto + " Order By PES.PES_NOM");
//   consulta->aplicaParametros(QR_LOC);

#include "core/services/sql_helpers.h"
#include "platform/money/currency.h"

#include <QDate>
#include <QString>
#include <bitset>
#include <optional>

// The role boxes of the search, in the order the page shows them.
enum class FuncaoPessoa {
    Inquilino,
    Fiador,
    Proprietario,
    Funcionario,
    Vistoriador,
    Advogado,
    Cobrador,
    Procurador,
    Inventariante,
    Gerente,
    AdmCondominio,
};
inline constexpr int kQtdFuncoesPessoa = 11;
using FuncoesPessoa = std::bitset<kQtdFuncoesPessoa>;

// Two dates of a period, either of them possibly not given (a null date).
struct PeriodoPesquisa
{
    QDate inicio;
    QDate fim;

    bool informado() const { return inicio.isValid() || fim.isValid(); }
    bool completo() const { return inicio.isValid() && fim.isValid(); }
};

// rdgTipoPessoa
inline constexpr int kTipoPessoaTodos = 0;
inline constexpr int kTipoPessoaFisica = 1;
inline constexpr int kTipoPessoaJuridica = 2;

// rdgEmail
inline constexpr int kEmailEmBranco = 0;
inline constexpr int kEmailPreenchido = 1;
inline constexpr int kEmailTodos = 2;

// cbbNegativacao
inline constexpr int kNegativacaoTodos = 0;
inline constexpr int kNegativacaoNenhuma = 1;
inline constexpr int kNegativacaoSerasa = 2;
inline constexpr int kNegativacaoSpc = 3;
inline constexpr int kNegativacaoAmbas = 4;

// The search's criteria as the pages hold them. A combo gives its key only when one of its
// rows is chosen (not its first, special item); a digits field gives its value only when
// something was typed.
struct CriteriosPessoas
{
    // "Filtros Gerais"
    QString nome;                         // as typed; blanks alone are no criterion
    int tipoPessoa = kTipoPessoaTodos;
    QString numeroCpfCgc;                 // the digits typed in the CPF/CNPJ edit
    std::optional<int> estadoCivil;       // ECV_ISN
    std::optional<int> profissao;         // PRF_ISN
    std::optional<int> atividade;         // ATC_ISN
    bool emElaboracao = false;
    bool completo = false;
    bool somenteEspolios = false;
    std::optional<int> mesAniversario;

    // "Filtros por Localização"
    std::optional<int> pais;
    std::optional<int> estado;
    std::optional<int> localidade;
    std::optional<int> bairro;
    QString logradouro;

    // "Filtros por Função no Sistema": every box ticked at start.
    FuncoesPessoa funcoes = FuncoesPessoa().set();

    // "Filtros por Datas"
    PeriodoPesquisa aprovacaoContrato;        // tenants and buyers
    PeriodoPesquisa aprovacaoAdministracao;   // owners
    bool carenciaDias = false;
    std::optional<int> qtdDiasCarencia;
    bool carenciaAteDia = false;
    std::optional<int> diaCarencia;
    bool semCarencia = false;
    PeriodoPesquisa proposta;
    PeriodoPesquisa prestacoesContas;         // owner statements issued

    // "Filtros por Valores"
    std::optional<Currency> valorRecebido;
    PeriodoPesquisa periodoValores;

    // "Outros"
    QString letraInicial;
    QString letraFinal;
    std::optional<int> tipoRepasse;           // TRE_ISN
    bool comissaoExtra = false;
    bool substitutoTributario = false;
    int email = kEmailTodos;
    int grupoImovel = 0;                      // CND_ISN; 0 all groups

    // "Outros 2"
    std::optional<int> filialAdm;             // 0 the head office, else FIL_ISN
    int negativacao = kNegativacaoTodos;
    QString cpfConjuge;                       // the digits typed

    bool funcao(FuncaoPessoa f) const { return funcoes.test(std::size_t(f)); }
    void marcaFuncao(FuncaoPessoa f, bool marcada) { funcoes.set(std::size_t(f), marcada); }
    static FuncoesPessoa apenas(FuncaoPessoa f) { return FuncoesPessoa().set(std::size_t(f)); }
};

// Whether a caller's join or condition is safe to add to a statement: no quote (no text
// literal), no parameter, no statement separator, no comment. Callers' fragments are
// constants and integer keys only, so nothing typed can ever reach the statement text.
bool fgFragmentoSqlSeguro(const QString &fragmento);

// The statement every people search starts from: the distinct persons with their street
// type and the columns of their natural-person row, a line "WHERE" and the condition 1 = 1.
QString fgSqlBaseConsultaPessoas();

// The search's statement for the criteria: the base with `juncaoAdicional` before its WHERE
// line and " AND " + `condicaoAdicional` after it (each only when not empty; both are the
// caller's own SQL, never typed by the user), then the criteria. No value is left for the
// caller to add but the ordering. Without a value, when the amount-received criterion is
// given without both dates of its period: the search must not run.
std::optional<FiltroSql> fgMontaConsultaPessoas(const QString &sqlBase, const QString &juncaoAdicional,
                                                const QString &condicaoAdicional, const CriteriosPessoas &criterios);
