#pragma once
// The occurrence dialog (one event of a collection process, TAB_OPR) and the lawsuit
// dialog (one court case of the process with its defendants, through clCausaJur).

#include "core/legal/legal_process.h"

#include <QDateTime>
#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

class MaskEdit;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;

// An occurrence as the dialog stores it.
struct DadosOcorrencia
{
    int isn = -1;
    int processo = 0;
    int tipo = 0;
    QString descricao;          // up to 510 characters: 255 in OPR_DES_HIS, the rest in OPR_DES_HIS_2
    QDateTime data;
    int causa = 0;              // 0 or below stores null
    int pessoa = 0;
};

// Inserts (isn -1: the next key, taking the following one when just used) or updates the
// occurrence; its key. Errors reach the caller.
int fgGravaOcorrenciaProcesso(DadosOcorrencia &d);
// Reads the occurrence; false when it is not there. Errors reach the caller.
bool fgLeOcorrenciaProcesso(int oprIsn, DadosOcorrencia &d);

class TFrmcadastroOcorrencia : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmcadastroOcorrencia(QWidget *parent = nullptr);

    int IsnProcesso = 0;
    int IsnOcorrencia = -1;
    int Operacao = 0;           // 0 inclusion, 1 alteration

    // The lists and, in alteration, the occurrence; runs when the dialog is shown.
    void CarregaDados();
    bool ValidaOcorrencia();
    bool GravaOcorrencia();
    void bbtOkClick();
    void spbNovoTipoClick();

    QTabWidget *pgcOcorrencia = nullptr;
    QWidget *tsDetalhes = nullptr;      // never shown
    MaskEdit *medData = nullptr;
    MaskEdit *medHora = nullptr;
    QComboBox *cbbTipoOcorrencia = nullptr;
    QToolButton *spbNovoTipo = nullptr;
    QPlainTextEdit *memDescricao = nullptr;
    QComboBox *cbbCausa = nullptr;
    QPushButton *bbtOk = nullptr;
    QPushButton *bbtCancelar = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    bool m_carregado = false;
};

// The status list of a lawsuit, in the list's order: its items, their codes and texts.
inline const QStringList kItensSituacaoCausa = {QStringLiteral("ATIVO"), QStringLiteral("DESISTIDO"),
                                                QStringLiteral("SUSPENSO"), QStringLiteral("TRIBUNAL DE JUSTIÇA"),
                                                QStringLiteral("ARQUIVADO")};
inline constexpr int kCodigosSituacaoCausa[] = {1, 2, 4, 6, 3};
inline const QStringList kTextosSituacaoCausa = {QStringLiteral("Ativo"), QStringLiteral("Desistido"),
                                                 QStringLiteral("Suspenso"), QStringLiteral("Tribunal de Justiça"),
                                                 QStringLiteral("Arquivado")};

// The defendants of the process (TAB_RPR) as lawsuit defendants, not stored yet; with a
// contract, their tenant and guarantor flags. Errors reach the caller.
std::vector<std::unique_ptr<clReuCausa>> fgReusProcessoCausa(int pajIsn, int conIsn);
// A defendant's line: its description and " - INQUILINO " or " - FIADOR ".
QString fgTextoReuCausa(const clReuCausa &reu);

class TfrmCadastroCausaJuridica : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmCadastroCausaJuridica(QWidget *parent = nullptr);

    QString DescricaoProcesso;
    int IsnProcesso = 0;
    clCausaJur *Causa = nullptr;    // the caller's; a new one is created for an inclusion
    int IsnContrato = -1;
    int Operacao = 0;               // 0 inclusion, 1 alteration

    void IniciaOperacao();
    // Adds a defendant unless that person is listed; true when added.
    bool AdicionaReu(std::unique_ptr<clReuCausa> reu);
    bool ValidaCausa();
    bool GravaCausa();
    void bbtOkClick();
    void spbIncluirReuClick();
    void spbExcluirReuClick();
    void spbAlterarReuClick();
    void spbLocalizaOficialClick();
    void spbNovoLocalClick();
    const std::vector<std::unique_ptr<clReuCausa>> &Reus() const { return m_reus; }
    // The lawsuit created for an inclusion (the caller takes it after OK).
    std::unique_ptr<clCausaJur> NovaCausa;

    // Opens the person picker; tests replace it to answer for the user.
    std::function<std::vector<std::unique_ptr<clReuCausa>>()> EscolhePessoas;

    QLineEdit *edProcedimento = nullptr;
    QLineEdit *edOperacao = nullptr;
    QTabWidget *pgcCausa = nullptr;
    QLineEdit *edOficial = nullptr;
    QToolButton *spbLocalizaOficial = nullptr;
    QToolButton *spbLimpaOficial = nullptr;
    QComboBox *cbbLocal = nullptr;
    QToolButton *spbNovoLocal = nullptr;
    QLineEdit *edNumeroProcesso = nullptr;
    QLineEdit *edNumeroTombo = nullptr;
    QLineEdit *edValor = nullptr;
    QPlainTextEdit *memObservacao = nullptr;
    MaskEdit *medData = nullptr;
    QComboBox *cbbTipoAcao = nullptr;
    QComboBox *cbbSituacao = nullptr;
    QTreeWidget *lsvReus = nullptr;
    QToolButton *spbIncluirReu = nullptr;
    QToolButton *spbExcluirReu = nullptr;
    QToolButton *spbAlterarReu = nullptr;
    QPlainTextEdit *memAdvogados = nullptr;
    QPlainTextEdit *memPromotores = nullptr;
    QPlainTextEdit *memPeritos = nullptr;
    QPushButton *bbtOk = nullptr;
    QPushButton *bbtGravar = nullptr;
    QPushButton *bbtCancelar = nullptr;

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void mostraReus();
    void habilitaReus();

    std::vector<std::unique_ptr<clReuCausa>> m_reus;
};
