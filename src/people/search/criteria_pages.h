#pragma once
// The seven criteria pages of the people search, on the search's page control PG_PAR:
// "&Filtros Gerais", "Filtros por &Localização", "Filtros por &Função no Sistema",
// "Filtros por &Datas", "Filtros por &Valores", "&Outros" and "Outros 2".
//
//   auto *criterios = new TCriteriosPessoas(PG_PAR, TS_NOM);   // TS_NOM becomes the first page
//   connect(criterios, &TCriteriosPessoas::Alterado, this, &TFR_LOC::Change);
//   ... CarregaCombos():  criterios->CarregaCombos();
//   ... BT_ATUClick():    if (!criterios->MontaConsulta(QR_LOC, SqlBase, JuncaoAdicional, CondicaoAdicional))
//                             return;                        // told the user; nothing opened
//                         QR_LOC.addSql(" Order By PES.PES_NOM");
//
// The controls carry their names as objectName. Every change of a criterion sends Alterado.

#include "people/search/people_criteria.h"

#include <QObject>

class DataSet;
class MaskEdit;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QTabWidget;
class QToolButton;
class QWidget;
class RadioGroup;

class TCriteriosPessoas : public QObject
{
    Q_OBJECT

public:
    // Lays the pages on the page control; the first goes on `primeiraPagina` when given
    // (a page the control already holds), else on a new page.
    explicit TCriteriosPessoas(QTabWidget *PG_PAR, QWidget *primeiraPagina = nullptr);
    ~TCriteriosPessoas() override;

    // Fills the lists of the pages from the database, with the wait cursor meanwhile. A
    // database error is logged and shown; the lists then hold what was read.
    void CarregaCombos();

    // The criteria as the pages hold them now.
    CriteriosPessoas Criterios() const;

    // Builds the search's statement on the data set (its text and parameters): the base
    // with the caller's join and condition, then the criteria. False, with the user told
    // why and the data set left alone, when a caller's fragment is not safe (logged too), a
    // date does not exist or the amount received lacks its period.
    bool MontaConsulta(DataSet &consulta, const QString &sqlBase, const QString &juncaoAdicional,
                       const QString &condicaoAdicional);

    // Gives the property-group criterion a group (its name shown, its key kept), or takes
    // it back to every group with a key of 0.
    void DefineGrupoImovel(int cndIsn, const QString &nome);

    QTabWidget *PG_PAR = nullptr;

    // "&Filtros Gerais"
    QWidget *tbsFiltrosGerais = nullptr;
    QLineEdit *ED_NOM = nullptr;
    RadioGroup *rdgTipoPessoa = nullptr;
    QWidget *pnNumCpfCgc = nullptr;
    MaskEdit *medCpfCgc = nullptr;
    QComboBox *CB_ECV = nullptr;
    QComboBox *CB_PRO = nullptr;
    QComboBox *CB_ATC = nullptr;
    QGroupBox *grbSituacaoCadastro = nullptr;
    QCheckBox *ckbEmElaboracao = nullptr;
    QCheckBox *ckbCompleto = nullptr;
    QCheckBox *ckbMostrarEspolios = nullptr;
    MaskEdit *medMesAniv = nullptr;

    // "Filtros por &Localização"
    QWidget *tbsLocalizacao = nullptr;
    QComboBox *CB_PAI = nullptr;
    QComboBox *CB_EST = nullptr;
    QComboBox *CB_MUN = nullptr;
    QComboBox *CB_BAI = nullptr;
    QLineEdit *edNomeLog = nullptr;

    // "Filtros por &Função no Sistema"
    QWidget *tbsFuncao = nullptr;
    QGroupBox *grbFuncaoSistema = nullptr;
    QCheckBox *ckbInquilino = nullptr;
    QCheckBox *ckbFiador = nullptr;
    QCheckBox *ckbProprietario = nullptr;
    QCheckBox *ckbFuncionario = nullptr;
    QCheckBox *ckbVistoriador = nullptr;
    QCheckBox *ckbAdvogado = nullptr;
    QCheckBox *ckbCobrador = nullptr;
    QCheckBox *ckbProcurador = nullptr;
    QCheckBox *ckbInventariante = nullptr;
    QCheckBox *ckbGerente = nullptr;
    QCheckBox *ckbAdmDeCondominio = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *MarcarTodos = nullptr;
    QAction *DesmarcarTodos = nullptr;
    QAction *InverterMarcacoes = nullptr;

    // "Filtros por &Datas"
    QWidget *tbsDatas = nullptr;
    MaskEdit *medDatAprCon1 = nullptr;
    MaskEdit *medDatAprCon2 = nullptr;
    MaskEdit *medDatAprCta1 = nullptr;
    MaskEdit *medDatAprCta2 = nullptr;
    QGroupBox *grbCarencia = nullptr;
    QCheckBox *ckbQtdDias = nullptr;
    QLineEdit *edQtdDias = nullptr;
    QCheckBox *ckbDia = nullptr;
    QLineEdit *edDia = nullptr;
    QCheckBox *ckbSemCarencia = nullptr;
    MaskEdit *medDatPro1 = nullptr;
    MaskEdit *medDatPro2 = nullptr;
    MaskEdit *medDatPropAtivoIni = nullptr;
    MaskEdit *medDatPropAtivofim = nullptr;

    // "Filtros por &Valores"
    QWidget *tbsValores = nullptr;
    QLineEdit *medValorRecProp = nullptr;
    MaskEdit *medDatPc1 = nullptr;
    MaskEdit *medDatPc2 = nullptr;

    // "&Outros"
    QWidget *tbsOutros = nullptr;
    QLineEdit *edLetraIni = nullptr;
    QLineEdit *edLetraFim = nullptr;
    QComboBox *cbbTipoRepasse = nullptr;
    QCheckBox *ckbComissaoExtra = nullptr;
    QCheckBox *ckbSubTributario = nullptr;
    RadioGroup *rdgEmail = nullptr;
    QLineEdit *edGrupoImovel = nullptr;
    QToolButton *sbtPesquisaCondominios = nullptr;
    QToolButton *spbLimpaCondominio = nullptr;

    // "Outros 2"
    QWidget *tbsOutros2 = nullptr;
    QComboBox *cbbFilialAdm = nullptr;
    QComboBox *cbbNegativacao = nullptr;
    MaskEdit *medCpfCjg = nullptr;

public Q_SLOTS:
    void rdgTipoPessoaClick();
    void CB_PAIChange();
    void CB_ESTChange();
    void CB_MUNChange();
    // The payment form rules the role boxes; the branch and credit-bureau combos run it too.
    void cbbTipoRepasseChange();
    void sbtPesquisaCondominiosClick();
    void spbLimpaCondominioClick();

Q_SIGNALS:
    void Alterado();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void criaFiltrosGerais(QWidget *pagina);
    void criaLocalizacao();
    void criaFuncao();
    void criaDatas();
    void criaValores();
    void criaOutros();
    void criaOutros2();
    QWidget *novaPagina(const char *nome, const QString &titulo);
    MaskEdit *editorData(const char *nome, QWidget *pai);
    struct EditorPeriodo
    {
        const char *nome;
        MaskEdit **editor;
    };
    // A captioned group holding the two date edits of a period: "[first] e [second]".
    QGroupBox *grupoPeriodo(const QString &titulo, QWidget *pai, EditorPeriodo inicio, EditorPeriodo fim);
    QComboBox *comboChaves(const char *nome, QWidget *pai);
    void avisaAlteracao(QObject *controle);
    QList<QCheckBox *> caixasFuncao() const;
    QList<MaskEdit *> editoresData() const;

    bool m_validandoData = false;
    bool m_carregando = false;
};
