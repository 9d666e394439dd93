#pragma once
// "Cadastro de  usuários": a user's logon, password, roles, authorisations, group and the
// functions he may use. The caller checks the right, sets the mode and key and shows it
// modally; Accepted means saved:
//
//   if (!fgVerificaPermissao(QStringLiteral("TFR_CADUSU"), true)) return;
//   TFR_CADUSU janela(this);
//   janela.Modo = 1;            // 0 a new user, 1 an existing one
//   janela.UsuIsn = usuIsn;
//   if (janela.exec() == QDialog::Accepted) ...
//
// The password and its confirmation are compared, and the password scrambled, only when the
// user saves; the stored password is never shown.

#include "core/forms/record_dialog.h"
#include "people/users/users.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QTreeWidget;

class TFR_CADUSU : public DialogoRegistro
{
    Q_OBJECT

public:
    explicit TFR_CADUSU(QWidget *parent = nullptr);

    int Modo = 0;       // 0 new user, 1 existing user
    int UsuIsn = 0;     // the user of mode 1

    QLineEdit *edtNome = nullptr;          // the person's name; its key in the "tag" property
    QToolButton *spbLocalizaPessoa = nullptr;
    QToolButton *spbLimpaNome = nullptr;
    QLineEdit *edtLogon = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QLineEdit *edtSenha = nullptr;
    QLineEdit *edtConfirmacao = nullptr;
    QComboBox *cmbGrupo = nullptr;
    QGroupBox *gbEspecializacao = nullptr;
    QGroupBox *gbAutoriza = nullptr;
    QLabel *lblNomePalm = nullptr;
    QLineEdit *edtNomePalm = nullptr;
    QTreeWidget *lsvJanelas = nullptr;
    QToolButton *spbAdiciona = nullptr;
    QToolButton *spbRemove = nullptr;
    QPushButton *bbtOK = nullptr;
    QPushButton *bbtGravar = nullptr;
    QPushButton *bbtCancelar = nullptr;

    QCheckBox *Marca(const char *coluna) const;
    // The functions listed, in list order.
    std::vector<clJanela> Janelas() const;

    // Loads the window for the mode (runs once when the window first shows).
    void FormActivate();

public Q_SLOTS:
    void bbtOKClick();
    void bbtGravarClick();
    void spbLocalizaPessoaClick();
    void spbLimpaNomeClick();
    void spbAdicionaClick();
    void spbRemoveClick();
    void cmbGrupoChange(int indice);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool ValidaCampos();
    bool Salva();
    void Limpa();
    void MostraJanelas(const std::vector<clJanela> &janelas);
    void CarregaGrupos(int gruIsn);
    QMenu *MenuMarcas(QGroupBox *grupo, const char *nome);

    bool m_ativado = false;
    QHash<QString, QCheckBox *> m_marcas;
};

// The opening protocol: the right "TFR_CADUSU" (denied with its box), then the window for
// the mode and key, modal. True when the user was saved.
bool fgAbreCadastroUsuario(QWidget *dono, int modo, int usuIsn);
