#pragma once
// The frame the mail-merge windows share: the destination file and its save prompt, the
// buttons "&Gerar Mala Direta ", "&Cancelar" and "&Fechar", and the progress panel with the
// total and loaded counters, shown while a run lasts. The window below it adds its own
// choices on top (addTop) and does the run in Gerar().
//
// A press of "&Cancelar" sets the cancel flag of the window's kind (it outlives the window,
// so a press while no run is active makes the next run ask at its first record); the run
// asks PerguntaCancelamento() before every record.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

class JanelaMalaDireta : public QDialog
{
    Q_OBJECT

public:
    // The destination caption until a file is chosen.
    static const QString DestinoNaoEscolhido;

    void spbCaminhoArqDestinoClick();
    void bbtCancelarClick();
    // The chosen destination, or "" while none was chosen.
    QString Destino() const;
    void DefineDestino(const QString &arquivo);
    // Whether the window stands at its taller height, the progress area's room open.
    bool Aberta() const { return m_aberta; }

protected:
    // `cancelado` is the cancel flag of the window's kind; the heights are the window's
    // height without and with the progress panel.
    JanelaMalaDireta(QWidget *owner, bool &cancelado, int alturaFechada, int alturaAberta);

    void addTop(QWidget *w);
    // The run behind "&Gerar Mala Direta ".
    virtual void Gerar() = 0;
    // The file types the save prompt offers for the destination (a Word document).
    virtual QString FiltroDestino() const;

    // When the cancel flag is up: asks whether to stop. Yes: true, the window closes its
    // progress area. No: the run goes on. The flag is down afterwards either way.
    bool PerguntaCancelamento();
    void MostraProgresso(bool mostra);
    void Abre(bool aberta);   // the height with or without the progress area
    void IniciaContagem(int total);
    void AvancaContagem(int feitos);

    // Walks the level-0 nodes of the tree, first to last: the cancel question before each,
    // then `le` with the node, then the count. False when the user cancelled.
    bool PercorreNos(const QTreeWidget *arvore, const std::function<void(const QTreeWidgetItem *)> &le);
    // The Word run: with a destination chosen, the progress area shows while `carrega`
    // fills the records (false: cancelled, nothing written); then the merge data file is
    // written and merged into the destination.
    void ExecutaMalaDiretaWord(const QStringList &campos,
                               const std::function<bool(QVector<QStringList> &registros)> &carrega);

    QLabel *stxArqDestino = nullptr;
    QToolButton *spbCaminhoArqDestino = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *bbtCancelar = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QWidget *pnProg = nullptr;
    QProgressBar *gagProg = nullptr;
    QLabel *lbTotal = nullptr;
    QLabel *lbTotCarga = nullptr;
    QString m_arquivoDialogo;   // the save prompt's file name, kept between prompts

private:
    void AjustaAltura();

    bool &m_cancelado;
    int m_alturaFechada;
    int m_alturaAberta;
    bool m_aberta = false;
    QVBoxLayout *m_topo = nullptr;
};
