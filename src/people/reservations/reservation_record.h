#pragma once
// "Registro de Reserva de Imóveis": records a reservation of properties for a registered
// person or a visitor, until a validity date and time, on behalf of an attendant. The caller
// checks the right, sets the key (-1 for a new reservation), starts the operation and shows
// the window modally; Accepted means a reservation was saved:
//
//   if (!fgVerificaPermissao(QStringLiteral("TfrmCadastroReservasImoveis"), true)) return;
//   TfrmCadastroReservasImoveis janela(this);
//   janela.IsnReserva = -1;
//   janela.IniciaOperacao(kOperacaoInclusao);
//   if (janela.exec() == QDialog::Accepted) ...
//
// In alteration only the validity can change; in view-only mode nothing can.

#include <QDialog>
#include <memory>
#include <vector>

class MaskEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QToolButton;
class RadioGroup;
class clImovel;
class clReserva;

inline constexpr int kOperacaoInclusao = 0;
inline constexpr int kOperacaoAlteracao = 1;
inline constexpr int kOperacaoVisualizacao = 4;

// The operation mode of the record window open last.
inline int gOperacaoReserva = kOperacaoInclusao;

class TfrmCadastroReservasImoveis : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmCadastroReservasImoveis(QWidget *parent = nullptr);
    ~TfrmCadastroReservasImoveis() override;

    int IsnReserva = -1;

    void IniciaOperacao(int operacao);
    // Validates and saves; false (logged, and the validation's text shown) when nothing was saved.
    bool GravaReserva();

    QLabel *lblOperacao = nullptr;
    RadioGroup *rdgTipoInteressado = nullptr;   // 0 "Pessoa Cadastrada", 1 "Visitante"
    QLineEdit *edtInteressado = nullptr;        // the party's key in the property "Tag"
    QToolButton *spbLocalizarInteressado = nullptr;
    QLineEdit *edtCorretor = nullptr;           // the attendant's key in the property "Tag"
    QToolButton *spbLocalizarCorretor = nullptr;
    RadioGroup *rdgTipoReserva = nullptr;       // 0 for a visit, 1 for renting
    MaskEdit *medDataValidade = nullptr;
    MaskEdit *medHoraValidade = nullptr;
    QListWidget *lsvImoveis = nullptr;
    QToolButton *spbIncluirImovel = nullptr;
    QToolButton *spbRetirarImovel = nullptr;
    QMenu *pmnuImoveis = nullptr;
    QMenu *pmniEditar = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnGravar = nullptr;
    QPushButton *btnCancelar = nullptr;

    // The properties listed, in list order (shared with the reservation object).
    const std::vector<std::shared_ptr<clImovel>> &Imoveis() const { return m_imoveis; }
    void AdicionaImovel(std::shared_ptr<clImovel> imovel);
    // The party and the attendant as a picker leaves them.
    void DefineInteressado(int chave, const QString &nome);
    void DefineCorretor(int chave, const QString &nome);

public Q_SLOTS:
    void spbLocalizarInteressadoClick();
    void spbLocalizarCorretorClick();
    void spbIncluirImovelClick();
    void spbRetirarImovelClick();
    void btnOKClick();
    void btnGravarClick();
    void btnCancelarClick();

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void Valida();
    void LimpaControles();
    void CarregaReserva();
    void lsvImoveisSelecao();
    void MontaMenuEditar();

    int m_operacao = kOperacaoInclusao;
    std::unique_ptr<clReserva> m_reserva;
    std::vector<std::shared_ptr<clImovel>> m_imoveis;
};

// Registers the record window as the reservation editor that the reservation nodes open.
void fgRegistraCadastroReservas();
