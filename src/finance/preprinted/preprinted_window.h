#pragma once
// "Impressão de pré-impressos": prints one document after another on pre-printed
// stationery with a form of TAB_PRE, through the text printer. The property search opens
// it for the properties of its tree (fire-insurance certificates); three list modes print
// receipts, owner statements and service invoices that their caller hands over.
//
//   TfrmImpressaoPreImpressos janela(dono);
//   janela.Modo = TfrmImpressaoPreImpressos::ModoImoveis;
//   janela.ArvoreImoveis = arvore;
//   janela.exec();

#include "finance/preprinted/preprinted_forms.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QEventLoop;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTimer;
class QTreeWidget;

class TfrmImpressaoPreImpressos : public QDialog
{
    Q_OBJECT
public:
    enum Modos { ModoRecibos = 1, ModoPrestacoes = 2, ModoImoveis = 3, ModoNotas = 4 };
    // The answers of page "Msg".
    enum Respostas { SimProximo = 1, SimEncerrar = 2, NaoReimprimir = 3, NaoEncerrar = 4 };

    // An invoice of the invoice list and its check box.
    struct ItemNotaFiscal
    {
        TRegNotaFiscal *nota = nullptr;
        bool marcado = false;
    };

    explicit TfrmImpressaoPreImpressos(QWidget *owner = nullptr);
    ~TfrmImpressaoPreImpressos() override;

    // Set by the opener before the window is shown.
    int Modo = ModoImoveis;
    const QTreeWidget *ArvoreImoveis = nullptr;          // mode 3: its top-level nodes
    std::vector<TRegRecibo *> Recibos;                     // mode 1
    std::vector<TRegPrestacaoContas *> Prestacoes;         // mode 2
    std::vector<ItemNotaFiscal> Notas;                     // mode 4
    bool PermitePagos = false;                             // mode 1: receipts in state 5 may print
    bool PermiteAtrasados = false;                         // mode 1: tenants in arrears may print
    // How the invoice date is asked when the parameter PR2_TIP_DIG_DAT_NF is on (nullopt:
    // none given). By default a small date dialog.
    std::function<std::optional<QDate>()> PedeDataNotaFiscal;

    // The document kind of the mode's forms (PRE_TIP_REP).
    static int TipoDocumentoModo(int modo);

    QStackedWidget *ntbkAux = nullptr;
    QWidget *pgPreImp = nullptr;
    QWidget *pgMsg = nullptr;
    QWidget *pgImprimindo = nullptr;
    QGroupBox *grbPreImp = nullptr;
    QComboBox *cbbPreImp = nullptr;
    QPushButton *bbtImprimir = nullptr;
    QLabel *lbMsg = nullptr;
    QPushButton *bbtSimProximo = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QLabel *lbImp = nullptr;
    QPushButton *bbtCancelar = nullptr;
    QProgressBar *prgbProg = nullptr;
    QTimer *Timer1 = nullptr;
    QTimer *tmImprimindo = nullptr;

    void FormActivate();
    void cbbPreImpChange();
    void bbtImprimirClick();
    void Responde(int resposta);
    void bbtCancelarClick();
    // The page shown: "PreImp", "Msg" or "Imprimindo".
    QString PaginaAtual() const;
    // Esc and closing: the run in progress stops.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool ConfereRecibos();
    bool ConfereNotas();
    void ImprimeLista();
    bool ImprimeDocumento();
    int AguardaResposta();
    void Numera(int indice);
    void MostraPagina(QWidget *pagina);
    // The question in its blinking colour (true) or in the window's.
    void destacaPergunta(bool destaque);
    void EncerraExecucao();

    std::unique_ptr<clPreImpresso> m_pre;
    bool m_parar = false;
    bool m_respondido = false;
    int m_resposta = 0;
    bool m_executando = false;
    QDate m_dataNota;
    QEventLoop *m_espera = nullptr;
};

// Registers the window with the property search's tools.
void fgRegistraImpressaoPreImpressos();
