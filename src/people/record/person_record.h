#pragma once
// "Pessoas": the record of one person, natural or legal, in four pages walked with
// "< &Anterior" and "&Gravar >": the general data (TAB_PES), the natural-person data
// (TAB_PEF) or the legal-person data (TAB_PEJ with its legal representatives TAB_RPJ), and
// for married natural persons the spouse (TAB_CJG). Each page is saved on its own when the
// user moves forward or leaves with "G&ravar e Sair"; the checks of every save are the
// people data module's, which the window creates for itself and keeps in DMPESS.
//
//   TFR_CADPES janela;                 // the person node and the people search open it
//   janela.PesIsn = pesIsn;            // -1: a new person
//   janela.SomenteConsulta = soVe;     // the user may only look
//   janela.IniciaCadastro(1);          // 0 new person, 1 existing person
//   janela.AtivaPagina(pagina);
//   janela.exec();
//
// fgRegistraCadastroPessoas() makes it the "TFR_CADPES" editor of the node hand-over,
// which the people search's "new" and "edit" go through as well.

#include "core/nodes/node_classes.h"

#include "people/record/people_data_module.h"

#include <QDialog>
#include <QLineEdit>

#include <memory>
#include <vector>

class DataSetBinder;
class MaskEdit;
class OpcoesCampo;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;
class QToolButton;
class TRegPes;
class clEndereco;

// One legal representative of the list: the representative's key is Isn; PejIsn and
// RpjIsn are the stored link's (-1 for one added in the window).
class TRep : public clPessoa
{
public:
    int PejIsn = -1;
    int RpjIsn = -1;
};

// The contact name of a phone.
class TfrmRequisitaNomeContato : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmRequisitaNomeContato(QWidget *parent = nullptr);

    QLineEdit *edNome = nullptr;
    QPushButton *btOK = nullptr;

    // "&OK": an empty name asks whether to leave anyway.
    void btOKClick();
};

class TFR_CADPES : public QDialog
{
    Q_OBJECT

public:
    explicit TFR_CADPES(QWidget *parent = nullptr);
    ~TFR_CADPES() override;

    int ModoCadastro = 0;          // 0 new person, 1 existing person
    int PesIsn = -1;               // -1 until the first save of a new person
    bool SomenteConsulta = false;  // view without editing

    // Creates the data module, opens its lists and loads page 0.
    void IniciaCadastro(int modo);
    // Shows the page (the spouse page loads the natural-person page first).
    void AtivaPagina(int pagina);
    int PaginaAtual() const;

    // Saves the current page; false keeps the user on it with the row in edit.
    bool GravaPagina();

    void BT_PROClick();
    void BT_ANTClick();
    void BT_FIMClick();
    void BT_CANClick();

    // The people the representatives' picker sent: each one not yet listed becomes an item.
    void AdicionaRepresentantes(const std::vector<const TRegPes *> &pessoas);
    // The picked person of the executor or the attorney edit (name shown, key kept).
    void DefinePessoa(QLineEdit *edit, int pesIsn, const QString &nome);
    // Writes the typed contact name of a phone into its column and the button's hint.
    void DefineNomeContato(int telefone, const QString &nome);
    // Takes a visitor's name, address, CPF and phones into the person.
    void ImportaVisitante();

    // The representatives listed, in list order.
    std::vector<const TRep *> Representantes() const;
    // The key an executor/attorney edit holds (0: none).
    static int ChavePessoa(const QLineEdit *edit);

    QTabWidget *NB_ASS = nullptr;
    QPushButton *BT_ANT = nullptr;
    QPushButton *BT_PRO = nullptr;
    QPushButton *BT_CAN = nullptr;
    QPushButton *BT_FIM = nullptr;

    // Page 0.
    QLineEdit *dbedNome = nullptr;
    OpcoesCampo *dbrgrPessoa = nullptr;
    QLabel *lblCPFCGC = nullptr;
    MaskEdit *dbedCPFCGC = nullptr;
    QComboBox *dbcbbAtivCom = nullptr;
    QToolButton *BT_EST = nullptr;
    clEndereco *clEndereco1 = nullptr;
    QLineEdit *DBEdit1 = nullptr;
    QToolButton *spbImportarClp = nullptr;
    QLineEdit *dbedEmail = nullptr;
    QLineEdit *medFone = nullptr;
    QLineEdit *medFone2 = nullptr;
    QLineEdit *medFone3 = nullptr;
    QLineEdit *medCel = nullptr;
    QLineEdit *medCel2 = nullptr;
    QLineEdit *medFax = nullptr;

    // Page 1.
    MaskEdit *medDatNasc = nullptr;
    MaskEdit *medDatEmiRG = nullptr;
    QComboBox *dbcbbEstCiv = nullptr;
    OpcoesCampo *dbrgEspolio = nullptr;
    QLineEdit *edInventariante = nullptr;
    QLineEdit *edProcurador = nullptr;
    clEndereco *clEndEmpPEF = nullptr;
    QToolButton *spbLimpaProprietario = nullptr;
    QLineEdit *medFoneEmp = nullptr;
    QLineEdit *medFaxEmp = nullptr;

    // Page 2.
    clEndereco *clEndRep = nullptr;
    QLineEdit *medFoneRep = nullptr;
    QListWidget *lsvRep = nullptr;
    QPushButton *btPesqCliente = nullptr;
    QPushButton *btExcCliente = nullptr;

    // Page 3.
    OpcoesCampo *dbrgTipoConjuge = nullptr;
    QLineEdit *medFoneEmpConj = nullptr;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *criaPaginaGeral();
    QWidget *criaPaginaFisica();
    QWidget *criaPaginaJuridica();
    QWidget *criaPaginaConjuge();
    QLineEdit *criaTelefone(const char *nome, QWidget *pai);
    void ligaCampos();

    void carregaPagina(int pagina);
    void carregaRepresentantes();
    std::vector<TRep *> itensRepresentantes() const;
    void limpaRepresentantes();
    void habilitaBotoes();
    bool gravaGeral();
    bool gravaFisica();
    bool gravaJuridica();
    bool gravaConjuge();
    void substituiRepresentantes(int pejIsn);
    void marcaCompleta();
    void registraGravacao(bool nova);
    bool casado() const;

    void tipoPessoaMudou(int tipo);
    void estadoCivilEscolhido();
    void espolioMudou(int valor);
    void escolhePessoa(QLineEdit *edit);
    void escolheNomeContato(int telefone);
    void emailSaiu();
    void limpaEnderecoComercial();
    void abreRegistro(int qual);

    DataSet &pessoa();
    DataSet &fisica();
    DataSet &juridica();
    DataSet &conjuge();

    // An editor and the field of a data set of the data module it shows.
    struct Ligacao
    {
        QWidget *editor;
        DataSet TDMPESS::*dados;
        const char *campo;
    };
    // A keyed combo filled from a lookup list of the data module.
    struct Lista
    {
        QComboBox *combo;
        DataSet TDMPESS::*dados;
        const char *chave;
        const char *texto;
    };
    void liga(QWidget *editor, DataSet TDMPESS::*dados, const char *campo);
    QComboBox *lista(const char *nome, DataSet TDMPESS::*dados, const char *chave, const char *texto, QWidget *pai);
    void carregaListas(DataSet TDMPESS::*dados);

    std::unique_ptr<TDMPESS> m_dm;
    std::vector<Ligacao> m_ligacoes;
    std::vector<Lista> m_listas;
    std::vector<DataSetBinder *> m_binders;
    std::vector<QToolButton *> m_botoesContato;
    std::vector<QLineEdit *> m_telefones;   // every phone edit: digits while typed
    int m_pagina = 0;
    bool m_ativada = false;
};

// Registers the window as the person editor of the node hand-over.
void fgRegistraCadastroPessoas();
