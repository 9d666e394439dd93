#pragma once
// "Relatório de Condomínios": the groups of the group search's tree, in tree order, with
// (by the option of "Parâmetros de impressão de Condomínio") their units and the units'
// exemptions. The report reads the group records the tree holds; it queries nothing again.

#include "core/forms/record_dialog.h"
#include "platform/report/report.h"

#include <QDialog>
#include <memory>

class QPushButton;
class QTreeWidget;
class RadioGroup;

class TFrmrelatorioCondominio
{
public:
    // The report over the root nodes of the tree (each holding a loaded group).
    explicit TFrmrelatorioCondominio(const QTreeWidget *arvore);
    ~TFrmrelatorioCondominio();

    bool ImprimeImoveis = false;
    bool ImprimeEncargos = false;

    // Builds the bands and the lines; the report then lays out or previews.
    report::Report &QckCondominio();

private:
    struct Linha;
    const QTreeWidget *m_arvore;
    std::unique_ptr<report::Report> m_relatorio;
    std::vector<Linha> m_linhas;
    int m_atual = 0;
};

// "Parâmetros de impressão de Condomínio": the three options, then the preview.
class TFrmparametrosimpressaocondominios : public DialogoRegistro
{
    Q_OBJECT

public:
    explicit TFrmparametrosimpressaocondominios(QWidget *parent = nullptr);

    // The tree to print; the group search's own when none is set.
    const QTreeWidget *Arvore = nullptr;

    RadioGroup *RgpParametros = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnCancelar = nullptr;

    void btnImprimirClick();
};
