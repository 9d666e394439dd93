#pragma once
// The statement of the administration-contract search: the filters of its five pages in,
// the lines of one SELECT on TAB_CTA and the values of its named parameters out. Nothing
// here reads the window or the database, so every filter can be checked on its own.
//
//   FiltrosContratosAdm f;                    // the window's initial state
//   f.logradouro = QStringLiteral("RUA D'AJUDA");
//   const ConsultaContratosAdm c = fgMontaConsultaContratosAdm(f);
//   q.sql(c.sql());
//   c.aplicaParametros(q);
//   q.open();
//
// Joins go before the "WHERE" line, conditions after the last line, in the order of the
// filters; the ORDER BY line ends the statement. Every value typed or chosen reaches the
// engine as a bound parameter: the text holds constants only.

#include "platform/money/currency.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>

class Query;

// "Sim"/"Não" of a switch filter; Nenhum while its box is not ticked.
enum class ChaveFiltroAdm { Nenhum = -1, Nao = 0, Sim = 1 };

// rdgGarantia, in its order.
enum class GarantiaFiltroAdm { Todas = 0, Ilimitada, Limitada };

struct FiltrosContratosAdm
{
    // "&Filtros Gerais"
    QString descricao;                  // ED_DESCONAD
    QDate dataInicial, dataFinal;       // CTA_DAT
    QString proprietario;               // ED_NOM
    int gerenteIsn = -1;                // -1: blank item
    int filialAdmIsn = -1;              // -1: "< Todos >", 0: "MATRIZ"

    // "Situação do contrato": all ticked when the window opens
    bool elaboracao = true;
    bool proposta = true;
    bool ativo = true;
    bool renegociado = true;
    bool cancelado = true;
    bool encerrado = true;

    // Guarantees and switches
    GarantiaFiltroAdm garantia = GarantiaFiltroAdm::Todas;
    int mesesGarantia = 0;              // medQtdMeses, 0 when empty
    ChaveFiltroAdm restauracao = ChaveFiltroAdm::Nenhum;     // CTA_TIP_RES
    ChaveFiltroAdm aluguel = ChaveFiltroAdm::Nenhum;         // CTA_TIP_ALU
    ChaveFiltroAdm encargos = ChaveFiltroAdm::Nenhum;        // CTA_TIP_ENC
    ChaveFiltroAdm comissaoEncargos = ChaveFiltroAdm::Nenhum; // CTA_TIP_COM_ENC
    ChaveFiltroAdm comissaoVistoria = ChaveFiltroAdm::Nenhum; // CTA_TIP_COM_VIS
    ChaveFiltroAdm placas = ChaveFiltroAdm::Nenhum;          // CTA_TIP_DEB_PLA
    std::optional<Currency> comissao;   // medValComis
    bool somenteComissaoExtra = false;
    int diaPrestacaoContas = -1;        // medDiaPC, -1 when empty

    // Dates
    QDate cancelamentoInicio, cancelamentoFim;  // medDatCanc1 / 2
    QDate aprovacaoInicio, aprovacaoFim;        // medDatApr1 / 2
    bool considerarRenegociacoes = false;

    // Property filters: -1 for the first item of a combo, empty texts and -1 numbers unset
    int paisIsn = -1;
    int estadoIsn = -1;
    int localIsn = -1;
    int bairroIsn = -1;
    QString tipoLogradouro;             // the combo's text; empty for "< Todos >"
    QString logradouro;
    QString cep;                        // digits are taken
    int numero = -1;
    QString codigoEspecial;

    bool temFiltroImovel() const;
};

// One value of the statement: its parameter name and value; money is bound as Currency.
struct ValorConsultaAdm
{
    QString nome;
    QVariant valor;
    std::optional<Currency> moeda;
};

struct ConsultaContratosAdm
{
    QStringList linhas;
    QVector<ValorConsultaAdm> valores;

    QString sql() const { return linhas.join(QLatin1Char('\n')); }
    // The value bound to a parameter (null QVariant when there is none; money as its raw).
    QVariant valor(const QString &nome) const;
    void aplicaParametros(Query &consulta) const;
};

// The base statement of QR_CONAD: one clause per line, "WHERE" alone on its line, "1 = 1".
QStringList fgSqlBaseContratosAdm();

// Builds the statement.
ConsultaContratosAdm fgMontaConsultaContratosAdm(const FiltrosContratosAdm &filtros);

// The status text of a contract node ("Em elaboração", ...); empty for any other status.
QString fgTextoSituacaoContratoAdm(int status);
