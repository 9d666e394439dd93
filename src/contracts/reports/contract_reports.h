#pragma once
// The printed lists of the rent and sale contract search: the chooser
// TFrmParametrosImpressaoContratosLV ("Parametros de Impressão de Contratos de Locação/Venda")
// and its three reports over the search's result tree (its level-0 contract nodes, in order):
//
// - TFrmrelcontratoslocacaovenda, "Relatório de Contratos de Locação/Venda": one page per
//   contract, the search's restrictions in the page header, the general box and up to seven
//   sections. Each contract is read on the report's own queries: the search's query and its
//   position stay as they were.
// - TfrmRelContratoSimplificado: one line per contract with holder, owner and dates.
// - TfrmRelConSimplificadoFianca: one line per contract with rent, guarantee and deposit, and
//   both totals.
//
//   TFrmParametrosImpressaoContratosLV chooser(busca);
//   chooser.Busca = busca;                  // the search window (FR_CONCONLV)
//   chooser.exec();

#include "platform/money/currency.h"
#include "properties/reports/block_report.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QTreeWidget;
class RadioGroup;
class TFR_CONCONLV;

// The search's filters as the complete report's page header prints them.
struct RestricoesBuscaContratos
{
    QString gerais;        // after "Restrições Gerais :"
    QString status;        // after "Restrições de Status :"
    QString parametros;    // after "Restrições de Parâmetros :"
    QString aprovacao;     // after "Período de Aprovação :"
    QString proposta;      // after "Período de Proposta :"
    QString validade;      // after "Período de Validade "
    QString emissao;       // after "Período de Emissão :"
};
RestricoesBuscaContratos fgRestricoesBuscaContratos(const TFR_CONCONLV &busca);

// The sections of the complete report.
struct OpcoesRelatorioContratos
{
    bool inquilinos = true;
    bool imoveis = true;
    bool fiadores = true;
    bool encargos = true;
    bool parametrosFinanceiros = true;
    bool planoParcelas = true;
    bool proprietarios = true;
};

class TFrmrelcontratoslocacaovenda : public RelatorioDeBlocos
{
public:
    const QTreeWidget *Arvore = nullptr;
    RestricoesBuscaContratos Restricoes;
    OpcoesRelatorioContratos Opcoes;

private:
    void prepara(RelatorioBlocos &r) override;
};

class TfrmRelContratoSimplificado : public RelatorioDeBlocos
{
public:
    const QTreeWidget *Arvore = nullptr;
    QString TotalRegistros;   // the search's count text

private:
    void prepara(RelatorioBlocos &r) override;
};

class TfrmRelConSimplificadoFianca : public RelatorioDeBlocos
{
public:
    const QTreeWidget *Arvore = nullptr;
    QString TotalRegistros;
    // The totals of the last layout.
    Currency TotalAluguel;
    Currency TotalCaucao;

private:
    void prepara(RelatorioBlocos &r) override;
};

// "CPF Nº " or "CNPJ Nº " with the document in its layout, as the report lines print it.
QString fgDocumentoRelatorioContratos(const QString &nome, const QString &documento);

class TFrmParametrosImpressaoContratosLV : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmParametrosImpressaoContratosLV(QWidget *parent = nullptr);

    // The search whose tree, filters and count are printed.
    TFR_CONCONLV *Busca = nullptr;
    // Shows a report; the preview by default.
    std::function<void(RelatorioDeBlocos &)> MostraRelatorio;

    void Imprime();

    RadioGroup *rdgTipoRel = nullptr;
    QGroupBox *grbdadosRelCompleto = nullptr;
    QCheckBox *ckbInquilinos = nullptr;
    QCheckBox *ckbImoveis = nullptr;
    QCheckBox *ckbFiadores = nullptr;
    QCheckBox *ckbEncargos = nullptr;
    QCheckBox *ckbParametros = nullptr;
    QCheckBox *ckbParcelas = nullptr;
    QCheckBox *ckbProprietarios = nullptr;
    QPushButton *bbtImprimir = nullptr;
    QPushButton *bbtCancelar = nullptr;

private:
    void tipoAlterado(int indice);
};
