#pragma once
// Digitised documents (TAB_CDC): scanned or otherwise digitised files attached to a rent or
// sale contract (kind 0), an administration contract (1), a person (2) or a property (3).
// Each document is a row and a copy of the file in the documents folder of the parameters,
// stored as "CON_", "CTA_", "PES_" or "IMO_", the owner's key in six digits, "_", a
// six-digit sequence number and the original extension. Documents of a contract belong to
// its family: they are linked to the family's first contract and listed for every one.
//
//   if (!fgVerificaPermissao(QString::fromLatin1(direitos::DigitalizarDocsPessoas), true)) return;
//   TfrmControleDocumentos janela(this);
//   janela.IsnVinculo = pesIsn;
//   janela.DefineDescricao(nome);
//   janela.TipoVinculo = kVinculoPessoa;
//   janela.exec();
//
// A file is copied before its row is written and never over another file; a row is deleted
// before its file, so a refused delete keeps both.

#include "core/forms/record_dialog.h"

#include <QDateTime>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class MaskEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;

inline constexpr int kVinculoContrato = 0;
inline constexpr int kVinculoContratoAdm = 1;
inline constexpr int kVinculoPessoa = 2;
inline constexpr int kVinculoImovel = 3;

// One listed document.
struct TDocArq
{
    int Isn = 0;
    QString Descricao;
    QString NomeArquivo;
    QDateTime DataRegistro;
    QDateTime DataDocumento;     // invalid when not set
    int TipoArquivo = 0;         // NULL read as 0
    int TipoVinculo = 0;
    int PesIsn = 0;
    int ConIsn = 0;
    int CtaIsn = 0;
    int ImoIsn = 0;
    int TipoDocumento = 0;
    QString DescTipoDocumento;
};

// CDC_TIP_ARQ by the lower-cased extension: 0 ".pdf", 1 ".doc", 2 ".jpeg" or ".jpg"; none
// for any other.
std::optional<int> fgTipoArquivoDocumento(const QString &arquivo);
// "CON_", "CTA_", "PES_" or "IMO_".
QString fgPrefixoDocumento(int tipoVinculo);
// The key a new document is linked to: a contract family's first contract, otherwise the
// entity itself. A database error reaches the caller.
int fgDonoDocumento(int tipoVinculo, int isnVinculo);
// The documents of the owner's kind that belong to it (its family for contracts), plus one.
// A database error reaches the caller.
int CalculaSequencialArquivo(int dono, int tipoVinculo);
// The local documents folder (PR3_DES_DIR_DOCS_ARQ through the path map); empty with the
// reason in *erro when it is not set, not mapped or does not exist.
QString fgPastaDocumentos(QString *erro);

// Opens a stored document with the desktop's application for its type; tests put a
// stand-in here (an empty function restores the desktop's).
void fgDefineAbridorDocumentos(std::function<bool(const QUrl &)> abre);
bool fgAbreDocumentoArquivado(const QString &caminho);

class TfrmControleDocumentos : public DialogoRegistro
{
    Q_OBJECT

public:
    explicit TfrmControleDocumentos(QWidget *parent = nullptr);
    ~TfrmControleDocumentos() override;

    int IsnVinculo = 0;
    int TipoVinculo = 0;

    QLabel *stxDescricao = nullptr;
    QTreeWidget *lsvDocs = nullptr;
    QToolButton *spbNovo = nullptr;
    QToolButton *spbAlterar = nullptr;
    QToolButton *spbExcluir = nullptr;
    QToolButton *spbVisualizar = nullptr;
    QPushButton *btnFechar = nullptr;

    // The record window the list opens; tests answer it in place of the user.
    std::function<int(class TfrmCadastroDocumento &)> ExecutaCadastro;

    void DefineDescricao(const QString &texto);
    void CarregaDocumentos();
    // The documents listed, in list order.
    const std::vector<std::unique_ptr<TDocArq>> &Documentos() const { return m_docs; }

    void spbNovoClick();
    void spbAlterarClick();
    void spbExcluirClick();
    void spbVisualizarClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    TDocArq *selecionado() const;
    bool ExcluiDocumento(const TDocArq &doc);
    int abreCadastro(int isnDocumento, int operacao);

    std::vector<std::unique_ptr<TDocArq>> m_docs;
};

class TfrmCadastroDocumento : public DialogoRegistro
{
    Q_OBJECT

public:
    explicit TfrmCadastroDocumento(QWidget *parent = nullptr);

    int IsnDocumento = -1;
    int Operacao = 0;            // 0 inclusion, 1 alteration
    int TipoVinculo = 0;
    int IsnVinculo = 0;

    QLabel *stxOperacao = nullptr;
    QLineEdit *edDescricao = nullptr;
    QWidget *grbArquivo = nullptr;
    QLineEdit *medArquivo = nullptr;
    QToolButton *spbCaminhoArqDestino = nullptr;
    QComboBox *cbbTipoDoc = nullptr;
    MaskEdit *medDatDoc = nullptr;
    MaskEdit *medDatReg = nullptr;
    QLineEdit *edObservacao = nullptr;
    QPushButton *btnGravarSair = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnGravar = nullptr;

    void IniciaOperacao(int operacao);
    // Writes the document (copying its file first for an inclusion); false, told, after an
    // error, with nothing written.
    bool GravaDocumento();
    void spbCaminhoArqDestinoClick();
    void btnGravarSairClick();
    void btnGravarClick();

private:
    bool incluiDocumento(QString *erro);
    void alteraDocumento();
};
