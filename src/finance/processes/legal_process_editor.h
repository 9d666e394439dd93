#pragma once
// "Cadastro de Procedimentos": the editor of one collection process, opened by the process
// node (clProcesso::AbreCadastro) through the editor hand-over. Five pages: general data;
// defendants and plaintiffs; lawsuits; occurrences; accounts. Each page is saved on its
// own when the user moves forward ("&Gravar >", "G&ravar e Sair"); going back never saves.
// From the accounts page it launches the court-cost entries, the rescheduling of debts,
// the account details and payments and the legal receipts.
//
// The process object stays the caller's. The defendant and plaintiff lists are edited on
// copies written back by the page's save; lawsuits and occurrences are written by their
// own dialogs, and deletions are written at once.

#include "core/legal/legal_process.h"

#include <QDate>
#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

class MaskEdit;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TfrmLancamentos;
class TfrmRelOcorProc;
class TfrmCadastroCausaJuridica;
class TFrmcadastroOcorrencia;
class clRegConta;

// A person the picker sent.
struct PessoaEscolhidaProcesso
{
    int isn = 0;
    QString nome;
    QString cpfCnpj;
};

// What the person picker is opened for.
namespace papel_pessoa_processo {
inline constexpr int ReuAutor = 0;
inline constexpr int Advogado = 1;
inline constexpr int Cobrador = 2;
} // namespace papel_pessoa_processo

class TfrmCadastroProcessos : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmCadastroProcessos(QWidget *parent = nullptr);
    ~TfrmCadastroProcessos() override;

    // The process edited; set before IniciaCadastro.
    clProcesso *Processo = nullptr;

    void AtivaPagina(int pagina);
    void IniciaCadastro();
    int ShowModal() { return exec(); }
    int PaginaAtual() const;

    // Navigation.
    void BT_PROClick();
    void BT_ANTClick();
    void BT_FIMClick();
    // Saves the current page; false keeps it.
    bool GravaPagina();

    // Defendants and plaintiffs.
    void spbNovoReuClick();
    void spbEditarReuClick();
    void spbExcluirReuClick();
    void spbNovoAutorClick();
    void spbEditarAutorClick();
    void spbExcluirAutorClick();
    void spbLocalizaAdvogadoClick();
    void spbLocalizaCobradorClick();
    // Lawsuits.
    void spbIncluirCausaClick();
    void spbAlterarCausaClick();
    void spbExcluirCausaClick();
    // Occurrences.
    void cbbCausasChange(int indice);
    void spbNovaOcorrenciaClick();
    void spbAlterarOcorrenciaClick();
    void spbExcluirOcorrenciaClick();
    void spbImprimirOcorrenciasClick();
    // Accounts.
    void MostraContas(const QDate &referencia = QDate());
    void spbDetalhesClick();
    void spbPagamentosClick();
    void btCustasJudiciaisClick();
    void btReparcelarClick();
    void btGerarReciboClick();
    void spbDataFuturaClick();
    // The account object of a line of lsvContas (nullptr for none).
    const clRegConta *ContaDoItem(const QTreeWidgetItem *item) const;

    // What opens another window; tests replace them to answer for the user.
    std::function<std::vector<PessoaEscolhidaProcesso>(int papel)> EscolhePessoas;
    std::function<int(QDialog &)> ExecutaDialogo;
    std::function<void(TfrmLancamentos &)> ExecutaLancamentos;
    std::function<void(TfrmRelOcorProc &)> MostraRelatorio;
    std::function<bool(QDate &)> RequisitaData;

    // Header.
    QLabel *lbDescricao = nullptr;
    QLineEdit *edTipo = nullptr;
    QLineEdit *edOperacao = nullptr;
    QLineEdit *edSituacao = nullptr;
    QTabWidget *pgcProcesso = nullptr;
    // "Geral".
    QGroupBox *grbAdvogado = nullptr;
    QLineEdit *edAdvogado = nullptr;
    QToolButton *spbLocalizaAdvogado = nullptr;
    QToolButton *spbLimpaAdvogado = nullptr;
    QGroupBox *grbCobrador = nullptr;
    QLineEdit *edCobrador = nullptr;
    QToolButton *spbLocalizaCobrador = nullptr;
    QToolButton *spbLimpaCobrador = nullptr;
    MaskEdit *medDatIniAdm = nullptr;
    MaskEdit *medDatIniJur = nullptr;
    QLineEdit *edContrato = nullptr;
    // "ReusAutores".
    QTreeWidget *lsvReus = nullptr;
    QToolButton *spbNovoReu = nullptr;
    QToolButton *spbEditarReu = nullptr;
    QToolButton *spbExcluirReu = nullptr;
    QTreeWidget *lsvAutores = nullptr;
    QToolButton *spbNovoAutor = nullptr;
    QToolButton *spbEditarAutor = nullptr;
    QToolButton *spbExcluirAutor = nullptr;
    // "Causas".
    QTreeWidget *lsvCausas = nullptr;
    QToolButton *spbIncluirCausa = nullptr;
    QToolButton *spbAlterarCausa = nullptr;
    QToolButton *spbExcluirCausa = nullptr;
    // "Ocorrencias".
    QComboBox *cbbCausas = nullptr;
    QTreeWidget *lsvOcorrencias = nullptr;
    QToolButton *spbNovaOcorrencia = nullptr;
    QToolButton *spbAlterarOcorrencia = nullptr;
    QToolButton *spbExcluirOcorrencia = nullptr;
    QToolButton *spbImprimirOcorrencias = nullptr;
    // "Contas".
    QTreeWidget *lsvContas = nullptr;
    QLabel *stxTotalDevido = nullptr;
    QLabel *stxTotalEncargos = nullptr;
    QLabel *stxTotalSemEncargos = nullptr;
    QLabel *stxTotalPago = nullptr;
    QPushButton *btCustasJudiciais = nullptr;
    QPushButton *btReparcelar = nullptr;
    QPushButton *btGerarRecibo = nullptr;
    QToolButton *spbDetalhes = nullptr;
    QToolButton *spbPagamentos = nullptr;
    QToolButton *spbDataFutura = nullptr;
    QLabel *lbDataFutura = nullptr;
    // Navigation.
    QPushButton *BT_ANT = nullptr;
    QPushButton *BT_PRO = nullptr;
    QPushButton *BT_FIM = nullptr;
    QPushButton *BT_CAN = nullptr;

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    bool temContrato() const;
    void carregaPagina(int pagina);
    void carregaGeral();
    void carregaReusAutores();
    void carregaCausas();
    void carregaOcorrencias(bool refazFiltro);
    void listaOcorrencias(int causa);
    void habilitaNavegacao();
    void habilitaReusAutores();
    void habilitaOcorrencias();
    void habilitaContas();
    bool gravaGeral();
    bool gravaReusAutores();
    bool gravaCausas();
    bool gravaOcorrencias();
    void ativaSeEmElaboracao();
    void escolhePessoas(bool reu);
    void escolheResponsavel(int papel);
    void excluiPessoa(bool reu);
    std::vector<PessoaEscolhidaProcesso> abrePicker(int papel);
    clCausaJur *causaSelecionada() const;
    clOcorPro *ocorrenciaSelecionada() const;

    std::vector<std::unique_ptr<clReuProcesso>> m_reus;      // one per item of lsvReus
    std::vector<std::unique_ptr<clAutProcesso>> m_autores;   // one per item of lsvAutores
    std::vector<std::unique_ptr<clRegConta>> m_contas;       // one per item of lsvContas
};

// Registers the editor for the process node.
void fgRegistraCadastroProcessos();
