#pragma once
// The window every portal feed shows: "Limpar arquivo antes da geração", the count of
// written properties, the gauge, the status line and the generate / send / leave buttons.
// A portal's window gives its caption, its send button's text, the generation and the upload.

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class GeradorFeed;

class TfrmFeedPortal : public QDialog
{
    Q_OBJECT
public:
    TfrmFeedPortal(const QString &nomeJanela, const QString &titulo, const QString &textoEnviar, QWidget *parent);

    // The search's tree; read only, not owned.
    const QTreeWidget *ArvoreImoveis = nullptr;

    virtual bool GeraArquivoXml() = 0;
    virtual void EnviaArquivoFtp() = 0;
    void bbtAtualizarClick();
    void bbtEnviarClick();

    QPushButton *bbtAtualizar = nullptr;
    QPushButton *bbtEnviar = nullptr;
    QPushButton *bbtSair = nullptr;
    QCheckBox *ckbLimparArquivo = nullptr;
    QProgressBar *gagProgresso = nullptr;
    QLabel *lbMsg = nullptr;
    QLabel *lbQtdInc = nullptr;
    QLabel *stxQtdInc = nullptr;

protected:
    // Checks that stop a click of "&Atualizar" before anything runs, the send button left
    // as it was; false when the portal refused (it has said why).
    virtual bool PodeAtualizar() { return true; }
    // Joins the gauge and the count to a generator.
    void LigaProgresso(GeradorFeed &gerador);
    void MostraStatus(const QString &texto);

private:
    void OcupaBotoes(bool ocupado);
    bool m_ocupado = false;
};
