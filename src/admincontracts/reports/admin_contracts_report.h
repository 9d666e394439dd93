#pragma once
// "Relatório de Contratos de Administração": one block per contract of the search's result
// (general data and switches) and, as chosen, its extra-commission instalments, its
// properties and its owners, each list framed above its first line and below its last.
//
//   OpcoesRelatorioCta o{true, true, true};
//   RestricoesRelatorioCta r;                     // the search's location and owner filters
//   auto relatorio = fgMontaRelatorioContratosAdm({12, 13}, o, r);
//   relatorio->preview(this);

#include <QDialog>
#include <QString>
#include <QVector>
#include <memory>

class QCheckBox;
class QPushButton;
namespace report {
class Report;
}

struct OpcoesRelatorioCta
{
    bool comissoes = false;      // "Comissões Extras"
    bool imoveis = false;        // "Imóveis"
    bool proprietarios = false;  // "Proprietários"
};

// The texts of the search's filters printed in the page header; empty when not set.
struct RestricoesRelatorioCta
{
    QString pais, estado, localidade, bairro, proprietario;
};

// One printed line of the report, in order.
struct LinhaRelatorioCta
{
    enum class Tipo { Contrato, Lista };
    Tipo tipo = Tipo::Contrato;
    int ctaIsn = 0;
    QString titulo;        // the list's title on its first line; empty on the others
    QString texto;
    bool molduraAcima = false;
    bool molduraAbaixo = false;
};

// The lines of the given contracts (database errors reach the caller).
QVector<LinhaRelatorioCta> fgLinhasRelatorioContratosAdm(const QVector<int> &contratos, const OpcoesRelatorioCta &opcoes);

// The header's location restriction: "País : X ; Estado : Y ; " for the filled ones.
QString fgRestricaoLocalizacaoCta(const RestricoesRelatorioCta &r);

std::unique_ptr<report::Report> fgMontaRelatorioContratosAdm(const QVector<int> &contratos, const OpcoesRelatorioCta &opcoes,
                                                             const RestricoesRelatorioCta &restricoes);

// "Consulta de Contratos": the three switches, "&Imprimir" shows the report's preview.
class TFrmparametrosimpressaocontratos : public QDialog
{
    Q_OBJECT

public:
    TFrmparametrosimpressaocontratos(const QVector<int> &contratos, const RestricoesRelatorioCta &restricoes,
                                     QWidget *parent = nullptr);

    QCheckBox *ckbcomissao = nullptr;
    QCheckBox *ckbimovel = nullptr;
    QCheckBox *ckbproprietario = nullptr;
    QPushButton *bbtImprimir = nullptr;
    QPushButton *bbtCancelar = nullptr;

    OpcoesRelatorioCta Opcoes() const;
    void bbtImprimirClick();

private:
    QVector<int> m_contratos;
    RestricoesRelatorioCta m_restricoes;
};
