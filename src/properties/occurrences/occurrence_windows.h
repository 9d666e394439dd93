#pragma once
// The occurrence windows of a property.
//
// TfrmControleOcorrenciasImovel, "Controle de Ocorrências por Imóvel": the occurrences of one
// property, newest first, with an icon per nature; adds, edits (by the rights), deletes,
// cancels and closes them (asking for an opinion), prints them and sends an appointment by
// e-mail to its responsible person.
//
// TfrmCadastroOcorrenciasImovel, "Cadastro de Ocorrência de Imóvel": one occurrence, in
// inclusion (0), alteration (1) or view (4). The nature's rules (who may address the
// occurrence to someone else, a simple record always the user's own) apply when the user
// chooses a nature and to new occurrences; an occurrence opened keeps its stored nature and
// responsible person unless the user changes them.
//
//   fgAbreControleOcorrenciasImovel(dono, imoIsn, QStringLiteral("APTO - R. DAS FLORES, 10"));

#include "properties/occurrences/occurrences.h"

#include <QDialog>
#include <QIcon>
#include <QList>

class MaskEdit;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QWidget;

// Whether the logged-in user may address an occurrence to someone else: a supervisor, a
// director or a holder of "XPERMISSAODIRECIONAROCORIMOVEL".
bool fgPodeDirecionarOcorrencia();

class TfrmControleOcorrenciasImovel : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmControleOcorrenciasImovel(QWidget *parent = nullptr);

    int IsnImovel = 0;

    QLabel *stxImovel = nullptr;
    QToolButton *spbNovo = nullptr;
    QToolButton *spbAlterar = nullptr;
    QToolButton *spbExcluir = nullptr;
    QToolButton *spbCancelar = nullptr;
    QToolButton *spbEncerrar = nullptr;
    QToolButton *spbImprimir = nullptr;
    QToolButton *spbEmail = nullptr;
    QTreeWidget *lsvOcorrencias = nullptr;
    QPushButton *bbtFechar = nullptr;

    // The list again from the database (an error is logged and leaves it empty).
    void CarregaOcorrencias();
    const QList<TOcorrenciaImovel> &Ocorrencias() const { return m_ocorrencias; }
    // The occurrence of the selected row; nullptr when none is selected.
    const TOcorrenciaImovel *Selecionada() const;

    void spbNovoClick();
    void spbAlterarClick();
    void spbExcluirClick();
    void spbCancelarClick();
    void spbEncerrarClick();
    void spbImprimirClick();
    void spbEmailClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void AtualizaBotoes();
    void AbreCadastro(int oimIsn, int operacao);
    void FinalizaSelecionada(bool cancela);

    QList<TOcorrenciaImovel> m_ocorrencias;
    QList<QIcon> m_iconesNatureza;   // one per nature, 0 to 3
};

class TfrmCadastroOcorrenciasImovel : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmCadastroOcorrenciasImovel(QWidget *parent = nullptr);

    int IsnOcorrencia = -1;
    int Operacao = 0;   // 0 inclusion, 1 alteration, 4 view
    int IsnImovel = 0;

    QLabel *stxOperacao = nullptr;
    QWidget *pnlCliente = nullptr;
    QGroupBox *grbData = nullptr;
    MaskEdit *medData = nullptr;
    QGroupBox *grbHora = nullptr;
    MaskEdit *medHora = nullptr;
    QGroupBox *grbNatureza = nullptr;
    QComboBox *cbbNatureza = nullptr;
    QGroupBox *grbSituacao = nullptr;
    QLabel *stxSituacao = nullptr;
    QGroupBox *grbDestinatario = nullptr;
    QLineEdit *edDestinatario = nullptr;
    QToolButton *sbtPesquisaProprietarios = nullptr;
    QToolButton *spbLimpaProprietario = nullptr;
    QGroupBox *grbTipOcor = nullptr;
    QComboBox *cbbTipOcor = nullptr;
    QGroupBox *grbDescricao = nullptr;
    QPlainTextEdit *memDescricao = nullptr;
    QGroupBox *grbParecer = nullptr;
    QPlainTextEdit *memParecer = nullptr;
    QPushButton *bbtOk = nullptr;
    QPushButton *bbtCancelar = nullptr;
    QPushButton *bbtGravar = nullptr;

    // The person key the responsible box holds (its Tag; 0 when empty).
    int TagDestinatario() const { return m_tagDestinatario; }
    const TOcorrenciaImovel &Ocorrencia() const { return m_ocorrencia; }

    // Fills the window for the operation; false when the occurrence cannot be loaded.
    bool IniciaOperacao(int operacao);
    // The nature's rules (also on a click in the type combo).
    void cbbNaturezaClick();
    void sbtPesquisaProprietariosClick();
    void spbLimpaProprietarioClick();
    bool ValidaDados();
    bool GravaOcorrencia();
    void bbtOkClick();
    void bbtGravarClick();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void DefineDestinatario(int pesIsn, const QString &nome);
    void CarregaTiposOcorrencia();

    TOcorrenciaImovel m_ocorrencia;
    int m_tagDestinatario = 0;
    bool m_iniciado = false;
    bool m_naturezaEscolhida = false;   // the user chose a nature since the window was filled
};

// Opens the occurrence list of the property modally, its caption the property's description.
void fgAbreControleOcorrenciasImovel(QWidget *dono, int imoIsn, const QString &descricaoImovel);
