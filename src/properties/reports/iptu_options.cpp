/*
 * Asks for one of two IPTU layouts in a small modal dialog and previews the chosen one over the
 * properties of a result tree. The dialog only holds the choice. fgImprimeRelatorioIPTU runs it,
 * reads the index, creates the matching report, hands it the tree and the total, and then prepares
 * and shows it.
 */
#include "properties/reports/iptu_options.h"

#include "core/services/system_log.h"
#include "platform/ui/radio_group.h"
#include "properties/reports/iptu_reports.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

TfrmOpcaoRelIPTU::TfrmOpcaoRelIPTU(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmOpcaoRelIPTU"));
    setWindowTitle(QStringLiteral("Opções de Relatório"));
    auto *v = new QVBoxLayout(this);
    rdgModelo = new RadioGroup(QStringLiteral("Escolha o modelo do relatório"), this);
    rdgModelo->setObjectName(QStringLiteral("rdgModelo"));
    rdgModelo->setItems({QStringLiteral("Modelo 1"), QStringLiteral("Modelo 2")});
    rdgModelo->setItemIndex(0);
    v->addWidget(rdgModelo);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    BT_OK = new QPushButton(QStringLiteral("Imprimir"), this);
    BT_OK->setObjectName(QStringLiteral("BT_OK"));
    BT_OK->setDefault(true);
    BT_FEC = new QPushButton(QStringLiteral("&Fechar"), this);
    BT_FEC->setObjectName(QStringLiteral("BT_FEC"));
    botoes->addWidget(BT_OK);
    botoes->addWidget(BT_FEC);
    v->addLayout(botoes);
    connect(BT_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BT_FEC, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumWidth(280);
}

void fgImprimeRelatorioIPTU(QWidget *dono, const QTreeWidget *ArvoreImoveis)
{
    // The choice is copied out so that the dialog, local to the inner block, is already destroyed
    // when the preview opens over dono.
    int modelo = 0;
    {
        TfrmOpcaoRelIPTU opcoes(dono);
        if (opcoes.exec() != QDialog::Accepted)
            return;
        modelo = opcoes.rdgModelo->itemIndex();
    }
    try {
        // The base pointer lets both models share the steps below. Index 1 is the second radio
        // item, "Modelo 2"; every other value, the preselected 0 included, gives model 1.
        std::unique_ptr<TfrmRelImoveisArvore> relatorio;
        if (modelo == 1)
            relatorio = std::make_unique<TfrmRelImoIPTUMod2>();
        else
            relatorio = std::make_unique<TfrmRelImoIPTU>();
        relatorio->ArvoreImoveis = ArvoreImoveis;
        // The total counts the properties, not the groups the user opened below them.
        relatorio->TotalImoveis = fgTotalPorImoveis(ArvoreImoveis);
        relatorio->Prepara();
        relatorio->qrpRelatorio.preview(dono);
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro gerando relatório de IPTU ") + QString::fromUtf8(e.what()));
        fgMostraMensagem(QString::fromUtf8(e.what()), QStringLiteral("Erro !!"), 4);
    }
}
