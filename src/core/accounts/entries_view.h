#pragma once
// "Confirmação de Lançamentos": what an entry launch would write, shown before anything is
// written. The launching screen fills the public texts and the property list, lets the
// entry recorder list its rows into LsvLancamentos (fgLancaConta with the list view),
// shows the dialog modally and, on Accepted, runs the recorder again to write. Nothing is
// open on the database while the dialog waits: the preview takes no transaction, and the
// writing pass starts its own only after the user confirmed.

#include <QDialog>
#include <QStringList>

class QComboBox;
class QGroupBox;
class QHeaderView;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class TFrmVisualizacaoLancamentos : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmVisualizacaoLancamentos(QWidget *parent = nullptr);

    // Set by the caller before showing.
    QString Natureza;               // "Débito" or "Crédito"
    QString TipoLancamento;         // the entry type's text; kept, not shown
    QString Destino;
    QString VencimentoInicial;
    QString ValorParcela;
    QString Quantidade;
    QStringList Imoveis;            // descriptions of the launch's properties

    // Copies the texts into their edits and the properties into cbbImovel, the first
    // one selected. Runs when the dialog is shown.
    void FormActivate();

    QGroupBox *grbDadosLancamento = nullptr;
    QLineEdit *edNatureza = nullptr;
    QLineEdit *edVencimentoinicial = nullptr;
    QLineEdit *EdValorParcela = nullptr;
    QLineEdit *edQuantidade = nullptr;
    QLineEdit *EdDestino = nullptr;
    QComboBox *cbbImovel = nullptr;
    QHeaderView *hdrOrcamento = nullptr;
    QTreeWidget *LsvLancamentos = nullptr;
    QPushButton *btConfirmar = nullptr;
    QPushButton *btCancelar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};
