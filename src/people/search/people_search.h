#pragma once
// "Consulta de Pessoas": the one window through which people are found. Owned by the
// application it is the MDI browser from which people are created, edited, deleted and
// handed to the people tools; owned by another window it is the modal person picker:
//
//   if (!fgVerificaPermissao(QStringLiteral("TFR_LOCPES"), true))
//       return;
//   TFR_LOCPES picker(this);
//   picker.MostraPainelSelecao(true);
//   picker.VerificaBloqueio = true;                      // tenants and guarantors
//   if (picker.ShowModal() == mrOk)
//       for (auto &pessoa : picker.TomaPessoas()) ...    // in sending order, now the caller's
//
// The result is a tree: one node per person, and below a person, once it has been
// selected (or expanded), the groups of what it is related to, read for that person only.
// CondicaoAdicional and JuncaoAdicional are fixed SQL of the caller: constants and integer
// keys only, never a typed text (a fragment with a quote or a parameter refuses the search).

#include "core/forms/base_forms.h"
#include "people/search/criteria_pages.h"

#include <memory>
#include <unordered_map>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QTreeWidgetItem;
class clPai;
class clPessoa;

// A person the picker sent back.
class TRegPes : public TRegistroEnviado
{
public:
    TRegPes(int pesIsn, QString nome, QString endereco, QString cpfCnpj)
        : PesIsn(pesIsn), Nome(std::move(nome)), Endereco(std::move(endereco)), CpfCnpj(std::move(cpfCnpj))
    {
    }

    int PesIsn = 0;
    QString Nome;
    QString Endereco;   // the address line built at sending
    QString CpfCnpj;    // as displayed, with its punctuation

    int Chave() const override { return PesIsn; }
    QString TextoItemEnviado() const override { return Nome; }
};

// The display values the search computes per row.
QString fgMascaraCpfCnpj(int tipoPessoa);                  // the mask of the kind's number
QString fgExibeCpfCnpj(int tipoPessoa, const QString &numero);
QString fgExibeTelefone(const QString &numero);          // by digit count; "" for other counts
// The CEP as "99.999-999"; a CEP stored as a number gets back its leading zero.
QString fgExibeCep(const QString &numero);
QString fgDescricaoStatusImovel(int status);
// The address line of a sent person: "R. STREET, 10 APT - DISTRICT".
QString fgMontaEnderecoEnvio(const QString &tipoLogradouro, const QString &logradouro, const QString &numero,
                             const QString &complemento, const QString &bairro);

// Whether the person is a party (owner, client or guarantor) of some contract. A database
// error reaches the caller.
bool fgPessoaTemContrato(int pesIsn);

// The condition of the dossier window: persons that have no dossier yet.
inline const QString kCondicaoPessoasSemFicha = QStringLiteral(" PES.PES_ISN not in (Select PES_ISN From TAB_PEC) ");

class TFR_LOCPES : public TFR_LOC
{
    Q_OBJECT

public:
    explicit TFR_LOCPES(QWidget *owner = nullptr);
    ~TFR_LOCPES() override;

    // Result.
    QTreeWidget *trvPessoas = nullptr;
    QFrame *Panel1 = nullptr;
    QLabel *stxNumRegistros = nullptr;
    QPushButton *BT_ENV = nullptr;
    QMenu *pmnuPessoas = nullptr;
    QMenu *pmniEditar = nullptr;
    QAction *pmniImprimir = nullptr;
    QAction *pmniNovo = nullptr;
    QAction *pmniExcluir = nullptr;
    QAction *pmniPerfilInquilino = nullptr;
    QAction *pmniGerarMalaDireta = nullptr;
    QAction *pmniArqSerasa = nullptr;
    QAction *pmniInternet = nullptr;
    QAction *pmniSenhaWeb = nullptr;
    QAction *pmniMalaDiretaEmails = nullptr;
    QAction *pmniDocumentos = nullptr;
    QAction *pmniDealerNet = nullptr;

    // Criteria: the seven pages of PG_PAR; the name is on the first.
    TCriteriosPessoas *Criterios = nullptr;
    QLineEdit *ED_NOM = nullptr;

    // People tools.
    QToolButton *spbPerfilInquilino = nullptr;
    QToolButton *spbGerarMalaDireta = nullptr;
    QToolButton *spbInternet = nullptr;
    QToolButton *spbSenhaWeb = nullptr;
    QToolButton *spbMalaDiretaEmails = nullptr;
    QToolButton *spbArqSerasa = nullptr;
    QToolButton *spbControleDocs = nullptr;

    // The relation groups of the selected person.
    DataSet *qryContratoAD = nullptr;
    DataSet *qryContratoLoc = nullptr;
    DataSet *qryProprietarioImo = nullptr;
    DataSet *qryInquilinoImo = nullptr;
    DataSet *qryCompradorImo = nullptr;
    DataSet *qryFiadorImo = nullptr;
    DataSet *qryInvent = nullptr;
    DataSet *qryProc = nullptr;

    QString CondicaoAdicional;        // fixed SQL condition added as " AND " + condition
    QString JuncaoAdicional;          // fixed SQL join inserted before the "WHERE" line
    bool VerificaBloqueio = false;    // refuse sending a person whose CPF/CNPJ is blocked
    bool PesquisaAoMostrar = false;   // showing the window runs the search

    // The persons sent so far, in sending order (the window still owns them).
    std::vector<const TRegPes *> ListaEnviados() const;
    // Takes the persons sent; the caller owns them.
    std::vector<std::unique_ptr<TRegPes>> TomaPessoas();

    void MostraPainelSelecao(bool mostra);
    void DefineTitulo(const QString &texto);
    void CarregaCombos() override;
    void HabilitaBotoes() override;

    // The object of a node (nullptr for a group node).
    clPai *ObjetoNo(const QTreeWidgetItem *no) const;
    // Number of persons in the tree.
    int QuantidadePessoas() const;

public Q_SLOTS:
    void BT_ATUClick() override;
    void BT_IMPClick() override;
    void BT_NOVClick() override;
    void BT_EDTClick() override;
    void BT_EXCClick() override;
    void BT_ENVClick();
    void spbPerfilInquilinoClick();
    void spbGerarMalaDiretaClick();
    void spbInternetClick();
    void spbSenhaWebClick();
    void spbMalaDiretaEmailsClick();
    void spbArqSerasaClick();
    void spbControleDocsClick();
    void DealerNetClick();
    void ArquivoProprietariosClick();

protected:
    bool FormKeyDown(QKeyEvent *e) override;
    void FormShow() override;

private:
    void LimpaArvore();
    void PreencheArvore();
    void HabilitaFerramentas(bool linhas);
    void trvPessoasChange(QTreeWidgetItem *no);
    void CarregaGrupos(QTreeWidgetItem *pessoa);
    void MontaMenuEditar();
    QTreeWidgetItem *NoSelecionado() const;
    QTreeWidgetItem *AdicionaNo(QTreeWidgetItem *pai, std::unique_ptr<clPai> objeto, const QIcon &icone);
    bool AbreFerramenta(const char *janela, const QString &modulo, bool precisaNo, int modo = 0);
    std::unique_ptr<clPessoa> PessoaDaLinha() const;
    // The person of any row of QR_LOC, read without moving its cursor.
    class LinhaPessoa
    {
    public:
        explicit LinhaPessoa(const DataSet &q);
        std::unique_ptr<clPessoa> pessoa(int linha) const;

    private:
        const DataSet &m_q;
        int m_isn, m_nome, m_tipo, m_cpfCnpj, m_estadoCivil, m_nascimento, m_email, m_espolio, m_inventariante,
            m_procurador;
    };

    std::unordered_map<const QTreeWidgetItem *, std::unique_ptr<clPai>> m_objetos;
    bool m_limpando = false;
    bool m_pesquisou = false;
};

inline TFR_LOCPES *FR_LOCPES = nullptr;
